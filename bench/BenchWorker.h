// What the benchmark's workers share: a worker (the floor program or the
// game) is started by the driver, writes one "ready" line once its first
// frame is on the screen, then answers commands read line by line from its
// standard input:
//   frames N   runs N frames at the game's tick (25 ms) and answers
//              "frames cpu_ms=<CPU per frame> hwm_kb=<VmHWM>"
//   play       (the game only) sets up the busy level, answers "play ..."
//   quit       ends the worker
// CPU is the whole process's (every thread: the GL driver's and the sound
// mixer's count too).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <sys/resource.h>
#include <string>

namespace gwbench {

// Frame tick of the game and of the floor program, in milliseconds.
const int kTickMs = 25;

inline double ProcessCpuMs() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

inline double MonotonicMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The process's peak resident size in kB (VmHWM), 0 when unknown.
inline long PeakResidentKb() {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  long kb = 0;
  while (std::fgets(line, sizeof(line), f))
    if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::strtol(line + 6, nullptr, 10);
  std::fclose(f);
  return kb;
}

// Page faults of the process so far (minor and major).
inline long PageFaults() {
  rusage u;
  if (getrusage(RUSAGE_SELF, &u) != 0) return 0;
  return u.ru_minflt + u.ru_majflt;
}

// Writes one answer line to the driver.
inline void Reply(const std::string& line) {
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// Reads one command; false at the end of the input.
inline bool ReadCommand(std::string* pCommand, int* pCount) {
  char line[128];
  if (!std::fgets(line, sizeof(line), stdin)) return false;
  char word[32] = {0};
  *pCount = 0;
  if (std::sscanf(line, "%31s %d", word, pCount) < 1) word[0] = 0;
  *pCommand = word;
  return true;
}

inline std::string FramesReply(double dCpuMs, int nFrames) {
  char s[128];
  std::snprintf(s, sizeof(s), "frames cpu_ms=%.4f hwm_kb=%ld", nFrames > 0 ? dCpuMs / nFrames : 0.0,
                PeakResidentKb());
  return s;
}

}  // namespace gwbench
