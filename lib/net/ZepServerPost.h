// The asynchronous request engine. A caller hands over a request (a body for
// a path on the servers of a host suffix, a reply buffer, a deadline, a number
// of attempts and the seconds between them) and polls its tracker's state;
// the server post's worker thread encodes the body, starts the attempts on
// rotating server names, checks every reply, decodes the good one into the
// caller's buffer and sets the final state.
//
// The worker waits up to a second for network events, runs one tick under
// the object's lock, then pauses 50 ms. Every public call takes the same
// lock. Term stops the worker cooperatively; it never blocks for long.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "lib/net/ZepHTTPPost.h"
#include "lib/net/ZepNetURLMgr.h"
#include "lib/std/ZepBaseList.h"

class CZepLog;

// Request flags.
enum {
  ZEPSERVERPOST_FIXED_NAME = 0x1,     // the suffix itself is the server name
  ZEPSERVERPOST_RAW_BODY = 0x2,       // the data is sent unchanged
  ZEPSERVERPOST_RAW_REPLY = 0x4,      // a good reply is copied, never decoded
  ZEPSERVERPOST_NO_CHECK = 0x8,       // with RAW_REPLY: every reply is good
  ZEPSERVERPOST_SIMPLE_BINARY = 0x10  // simple binary coding both ways
};

// Request states.
enum {
  ZEPSERVERPOST_FREE = 0,
  ZEPSERVERPOST_WORKING = 1,
  ZEPSERVERPOST_DONE = 2,
  ZEPSERVERPOST_ENDED = 3,         // cancelled, past its deadline, or stopping
  ZEPSERVERPOST_BAD_REPLY = 4,     // all attempts over, some reply rejected
  ZEPSERVERPOST_ALL_FAILED = 5,    // all attempts over, no reply
  ZEPSERVERPOST_ALL_FAILED_FAST = 6  // as 5, within a second of the start
};

class CZepServerPostTracker : public CZepBaseListElem {
 public:
  CZepServerPostTracker* Next() const { return (CZepServerPostTracker*)CZepBaseListElem::Next(); }

 private:
  friend class CZepServerPost;
  std::string m_sFileName;
  std::vector<unsigned char> m_data;
  char* m_pResponse = nullptr;
  unsigned long m_nResponseSize = 0;
  int m_nTimeOut = 0;
  int m_nNumTries = 0;
  int m_nSecsBetweenTries = 0;
  unsigned int m_nFlags = 0;
  int m_nReserved = 0;
  std::string m_sExtra;
  bool m_bHeld = false;
  bool m_bCancel = false;
  bool m_bBadReply = false;
  CZepNetURLMgr* m_pURLMgr = nullptr;
  int m_nState = ZEPSERVERPOST_FREE;
  int64_t m_nStartTime = 0;
  int64_t m_nNextTryTime = 0;
  int64_t m_nEndTime = 0;
  int m_nTriesStarted = 0;
  std::string m_sCurURL;
  std::string m_sPrevURL;
  std::vector<std::unique_ptr<CZepHTTPPost>> m_aryPosts;
  std::vector<std::vector<char>> m_aryResponses;
  unsigned long m_nNumBytesRead = 0;
};

class CZepServerPost {
 public:
  CZepServerPost();
  ~CZepServerPost();
  CZepServerPost(const CZepServerPost&) = delete;
  CZepServerPost& operator=(const CZepServerPost&) = delete;

  bool Init();
  void Term();
  bool GetInitialized() const { return m_bInitialized; }

  // data is copied (and encoded) before the call returns; response must stay
  // valid until the request has finished. With ppTracker the caller holds
  // the tracker and must ReleaseTracker it after reading the outcome.
  bool PostBin(const char* suffix, const char* fileName, const void* data, unsigned long dataLength,
               unsigned int flags, char* response, unsigned long responseSize, CZepServerPostTracker** ppTracker,
               int reserved, int timeOutSecs, int numTries, int secsBetweenTries, const char* extra);
  // A text body, sent with its terminating NUL.
  bool Post(const char* suffix, const char* fileName, const char* text, unsigned int flags, char* response,
            unsigned long responseSize, CZepServerPostTracker** ppTracker, int reserved, int timeOutSecs,
            int numTries, int secsBetweenTries, const char* extra);

  int GetState(CZepServerPostTracker* tracker);
  unsigned long GetNumBytesRead(CZepServerPostTracker* tracker);
  bool ReleaseTracker(CZepServerPostTracker* tracker);
  bool Cancel(CZepServerPostTracker* tracker);
  void CancelAll();
  int WaitAndRelease(CZepServerPostTracker* tracker, int sleepMS);
  int NumPostsWorking();
  void SetZepLog(CZepLog* log);

 private:
  class CZepNetURLMgrItemBase : public CZepBaseListElem {
   public:
    virtual CZepNetURLMgr* GetMgr() = 0;
  };
  template <typename Mgr>
  class CZepNetURLMgrItemOf : public CZepNetURLMgrItemBase {
   public:
    CZepNetURLMgr* GetMgr() override { return &m_mgr; }

   private:
    Mgr m_mgr;
  };

  CZepServerPostTracker* MakeTracker(const char* suffix, const char* fileName, const void* data,
                                     unsigned long dataLength, unsigned int flags, char* response,
                                     unsigned long responseSize, int reserved, int timeOutSecs, int numTries,
                                     int secsBetweenTries, const char* extra);
  CZepNetURLMgr* FindURLMgr(const char* suffix, bool fixed);
  void ThreadMain();
  void WaitForEvents();
  void DoUpdateThread();
  void StartAttempt(CZepServerPostTracker* tracker);
  bool CheckReply(CZepServerPostTracker* tracker, int attempt);
  void EndAttempts(CZepServerPostTracker* tracker);
  void Recycle(CZepServerPostTracker* tracker);
  void Wake();
  void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));

  bool m_bInitialized;
  std::recursive_mutex m_lock;
  std::thread m_thread;
  std::atomic<bool> m_bStopThread;
  bool m_bStopping;
  int m_aryWakePipe[2];
  CZepBaseList m_listURLMgrs;
  CZepBaseList m_listWorking;
  CZepBaseList m_listFree;
  CZepLog* m_pZepLog;
};
