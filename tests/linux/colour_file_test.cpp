// The colour remembered in the user's configuration folder: where the file is,
// what reading it gives and writes, what storing keeps, and that no failure
// loses the file or the colour in use. Each test works in a folder of its own.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "captured_stderr.h"
#include "scoped_variable.h"
#include "gui/colour_store.h"
#include "linux/config_folder.h"

namespace fs = std::filesystem;

namespace {

std::string contents(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

void write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string passwordHome() { return getpwuid(getuid())->pw_dir; }

TEST(ConfigFolder, FollowsTheXdgRules) {
  struct Case {
    const char* xdgConfigHome;  // null: unset
    const char* home;
    std::string expected;
  };
  const Case cases[] = {
      {"/somewhere/config", "/home/user", "/somewhere/config"},
      {"config", "/home/user", "/home/user/.config"},  // relative: ignored
      {"", "/home/user", "/home/user/.config"},
      {nullptr, "/home/user", "/home/user/.config"},
      {nullptr, "", passwordHome() + "/.config"},
      {nullptr, "home/user", passwordHome() + "/.config"},
      {nullptr, nullptr, passwordHome() + "/.config"},
  };
  for (const Case& c : cases) {
    ScopedVariable xdg("XDG_CONFIG_HOME", c.xdgConfigHome), home("HOME", c.home);
    EXPECT_EQ(userConfigFolder(), c.expected) << "XDG_CONFIG_HOME " << (c.xdgConfigHome ? c.xdgConfigHome : "unset")
                                              << ", HOME " << (c.home ? c.home : "unset");
  }
}

// What stands where the settings file would be.
enum class Layout {
  nothing,           // not even the Morlin folder
  file,              // the file, with the case's text
  directory,         // a directory named R4-M.conf
  folderIsAFile,     // a file named Morlin
  unreadableFile,    // the file with mode 000
  unwritableFolder,  // the file, in a folder of mode 555
};

class ColourFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "r4m-colour-XXXXXX").string();
    ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
    root = pattern;
    xdg.emplace("XDG_CONFIG_HOME", (root / "config").c_str());
    home.emplace("HOME", (root / "home").c_str());
  }
  void TearDown() override {
    clear();
    fs::remove_all(root);
  }

  // Removes the configuration folder, whatever modes a case gave it.
  void clear() {
    for (const fs::path& folder : {morlin(), settings()})
      if (fs::is_directory(folder)) fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(root / "config");
  }

  fs::path morlin() const { return root / "config" / "Morlin"; }
  fs::path settings() const { return morlin() / "R4-M.conf"; }

  void lay(Layout layout, const std::string& text) {
    if (layout == Layout::nothing) return;
    fs::create_directories(root / "config");
    if (layout == Layout::folderIsAFile) return write(morlin(), text);
    fs::create_directory(morlin());
    if (layout == Layout::directory) return fs::create_directory(settings()), void();
    write(settings(), text);
    if (layout == Layout::unreadableFile) fs::permissions(settings(), fs::perms::none);
    if (layout == Layout::unwritableFolder) fs::permissions(morlin(), fs::perms::owner_read | fs::perms::owner_exec);
  }

  // Every entry under the configuration folder with its kind and, for files, text.
  std::string snapshot() const {
    std::string listing;
    if (!fs::exists(root / "config")) return listing;
    std::vector<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root / "config")) {
      std::string line = entry.path().lexically_relative(root).string();
      if (entry.is_directory())
        line += "/";
      else if (access(entry.path().c_str(), R_OK) == 0)
        line += " = " + contents(entry.path());
      entries.push_back(line);
    }
    std::sort(entries.begin(), entries.end());
    for (const std::string& entry : entries) listing += entry + "\n";
    return listing;
  }

  fs::path root;
  std::optional<ScopedVariable> xdg, home;
};

struct ReadCase {
  const char* what;
  Layout layout;
  std::string text;
  int32_t colourBefore, colourAfter;
  const char* createdText;  // the file the read made; null when nothing may change
};

const ReadCase kReadCases[] = {
    {"first start", Layout::nothing, "", 100, 100, "UI Color=100\n"},
    {"first start, another colour in use", Layout::nothing, "", 77, 77, "UI Color=77\n"},
    {"stored colour", Layout::file, "UI Color=356\n", 100, 356, nullptr},
    {"among other lines, spaced, CRLF", Layout::file, "[R4-M]\r\nOther=1\r\n UI Color = 42 \r\n", 100, 42, nullptr},
    {"the registry's unsigned word", Layout::file, "UI Color=4294967295\n", 100, -1, nullptr},
    {"negative", Layout::file, "UI Color=-7", 100, -7, nullptr},
    {"first of two", Layout::file, "UI Color=5\nUI Color=6\n", 100, 5, nullptr},
    {"beyond 32 bits", Layout::file, "UI Color=4294967296\n", 100, 100, nullptr},
    {"no colour line", Layout::file, "Other=1\n", 100, 100, nullptr},
    {"empty file", Layout::file, "", 100, 100, nullptr},
    {"empty value", Layout::file, "UI Color=\n", 100, 100, nullptr},
    {"a word", Layout::file, "UI Color=blue\n", 100, 100, nullptr},
    {"trailing junk", Layout::file, "UI Color=12abc\n", 100, 100, nullptr},
    {"signs only", Layout::file, "UI Color=+-\n", 100, 100, nullptr},
    {"binary", Layout::file, std::string("\0\xff\x01UI Color\0=3\n", 15), 100, 100, nullptr},
    {"a directory in place of the file", Layout::directory, "", 100, 100, nullptr},
    {"a file in place of the folder", Layout::folderIsAFile, "mine", 100, 100, nullptr},
};

