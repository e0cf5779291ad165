/*
 * Runs one HTTP request per object on libcurl's multi interface as a step-driven state machine,
 * and holds the process-wide settings that all posts share. Init checks its parameters and takes
 * two slots from a shared record pool. Post stores the caller's buffers and then runs the steps
 * itself until they end (blocking), leaves them to Update (polled), or starts ThreadMain to run
 * them (threaded). Each RunSteps call either opens a Transfer through StartStream or advances it
 * through ReadStep, which follows redirects with a fresh Transfer and ends in Complete or an error
 * state. The recursive m_lock guards the post's state between caller and worker, while the server
 * address and suffixes have a lock of their own.
 */
#include "lib/net/ZepHTTPPost.h"

#include <curl/curl.h>
#include <poll.h>
#include <strings.h>
#include <sys/select.h>

#include <cctype>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "lib/std/ZepLog.h"
#include "lib/std/ZepTime.h"
#include "platform/WinTime.h"

namespace {

struct StateText {
  int nCode;
  const char* sText;
};

// GetStateText scans this table in order and falls back to "none" for a code it does not hold.
const StateText kStateTexts[] = {
    {0x0, "none"},
    {0x1, "completed"},
    {0x10001, "waiting open"},
    {0x10002, "waiting create"},
    {0x10003, "waiting send request"},
    {0x10004, "waiting end request"},
    {0x10005, "waiting read file"},
    {0x20001, "error unknown"},
    {0x20002, "error invalid parameters"},
    {0x20003, "error no memory"},
    {0x20004, "error no server"},
    {0x20005, "error no internet"},
    {0x20006, "error status callback failed"},
    {0x20007, "error send request failed"},
    {0x20008, "error end request failed"},
    {0x20009, "error not initialized"},
    {0x2000a, "error create failed"},
    {0x2000b, "error open failed"},
    {0x2000c, "error busy"},
    {0x2000d, "error thread create failed"},
    {0x2000e, "error already initialized"},
    {0x2000f, "error read file failed"},
    {0x20010, "error query info failed"},
    {0x20011, "error timeout"},
    {0x20012, "error no callback context info rec"},
    {0x20013, "error write file failed"},
    {0x30001, "initialized"},
    {0x30002, "starting post"},
};

// The shared pool of callback records: handed out in rotation, two per post.
std::mutex g_poolLock;
// These slot flags are guarded by g_poolLock. g_nRecLastUsed is the slot handed out last, so the
// next search starts just after it.
bool g_aryRecUsed[CZepHTTPPost::CALLBACK_CONTEXT_RECORDS];
int g_nRecLastUsed = 0;

int TakeRecord() {
  std::lock_guard<std::mutex> guard(g_poolLock);
  // The search wraps around from the slot after the last one handed out; with a last slot of 63 it
  // tries 0 first. -1 means every slot is taken.
  for (int probe = 0; probe <= CZepHTTPPost::CALLBACK_CONTEXT_RECORDS; ++probe) {
    if (++g_nRecLastUsed >= CZepHTTPPost::CALLBACK_CONTEXT_RECORDS) g_nRecLastUsed = 0;
    if (!g_aryRecUsed[g_nRecLastUsed]) {
      g_aryRecUsed[g_nRecLastUsed] = true;
      return g_nRecLastUsed;
    }
  }
  return -1;
}

void GiveRecord(int index) {
  // -1, the value of a record never held, is a no-op, so callers can give back both records
  // without checking.
  if (index < 0) return;
  std::lock_guard<std::mutex> guard(g_poolLock);
  g_aryRecUsed[index] = false;
}

std::mutex g_addressLock;
// Stays false until an address is set or read from the environment, so the environment is read at
// most once.
bool g_bAddressSet = false;
std::string g_sServerAddress;
std::vector<std::string> g_arySuffixes;

const int kMaxRedirects = 10;

void CurlGlobalInit() {
  static std::once_flag once;
  // call_once makes curl_global_init run once per process, even when several posts reach Init on
  // different threads.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Returns the value of one hex digit of either case, or -1, which ComposeURL uses to tell a real
// escape from a lone '%'.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Characters that stand in a URL as they are; everything else is escaped.
bool IsURLChar(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  // The c != 0 test keeps out the NUL byte, which strchr would otherwise find as the terminator of
  // its set.
  return strchr("-_.~!*'();:@&=+$,/?#[]", c) != nullptr && c != 0;
}

}  // namespace

// Holds everything libcurl needs for one request, all freed together by the destructor. A redirect
// replaces the whole Transfer, so only one lives at a time behind m_pTransfer.
struct CZepHTTPPost::Transfer {
  CURLM* pMulti = nullptr;
  CURL* pEasy = nullptr;
  curl_slist* pHeaders = nullptr;
  curl_slist* pConnectTo = nullptr;
  // The write callback sets this when the caller's buffer fills, and ReadStep then completes the
  // post instead of waiting for the aborted transfer's error.
  bool bOverflow = false;

