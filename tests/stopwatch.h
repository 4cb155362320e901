// Time on the steady clock for timeouts and for how long a call took.
#pragma once

#include <chrono>

class Stopwatch {
 public:
  long long milliseconds() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  }

 private:
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};
