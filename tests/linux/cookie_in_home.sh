#!/bin/sh
# Runs a program with the display's cookie in $HOME/.Xauthority and XAUTHORITY
# unset, as a session started by startx has it: XCB then finds the cookie's
# file through libXau, which keeps its path in one buffer for every thread.
#   cookie_in_home.sh PROGRAM [ARGUMENT...]
set -eu
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
[ -z "${XAUTHORITY:-}" ] || cp "$XAUTHORITY" "$home/.Xauthority"
HOME=$home env -u XAUTHORITY "$@"
