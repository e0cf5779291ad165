#include "tools/scoreserver/ScoreLog.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

namespace {

// Kinds of one client counted apart; the rest are counted as one.
const size_t kMaxKinds = 16;

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether path itself (not a link to it) is the regular file fd has open.
bool NamesRegularFile(const std::string& path, int fd) {
  struct stat named, open;
  return lstat(path.c_str(), &named) == 0 && S_ISREG(named.st_mode) && fstat(fd, &open) == 0 && SameFile(named, open);
}

// Whether path, however it leads there (links followed), is the regular
// file fd has open.
bool LeadsToRegularFile(const std::string& path, int fd) {
  struct stat reached, open;
  return stat(path.c_str(), &reached) == 0 && S_ISREG(reached.st_mode) && fstat(fd, &open) == 0 &&
         SameFile(reached, open);
}

// "1 line of the log was lost", "2 lines of the log were lost".
std::string LostLines(long lost, const std::string& why) {
  return std::to_string(lost) + (lost == 1 ? " line of the log was lost" : " lines of the log were lost") +
         ": it could not be written (" + why + ")";
}

std::string KindsText(const std::map<std::string, long>& kinds) {
  std::string text;
  for (const auto& kind : kinds) {
    if (!text.empty()) text += ", ";
    text += kind.first + " x " + std::to_string(kind.second);
  }
  return text;
}

// The count of key in table, begun now when it is new; null when the table
// holds max counts already.
template <class Count>
Count* Follow(std::map<std::string, Count>* table, const std::string& key, size_t max, int64_t now) {
  const auto found = table->find(key);
  if (found != table->end()) return &found->second;
  if (table->size() >= max) return nullptr;
  Count& count = (*table)[key];
  count.nSince = now;
  return &count;
}

void CountKind(std::map<std::string, long>* kinds, const std::string& kind) {
  if (kinds->size() < kMaxKinds || kinds->count(kind))
    (*kinds)[kind]++;
  else
    (*kinds)["other"]++;
}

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
  std::lock_guard<std::mutex> guard(m_lock);
  m_limits = limits;
  std::string why;
  if (!OpenLocked(path, &why)) {
    if (error) *error = why;
    return false;
  }
  return true;
}

bool CScoreLog::OpenLocked(const std::string& path, std::string* error) {
  // Tried again when the file is renamed (rotated by its server) between
  // its open and its lock.
  for (int attempt = 0; attempt < 3; attempt++) {
    // Not held up by a pipe no one reads.
    const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
    if (fd < 0) {
      *error = errno == EISDIR  ? "the log " + path + " is a folder"
               : errno == ENXIO ? "the log " + path + " is a pipe that nothing reads"
                                : "cannot open the log " + path + ": " + strerror(errno);
      return false;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // A regular file has one server, however it is reached (a link,
    // another path): the lock is the file's own.
    if (LeadsToRegularFile(path, fd)) {
      if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        *error = "the log " + path + " is written by another score server";
        return false;
      }
      if (!LeadsToRegularFile(path, fd)) {
        close(fd);
        continue;
      }
    }
    // Only the file named directly is rotated.
    const bool bRotates = NamesRegularFile(path, fd);
    m_sPath = path;
    m_nFd = fd;
    m_bOwned = true;
    m_bRotates = bRotates;
    const off_t at = bRotates ? lseek(fd, 0, SEEK_END) : 0;
    m_nSize = at > 0 ? (long)at : 0;
    return true;
  }
  *error = "the log " + path + " was renamed each time it was opened";
  return false;
}

void CScoreLog::UseStream(FILE* stream, const Limits& limits) {
  Close();
  std::lock_guard<std::mutex> guard(m_lock);
  m_limits = limits;
  if (stream) fflush(stream);
  m_nFd = stream ? fileno(stream) : -1;
  m_bOwned = false;
  m_bRotates = false;
  m_nSize = 0;
}

void CScoreLog::Close() {
  std::lock_guard<std::mutex> guard(m_lock);
  SweepLocked(m_clock(), true);
  if (m_nLost > 0) Complain("scoreserver: " + LostLines(m_nLost, m_sLostWhy));
  m_nLost = 0;
  CloseFileLocked();
  m_sPath.clear();
}

void CScoreLog::CloseFileLocked() {
  if (m_nFd >= 0 && m_bOwned) close(m_nFd);
  m_nFd = -1;
  m_bOwned = false;
  m_bRotates = false;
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
  // A count is forgotten only when its minute is over: a client, or a
  // line, that finds the tables full is counted aside.
  Client* c = Follow(&m_clients, client, m_limits.nMaxTracked, now);
  if (!c) return CountAside(now, kind);
  // A client past its share: its lines are counted by kind (identical or
  // not), and nothing more is remembered of them.
  if (c->nWritten >= m_limits.nClientLines) {
    c->nMore++;
    CountKind(&c->more, kind);
    return;
  }
  Same* s = Follow(&m_same, client + '\n' + line, m_limits.nMaxLines, now);
  if (!s) return CountAside(now, kind);
  if (s->nWritten >= m_limits.nSameLines) {
    s->nMore++;
    return;
  }
  s->nWritten++;
  c->nWritten++;
  Write(line);
}

