// The score server's log: a line for each request, and the operator's lines
// (the start, the stop, what went wrong). Lines may come from any thread.
//
// Its size is bounded. Written to a file of its own, the log is rotated when
// a line would take it past its size: the file so far becomes FILE.old
// (replacing the one before), and the new file begins with a line saying
// where the server listens and since when, so the two files hold at most
// about twice the size. One client cannot flood it either: within a minute,
// past a few identical lines and past its share of lines, a client's
// requests are counted instead, and summed up in one line when its minute
// is over ("N more like this from CLIENT: ..."). The operator's lines are
// always written.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <string>

// The time now (UTC) as the log's lines begin with it.
std::string ScoreLog_Stamp();

class CScoreLog {
 public:
  struct Limits {
    long nRotateBytes = 1024 * 1024;
    // Identical lines of one client written a minute (the game's twelve
    // board reads of a scores screen among them); the rest are counted.
    int nSameLines = 20;
    // Lines of one client written a minute; the rest are counted by kind.
    int nClientLines = 300;
    int nWindowSeconds = 60;
    // Clients, and lines written, remembered at once; past it their
    // counts are written out and forgotten.
    size_t nMaxTracked = 4096;
  };

  CScoreLog();
  ~CScoreLog();
  CScoreLog(const CScoreLog&) = delete;
  CScoreLog& operator=(const CScoreLog&) = delete;

  // Appends to the file (created when missing); false with a reason.
  bool Open(const std::string& path, const Limits& limits, std::string* error);
  // Writes to a stream the log does not own (stdout; null: nowhere), never
  // rotated.
  void UseStream(FILE* stream, const Limits& limits);
  // Writes what is still counted and closes the file.
  void Close();
  bool IsFile() const { return !m_sPath.empty(); }
  const std::string& Path() const { return m_sPath; }

  // What the first line of a file begun by rotation says after "log
  // continued from FILE.old: ".
  void SetBanner(const std::string& banner);
  // An operator's line: always written.
  void Note(const std::string& line);
  // A request's line of client; kind sums it up ("GET 404") when it is
  // counted instead of written.
  void Request(const std::string& client, const std::string& kind, const std::string& line);
  // Writes every count whose minute is over (all of them when bAll).
  void Flush(bool bAll);

  // Seconds of a clock that only goes forward (tests replace it).
  void SetClock(std::function<int64_t()> clock) { m_clock = std::move(clock); }

 private:
  struct Client {
    int64_t nSince = 0;
    int nWritten = 0;
    long nMore = 0;
    std::map<std::string, long> more;  // by kind
  };
  struct Same {
    int64_t nSince = 0;
    int nWritten = 0;
    long nMore = 0;
  };

  void Write(const std::string& line);
  void Rotate();
  void SweepLocked(int64_t now, bool bAll);
  void SweepSameLocked(int64_t now, bool bAll);
  void SummariseClient(const std::string& client, const Client& c);
  void SummariseSame(const std::string& key, const Same& s);

  std::mutex m_lock;
  Limits m_limits;
  std::string m_sPath;
  std::string m_sBanner;
  FILE* m_pFile = nullptr;
  bool m_bOwned = false;
  long m_nSize = 0;
  int64_t m_nLastSweep = 0;
  std::map<std::string, Client> m_clients;
  std::map<std::string, Same> m_same;  // client, '\n', line
  std::function<int64_t()> m_clock;
};
