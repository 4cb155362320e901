// Standard error (file descriptor 2, so also what other threads and C code
// write there) caught in a pipe while an instance lives. A pipe, not a file:
// a test may forbid writing files. What passes its 64 KiB between two reads
// is lost; the messages here are single lines.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

class CapturedStderr {
 public:
  CapturedStderr() : saved(dup(2)) {
    std::fflush(stderr);
    if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) == 0) dup2(ends[1], 2);
  }
  ~CapturedStderr() {
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    close(ends[0]);
    close(ends[1]);
  }
  CapturedStderr(const CapturedStderr&) = delete;
  CapturedStderr& operator=(const CapturedStderr&) = delete;

  // Everything written so far.
  std::string text() {
    std::fflush(stderr);
    char chunk[4096];
    ssize_t got;
    while ((got = read(ends[0], chunk, sizeof chunk)) > 0) caught.append(chunk, size_t(got));
    return caught;
  }

 private:
  int saved;
  int ends[2] = {-1, -1};
  std::string caught;
};
