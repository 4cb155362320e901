#!/bin/sh
# tools/check-so against small libraries that each break one of its rules (and
# one that breaks none): it must pass the good one and name the broken rule of
# every other.
#   check_so_rejects.sh CHECK_SO
set -eu
check=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cat >entry.cpp <<'CODE'
extern "C" __attribute__((visibility("default"))) void* VSTPluginMain(void*) { return nullptr; }
CODE
cat >second_export.cpp <<'CODE'
extern "C" __attribute__((visibility("default"))) int pluginVersion() { return 1; }
CODE
cat >runtime.cpp <<'CODE'
#include <string>
std::string name() { return std::string(40, 'x'); }
CODE
cat >pure_virtual.cpp <<'CODE'
struct Face { virtual ~Face() = default; virtual int size() = 0; };
struct Panel : Face { int size() override { return 1; } };
Face* makeFace() { return new Panel; }
CODE
cat >display.cpp <<'CODE'
#include <xcb/xcb.h>
int displayWorks() { return xcb_connection_has_error(xcb_connect(nullptr, nullptr)); }
CODE
cat >program.cpp <<'CODE'
int main() { return 0; }
CODE
cat >absolute.cpp <<'CODE'
int gain;
int* gainAddress() { return &gain; }
CODE
echo '{ global: VSTPluginMain; local: *; };' >entry.map
echo '{ global: VSTPluginMain; pluginVersion; local: *; };' >two.map
# As the plug-ins are linked: symbols hidden, the runtime linked in, never unloaded, the entry alone exported.
linked="-shared -fPIC -fvisibility=hidden -Wl,--exclude-libs,ALL"
runtime="-static-libstdc++ -static-libgcc"
stays="-Wl,-z,nodelete" exports="-Wl,--version-script=entry.map"
good="$linked $runtime $stays $exports"
failures=0
# name | sources | compiler options | what check-so must say
while IFS='|' read -r name sources options expected; do
  if ! g++ -O1 -o "$name.so" $sources $options 2>"$name.log"; then
    echo "FAIL: $name: did not build"
    cat "$name.log"
    exit 1
  fi
  if said=$("$check" "$name.so" 2>&1); then
    [ -z "$expected" ] && { echo "passed as it should: $name"; continue; }
    echo "FAIL: $name passed; expected: $expected"
    failures=$((failures + 1))
  elif [ -n "$expected" ] && echo "$said" | grep -qF "$expected"; then
    echo "rejected as it should: $name: ${said#FAIL: }"
  else
    echo "FAIL: $name: $said"
    failures=$((failures + 1))
  fi
done <<CASES
good|entry.cpp|$good|
good, with XCB|entry.cpp display.cpp|$good -lxcb|
second export|entry.cpp second_export.cpp|$linked $runtime $stays -Wl,--version-script=two.map|\
exports are not exactly VSTPluginMain: VSTPluginMain pluginVersion
shared C++ runtime|entry.cpp runtime.cpp|$linked $stays $exports|needs a library beyond glibc and XCB: libstdc++.so.6
weak pure virtual|entry.cpp pure_virtual.cpp|$good|takes __cxa_pure_virtual from another library
executable stack|entry.cpp|$good -Wl,-z,execstack|executable stack (RWE)
text relocations|entry.cpp absolute.cpp|$good -fno-pic -mcmodel=large -Wl,-z,notext|has text relocations
unloadable|entry.cpp|$linked $runtime $exports|not linked with -z nodelete
position-independent program|entry.cpp program.cpp|-fPIE -pie -Wl,-z,nodelete|not a shared object
CASES
not_elf=$(printf 'MZ' >not-elf.so; "$check" not-elf.so 2>&1) && failures=$((failures + 1))
case $not_elf in
  *"not an ELF file"*) echo "rejected as it should: not ELF" ;;
  *) echo "FAIL: not ELF: $not_elf"; failures=$((failures + 1)) ;;
esac
[ "$failures" -eq 0 ] || { echo "$failures cases wrong"; exit 1; }
echo "check-so: every broken rule named"
