// One HTTP request (POST unless another verb is given) with a form-encoded
// body, its reply read into the caller's buffer. Driven as a state machine
// whose progress is a state code; the caller picks blocking, polled (it calls
// Update) or threaded mode. The HTTP status is never examined: a post is
// complete when the reply body has been read.
//
// The score server's host names (its suffixes and every name under them,
// such as the rotated "try1.srv3." names) can be sent to one address
// (SetServerAddress), so they reach a local server without DNS; every other
// name goes where it names. Redirects are followed (at most ten), each to
// the address its own name maps to.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct pollfd;

class CZepLog;

enum ZepHTTPPostMode { ZEPHTTPPOST_MODE_BLOCKING = 1, ZEPHTTPPOST_MODE_POLLED = 2, ZEPHTTPPOST_MODE_THREADED = 3 };

// High 16 bits: 0 finished, 1 waiting, 2 error, 3 information.
enum ZepHTTPPostStates {
  ZEPHTTPPOST_NONE = 0x0,
  ZEPHTTPPOST_COMPLETED = 0x1,
  ZEPHTTPPOST_WAITING_OPEN = 0x10001,
  ZEPHTTPPOST_WAITING_CREATE = 0x10002,
  ZEPHTTPPOST_WAITING_SEND_REQUEST = 0x10003,
  ZEPHTTPPOST_WAITING_END_REQUEST = 0x10004,
  ZEPHTTPPOST_WAITING_READ_FILE = 0x10005,
  ZEPHTTPPOST_ERROR_UNKNOWN = 0x20001,
  ZEPHTTPPOST_ERROR_INVALID_PARAMETERS = 0x20002,
  ZEPHTTPPOST_ERROR_NO_MEMORY = 0x20003,
  ZEPHTTPPOST_ERROR_NO_SERVER = 0x20004,
  ZEPHTTPPOST_ERROR_NO_INTERNET = 0x20005,
  ZEPHTTPPOST_ERROR_STATUS_CALLBACK_FAILED = 0x20006,
  ZEPHTTPPOST_ERROR_SEND_REQUEST_FAILED = 0x20007,
  ZEPHTTPPOST_ERROR_END_REQUEST_FAILED = 0x20008,
  ZEPHTTPPOST_ERROR_NOT_INITIALIZED = 0x20009,
  ZEPHTTPPOST_ERROR_CREATE_FAILED = 0x2000a,
  ZEPHTTPPOST_ERROR_OPEN_FAILED = 0x2000b,
  ZEPHTTPPOST_ERROR_BUSY = 0x2000c,
  ZEPHTTPPOST_ERROR_THREAD_CREATE_FAILED = 0x2000d,
  ZEPHTTPPOST_ERROR_ALREADY_INITIALIZED = 0x2000e,
  ZEPHTTPPOST_ERROR_READ_FILE_FAILED = 0x2000f,
  ZEPHTTPPOST_ERROR_QUERY_INFO_FAILED = 0x20010,
  ZEPHTTPPOST_ERROR_TIMEOUT = 0x20011,
  ZEPHTTPPOST_ERROR_NO_CALLBACK_CONTEXT_INFO_REC = 0x20012,
  ZEPHTTPPOST_ERROR_WRITE_FILE_FAILED = 0x20013,
  ZEPHTTPPOST_INITIALIZED = 0x30001,
  ZEPHTTPPOST_STARTING_POST = 0x30002
};

class CZepHTTPPost {
 public:
  // Each initialised post holds two of these shared records, so at most
  // half as many posts can be initialised at once.
  enum { CALLBACK_CONTEXT_RECORDS = 64, URL_SIZE = 512 };

  CZepHTTPPost();
  ~CZepHTTPPost();
  CZepHTTPPost(const CZepHTTPPost&) = delete;
  CZepHTTPPost& operator=(const CZepHTTPPost&) = delete;

  // server: a host name, or a text that already holds "http:"; file: the
  // path on the server; verb null means "POST".
  int Init(const char* server, const char* file, int mode, long long timeOutSecs, const char* verb = nullptr);
  // data and response must stay valid until the post has ended. The reply
  // is cut at responseSize - 1 bytes and always terminated.
  int Post(const void* data, unsigned long dataLength, char* response, unsigned long responseSize);
  int Post(const char* text, char* response, unsigned long responseSize);
  int Update();
  int GetState();
  void Cancel();
  void Term();