  ~Transfer() {
    // The easy handle leaves the multi handle before either handle is freed.
    if (pMulti && pEasy) curl_multi_remove_handle(pMulti, pEasy);
    if (pEasy) curl_easy_cleanup(pEasy);
    if (pMulti) curl_multi_cleanup(pMulti);
    curl_slist_free_all(pHeaders);
    curl_slist_free_all(pConnectTo);
  }
};

CZepHTTPPost::CZepHTTPPost()
    : m_bInitialized(false),
      m_nMode(0),
      m_nTimeOut(0),
      m_nStartTime(0),
      m_nStep(-1),
      m_pData(nullptr),
      m_nDataLength(0),
      m_pResponse(nullptr),
      m_nResponseSize(0),
      m_nNumBytesRead(0),
      m_nState(ZEPHTTPPOST_NONE),
      m_nCallbackRec1(-1),
      m_nCallbackRec2(-1),
      m_pTransfer(nullptr),
      m_bStopThread(false),
      m_bThreadDone(false),
      m_pZepLog(nullptr) {}

CZepHTTPPost::~CZepHTTPPost() {
  if (m_bInitialized) Term();
}

void CZepHTTPPost::Log(const char* format, ...) {
  if (!m_pZepLog) return;
  char line[1024];
  va_list args;
  va_start(args, format);
  vsnprintf(line, sizeof(line), format, args);
  va_end(args);
  m_pZepLog->printString(line);
}

const char* CZepHTTPPost::GetStateText(int state) {
  for (const StateText& entry : kStateTexts)
    if (entry.nCode == state) return entry.sText;
  return "none";
}

std::string CZepHTTPPost::NormalServerAddress(const char* address) {
  std::string text = address ? address : "";
  // Empty and already bracketed addresses pass through unchanged.
  if (text.empty() || text[0] == '[') return text;
  const size_t colon = text.rfind(':');
  // One colon: "host:port". More: an IPv6 address, then its port.
  if (colon == std::string::npos || text.find(':') == colon) return text;
  return "[" + text.substr(0, colon) + "]" + text.substr(colon);
}

void CZepHTTPPost::SetServerAddress(const char* address, const std::vector<std::string>& suffixes) {
  std::lock_guard<std::mutex> guard(g_addressLock);
  // The given suffixes replace the old ones. Empty suffixes are dropped, since IsNameUnder never
  // matches an empty suffix.
  g_sServerAddress = NormalServerAddress(address);
  g_arySuffixes.clear();
  for (const std::string& suffix : suffixes)
    if (!suffix.empty()) g_arySuffixes.push_back(suffix);
  g_bAddressSet = true;
}

std::string CZepHTTPPost::GetServerAddress() {
  std::lock_guard<std::mutex> guard(g_addressLock);
  // The environment is read only on first use, when SetServerAddress has not run. This path clears
  // the suffixes, so every name is mapped.
  if (!g_bAddressSet) {
    g_sServerAddress = NormalServerAddress(getenv("GABLEWOOD2_SERVER_ADDRESS"));
    g_arySuffixes.clear();
    g_bAddressSet = true;
  }
  return g_sServerAddress;
}

std::string CZepHTTPPost::GetMappedAddress(const std::string& host) {
  // The address is read before the lock is taken, because GetServerAddress takes the same
  // non-recursive mutex itself.
  const std::string address = GetServerAddress();
  if (address.empty() || host.empty()) return "";
  std::lock_guard<std::mutex> guard(g_addressLock);
  // With no suffixes, every host goes to the address.
  if (g_arySuffixes.empty()) return address;
  for (const std::string& suffix : g_arySuffixes)
    if (IsNameUnder(host.c_str(), suffix.c_str())) return address;
  return "";
}

std::string CZepHTTPPost::GetURLHost(const char* url) {
  std::string host;
  CURLU* parts = curl_url();
  // A URL that libcurl cannot parse gives an empty host, which GetMappedAddress maps to nothing.
  if (parts && url && curl_url_set(parts, CURLUPART_URL, url, 0) == CURLUE_OK) {
    char* text = nullptr;
    if (curl_url_get(parts, CURLUPART_HOST, &text, 0) == CURLUE_OK && text) host = text;
    curl_free(text);
  }
  curl_url_cleanup(parts);
  return host;
}

bool CZepHTTPPost::IsNameUnder(const char* host, const char* suffix) {
  if (!host || !suffix || !*host || !*suffix) return false;
  const size_t nHost = strlen(host), nSuffix = strlen(suffix);
  // 253 characters is the longest DNS name in text form.
  if (nHost > 253) return false;
  for (const char* p = host; *p; p++)
    if (!isalnum((unsigned char)*p) && *p != '-' && *p != '.') return false;
  // Leading, trailing or doubled dots make empty labels, and such a name never matches.
  if (host[0] == '.' || host[nHost - 1] == '.' || strstr(host, "..")) return false;
  if (nHost == nSuffix) return strcasecmp(host, suffix) == 0;
  // The character before the suffix must be a dot. With suffix "example.com", "a.example.com"
  // matches (host[1] is '.') but "badexample.com" does not.
  return nHost > nSuffix + 1 && host[nHost - nSuffix - 1] == '.' && strcasecmp(host + nHost - nSuffix, suffix) == 0;
}

std::string CZepHTTPPost::ComposeURL(const char* server, const char* file) {
  std::string url;
  // The scheme is added only when the server text has no "http:".
  if (!strstr(server, "http:")) url = "http://";
  url += server;
  if ((url.empty() || url.back() != '/') && file[0] != '/') url += '/';
  url += file;
  // The cut to URL_SIZE - 1 characters comes before escaping, so the escaped result can be longer
  // than that.
  if (url.size() > URL_SIZE - 1) url.resize(URL_SIZE - 1);
  // Escapes already present are decoded once, then the whole text is escaped
  // for a URL, so every escape goes out exactly once.
  std::string raw;
  for (size_t i = 0; i < url.size(); ++i) {
    // Only a '%' followed by two hex digits is decoded, so "%41" becomes "A". "%zz", or a '%' too
    // near the end, stays and is escaped later as "%25".
    if (url[i] == '%' && i + 2 < url.size() && HexValue(url[i + 1]) >= 0 && HexValue(url[i + 2]) >= 0) {
      raw += (char)(HexValue(url[i + 1]) * 16 + HexValue(url[i + 2]));
      i += 2;
    } else {
      raw += url[i];
    }
  }
  std::string escaped;
  for (unsigned char c : raw) {
    if (IsURLChar(c)) {
      escaped += (char)c;
    } else {
      char hex[4];
      // A byte outside the URL set becomes %XX in upper-case hex; a space becomes "%20".
      snprintf(hex, sizeof(hex), "%%%02X", c);
      escaped += hex;
    }
  }
  return escaped;
}

int CZepHTTPPost::Init(const char* server, const char* file, int mode, long long timeOutSecs, const char* verb) {
  if (m_bInitialized) return ZEPHTTPPOST_ERROR_ALREADY_INITIALIZED;
  Log("CZepHTTPPost::Init sUrl=%s sFile=%s nMode=%i nTimeOut=%lli\n", server ? server : "(null)",
      file ? file : "(null)", mode, timeOutSecs);
  if (!server || !server[0] || !file || !file[0] || mode < ZEPHTTPPOST_MODE_BLOCKING ||
      mode > ZEPHTTPPOST_MODE_THREADED || timeOutSecs <= 0)
    return ZEPHTTPPOST_ERROR_INVALID_PARAMETERS;
  // Two records are taken per post. If either is missing, whichever was taken goes back, so a
  // failed Init holds none.
  m_nCallbackRec1 = TakeRecord();
  m_nCallbackRec2 = TakeRecord();
  if (m_nCallbackRec1 < 0 || m_nCallbackRec2 < 0) {
    GiveRecord(m_nCallbackRec1);
    GiveRecord(m_nCallbackRec2);
    m_nCallbackRec1 = m_nCallbackRec2 = -1;
    return ZEPHTTPPOST_ERROR_NO_CALLBACK_CONTEXT_INFO_REC;
  }
  CurlGlobalInit();
  m_sUrl = server;
  m_sFile = file;
  // A null or empty verb gives POST.
  m_sVerb = verb && verb[0] ? verb : "POST";
  m_nMode = mode;
  m_bStopThread = m_bThreadDone = false;
  m_nTimeOut = timeOutSecs;
  m_nStartTime = Zep_GetSystemTime_Seconds();
  m_nStep = -1;
  m_nNumBytesRead = 0;
  m_bInitialized = true;
  m_nState = ZEPHTTPPOST_INITIALIZED;
  return m_nState;
}

int CZepHTTPPost::Post(const char* text, char* response, unsigned long responseSize) {
  return Post(text, text ? strlen(text) : 0, response, responseSize);
}

int CZepHTTPPost::Post(const void* data, unsigned long dataLength, char* response, unsigned long responseSize) {
  if (!m_bInitialized) return ZEPHTTPPOST_ERROR_NOT_INITIALIZED;
  // The lock is held through the blocking loop except during its sleeps, so GetState and
  // GetNumBytesRead from other threads can still get in.
  std::unique_lock<std::recursive_mutex> guard(m_lock);
  // A worker that is still running, or a post still under way in any mode, makes a second Post
  // fail as busy. A finished worker is joined before m_thread is reused.
  if ((m_thread.joinable() && !m_bThreadDone) || IsBusyState()) return ZEPHTTPPOST_ERROR_BUSY;
  if (m_thread.joinable()) m_thread.join();
  Log("CZepHTTPPost::Post m_sUrl=%s m_sFile=%s m_nMode=%i m_nTimeOut=%lli sData=%p sResponse=%p "
      "dwResponseSize=%lu\n",
      m_sUrl.c_str(), m_sFile.c_str(), m_nMode, m_nTimeOut, data, (void*)response, responseSize);
  // The reply is always terminated, so there must be room for that at least.
  if (!response || responseSize < 1 || (!data && dataLength > 0)) {
    m_nState = ZEPHTTPPOST_ERROR_INVALID_PARAMETERS;
    return m_nState;
  }
  // Any Transfer left from an earlier post is freed before its buffers are replaced.
  SessionCleanup();
  m_nStep = -1;
  m_pData = data;
  m_nDataLength = dataLength;
  m_pResponse = response;
  m_nResponseSize = responseSize;
  m_nNumBytesRead = 0;
  // The redirect count and the switch to GET start fresh with each post.
  m_nRedirects = 0;
  m_bRedirectedToGet = false;
  m_nState = ZEPHTTPPOST_STARTING_POST;
  m_nStartTime = Zep_GetSystemTime_Seconds();

  switch (m_nMode) {
    case ZEPHTTPPOST_MODE_BLOCKING:
      // The deadline is checked before each step, with 20 ms sleeps between steps; since time is
      // counted in whole seconds, the end can come up to a second late.
      while (IsBusyState()) {
        if (CheckForTimeout()) {
          SessionCleanup();
          m_nState = ZEPHTTPPOST_ERROR_TIMEOUT;
          break;
        }
        RunSteps();
        if (!IsBusyState()) break;
        guard.unlock();
        Sleep(20);
        guard.lock();
      }
      return m_nState;
    case ZEPHTTPPOST_MODE_POLLED:
      // Polled mode returns STARTING_POST here, and nothing is sent until the first Update.
      return m_nState;
    case ZEPHTTPPOST_MODE_THREADED:
      m_bStopThread = m_bThreadDone = false;
      try {
        // The new thread takes m_lock at once, so it waits until this Post returns and releases
        // it.
        m_thread = std::thread(&CZepHTTPPost::ThreadMain, this);
      } catch (...) {
        m_nState = ZEPHTTPPOST_ERROR_THREAD_CREATE_FAILED;
      }
      return m_nState;
    default:
      m_nState = ZEPHTTPPOST_ERROR_UNKNOWN;
      return m_nState;
  }
}

void CZepHTTPPost::ThreadMain() {
  // The worker sleeps 50 ms between steps with the lock released. It leaves when stopped, when the
  // deadline passes or when the state is no longer busy.
  std::unique_lock<std::recursive_mutex> guard(m_lock);
  while (!m_bStopThread) {
    if (CheckForTimeout()) {
      SessionCleanup();
      m_nState = ZEPHTTPPOST_ERROR_TIMEOUT;
      break;
    }
    if (!IsBusyState()) break;
    RunSteps();
    guard.unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    guard.lock();
  }
  // Set under the lock as the worker's last act; Post reads it to tell a finished worker from a
  // running one.
  m_bThreadDone = true;
}

int CZepHTTPPost::Update() {
  if (!m_bInitialized) return ZEPHTTPPOST_ERROR_NOT_INITIALIZED;
  // In the other modes the steps run elsewhere, so Update only reports the state.
  if (m_nMode != ZEPHTTPPOST_MODE_POLLED) return GetState();
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  // The deadline counts only while the post is under way: a post that has
  // ended keeps its outcome however late it is polled.
  if (IsBusyState()) {
    if (CheckForTimeout()) {
      SessionCleanup();
      m_nState = ZEPHTTPPOST_ERROR_TIMEOUT;
    } else {
      RunSteps();
    }
  }
  return m_nState;
}

int CZepHTTPPost::GetState() {
  if (!m_bInitialized) return ZEPHTTPPOST_ERROR_NOT_INITIALIZED;
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  return m_nState;
}

unsigned long CZepHTTPPost::GetNumBytesRead() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  return m_nNumBytesRead;
}

