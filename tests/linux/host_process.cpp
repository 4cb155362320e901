// The host's process on Linux: the native r4m-host beside this program.
#include "host_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "host_files.h"
#include "linux/desktop_dpi.h"
#include "plugin_file.h"

extern char** environ;

HostRun runHost(const std::vector<std::string>& args, unsigned long timeoutMs) {
  HostRun run{false, 0, ""};
  const std::string exe = besideThisProgram("r4m-host");
  std::vector<std::string> words = {exe};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // argv points into the strings of words, so words must stay unchanged until the spawn is done.
  for (std::string& word : words) argv.push_back(&word[0]);
  argv.push_back(nullptr);
  const std::string outputPath = scratchFolder("process") + "output.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The two actions run in order: standard output goes to a fresh output.txt first, then standard
  // error is made a copy of it, so both streams land interleaved in the one file.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  // A host that reads its input gets end of file at once.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t child = 0;
  const bool started = posix_spawn(&child, exe.c_str(), &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (!started) {
    run.output = "could not start " + exe;
    return run;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  int status = 0;
  pid_t ended = 0;
  // Polled every 5 ms rather than blocking, so the deadline can be kept; if the deadline passes
  // first, ended stays 0 and the run counts as unfinished.
  while ((ended = waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  run.finished = ended == child;
  if (!run.finished) {
    // Killed and then reaped, so no zombie is left; status then records the kill, which makes
    // exitCode 128 + 9 = 137.
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  // A host that died of a signal has no exit code: 128 plus the signal, as a shell says.
  run.exitCode = WIFEXITED(status) ? unsigned(WEXITSTATUS(status)) : 128u + unsigned(WTERMSIG(status));
  run.output = readBytes(outputPath);
  return run;
}

bool hostEnvironment(const char* name, std::string& value) {
  const char* set = std::getenv(name);
  // value is left untouched when the variable is unset.
  if (set) value = set;
  return set != nullptr;
}

void setHostEnvironment(const char* name, const char* value) {
  if (value)
    setenv(name, value, 1);
  else
    unsetenv(name);
}

std::string storedDisplayDpi() {
  // XOpenDisplay with null uses $DISPLAY; the three results tell apart no display, no resources,
  // and the resources' text.
  Display* display = XOpenDisplay(nullptr);
  if (!display) return "no display";
  std::string resources;
  const bool present = readResources(display, resources);
  XCloseDisplay(display);
  return present ? resources : "none";
}
