// r4m-host itself: each bad input gets a message naming it, a non-zero
// exit and no output file, and the response command writes a row per hertz.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "dsp/kernel_choice.h"
#include "host_files.h"
#include "host_process.h"
#include "picture.h"
#include "system.h"
#include "wav.h"

namespace {

using namespace std::string_literals;

// The plug-ins' files as this system names them.
const std::string kR4m = "R4-M"s + kLibraryExtension, kAllRates = "R4-M-AllRates"s + kLibraryExtension;

std::string stereoPcm16(int rate) { return simpleWav(1, 2, rate, 16, std::string(400, '\x10')); }

TEST(HostCommand, BadInputsAreRefused) {
  std::string folder = scratchFolder("bad_inputs");
  const std::string good = folder + "good.wav", out = folder + "out.wav";
  writeBytes(good, stereoPcm16(44100));
  const struct {
    const char* what;
    std::string file;  // written to in.wav when not empty
    std::vector<std::string> args;
    std::string message;
  } kCases[] = {
      {"missing input", "", {"render", kR4m, folder + "absent.wav", out},
       "cannot read " + folder + "absent.wav (missing or unreadable)"},
      {"not WAVE", "RIFF\x04\0\0\0AVI "s, {"render", kR4m, folder + "in.wav", out}, "is not a RIFF WAVE file"},
      {"8-bit PCM", simpleWav(1, 1, 44100, 8, "\x80\x80"s), {"render", kR4m, folder + "in.wav", out},
       "unsupported encoding 8-bit PCM"},
      {"three channels", simpleWav(1, 3, 44100, 16, std::string(60, '\0')),
       {"render", kR4m, folder + "in.wav", out}, "has 3 channels; only mono and stereo are supported"},
      {"truncated data", riffWave(chunk("fmt ", formatBody(1, 2, 44100, 16)) + "data" + little(4000, 4) + "abcd"),
       {"render", kR4m, folder + "in.wav", out}, "data chunk is truncated"},
      {"32000 Hz", stereoPcm16(32000), {"render", kAllRates, folder + "in.wav", out},
       "a sample rate of 32000 Hz is not supported; the R4-M plug-ins filter at 44100, 48000, 88200, 96000, 176400 "
       "and 192000 Hz only"},
      // R4-M would show its warning and give the input back.
      {"48000 Hz with R4-M", stereoPcm16(48000), {"render", kR4m, folder + "in.wav", out},
       kR4m + ": Morlin R4-M has no filter at 48000 Hz and passes the audio through unchanged there; it filters at "
              "44100 and 96000 Hz. " + kAllRates + " filters at every one of 44100, 48000, 88200, 96000, 176400 and "
              "192000 Hz"},
      {"unknown parameter", "", {"render", kR4m, good, out, "--param", "21=0.5"},
       "--param 21: the plug-in has no such parameter (it has 0 to 20)"},
      {"value above 1", "", {"render", kR4m, good, out, "--param", "3=1.5"},
       "--param 3=1.5: the value is outside 0 to 1"},
      {"negative value", "", {"render", kR4m, good, out, "--param", "3=-0.01"}, "the value is outside 0 to 1"},
      {"not INDEX=VALUE", "", {"render", kR4m, good, out, "--param", "3"}, "--param wants INDEX=VALUE"},
      {"program 8", "", {"render", kR4m, good, out, "--program", "8"},
       "--program 8: the program is outside 0 to 7"},
      {"program -1", "", {"render", kR4m, good, out, "--program", "-1"}, "the program is outside 0 to 7"},
      {"block 0", "", {"render", kR4m, good, out, "--block", "0"}, "the block size is outside 1 to 65536"},
      {"option without value", "", {"render", kR4m, good, out, "--block"}, "--block needs a value"},
      {"unknown option", "", {"render", kR4m, good, out, "--gain", "2"}, "unknown option --gain"},
      {"missing plug-in", "", {"render", folder + "absent" + kLibraryExtension, good, out},
       "cannot load " + folder + "absent" + kLibraryExtension},
      {"response at 22050 Hz", "", {"response", kAllRates, "--rate", "22050", out},
       "--rate: a sample rate of 22050 Hz is not supported"},
      {"response of R4-M at 192000 Hz", "", {"response", kR4m, "--rate", "192000", out},
       "Morlin R4-M has no filter at 192000 Hz and passes the audio through unchanged there"},
      {"response program 9", "", {"response", kR4m, "--program", "9", out}, "the program is outside 0 to 7"},
      {"editor at 120 dpi", "", {"editor", kR4m, out, "--dpi", "120"}, "--dpi takes 96, 144 or 192"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    if (!c.file.empty()) writeBytes(folder + "in.wav", c.file);
    deleteFile(out);
    HostRun run = runHost(c.args, 20000);
    ASSERT_TRUE(run.finished) << "not finished within 20 s: " << run.output;
    EXPECT_NE(run.exitCode, 0u);
    EXPECT_EQ(run.output.compare(0, 10, "r4m-host: "), 0) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    EXPECT_FALSE(fileExists(out));
    EXPECT_FALSE(fileExists(out + ".partial"));
  }
}

TEST(HostCommand, AnUnwritableOutputLeavesNothing) {
  std::string folder = scratchFolder("unwritable");
  writeBytes(folder + "in.wav", stereoPcm16(96000));
  std::string out = folder + "no such folder/out.wav";
  HostRun run = runHost({"render", kR4m, folder + "in.wav", out});
  EXPECT_EQ(run.exitCode, 1u);
  EXPECT_NE(run.output.find("r4m-host: cannot write " + out), std::string::npos) << run.output;
}

// The suite of each word size runs that word size: the host beside this test
// program loads the library beside it, and reads the machine from its header in memory.
TEST(HostCommand, InfoShowsTheMachineThatRuns) {
  HostRun run = runHost({"info", kR4m});
  ASSERT_EQ(run.exitCode, 0u) << run.output;
  const std::string expected = sizeof(void*) == 4 ? "library: i386 code, loaded into a 32-bit host process"
                                                  : "library: x86-64 code, loaded into a 64-bit host process";
  EXPECT_NE(run.output.find(expected), std::string::npos) << run.output;
}

// info names the cascade kernel that the library chooses in the host's process,
// and why it is not the one asked for, when it is not.
TEST(HostCommand, InfoNamesTheCascadeKernel) {
  const std::string fastest = kernelName(fastestKernel());
  const struct {
    const char* asked;
    std::string line;
  } kCases[] = {
      {nullptr, fastest},
      {"sse2", "sse2"},
      {"avx512", fastestKernel() == CascadeKernel::avx512
                     ? "avx512"
                     : fastest + " (R4M_CASCADE_KERNEL=avx512 cannot run here: this processor runs " + fastest +
                           " at most)"},
      {"avx1024", fastest + " (R4M_CASCADE_KERNEL=avx1024 names no kernel: sse2, avx or avx512)"},
  };
  std::string before;
  const bool wasSet = hostEnvironment("R4M_CASCADE_KERNEL", before);
  for (const auto& c : kCases) {
    setHostEnvironment("R4M_CASCADE_KERNEL", c.asked);
    HostRun run = runHost({"info", kR4m});
    ASSERT_EQ(run.exitCode, 0u) << run.output;
    const size_t start = run.output.find("cascade kernel: ");
    ASSERT_NE(start, std::string::npos) << run.output;
    std::string line = run.output.substr(start, run.output.find('\n', start) - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    EXPECT_EQ(line, "cascade kernel: " + c.line) << (c.asked ? c.asked : "(none asked)");
  }
  setHostEnvironment("R4M_CASCADE_KERNEL", wasSet ? before.c_str() : nullptr);
}

// Each plug-in at a rate of its own: a flat row for every hertz up to Nyquist.
TEST(HostCommand, ResponseWritesARowPerHertz) {
  const struct {
    std::string plugin;
    int rate;
  } kCases[] = {{kR4m, 96000}, {kAllRates, 88200}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.plugin);
    std::string out = scratchFolder("response") + "flat.csv";
    deleteFile(out);
    HostRun run = runHost({"response", c.plugin, "--rate", std::to_string(c.rate), out});
    ASSERT_EQ(run.exitCode, 0u) << run.output;
    std::istringstream csv(readBytes(out));
    std::string line;
    std::getline(csv, line);
    EXPECT_EQ(line, "frequency_hz,gain_db");
    int rows = 0;
    while (std::getline(csv, line)) {
      ASSERT_EQ(line.substr(0, line.find(',')), std::to_string(rows));
      double gain = std::stod(line.substr(line.find(',') + 1));
      EXPECT_LT(std::abs(gain), 1e-5) << line;
      rows++;
    }
    EXPECT_EQ(rows, c.rate / 2 + 1);
  }
}

// The editor at each DPI a user can ask for: a window of that size, and the
// display's own setting back in place afterwards.
TEST(HostCommand, EditorAtEachDpi) {
  const std::string before = storedDisplayDpi();
  const std::string out = scratchFolder("editor_dpi") + "editor.bmp";
  const struct {
    const char* dpi;
    int width, height;
  } kCases[] = {{"96", 600, 155}, {"144", 900, 233}, {"192", 1200, 310}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.dpi);
    deleteFile(out);
    HostRun run = runHost({"editor", kR4m, out, "2", "--dpi", c.dpi});
    ASSERT_TRUE(run.finished) << run.output;
    EXPECT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_NE(run.output.find("at "s + c.dpi + " dpi (" + std::to_string(c.width) + " by " +
                              std::to_string(c.height) + ")"),
              std::string::npos)
        << run.output;
    std::string bmp = readBytes(out);
    ASSERT_GE(bmp.size(), 26u);
    int32_t width = 0, height = 0;  // the info header's, bottom-up
    std::memcpy(&width, bmp.data() + 18, 4);
    std::memcpy(&height, bmp.data() + 22, 4);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
    EXPECT_EQ(storedDisplayDpi(), before) << "the display's DPI setting was not put back";
  }
}

// The editor command refuses a capture of one flat colour (a window never
// drawn); the padding after each row is no part of the picture.
TEST(HostCommand, AFlatCaptureIsNoPicture) {
  constexpr int kWidth = 3, kHeight = 2;
  constexpr size_t kRowBytes = 12;  // 9 bytes of pixels, padded to 4
  std::vector<uint8_t> grey(kRowBytes * kHeight, 0x80);
  for (int y = 0; y < kHeight; y++)
    for (size_t pad = 9; pad < kRowBytes; pad++) grey[y * kRowBytes + pad] = uint8_t(y * 7 + pad);
  const struct {
    const char* what;
    size_t byte;  // the one byte changed, or none
    bool flat;
  } kCases[] = {
      {"one grey", SIZE_MAX, true},
      {"blue of the last pixel", kRowBytes + 6, false},
      {"red of the first pixel", 2, false},
      {"padding only", 10, true},
  };
  for (const auto& c : kCases) {
    std::vector<uint8_t> rows = grey;
    if (c.byte != SIZE_MAX) rows[c.byte] ^= 0x01;
    EXPECT_EQ(isFlatPicture(rows, kWidth, kHeight, kRowBytes), c.flat) << c.what;
  }
}

}  // namespace
