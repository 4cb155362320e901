// The interface colour kept for the user on Linux: a line "UI Color=<value>"
// in <configuration folder>/Morlin/R4-M.conf. The file is replaced whole by a
// temporary file renamed over it, so a crash leaves the old setting or the
// new one, never part of either; the file's other lines are kept.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "../gui/colour_store.h"
#include "config_folder.h"

namespace {

const char kFolder[] = "/Morlin";
const char kFileName[] = "/R4-M.conf";
const char kTemporaryName[] = "/.R4-M.conf.XXXXXX";  // mkstemp's pattern, beside the file
const char kColourKey[] = "UI Color";
const char kBlanks[] = " \t\r";          // round keys and values, and a line end written on Windows
constexpr off_t kLargestFile = 1 << 16;  // bytes; a larger file is not a settings file to rewrite
constexpr mode_t kFolderMode = 0700;     // folders made here hold the user's own settings
constexpr mode_t kNewFileMode = 0600;

struct Settings {
  enum State { read, missing, unreadable } state = read;
  std::string text;
  mode_t mode = kNewFileMode;  // an existing file's permissions, kept when it is replaced
  std::string problem;         // why it is unreadable
};

Settings readSettings(const std::string& path) {
  Settings settings;
  int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) {
    settings.state = errno == ENOENT ? Settings::missing : Settings::unreadable;
    settings.problem = std::strerror(errno);
    return settings;
  }
  struct stat status;
  if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > kLargestFile) {
    settings.state = Settings::unreadable;
    settings.problem = "not a settings file";
  } else {
    settings.mode = status.st_mode & 07777;
    char chunk[4096];
    ssize_t got;
    while ((got = read(file, chunk, sizeof chunk)) > 0 || (got < 0 && errno == EINTR))
      if (got > 0) settings.text.append(chunk, size_t(got));
    if (got < 0) {
      settings.state = Settings::unreadable;
      settings.problem = std::strerror(errno);
    }
  }
  close(file);
  return settings;
}

std::string_view trimmed(std::string_view text) {
  size_t first = text.find_first_not_of(kBlanks);
  if (first == text.npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Where the colour's line is in `text`: [start, end), without its line feed.
struct Span {
  size_t start, end;
};

bool findColourLine(const std::string& text, Span& span) {
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == text.npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    size_t equals = line.find('=');
    if (equals != line.npos && trimmed(line.substr(0, equals)) == kColourKey) {
      span = {start, end};
      return true;
    }
    start = end + 1;
  }
  return false;
}

// Any 32-bit value, written signed or as the registry's unsigned word; false
// for anything else, which leaves `colour` as it is.
bool parseColour(const std::string& text, int32_t& colour) {
  Span span;
  if (!findColourLine(text, span)) return false;
  std::string_view line(text.data() + span.start, span.end - span.start);
  std::string value(trimmed(line.substr(line.find('=') + 1)));
  if (value.empty() || value.find_first_not_of("+-0123456789") != value.npos) return false;
  errno = 0;
  char* end;
  long long number = std::strtoll(value.c_str(), &end, 10);
  if (errno || *end || number < INT32_MIN || number > int64_t(UINT32_MAX)) return false;
  colour = int32_t(uint32_t(number));
  return true;
}

std::string withColour(std::string text, int32_t colour) {
  const std::string line = std::string(kColourKey) + "=" + std::to_string(colour);
  Span span;
  if (findColourLine(text, span)) return text.replace(span.start, span.end - span.start, line);
  if (!text.empty() && text.back() != '\n') text += '\n';
  return text + line + '\n';
}

// Makes each missing folder of the absolute path `folder`.
bool makeFolders(const std::string& folder, std::string& problem) {
  for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (mkdir(part.c_str(), kFolderMode) != 0 && errno != EEXIST) {
      problem = std::strerror(errno);
      return false;
    }
    if (slash == folder.npos) return true;
  }
}

bool writeAll(int file, const std::string& text) {
  for (size_t done = 0; done < text.size();) {
    ssize_t wrote = write(file, text.data() + done, text.size() - done);
    if (wrote < 0 && errno != EINTR) return false;
    if (wrote > 0) done += size_t(wrote);
  }
  return true;
}

// Writes `text` to a new file in `folder` and renames it over `path`; the
// old file is untouched until the new one is whole on the disk.
bool replaceFile(const std::string& folder, const std::string& path, const std::string& text, mode_t mode,
                 std::string& problem) {
  std::string temporary = folder + kTemporaryName;
  int file = mkostemp(&temporary[0], O_CLOEXEC);
  if (file < 0) {
    problem = std::strerror(errno);
    return false;
  }
  bool whole = writeAll(file, text) && fchmod(file, mode) == 0 && fsync(file) == 0;
  int error = errno;
  if (close(file) != 0 && whole) whole = false, error = errno;
  if (whole && rename(temporary.c_str(), path.c_str()) == 0) return true;
  if (whole) error = errno;
  unlink(temporary.c_str());
  problem = std::strerror(error);
  return false;
}

// Writes the colour into the file, keeping the file's other lines.
bool writeColour(int32_t colour, const std::string& folder, const std::string& path, std::string& problem) {
  if (!makeFolders(folder, problem)) return false;
  Settings settings = readSettings(path);
  if (settings.state == Settings::unreadable) {  // its other lines cannot be kept: it stays as it is
    problem = settings.problem;
    return false;
  }
  return replaceFile(folder, path, withColour(settings.text, colour), settings.mode, problem);
}

}  // namespace

void readStoredColour(int32_t& colour) {
  const std::string configuration = userConfigFolder();
  if (configuration.empty()) return;
  const std::string folder = configuration + kFolder, path = folder + kFileName;
  Settings settings = readSettings(path);
  std::string unused;
  if (settings.state == Settings::missing)
    writeColour(colour, folder, path, unused);  // first start for this user
  else if (settings.state == Settings::read)
    parseColour(settings.text, colour);
}

void storeColour(int32_t colour) {
  const std::string configuration = userConfigFolder();
  const std::string folder = configuration + kFolder, path = folder + kFileName;
  std::string problem = "no home folder is known";
  if (configuration.empty() || !writeColour(colour, folder, path, problem))
    std::fprintf(stderr, "R4-M: the interface colour was not stored in %s: %s\n", path.c_str(), problem.c_str());
}