void CScoreLog::CountAside(int64_t now, const std::string& kind) {
  if (m_aside.nMore == 0) m_aside.nSince = now;
  m_aside.nMore++;
  CountKind(&m_aside.more, kind);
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
  if (m_aside.nMore > 0 && (bAll || now - m_aside.nSince >= window)) {
    SummariseAside();
    m_aside = Client();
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
  Write(std::to_string(c.nMore) + " more requests from " + client + " not logged one by one (past its " +
        std::to_string(m_limits.nClientLines) + " lines a minute): " + KindsText(c.more));
}

void CScoreLog::SummariseAside() {
  Write(std::to_string(m_aside.nMore) + " more requests not logged one by one (past the " +
        std::to_string(m_limits.nMaxTracked) + " clients and " + std::to_string(m_limits.nMaxLines) +
        " lines the log follows at once): " + KindsText(m_aside.more));
}

void CScoreLog::Complain(const std::string& text) {
  if (!m_pComplaints) return;
  fprintf(m_pComplaints, "%s\n", text.c_str());
  fflush(m_pComplaints);
}

bool CScoreLog::Put(const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(m_nFd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      m_sLostWhy = n < 0 ? strerror(errno) : "nothing was written";
      // A line cut short is taken back, so the file holds whole lines.
      const off_t end = done > 0 && m_bRotates ? lseek(m_nFd, 0, SEEK_END) : -1;
      if (end >= (off_t)done && ftruncate(m_nFd, end - (off_t)done) == 0) done = 0;
      m_nSize += (long)done;
      return false;
    }
    done += (size_t)n;
  }
  m_nSize += (long)done;
  return true;
}

void CScoreLog::Write(const std::string& line) {
  if (m_nFd < 0 && m_sPath.empty()) return;
  const std::string stamp = ScoreLog_Stamp();
  const std::string text = stamp + " " + line + "\n";
  if (m_bRotates && m_nSize > 0 && m_nSize + (long)text.size() > m_limits.nRotateBytes) Rotate();
  // A file that could not be begun again: tried again at each line.
  if (m_nFd < 0 && !m_sPath.empty()) OpenLocked(m_sPath, &m_sLostWhy);
  const std::string name = m_sPath.empty() ? std::string("on standard output") : m_sPath;
  bool ok = m_nFd >= 0;
  if (ok && m_nLost > 0) {
    const std::string told = LostLines(m_nLost, m_sLostWhy);
    ok = Put(stamp + " " + told + "\n");
    if (ok) {
      Complain("scoreserver: " + told);
      m_nLost = 0;
    }
  }
  if (ok) ok = Put(text);
  if (!ok && m_nLost++ == 0)
    Complain("scoreserver: the log " + name + " cannot be written (" + m_sLostWhy +
             "): its lines are lost until it can be");
}

void CScoreLog::Rotate() {
  // Only the regular file the log began with, as it is named, is renamed:
  // when it was moved away or replaced, the file named now is taken up as
  // the log was first.
  if (!NamesRegularFile(m_sPath, m_nFd)) {
    CloseFileLocked();
    OpenLocked(m_sPath, &m_sLostWhy);
    return;
  }
  const std::string old = m_sPath + ".old";
  std::string first;
  if (rename(m_sPath.c_str(), old.c_str()) == 0) {
    first = "log continued from " + old + (m_sBanner.empty() ? std::string() : ": " + m_sBanner);
  } else if (errno == ENOSPC || errno == EDQUOT) {
    // No room even to rename: the file is kept as it is, and the lines
    // that do not fit are counted.
    return;
  } else {
    // Begun again rather than let grow.
    first = "log begun again: the lines before could not be kept as " + old + " (" + strerror(errno) + ")";
    if (!m_sBanner.empty()) first += "; " + m_sBanner;
  }
  const int fd = open(m_sPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  CloseFileLocked();
  m_nSize = 0;
  if (fd < 0) {
    m_sLostWhy = "cannot begin " + m_sPath + " again: " + strerror(errno);
    return;
  }
  flock(fd, LOCK_EX | LOCK_NB);
  m_nFd = fd;
  m_bOwned = true;
  m_bRotates = true;
  Put(ScoreLog_Stamp() + " " + first + "\n");
}
