/*
 * Checks whether a web address can be fetched by downloading it once with libcurl on a worker
 * thread, while the owner polls GetState from its own thread. Init stores the address and deadline
 * and starts ThreadMain. ThreadMain writes its outcome and a done flag under m_lock. GetState
 * reads them through CheckThread, joins the finished thread and turns the outcome into a state, or
 * cancels the check once the deadline passes. The atomic m_bStop is the only signal from owner to
 * worker, and Term must run before Init can start another check.
 */
#include "lib/net/ZepCheckINetConn.h"

#include <curl/curl.h>

#include <cstdio>

#include "lib/net/ZepHTTPPost.h"
#include "lib/std/ZepLog.h"
#include "lib/std/ZepTime.h"

namespace {

// The reply is read and dropped: only whether it came whole matters.
size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

// Asks libcurl to give up as soon as the owner wants the thread to stop.
int StopRequested(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // Any nonzero return makes libcurl abort the transfer, which then ends with a result other than
  // CURLE_OK.
  return ((std::atomic<bool>*)user)->load() ? 1 : 0;
}

}  // namespace

CZepCheckINetConn::CZepCheckINetConn()
    : m_bInitialized(false),
      m_bThreadActive(false),
      m_nStartTime(0),
      m_nTimeOut(0),
      m_nState(ZEPCHECKINET_NOT_STARTED),
      m_bStop(false),
      m_bThreadDone(false),
      m_bConnected(false),
      m_pZepLog(nullptr) {}

CZepCheckINetConn::~CZepCheckINetConn() {
  if (m_bInitialized) Term();
}

bool CZepCheckINetConn::Init(const char* url, int timeOutSecs) {
  // A second Init without Term is refused, so a running thread is never overwritten; assigning
  // over a joinable std::thread would call std::terminate.
  if (m_bInitialized || !url || !*url || timeOutSecs <= 0) return false;
  if (m_pZepLog) {
    char line[1024];
    snprintf(line, sizeof(line), "CZepCheckINetConn::Init sUrl=%s nTimeOut=%i\n", url, timeOutSecs);
    m_pZepLog->printString(line);
  }
  m_sUrl = url;
  m_nTimeOut = timeOutSecs;
  // These are reset before the thread starts, because from then on the thread writes them.
  m_bThreadDone = false;
  m_bConnected = false;
  m_bStop = false;
  m_nStartTime = Zep_GetSystemTime_Seconds();
  try {
    m_thread = std::thread(&CZepCheckINetConn::ThreadMain, this);
  } catch (...) {
    m_sUrl.clear();
    return false;
  }
  // These are set only after the thread exists, so a failed start leaves the object uninitialised
  // and Init may be tried again.
  m_bThreadActive = true;
  m_nState = ZEPCHECKINET_CHECKING;
  m_bInitialized = true;
  return true;
}

void CZepCheckINetConn::ThreadMain() {
  bool bConnected = false;
  CURL* easy = curl_easy_init();
  CURLM* multi = curl_multi_init();
  curl_slist* pConnectTo = nullptr;
  if (easy && multi) {
    // The page is fetched where its address names, unless that is one of
    // the score server's own names.
    const std::string host = CZepHTTPPost::GetURLHost(m_sUrl.c_str());
    const std::string address = CZepHTTPPost::GetMappedAddress(host);
    if (!address.empty()) pConnectTo = curl_slist_append(nullptr, (host + "::" + address).c_str());
    curl_easy_setopt(easy, CURLOPT_URL, m_sUrl.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    // A server error is not a page that can be shown.
    curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    // libcurl's own limit is one second past the owner's, so the transfer also ends by itself when
    // GetState is not being polled.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, (long)m_nTimeOut + 1);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Discard);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, StopRequested);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &m_bStop);
    if (pConnectTo) curl_easy_setopt(easy, CURLOPT_CONNECT_TO, pConnectTo);
    curl_multi_add_handle(multi, easy);
    int running = 1;
    // The transfer runs in steps with waits of at most 10 ms, so a stop request is seen soon even
    // when no data flows.
    while (running && !m_bStop) {
      if (curl_multi_perform(multi, &running) != CURLM_OK) break;
      if (running) curl_multi_poll(multi, nullptr, 0, 10, nullptr);
    }
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left))
      if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy) bConnected = msg->data.result == CURLE_OK;
    // A stopped check counts as not connected, even if the transfer had already succeeded.
    if (m_bStop) bConnected = false;
    curl_multi_remove_handle(multi, easy);
  }
  if (easy) curl_easy_cleanup(easy);
  if (multi) curl_multi_cleanup(multi);
  curl_slist_free_all(pConnectTo);
  // Both results are written under the lock, so CheckThread never sees the done flag without the
  // final connected value.
  std::lock_guard<std::mutex> guard(m_lock);
  m_bConnected = bConnected;
  m_bThreadDone = true;
}

// True while the thread still runs; joins it once it has said it is done.
bool CZepCheckINetConn::CheckThread() {
  if (!m_bThreadActive) return false;
  bool bDone;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    bDone = m_bThreadDone;
  }
  if (!bDone) return true;
  // The join returns almost at once, because setting the done flag is the thread's last step.
  if (m_thread.joinable()) m_thread.join();
  m_bThreadActive = false;
  return false;
}

bool CZepCheckINetConn::CheckForTimeout() const {
  // The check works in whole seconds: with a start of 100 and a timeout of 5 it turns true at 106,
  // so the real wait can be up to a second longer.
  return Zep_GetSystemTime_Seconds() > m_nStartTime + (uint64_t)m_nTimeOut;
}

int CZepCheckINetConn::GetState() {
  if (!m_bInitialized) return ZEPCHECKINET_NOT_STARTED;
  if (m_nState == ZEPCHECKINET_CHECKING) {
    // False from CheckThread means the thread has ended and been joined, so m_bConnected is final.
    if (!CheckThread()) {
      std::lock_guard<std::mutex> guard(m_lock);
      m_nState = m_bConnected ? ZEPCHECKINET_CONNECTED : ZEPCHECKINET_NOT_CONNECTED;
    } else if (CheckForTimeout()) {
      // DoCancel joins the thread before the state is set, so nothing writes the results after
      // this.
      DoCancel();
      m_nState = ZEPCHECKINET_NOT_CONNECTED;
    }
  }
  return m_nState;
}

// The thread polls the stop flag every 10 ms or so, so the join is short.
void CZepCheckINetConn::DoCancel() {
  if (!m_bThreadActive) return;
  m_bStop = true;
  if (m_thread.joinable()) m_thread.join();
  m_bThreadActive = false;
}

void CZepCheckINetConn::Cancel() {
  if (!m_bInitialized) return;
  DoCancel();
  // A check that has already ended keeps its outcome.
  if (m_nState == ZEPCHECKINET_CHECKING) m_nState = ZEPCHECKINET_NOT_CONNECTED;
}

void CZepCheckINetConn::Term() {
  if (!m_bInitialized) return;
  DoCancel();
  m_sUrl.clear();
  m_nState = ZEPCHECKINET_NOT_STARTED;
  m_bInitialized = false;
}
