// CZepCheckINetConn: can this web address be reached? One check downloads
// the address once on a thread of its own; the owner polls GetState, which
// says 1 while the download runs, 2 when it brought a complete 200 reply and
// 3 when it failed or took longer than the timeout. A check is used once:
// Term, then Init again for another.
//
// The download honours the server-address setting of the HTTP posts (every
// host name sent to one "host:port"), so tests reach a local server.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

class CZepLog;

enum {
  ZEPCHECKINET_NOT_STARTED = 0,
  ZEPCHECKINET_CHECKING = 1,
  ZEPCHECKINET_CONNECTED = 2,
  ZEPCHECKINET_NOT_CONNECTED = 3
};

class CZepCheckINetConn {
 public:
  CZepCheckINetConn();
  ~CZepCheckINetConn();
  CZepCheckINetConn(const CZepCheckINetConn&) = delete;
  CZepCheckINetConn& operator=(const CZepCheckINetConn&) = delete;

  // False when already initialised, for a null or empty address, a timeout
  // of 0 or less, or when the thread cannot start.
  bool Init(const char* url, int timeOutSecs);
  int GetState();
  // Stops a running download (within a few milliseconds).
  void Cancel();
  void Term();
  bool GetInitialized() const { return m_bInitialized; }
  void SetZepLog(CZepLog* log) { m_pZepLog = log; }

 private:
  void ThreadMain();
  bool CheckThread();
  bool CheckForTimeout() const;
  void DoCancel();

  bool m_bInitialized;
  bool m_bThreadActive;
  uint64_t m_nStartTime;
  int m_nTimeOut;
  std::string m_sUrl;
  int m_nState;
  std::mutex m_lock;
  std::thread m_thread;
  std::atomic<bool> m_bStop;
  bool m_bThreadDone;
  bool m_bConnected;
  CZepLog* m_pZepLog;
};
