// The host's process on Windows (r4m-host.exe under Wine in the suite).
#include "host_process.h"

#include <windows.h>

#include "host_files.h"

namespace {

std::string hostPath() {
  char path[MAX_PATH];
  DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string own(path, length);
  return own.substr(0, own.find_last_of("\\/") + 1) + "r4m-host.exe";
}

// One start of the host; false, with the reason in the output, when Wine could not start it.
bool startHost(const std::string& exe, std::string commandLine, const std::string& outputPath, HostRun& run,
               PROCESS_INFORMATION& process) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE output = CreateFileA(outputPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (output == INVALID_HANDLE_VALUE) {
    run.output = "could not create " + outputPath + " (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = startup.hStdError = output;
  const bool started = CreateProcessA(exe.c_str(), &commandLine[0], nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                                      nullptr, nullptr, &startup, &process);
  if (!started) run.output = "could not start " + exe + " (error " + std::to_string(GetLastError()) + ")";
  CloseHandle(output);
  return started;
}

}  // namespace

HostRun runHost(const std::vector<std::string>& args, unsigned long timeoutMs) {
  HostRun run{false, 0, ""};
  std::string exe = hostPath(), commandLine = "\"" + exe + "\"";
  for (const std::string& arg : args) commandLine += " \"" + arg + "\"";
  std::string outputPath = scratchFolder("process") + "output.txt";
  PROCESS_INFORMATION process{};
  // A loaded Wine has been seen, once in many runs, to fail a start; the host
  // under test never ran then, so a start is tried again before giving up.
  bool started = false;
  for (int attempt = 0; attempt < 3 && !(started = startHost(exe, commandLine, outputPath, run, process));
       ++attempt)
    Sleep(250);
  if (!started) return run;
  run.finished = WaitForSingleObject(process.hProcess, timeoutMs) == WAIT_OBJECT_0;
  if (!run.finished) {
    TerminateProcess(process.hProcess, 99);
    WaitForSingleObject(process.hProcess, INFINITE);
  }
  GetExitCodeProcess(process.hProcess, &run.exitCode);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  run.output = readBytes(outputPath);
  return run;
}

bool hostEnvironment(const char* name, std::string& value) {
  char buffer[1024];
  DWORD length = GetEnvironmentVariableA(name, buffer, sizeof buffer);
  if (length == 0 || length >= sizeof buffer) return false;
  value.assign(buffer, length);
  return true;
}

// The process's own block, which a child made by CreateProcess inherits.
void setHostEnvironment(const char* name, const char* value) { SetEnvironmentVariableA(name, value); }

std::string storedDisplayDpi() {
  DWORD value = 0, size = sizeof value;
  bool present = RegGetValueA(HKEY_CURRENT_USER, "Control Panel\\Desktop", "LogPixels", RRF_RT_REG_DWORD, nullptr,
                              &value, &size) == ERROR_SUCCESS;
  return present ? "LogPixels=" + std::to_string(value) : "none";
}
