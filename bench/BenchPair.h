// Our path against a peer library in one run: the two are timed in turns
// (ours, peer, ours, peer...) so that both see the same machine state, and
// the medians and their ratio are reported as counters:
//   ours_ms, peer_ms  median milliseconds of one round
//   ratio             ours_ms / peer_ms (1.0 = as fast as the peer)
// Work done on the calling thread alone can be timed by its thread's CPU
// clock, which a busy machine's other programs do not disturb.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <vector>

namespace gwbench {

inline double MedianMs(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

inline double TimeMs(const std::function<void()>& f) {
  auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

inline double ThreadCpuMs(const std::function<void()>& f) {
  timespec t0, t1;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t0);
  f();
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t1);
  return double(t1.tv_sec - t0.tv_sec) * 1e3 + double(t1.tv_nsec - t0.tv_nsec) / 1e6;
}

// Runs nRounds interleaved rounds (after one warm-up of each) inside every
// benchmark iteration; register with ->Iterations(1).
inline void RunPair(benchmark::State& state, int nRounds, const std::function<void()>& ours,
                    const std::function<void()>& peer, bool bThreadCpu = false) {
  std::vector<double> aOurs, aPeer;
  auto time = bThreadCpu ? ThreadCpuMs : TimeMs;
  for (auto _ : state) {
    ours();
    peer();
    for (int i = 0; i < nRounds; i++) {
      aOurs.push_back(time(ours));
      aPeer.push_back(time(peer));
    }
  }
  double o = MedianMs(aOurs), p = MedianMs(aPeer);
  state.counters["ours_ms"] = o;
  state.counters["peer_ms"] = p;
  state.counters["ratio"] = p > 0 ? o / p : 0;
}

}  // namespace gwbench