  bool GetInitialized() const { return m_bInitialized; }
  unsigned long GetNumBytesRead();
  const char* GetURL() const { return m_bInitialized ? m_sUrl.c_str() : nullptr; }
  void SetZepLog(CZepLog* log) { m_pZepLog = log; }
  // Off: a redirect reply is taken as the reply itself and not followed (for
  // posts that must reach only the server they were given). On by default.
  void SetFollowRedirects(bool follow) { m_bFollowRedirects = follow; }
  // Set: redirects are followed only to names under suffix (the suffix
  // itself or a name ending in "." + suffix); a redirect elsewhere is taken
  // as the reply. Null or empty: no such limit.
  void SetRedirectSuffix(const char* suffix) { m_sRedirectSuffix = suffix ? suffix : ""; }

  static const char* GetStateText(int state);
  static bool IsStateWaiting(int state) { return ((state >> 16) & 0xFF) == 1; }
  static bool IsStateError(int state) { return ((state >> 16) & 0xFF) == 2; }
  static bool IsStateCompleted(int state) { return state > 0 && ((state >> 16) & 0xFF) == 0; }

  // Adds the sockets the post waits on to fds and lowers *timeoutMs to when
  // the transfer next wants attention (0: at once, e.g. before it opened).
  void AddWaitFds(std::vector<pollfd>* fds, long* timeoutMs);

  // The URL a post of server and file goes to, escaped as it is sent.
  static std::string ComposeURL(const char* server, const char* file);

  // "host:port" that the score server's names are sent to (null or "" for
  // none), and the host suffixes that make those names. Without suffixes
  // every name is sent there (for a program that talks to that server
  // only). Read once from GABLEWOOD2_SERVER_ADDRESS when never set.
  // An IPv6 address may come in brackets ("[::1]:8080") or bare ("::1:8080",
  // the last colon starts the port); it is kept in brackets.
  static void SetServerAddress(const char* address, const std::vector<std::string>& suffixes = {});
  static std::string GetServerAddress();
  // The address as the connection setting takes it: a bare IPv6 address
  // and its port become "[address]:port"; anything else stays as it is.
  static std::string NormalServerAddress(const char* address);
  // The address a host name is sent to, or "" when it goes where it names.
  static std::string GetMappedAddress(const std::string& host);
  // The host of a URL ("" when it has none).
  static std::string GetURLHost(const char* url);
  // host is suffix or a name ending in "." + suffix, case ignored, and a
  // plain host name (letters, digits, '-' and '.', no empty label).
  static bool IsNameUnder(const char* host, const char* suffix);

 private:
  struct Transfer;

  bool IsBusyState() const { return IsStateWaiting(m_nState) || m_nState == ZEPHTTPPOST_STARTING_POST; }
  bool CheckForTimeout() const;
  void RunSteps();
  void StartStream(const std::string& url);
  void ReadStep();
  // The URL a finished transfer's redirect leads to that this post follows;
  // false when the reply is no redirect or it is not followed.
  bool GetFollowedRedirect(std::string* url);
  void Complete();
  bool SessionCleanup();
  void DoCancel();
  void ThreadMain();
  void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));

  bool m_bInitialized;
  int m_nMode;
  std::string m_sUrl;
  std::string m_sFile;
  std::string m_sVerb;
  long long m_nTimeOut;
  uint64_t m_nStartTime;
  int m_nStep;
  const void* m_pData;
  unsigned long m_nDataLength;
  char* m_pResponse;
  unsigned long m_nResponseSize;
  unsigned long m_nNumBytesRead;
  int m_nState;
  int m_nCallbackRec1;
  int m_nCallbackRec2;
  Transfer* m_pTransfer;
  std::recursive_mutex m_lock;
  std::thread m_thread;
  bool m_bStopThread;
  bool m_bThreadDone;
  CZepLog* m_pZepLog;
  bool m_bFollowRedirects = true;
  std::string m_sRedirectSuffix;
  int m_nRedirects = 0;
  // A redirect turned the post into a GET (301/302 after a POST, and 303).
  bool m_bRedirectedToGet = false;
};
