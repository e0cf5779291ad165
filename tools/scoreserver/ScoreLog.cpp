#include "tools/scoreserver/ScoreLog.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

namespace {

// Kinds of one client counted apart; the rest are counted as one.
const size_t kMaxKinds = 16;

}  // namespace

std::string ScoreLog_Stamp() {
  char stamp[32];
  time_t now = time(nullptr);
  struct tm parts;
  gmtime_r(&now, &parts);
  strftime(stamp, sizeof(stamp), "%Y-%m-%d %H:%M:%S", &parts);
  return stamp;
}

CScoreLog::CScoreLog()
    : m_clock([] {
        return (int64_t)std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
      }) {}

CScoreLog::~CScoreLog() { Close(); }

bool CScoreLog::Open(const std::string& path, const Limits& limits, std::string* error) {
  Close();
  FILE* file = fopen(path.c_str(), "a");
  if (!file) {
    if (error) *error = "cannot open the log " + path + ": " + strerror(errno);
    return false;
  }
  std::lock_guard<std::mutex> guard(m_lock);
  m_limits = limits;
  m_sPath = path;
  m_pFile = file;
  m_bOwned = true;
  fseek(m_pFile, 0, SEEK_END);
  const long at = ftell(m_pFile);
  m_nSize = at > 0 ? at : 0;
  return true;
}

void CScoreLog::UseStream(FILE* stream, const Limits& limits) {
  Close();
  std::lock_guard<std::mutex> guard(m_lock);
  m_limits = limits;
  m_pFile = stream;
  m_bOwned = false;
  m_nSize = 0;
}

void CScoreLog::Close() {
  std::lock_guard<std::mutex> guard(m_lock);
  SweepLocked(m_clock(), true);
  if (m_pFile && m_bOwned) fclose(m_pFile);
  m_pFile = nullptr;
  m_bOwned = false;
  m_sPath.clear();
}

void CScoreLog::SetBanner(const std::string& banner) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_sBanner = banner;
}

void CScoreLog::Note(const std::string& line) {
  std::lock_guard<std::mutex> guard(m_lock);
  Write(line);
}

void CScoreLog::Request(const std::string& client, const std::string& kind, const std::string& line) {
  std::lock_guard<std::mutex> guard(m_lock);
  const int64_t now = m_clock();
  if (now != m_nLastSweep) {
    SweepLocked(now, false);
    m_nLastSweep = now;
  }
  // Past the clients it can remember, every count is written out and
  // forgotten.
  if (m_clients.size() >= m_limits.nMaxTracked && !m_clients.count(client)) SweepLocked(now, true);
  const auto added = m_clients.emplace(client, Client());
  Client& c = added.first->second;
  if (added.second) c.nSince = now;
  // A client past its share: its lines are counted by kind (identical or
  // not), and nothing more is remembered of them.
  if (c.nWritten >= m_limits.nClientLines) {
    c.nMore++;
    if (c.more.size() < kMaxKinds || c.more.count(kind))
      c.more[kind]++;
    else
      c.more["other"]++;
    return;
  }
  const std::string key = client + '\n' + line;
  if (m_same.size() >= m_limits.nMaxTracked && !m_same.count(key)) SweepSameLocked(now, true);
  const auto addedSame = m_same.emplace(key, Same());
  Same& s = addedSame.first->second;
  if (addedSame.second) s.nSince = now;
  if (s.nWritten >= m_limits.nSameLines) {
    s.nMore++;
    return;
  }
  s.nWritten++;
  c.nWritten++;
  Write(line);
}

void CScoreLog::Flush(bool bAll) {
  std::lock_guard<std::mutex> guard(m_lock);
  SweepLocked(m_clock(), bAll);
}

void CScoreLog::SweepLocked(int64_t now, bool bAll) {
  SweepSameLocked(now, bAll);
  const int64_t window = m_limits.nWindowSeconds;
  for (auto it = m_clients.begin(); it != m_clients.end();) {
    if (bAll || now - it->second.nSince >= window) {
      if (it->second.nMore > 0) SummariseClient(it->first, it->second);
      it = m_clients.erase(it);
    } else {
      ++it;
    }
  }
}

void CScoreLog::SweepSameLocked(int64_t now, bool bAll) {
  const int64_t window = m_limits.nWindowSeconds;
  for (auto it = m_same.begin(); it != m_same.end();) {
    if (bAll || now - it->second.nSince >= window) {
      if (it->second.nMore > 0) SummariseSame(it->first, it->second);
      it = m_same.erase(it);
    } else {
      ++it;
    }
  }
}

void CScoreLog::SummariseSame(const std::string& key, const Same& s) {
  const size_t cut = key.find('\n');
  Write(std::to_string(s.nMore) + " more like this from " + key.substr(0, cut) + ": " + key.substr(cut + 1));
}

void CScoreLog::SummariseClient(const std::string& client, const Client& c) {
  std::string kinds;
  for (const auto& kind : c.more) {
    if (!kinds.empty()) kinds += ", ";
    kinds += kind.first + " x " + std::to_string(kind.second);
  }
  Write(std::to_string(c.nMore) + " more requests from " + client + " not logged one by one (past its " +
        std::to_string(m_limits.nClientLines) + " lines a minute): " + kinds);
}

void CScoreLog::Write(const std::string& line) {
  if (!m_pFile) return;
  const std::string text = ScoreLog_Stamp() + " " + line + "\n";
  if (!m_sPath.empty() && m_nSize > 0 && m_nSize + (long)text.size() > m_limits.nRotateBytes) Rotate();
  if (!m_pFile) return;
  m_nSize += (long)fwrite(text.data(), 1, text.size(), m_pFile);
  fflush(m_pFile);
}

void CScoreLog::Rotate() {
  fclose(m_pFile);
  const std::string old = m_sPath + ".old";
  std::string first;
  if (rename(m_sPath.c_str(), old.c_str()) == 0) {
    first = "log continued from " + old + (m_sBanner.empty() ? std::string() : ": " + m_sBanner);
  } else {
    // Begun again rather than let grow.
    first = "log begun again: the lines before could not be kept as " + old + " (" + strerror(errno) + ")";
    if (!m_sBanner.empty()) first += "; " + m_sBanner;
  }
  m_pFile = fopen(m_sPath.c_str(), "w");
  m_nSize = 0;
  if (!m_pFile) return;
  const std::string text = ScoreLog_Stamp() + " " + first + "\n";
  m_nSize += (long)fwrite(text.data(), 1, text.size(), m_pFile);
}