bool CZepHTTPPost::CheckForTimeout() const {
  // Signed seconds are compared, so a start of 100 with a timeout of 30 times out from second 131.
  return (long long)Zep_GetSystemTime_Seconds() > (long long)m_nStartTime + m_nTimeOut;
}

// The first run composes the request and opens the connection, then every
// run reads what has arrived.
void CZepHTTPPost::RunSteps() {
  // A step of -1 means the transfer is not opened yet. StartStream may fail and set an error
  // state, and then no read is tried.
  if (m_nStep < 0) {
    m_nStep = 0;
    StartStream(ComposeURL(m_sUrl.c_str(), m_sFile.c_str()));
    if (m_nState != ZEPHTTPPOST_WAITING_OPEN) return;
    m_nNumBytesRead = 0;
    // From here the state stays WAITING_READ_FILE until Complete or an error.
    m_nState = ZEPHTTPPOST_WAITING_READ_FILE;
    m_nStep = 1;
  }
  ReadStep();
}

void CZepHTTPPost::StartStream(const std::string& url) {
  m_nState = ZEPHTTPPOST_WAITING_OPEN;
  Log("CZepHTTPPost::CommStateInternetConnect::Start url=%s time=%llu\n", url.c_str(),
      (unsigned long long)Zep_GetSystemTime_MS());
  // The nothrow new turns a failed allocation into an error state instead of an exception.
  Transfer* transfer = new (std::nothrow) Transfer;
  if (!transfer) {
    m_nState = ZEPHTTPPOST_ERROR_NO_INTERNET;
    return;
  }
  // The Transfer is stored before its handles exist, so SessionCleanup can free a partly built
  // one.
  m_pTransfer = transfer;
  transfer->pMulti = curl_multi_init();
  transfer->pEasy = curl_easy_init();
  if (!transfer->pMulti || !transfer->pEasy) {
    SessionCleanup();
    m_nState = ZEPHTTPPOST_ERROR_NO_INTERNET;
    return;
  }
  CURL* easy = transfer->pEasy;
  transfer->pHeaders = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
  // The empty "Expect:" header stops libcurl from sending Expect: 100-continue and waiting for an
  // answer before the body.
  transfer->pHeaders = curl_slist_append(transfer->pHeaders, "Expect:");
  // Only the score server's own names go to its address.
  const std::string host = GetURLHost(url.c_str());
  const std::string address = GetMappedAddress(host);
  if (!address.empty()) transfer->pConnectTo = curl_slist_append(nullptr, (host + "::" + address).c_str());
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects are followed here, one transfer each, so that every name
  // reaches its own address and the post's limits hold.
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  if (m_bRedirectedToGet) {
    // After a redirect to GET, the body and any custom verb are no longer sent.
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  } else {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, (curl_off_t)m_nDataLength);
    // m_pData may be null when the length is 0, so an empty string is passed instead.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, m_nDataLength ? m_pData : "");
    if (m_sVerb != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, m_sVerb.c_str());
  }
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->pHeaders);
  if (transfer->pConnectTo) curl_easy_setopt(easy, CURLOPT_CONNECT_TO, transfer->pConnectTo);
  // The unary plus turns the captureless lambda into a plain function pointer, as the C callback
  // option needs.
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* user) -> size_t {
    CZepHTTPPost* post = (CZepHTTPPost*)user;
    size_t n = size * count;
    // The body of a redirect that is followed is no part of the reply.
    std::string next;
    if (post->GetFollowedRedirect(&next)) return n;
    // One byte stays free for the terminator that Complete writes, so with a responseSize of 10 at
    // most 9 bytes are kept.
    unsigned long room = post->m_nResponseSize - 1 - post->m_nNumBytesRead;
    size_t take = n < room ? n : room;
    memcpy(post->m_pResponse + post->m_nNumBytesRead, data, take);
    post->m_nNumBytesRead += (unsigned long)take;
    // A full buffer ends the read: the rest of the reply is not wanted.
    if (take < n) post->m_pTransfer->bOverflow = true;
    // Returning less than n makes libcurl abort the transfer.
    return take < n ? 0 : n;
  });
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
  if (curl_multi_add_handle(transfer->pMulti, easy) != CURLM_OK) {
    SessionCleanup();
    m_nState = ZEPHTTPPOST_ERROR_NO_INTERNET;
  }
}

