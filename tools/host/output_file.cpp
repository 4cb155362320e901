/*
 * Writes to path plus ".partial", then replaceFile moves it over the target, so a failure leaves
 * any old file untouched.
 */
#include "output_file.h"

#include <cstdio>

#include "system.h"

bool writeFileAtomically(const std::string& path, const std::vector<char>& bytes, std::string& error) {
  std::string partial = path + ".partial";
  FILE* out = std::fopen(partial.c_str(), "wb");
  bool opened = out != nullptr;
  bool written = opened && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  // A failed close can lose buffered bytes, so it fails the write.
  if (opened && std::fclose(out) != 0) written = false;
  if (written && replaceFile(partial, path)) return true;
  if (opened) removeFile(partial);
  error = "cannot write " + path;
  return false;
}
