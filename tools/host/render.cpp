// `render`: a file played through the plug-in into a 32-bit float stereo file.
#include <cstdio>
#include <functional>

#include "commands.h"
#include "output_file.h"
#include "player.h"
#include "plugin_rates.h"

namespace {

// A line that counts up in tens of percent, for files long enough to wait for.
class Progress {
 public:
  // Input longer than 30 seconds starts at 0 so updates print; shorter input starts at 100, which
  // no percent can pass by 10, so nothing prints.
  Progress(size_t total, int rate) : total(total), shown(total > size_t(rate) * 30 ? 0 : 100) {}
  void operator()(size_t done) {
    // With shown at 30, 39% returns early and 45% prints 40, since shown is rounded down to a
    // multiple of ten.
    int percent = int(done * 100 / total);
    if (percent < shown + 10) return;
    shown = percent - percent % 10;
    std::fprintf(stderr, "\rrendered %3d%%%s", shown, shown == 100 ? "\n" : "");
  }

 private:
  size_t total;
  int shown;
};

}  // namespace

int runRender(const std::vector<std::string>& args) {
  CommandLine line;
  std::string error;
  if (!parseCommandLine(args, {"--program", "--param", "--block"}, 3, line, error)) return fail(error, 2);
  const std::string &pluginPath = line.operands[0], &inPath = line.operands[1], &outPath = line.operands[2];
  Wav input;
  if (!readWav(inPath, input, error)) return fail(error, 1);
  // The rate is checked before the plug-in is loaded, so an unsupported file fails without opening
  // the library.
  if (!commonRate(input.rate)) return fail(uncommonRateMessage(inPath, input.rate), 1);
  Plugin plugin;
  if (!startPlayer(plugin, pluginPath, input.rate, line.settings, error)) return fail(error, 1);
  Wav output;
  output.rate = input.rate;
  output.channels = 2;
  output.encoding = WavEncoding::float32;
  Progress progress(input.frames(), input.rate);
  // std::ref passes this Progress itself, so shown persists between calls instead of living in a
  // copy inside the std::function.
  std::vector<float> rendered = playBlocks(plugin, input, line.settings.block, std::ref(progress));
  // The plug-in is suspended before the file is written, so a write failure still leaves it
  // stopped.
  stopPlayer(plugin);
  output.samples.assign(rendered.begin(), rendered.end());
  if (!writeFileAtomically(outPath, encodeWav(output), error)) return fail(error, 1);
  std::printf("%s: %u frames at %d Hz rendered to %s\n", inPath.c_str(), unsigned(input.frames()), input.rate,
              outPath.c_str());
  return 0;
}