TEST_F(ColourFile, ReadingGivesTheStoredColourAndMakesOnlyAMissingFile) {
  for (const ReadCase& c : kReadCases) {
    SCOPED_TRACE(c.what);
    clear();
    lay(c.layout, c.text);
    const std::string before = snapshot();
    int32_t colour = c.colourBefore;
    CapturedStderr messages;
    readStoredColour(colour);
    EXPECT_EQ(colour, c.colourAfter);
    if (c.createdText)
      EXPECT_EQ(snapshot(), "config/Morlin/\nconfig/Morlin/R4-M.conf = " + std::string(c.createdText) + "\n");
    else
      EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(messages.text(), "");  // reading is silent
  }
}

struct StoreCase {
  const char* what;
  Layout layout;
  std::string text;
  const char* storedText;  // the file afterwards; null when it must be as it was, with a message
};

const StoreCase kStoreCases[] = {
    {"no folder yet", Layout::nothing, "", "UI Color=200\n"},
    {"other lines kept", Layout::file, "# mine\nUI Color=5\nOther=x\n", "# mine\nUI Color=200\nOther=x\n"},
    {"appended after a last line without end", Layout::file, "Other=x", "Other=x\nUI Color=200\n"},
    {"a garbled value replaced", Layout::file, "UI Color=blue\nOther=x\n", "UI Color=200\nOther=x\n"},
    {"a directory in place of the file", Layout::directory, "", nullptr},
    {"a file in place of the folder", Layout::folderIsAFile, "mine", nullptr},
};

TEST_F(ColourFile, StoringKeepsOtherLinesOrReportsAndLeavesTheFile) {
  for (const StoreCase& c : kStoreCases) {
    SCOPED_TRACE(c.what);
    clear();
    lay(c.layout, c.text);
    const std::string before = snapshot();
    CapturedStderr messages;
    storeColour(200);
    if (c.storedText) {
      EXPECT_EQ(contents(settings()), c.storedText);
      EXPECT_EQ(messages.text(), "");
      // Only the settings file is left: no temporary beside it.
      EXPECT_EQ(std::distance(fs::directory_iterator(morlin()), fs::directory_iterator()), 1);
    } else {
      EXPECT_EQ(snapshot(), before);
      EXPECT_NE(messages.text().find("R4-M: the interface colour was not stored in " + settings().string() + ": "),
                std::string::npos)
          << messages.text();
    }
  }
}

TEST_F(ColourFile, StoringKeepsTheFilesPermissions) {
  lay(Layout::file, "UI Color=5\n");
  fs::permissions(settings(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  storeColour(9);
  EXPECT_EQ(contents(settings()), "UI Color=9\n");
  EXPECT_EQ(fs::status(settings()).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// A write that fails part way, as on a full disk: the file size limit of 0
// makes every write fail (as it does for root too).
TEST_F(ColourFile, AFailedWriteLeavesTheOldFileWhole) {
  lay(Layout::file, "# mine\nUI Color=5\n");
  const std::string before = snapshot();
  rlimit limit;
  getrlimit(RLIMIT_FSIZE, &limit);
  const rlimit noFileGrowth{0, limit.rlim_max};
  auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
  setrlimit(RLIMIT_FSIZE, &noFileGrowth);
  CapturedStderr messages;
  storeColour(200);
  setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, previousHandler);
  EXPECT_EQ(snapshot(), before);
  EXPECT_NE(messages.text().find("was not stored"), std::string::npos) << messages.text();
  int32_t colour = 100;
  readStoredColour(colour);
  EXPECT_EQ(colour, 5);
}

// Root reads and writes whatever the modes say: run this one as another user.
TEST_F(ColourFile, ModesThatForbidReadingOrWriting) {
  if (geteuid() == 0) GTEST_SKIP() << "root is not held back by file modes";
  for (Layout layout : {Layout::unreadableFile, Layout::unwritableFolder}) {
    SCOPED_TRACE(layout == Layout::unreadableFile ? "unreadable file" : "unwritable folder");
    clear();
    lay(layout, "UI Color=5\n");
    const std::string before = snapshot();
    int32_t colour = 100;
    readStoredColour(colour);
    EXPECT_EQ(colour, layout == Layout::unreadableFile ? 100 : 5);
    CapturedStderr messages;
    storeColour(200);
    EXPECT_NE(messages.text().find("was not stored"), std::string::npos) << messages.text();
    EXPECT_EQ(snapshot(), before);
  }
}

TEST_F(ColourFile, ARelativeXdgFolderIsIgnoredForTheHomes) {
  ScopedVariable relative("XDG_CONFIG_HOME", "config");
  const fs::path workingFolder = fs::current_path();
  fs::current_path(root);  // a relative folder taken as it is would land here
  int32_t colour = 100;
  readStoredColour(colour);
  fs::current_path(workingFolder);
  EXPECT_FALSE(fs::exists(root / "config"));
  EXPECT_EQ(contents(root / "home" / ".config" / "Morlin" / "R4-M.conf"), "UI Color=100\n");
}

}  // namespace