bool CZepHTTPPost::GetFollowedRedirect(std::string* url) {
  // Each of these keeps the redirect reply as the answer: redirects turned off, the ten-redirect
  // limit reached, no redirect status, no Location, a scheme other than http or https, or a host
  // outside m_sRedirectSuffix.
  if (!m_pTransfer || !m_bFollowRedirects || m_nRedirects >= kMaxRedirects) return false;
  long code = 0;
  curl_easy_getinfo(m_pTransfer->pEasy, CURLINFO_RESPONSE_CODE, &code);
  if (code != 301 && code != 302 && code != 303 && code != 307 && code != 308) return false;
  char* location = nullptr;
  if (curl_easy_getinfo(m_pTransfer->pEasy, CURLINFO_REDIRECT_URL, &location) != CURLE_OK || !location) return false;
  if (strncasecmp(location, "http://", 7) != 0 && strncasecmp(location, "https://", 8) != 0) return false;
  if (!m_sRedirectSuffix.empty() && !IsNameUnder(GetURLHost(location).c_str(), m_sRedirectSuffix.c_str()))
    return false;
  *url = location;
  return true;
}

void CZepHTTPPost::ReadStep() {
  if (!m_pTransfer) return;
  int running = 0;
  curl_multi_perform(m_pTransfer->pMulti, &running);
  // A full buffer completes the post even before libcurl reports the abort; the test uses the same
  // responseSize - 1 room as the write callback.
  if (m_nNumBytesRead >= m_nResponseSize - 1 || m_pTransfer->bOverflow) {
    Complete();
    return;
  }
  int queued = 0;
  // Only the first finished message is acted on, since each Transfer holds one easy handle.
  while (CURLMsg* msg = curl_multi_info_read(m_pTransfer->pMulti, &queued)) {
    if (msg->msg != CURLMSG_DONE) continue;
    std::string next;
    // A redirect is acted on only after its transfer ends cleanly; the write callback has already
    // dropped its body.
    if (msg->data.result == CURLE_OK && GetFollowedRedirect(&next)) {
      long code = 0;
      curl_easy_getinfo(m_pTransfer->pEasy, CURLINFO_RESPONSE_CODE, &code);
      // As browsers do: a POST moved by 301 or 302, and anything seen
      // other (303), is fetched with GET; 307 and 308 repeat the request.
      if (code == 303 || ((code == 301 || code == 302) && m_sVerb == "POST")) m_bRedirectedToGet = true;
      m_nRedirects++;
      // The new transfer's bytes start again at the beginning of the buffer.
      m_nNumBytesRead = 0;
      // The finished Transfer is freed before StartStream replaces m_pTransfer.
      SessionCleanup();
      StartStream(next);
      // The step stays 1, so later runs go on reading the new transfer.
      if (m_nState == ZEPHTTPPOST_WAITING_OPEN) m_nState = ZEPHTTPPOST_WAITING_READ_FILE;
    } else if (msg->data.result == CURLE_OK) {
      // A transfer that ends cleanly counts as completed, whatever its HTTP status.
      Complete();
    } else {
      // A refused or broken connection is reported at once.
      Log("CZepHTTPPost::CommStateReadFile::Update error=%s\n", curl_easy_strerror(msg->data.result));
      SessionCleanup();
      m_nState = ZEPHTTPPOST_ERROR_NO_INTERNET;
    }
    return;
  }
}

