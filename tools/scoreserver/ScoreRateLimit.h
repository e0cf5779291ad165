// Counts what a key (an address, an install) did in the last minute and
// says whether one more is allowed. Keys that have been quiet for a minute
// are forgotten, so the table stays as small as the traffic of one minute.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>

class CScoreRateLimit {
 public:
  enum { WINDOW_MS = 60000 };

  // True (and counted) when key has done fewer than limit things in the
  // window ending at nowMs; a limit of 0 or less allows everything.
  bool Allow(const std::string& key, int limit, int64_t nowMs);

 private:
  void Forget(int64_t nowMs);

  std::mutex m_lock;
  std::map<std::string, std::deque<int64_t>> m_times;
  int64_t m_nLastForget = 0;
};
