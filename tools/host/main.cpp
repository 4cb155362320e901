// r4m-host: a small VST 2.x host for rendering and measuring the plug-in.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "commands.h"
#include "system.h"

namespace {

// PLUGIN.dll or PLUGIN.so, as this system names a library.
const std::string kPluginFile = std::string("PLUGIN") + kLibraryExtension;

// Shows the plug-in file as PLUGIN.dll or PLUGIN.so, depending on kLibraryExtension.
std::string usage() {
  return "usage: r4m-host info " + kPluginFile + "\n" +
         "       r4m-host editor " + kPluginFile + " OUT.bmp [PROGRAM] [--dpi 96|144|192]\n" +
         "       r4m-host render " + kPluginFile +
         " IN.wav OUT.wav [--program N] [--param INDEX=VALUE ...] [--block FRAMES]\n" +
         "       r4m-host response " + kPluginFile + " [--program N] [--param INDEX=VALUE ...] [--rate R] OUT.csv\n" +
         "       r4m-host signal OUT.wav [--rate R] [--seconds S] [--channels 1|2]\n"
         "                       [--encoding pcm16|pcm24|pcm32|float32]\n"
         "rates (R and a WAV file's): 44100, 48000, 88200, 96000, 176400 or 192000 Hz, those the plug-in filters "
         "at\n";
}

}  // namespace

// Code 2 marks a usage fault, so the usage text follows the message.
int fail(const std::string& message, int code) {
  std::fprintf(stderr, "r4m-host: %s\n", message.c_str());
  if (code == 2) std::fputs(usage().c_str(), stderr);
  return code;
}

// std::min(argc, 2) keeps the range empty rather than past the end when no command or no arguments
// are given.
int main(int argc, char** argv) {
  std::string command = argc > 1 ? argv[1] : "";
  std::vector<std::string> args(argv + std::min(argc, 2), argv + argc);
  if (command == "info" && args.size() == 1) return runInfo(args[0]);
  if (command == "editor") {
    unsigned dpi = 0;  // 0: the window as the system makes it
    // Only the first --dpi is taken out, before the words are counted, so it may stand anywhere
    // after the command.
    auto option = std::find(args.begin(), args.end(), "--dpi");
    if (option != args.end()) {
      // A missing value becomes "", which fails the check below.
      std::string value = option + 1 != args.end() ? *(option + 1) : "";
      if (value != "96" && value != "144" && value != "192") return fail("--dpi takes 96, 144 or 192", 2);
      dpi = unsigned(std::atoi(value.c_str()));
      // Erases both the option and its value.
      args.erase(option, option + 2);
    }
    if (args.size() != 2 && args.size() != 3) return fail("editor takes " + kPluginFile + " OUT.bmp [PROGRAM]", 2);
    int program = args.size() == 3 ? std::atoi(args[2].c_str()) : 0;
    // With two words, program is 0 and passes, so args[2] is read only when it exists.
    if (program < 0 || program > 7) return fail("program " + args[2] + " is outside 0 to 7", 2);
    return runEditorShot(args[0], args[1], program, dpi);
  }
  if (command == "render") return runRender(args);
  if (command == "response") return runResponse(args);
  if (command == "signal") return runSignal(args);
  // An unknown command, or info with the wrong number of words, prints the usage and exits with 2.
  std::fputs(usage().c_str(), stderr);
  return 2;
}