void CZepHTTPPost::Complete() {
  SessionCleanup();
  m_nState = ZEPHTTPPOST_COMPLETED;
  // m_nNumBytesRead is at most responseSize - 1, so the terminator always fits.
  m_pResponse[m_nNumBytesRead] = 0;
}

bool CZepHTTPPost::SessionCleanup() {
  // Deleting null does nothing, so this can run any number of times.
  delete m_pTransfer;
  m_pTransfer = nullptr;
  return true;
}

void CZepHTTPPost::AddWaitFds(std::vector<pollfd>* fds, long* timeoutMs) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (!m_bInitialized || !IsBusyState()) return;
  if (!m_pTransfer) {
    *timeoutMs = 0;  // not opened yet: the next update opens it
    return;
  }
  fd_set readSet, writeSet, errorSet;
  FD_ZERO(&readSet);
  FD_ZERO(&writeSet);
  FD_ZERO(&errorSet);
  int maxFd = -1;
  // On failure no sockets are added, and only the timeout is used.
  if (curl_multi_fdset(m_pTransfer->pMulti, &readSet, &writeSet, &errorSet, &maxFd) != CURLM_OK) maxFd = -1;
  // An fd_set cannot hold descriptors at or above FD_SETSIZE, so the scan stops there.
  for (int fd = 0; fd <= maxFd && fd < FD_SETSIZE; ++fd) {
    short events = 0;
    if (FD_ISSET(fd, &readSet)) events |= POLLIN;
    if (FD_ISSET(fd, &writeSet)) events |= POLLOUT;
    if (FD_ISSET(fd, &errorSet)) events |= POLLPRI;
    if (events) fds->push_back(pollfd{fd, events, 0});
  }
  long wanted = -1;
  curl_multi_timeout(m_pTransfer->pMulti, &wanted);
  // Without sockets to watch curl still needs calls now and then.
  if (maxFd < 0 && (wanted < 0 || wanted > 100)) wanted = 100;
  // The caller's timeout is only ever lowered, so several posts can share one poll.
  if (wanted >= 0 && wanted < *timeoutMs) *timeoutMs = wanted;
}

