// The score server's log: a line for each request, and the operator's lines
// (the start, the stop, what went wrong). Lines may come from any thread.
//
// Its size is bounded. Written to a regular file named directly, the log is
// rotated when a line would take it past its size: the file so far becomes
// FILE.old (replacing the one before), and the new file begins with a line
// saying where the server listens and since when, so the two files hold at
// most about twice the size. Anything else (a device such as /dev/null, a
// pipe, a symbolic link such as /dev/stdout) is written as it is and never
// renamed. A regular file is written by one server however it is reached
// (named directly, through a link, by another path): a second one is
// refused. Only the bytes that reached the file are counted; while it
// cannot be written its lines are counted as lost, what it holds is kept,
// and once it can be written again a line says how many were lost.
//
// One client cannot flood it either: within a minute, past a few identical
// lines and past its share of lines, a client's requests are counted
// instead, and summed up in one line when its minute is over ("N more like
// this from CLIENT: ..."). The clients and lines it follows at once are
// bounded; a count is forgotten only when its minute is over, and while the
// tables are full the requests of clients and lines not followed are
// counted together instead of written. The operator's lines are always
// written.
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
    // Clients, and lines written, followed at once (a minute each); past
    // them the requests of those not followed are counted together until
    // a minute is over and makes room.
    size_t nMaxTracked = 4096;
    size_t nMaxLines = 16384;
  };

  CScoreLog();
  ~CScoreLog();
  CScoreLog(const CScoreLog&) = delete;
  CScoreLog& operator=(const CScoreLog&) = delete;

  // Appends to the file (created when missing); false with a reason (a
  // folder, a file another server writes, one that cannot be opened).
  bool Open(const std::string& path, const Limits& limits, std::string* error);
  // Writes to a stream the log does not own (stdout; null: nowhere), never
  // rotated.
  void UseStream(FILE* stream, const Limits& limits);
  // Writes what is still counted and closes the file.
  void Close();
  bool IsFile() const { return !m_sPath.empty(); }
  const std::string& Path() const { return m_sPath; }
  // Whether the file is rotated (a regular file named directly).
  bool Rotates() const { return m_bRotates; }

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
  // Where the log says that it cannot be written (stderr; tests replace it).
  void SetComplaints(FILE* stream) { m_pComplaints = stream; }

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

  bool OpenLocked(const std::string& path, std::string* error);
  void CloseFileLocked();
  void Write(const std::string& line);
  bool Put(const std::string& text);
  void Complain(const std::string& text);
  void Rotate();
  void CountAside(int64_t now, const std::string& kind);
  void SweepLocked(int64_t now, bool bAll);
  void SweepSameLocked(int64_t now, bool bAll);
  void SummariseClient(const std::string& client, const Client& c);
  void SummariseSame(const std::string& key, const Same& s);
  void SummariseAside();

  std::mutex m_lock;
  Limits m_limits;
  std::string m_sPath;
  std::string m_sBanner;
  int m_nFd = -1;
  bool m_bOwned = false;
  bool m_bRotates = false;
  long m_nSize = 0;
  // Lines that could not be written since the last that was, and why.
  long m_nLost = 0;
  std::string m_sLostWhy;
  FILE* m_pComplaints = stderr;
  int64_t m_nLastSweep = 0;
  std::map<std::string, Client> m_clients;
  std::map<std::string, Same> m_same;  // client, '\n', line
  // The requests of clients and lines not followed while the tables are
  // full.
  Client m_aside;
  std::function<int64_t()> m_clock;
};
