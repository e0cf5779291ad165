/*
 * A sliding-window limiter: each key keeps the times of its recent actions, and Allow counts one
 * more only when fewer than the limit remain in the last minute. Has and Charge split that check
 * from the counting. Recent prunes one key, and Forget drops keys gone quiet, at most once a
 * window. ClientOf turns a peer address into the key used for it.
 */
#include "tools/scoreserver/ScoreRateLimit.h"

#include <arpa/inet.h>

#include <cstdio>
#include <cstring>

// Called with m_lock held. It creates the key's queue when new and drops times a full window old:
// at nowMs 70000 a time of 10000 goes.
std::deque<int64_t>& CScoreRateLimit::Recent(const std::string& key, int64_t nowMs) {
  Forget(nowMs);
  std::deque<int64_t>& times = m_times[key];
  while (!times.empty() && times.front() <= nowMs - WINDOW_MS) times.pop_front();
  return times;
}

bool CScoreRateLimit::Allow(const std::string& key, int limit, int64_t nowMs) {
  if (limit <= 0) return true;
  std::lock_guard<std::mutex> guard(m_lock);
  std::deque<int64_t>& times = Recent(key, nowMs);
  // With limit 3 and three times kept, the call is refused and not counted.
  if ((int)times.size() >= limit) return false;
  times.push_back(nowMs);
  return true;
}

bool CScoreRateLimit::Has(const std::string& key, int limit, int64_t nowMs, int count) {
  if (limit <= 0) return true;
  std::lock_guard<std::mutex> guard(m_lock);
  return (int64_t)Recent(key, nowMs).size() + count <= limit;
}

void CScoreRateLimit::Charge(const std::string& key, int64_t nowMs, int count) {
  std::lock_guard<std::mutex> guard(m_lock);
  std::deque<int64_t>& times = Recent(key, nowMs);
  for (int i = 0; i < count; i++) times.push_back(nowMs);
}

void CScoreRateLimit::Forget(int64_t nowMs) {
  if (nowMs - m_nLastForget < WINDOW_MS) return;
  m_nLastForget = nowMs;
  for (auto it = m_times.begin(); it != m_times.end();) {
    // A key whose latest time is a window old would have nothing left for Recent to keep.
    if (it->second.empty() || it->second.back() <= nowMs - WINDOW_MS)
      it = m_times.erase(it);
    else
      ++it;
  }
}

std::string CScoreRateLimit::ClientOf(const std::string& address, bool loopbackApart) {
  unsigned char bytes[16];
  const unsigned char* v4 = nullptr;
  static const unsigned char kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
  if (inet_pton(AF_INET, address.c_str(), bytes) == 1) {
    v4 = bytes;
  } else if (inet_pton(AF_INET6, address.c_str(), bytes) == 1) {
    static const unsigned char kLoopback[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    if (memcmp(bytes, kLoopback, sizeof(kLoopback)) == 0) return loopbackApart ? "::1" : "127.0.0.0/8";
    if (memcmp(bytes, kMapped, sizeof(kMapped)) == 0) {
      v4 = bytes + 12;
    } else {
      char text[48];
      // The /64 is the first eight bytes, four groups with leading zeros kept, such as
      // "2001:0db8:0000:0001::/64".
      snprintf(text, sizeof(text), "%02x%02x:%02x%02x:%02x%02x:%02x%02x::/64", bytes[0], bytes[1], bytes[2], bytes[3],
               bytes[4], bytes[5], bytes[6], bytes[7]);
      return text;
    }
  } else {
    // Text that is not an address stays the key as given.
    return address;
  }
  // This also folds IPv4-mapped loopback addresses into one client.
  if (v4[0] == 127 && !loopbackApart) return "127.0.0.0/8";
  char text[16];
  snprintf(text, sizeof(text), "%u.%u.%u.%u", v4[0], v4[1], v4[2], v4[3]);
  return text;
}