void CZepHTTPPost::DoCancel() {
  {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    Log("CZepHTTPPost::DoCancel this=%p m_nState=%i start\n", (void*)this, m_nState);
    // The flag is set under the lock, and the worker reads it at the top of each loop.
    m_bStopThread = true;
  }
  // The worker sleeps at most 50 ms between steps and never waits inside one.
  if (m_thread.joinable()) m_thread.join();
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  // Only a post in one of the listed waiting states has its Transfer freed here; the state code
  // itself is left unchanged.
  if (m_nState >= ZEPHTTPPOST_WAITING_CREATE && m_nState <= ZEPHTTPPOST_WAITING_READ_FILE) SessionCleanup();
}

void CZepHTTPPost::Cancel() {
  if (m_bInitialized) DoCancel();
}

void CZepHTTPPost::Term() {
  if (!m_bInitialized) return;
  Log("CZepHTTPPost::Term this=%p start\n", (void*)this);
  DoCancel();
  // This frees any Transfer whatever the state, including one that DoCancel's state test left in
  // place.
  SessionCleanup();
  // The records go back to the pool, so another post can Init.
  GiveRecord(m_nCallbackRec1);
  GiveRecord(m_nCallbackRec2);
  m_nCallbackRec1 = m_nCallbackRec2 = -1;
  m_sUrl.clear();
  m_sFile.clear();
  m_sVerb.clear();
  m_bInitialized = false;
  m_nState = ZEPHTTPPOST_NONE;
  Log("CZepHTTPPost::Term this=%p end\n", (void*)this);
}
