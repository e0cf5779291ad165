#include "tools/scoreserver/ScoreRateLimit.h"

bool CScoreRateLimit::Allow(const std::string& key, int limit, int64_t nowMs) {
  if (limit <= 0) return true;
  std::lock_guard<std::mutex> guard(m_lock);
  Forget(nowMs);
  std::deque<int64_t>& times = m_times[key];
  while (!times.empty() && times.front() <= nowMs - WINDOW_MS) times.pop_front();
  if ((int)times.size() >= limit) return false;
  times.push_back(nowMs);
  return true;
}

void CScoreRateLimit::Forget(int64_t nowMs) {
  if (nowMs - m_nLastForget < WINDOW_MS) return;
  m_nLastForget = nowMs;
  for (auto it = m_times.begin(); it != m_times.end();) {
    if (it->second.empty() || it->second.back() <= nowMs - WINDOW_MS)
      it = m_times.erase(it);
    else
      ++it;
  }
}
