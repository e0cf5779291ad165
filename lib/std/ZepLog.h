// The append-only text log of the application. Lines may come from any
// thread: every write happens inside the global thread critical section.
#pragma once

#include <cstdio>
#include <mutex>
#include <string>

// The process-wide critical section shared by the log and the worker
// threads of the libraries.
std::recursive_mutex& Zep_GetGlobalCriticalSection();
void ZepThreadBeginCritical();
void ZepThreadEndCritical();

class CZepLog {
 public:
  enum { ECHO_SIZE = 10240 };

  CZepLog();
  ~CZepLog();
  CZepLog(const CZepLog&) = delete;
  CZepLog& operator=(const CZepLog&) = delete;

  // Opens path for appending (created when missing). A bare file name (no
  // '/') names a file in the game's data folder. flushByReopen puts every
  // line on disk before printf returns; keepEcho keeps a copy of the last
  // text written. False when already initialised; true otherwise, also when
  // the file could not be opened.
  bool Init(const char* path, bool flushByReopen, bool keepEcho);
  void Term();
  // The file is not let grow past nBytes (0: no bound): the line that would
  // pass it is replaced by one saying that the log is full, and later lines
  // are left out.
  void SetMaxSize(long nBytes) { m_nMaxSize = nBytes; }
  bool IsInitialized() const { return m_bInitialized; }

  // Appends printf-style text (also to the echo); false when not initialised,
  // when there is no file or when writing failed.
  bool printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Appends text unchanged; false when not initialised or there is no file.
  bool printString(const char* text);

  // The last text written by printf, or null when no echo is kept.
  const char* GetEcho() const { return m_pEcho; }
  // The whole path of the file, at any length.
  const char* GetPath() const { return m_sPath.c_str(); }

 private:
  bool m_bInitialized;
  FILE* m_pFile;
  bool m_bFlushByReopen;
  std::string m_sPath;
  bool m_bKeepEcho;
  char* m_pEcho;
  long m_nMaxSize = 0;
  bool m_bFull = false;

  // Whether nLen more bytes may go to the file (writes the "full" line
  // once when not). Called with the critical section held.
  bool HasRoomFor(size_t nLen);
};
