// Counts what a key (a client, an install) did in the last minute and says
// whether one more is allowed. Keys that have been quiet for a minute are
// forgotten, so the table stays as small as the traffic of one minute.
//
// A client is what one party on the network can easily hold many addresses
// of, counted as one: an IPv6 /64 (the least a site is given), an IPv4
// address as it is (an IPv4-mapped IPv6 address as that IPv4 address), and
// the whole loopback network 127.0.0.0/8 with ::1 (one machine). A test
// that plays several clients on one machine may have the loopback
// addresses told apart.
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
  // True when count more are allowed, without counting them.
  bool Has(const std::string& key, int limit, int64_t nowMs, int count = 1);
  // Counts count for key.
  void Charge(const std::string& key, int64_t nowMs, int count = 1);

  // The client a peer's address belongs to (see above), as a key; with
  // loopbackApart each loopback address is a client of its own.
  static std::string ClientOf(const std::string& address, bool loopbackApart = false);

 private:
  void Forget(int64_t nowMs);
  std::deque<int64_t>& Recent(const std::string& key, int64_t nowMs);

  std::mutex m_lock;
  std::map<std::string, std::deque<int64_t>> m_times;
  int64_t m_nLastForget = 0;
};
