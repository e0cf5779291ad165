/*
 * Runs server requests on a worker thread. Post and PostBin code the body and queue a tracker on
 * the working list. Each loop of the worker waits on the attempts' sockets, a wake pipe and due
 * times, then ticks every tracker under a recursive lock. A tick starts attempts spaced by
 * secsBetweenTries (up to numTries may run at once), checks finished replies and sets the final
 * state. Finished trackers that no caller holds are recycled to a free list. Callers poll GetState
 * and must release held trackers; one name manager per suffix is shared by all requests until
 * Term.
 */
#include "lib/net/ZepServerPost.h"

#include <fcntl.h>
#include <poll.h>
#include <strings.h>
#include <unistd.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "lib/encrypt/ZepEncrypt.h"
#include "lib/std/ZepLog.h"
#include "lib/std/ZepTime.h"
#include "platform/WinTime.h"

namespace {

// Whole seconds; all tracker times use this clock.
int64_t Now() { return (int64_t)Zep_GetSystemTime_Seconds(); }

// An attempt counts while its post is starting or waiting; terminated posts never count.
bool IsUnderWay(CZepHTTPPost& post) {
  if (!post.GetInitialized()) return false;
  int state = post.GetState();
  return CZepHTTPPost::IsStateWaiting(state) || state == ZEPHTTPPOST_STARTING_POST;
}

}  // namespace

CZepServerPost::CZepServerPost()
    : m_bInitialized(false), m_bStopThread(false), m_bStopping(false), m_aryWakePipe{-1, -1}, m_pZepLog(nullptr) {}

CZepServerPost::~CZepServerPost() {
  if (m_bInitialized) Term();
}

// Nothing is written without a log; lines are cut at 1023 characters.
void CZepServerPost::Log(const char* format, ...) {
  if (!m_pZepLog) return;
  char line[1024];
  va_list args;
  va_start(args, format);
  vsnprintf(line, sizeof(line), format, args);
  va_end(args);
  m_pZepLog->printString(line);
}

void CZepServerPost::SetZepLog(CZepLog* log) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  m_pZepLog = log;
}

// A second Init fails while the first is in force. The non-blocking pipe ends lets Wake never
// stall on a full pipe and lets the drain loop in WaitForEvents stop once it is empty.
bool CZepServerPost::Init() {
  if (m_bInitialized) return false;
  if (pipe(m_aryWakePipe) != 0) return false;
  for (int fd : m_aryWakePipe) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  Log("CZepServerPost::Init\n");
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  m_bStopThread = false;
  m_bStopping = false;
  // A thread that cannot start throws; the pipe is closed again and Init reports failure.
  try {
    m_thread = std::thread(&CZepServerPost::ThreadMain, this);
  } catch (...) {
    close(m_aryWakePipe[0]);
    close(m_aryWakePipe[1]);
    m_aryWakePipe[0] = m_aryWakePipe[1] = -1;
    return false;
  }
  m_bInitialized = true;
  return true;
}

// One byte is enough to make the worker's poll return early.
void CZepServerPost::Wake() {
  if (m_aryWakePipe[1] < 0) return;
  char byte = 1;
  ssize_t written = write(m_aryWakePipe[1], &byte, 1);
  (void)written;  // a full pipe is already a wake-up
}

// The worker is joined before any list is touched, so its final tick, which ends every working
// tracker, runs first. Then the managers and every tracker, held or free, are deleted; no caller
// may use a tracker after Term.
void CZepServerPost::Term() {
  if (!m_bInitialized) return;
  Log("CZepServerPost::Term start\n");
  // The worker waits at most a second, and the wake-up cuts that short; it
  // ends after one last tick that closes every working request.
  m_bStopThread = true;
  Wake();
  if (m_thread.joinable()) m_thread.join();
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  while (CZepBaseListElem* item = m_listURLMgrs.GetFirst()) {
    m_listURLMgrs.Delete(item);
    ((CZepNetURLMgrItemBase*)item)->GetMgr()->Term();
    delete item;
  }
  for (CZepBaseList* list : {&m_listWorking, &m_listFree}) {
    while (CZepBaseListElem* elem = list->GetFirst()) {
      list->Delete(elem);
      CZepServerPostTracker* tracker = (CZepServerPostTracker*)elem;
      EndAttempts(tracker);
      delete tracker;
    }
  }
  close(m_aryWakePipe[0]);
  close(m_aryWakePipe[1]);
  m_aryWakePipe[0] = m_aryWakePipe[1] = -1;
  m_bInitialized = false;
  Log("CZepServerPost::Term end\n");
}

// The text is sent with its terminator; an empty text is refused by PostBin's first-byte test.
bool CZepServerPost::Post(const char* suffix, const char* fileName, const char* text, unsigned int flags,
                          char* response, unsigned long responseSize, CZepServerPostTracker** ppTracker,
                          int reserved, int timeOutSecs, int numTries, int secsBetweenTries, const char* extra) {
  if (!text) return false;
  return PostBin(suffix, fileName, text, strlen(text) + 1, flags, response, responseSize, ppTracker, reserved,
                 timeOutSecs, numTries, secsBetweenTries, extra);
}

bool CZepServerPost::PostBin(const char* suffix, const char* fileName, const void* data, unsigned long dataLength,
                             unsigned int flags, char* response, unsigned long responseSize,
                             CZepServerPostTracker** ppTracker, int reserved, int timeOutSecs, int numTries,
                             int secsBetweenTries, const char* extra) {
  // A body whose first byte is 0 is rejected, as are zero or negative limits.
  if (!m_bInitialized || !suffix || !suffix[0] || !fileName || !fileName[0] || !data || dataLength == 0 ||
      ((const unsigned char*)data)[0] == 0 || timeOutSecs <= 0 || numTries <= 0 || secsBetweenTries <= 0)
    return false;
  Log("CZepServerPost::Post sURLSuffix=%s sFileName=%s, sData=%.*s flags=%i\n", suffix, fileName,
      (int)(dataLength > 512 ? 512 : dataLength), (const char*)data, (int)flags);
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  CZepServerPostTracker* tracker = MakeTracker(suffix, fileName, data, dataLength, flags, response, responseSize,
                                               reserved, timeOutSecs, numTries, secsBetweenTries, extra);
  if (!tracker) return false;
  // Only a caller that asks for the tracker holds it; otherwise the worker recycles it as soon as
  // it ends, and no result can be read.
  if (ppTracker) {
    tracker->m_bHeld = true;
    *ppTracker = tracker;
  }
  Wake();
  return true;
}

// A fixed manager's GetURL returns its suffix pointer itself, so that pointer test tells the two
// kinds apart; suffixes compare without regard to case. A new manager is kept in the list until
// Term.
CZepNetURLMgr* CZepServerPost::FindURLMgr(const char* suffix, bool fixed) {
  for (CZepBaseListElem* elem = m_listURLMgrs.GetFirst(); elem; elem = elem->Next()) {
    CZepNetURLMgr* mgr = ((CZepNetURLMgrItemBase*)elem)->GetMgr();
    bool isFixed = mgr->GetURL(nullptr, nullptr) == mgr->GetSuffix();
    if (isFixed == fixed && strcasecmp(mgr->GetSuffix(), suffix) == 0) return mgr;
  }
  CZepNetURLMgrItemBase* item;
  if (fixed)
    item = new CZepNetURLMgrItemOf<CZepNetURLMgrFixed>;
  else
    item = new CZepNetURLMgrItemOf<CZepNetURLMgr>;
  if (!item->GetMgr()->Init(suffix)) {
    delete item;
    return nullptr;
  }
  m_listURLMgrs.InsertLast(item);
  return item->GetMgr();
}

// Coding by flags: raw bodies are copied, simple binary is coded into dataLength + 64 bytes and
// trimmed to the count returned, and text is enciphered into 2 * dataLength + 64 bytes and trimmed
// at its terminator.
CZepServerPostTracker* CZepServerPost::MakeTracker(const char* suffix, const char* fileName, const void* data,
                                                   unsigned long dataLength, unsigned int flags, char* response,
                                                   unsigned long responseSize, int reserved, int timeOutSecs,
                                                   int numTries, int secsBetweenTries, const char* extra) {
  // Encode first, so a failure leaves nothing behind.
  std::vector<unsigned char> body;
  const unsigned char* bytes = (const unsigned char*)data;
  if (flags & ZEPSERVERPOST_RAW_BODY) {
    body.assign(bytes, bytes + dataLength);
  } else if (flags & ZEPSERVERPOST_SIMPLE_BINARY) {
    body.resize(dataLength + 64);
    int n = zepEncryptSimpleBinaryToHTTPString(bytes, body.data(), (int)dataLength, 0);
    if (n <= 0) return nullptr;
    body.resize((size_t)n);
  } else {
    // The text coding reads up to the terminator, so the text must hold one.
    if (!memchr(bytes, 0, dataLength)) return nullptr;
    body.resize(2 * dataLength + 64);
    if (!zepEncryptToHTTPString((const char*)bytes, (char*)body.data(), (int)body.size(), 0)) return nullptr;
    body.resize(strlen((const char*)body.data()));
  }
  CZepNetURLMgr* mgr = FindURLMgr(suffix, (flags & ZEPSERVERPOST_FIXED_NAME) != 0);
  if (!mgr) return nullptr;

  // Trackers from the free list are reused; their post objects and reply buffers survive unless
  // the number of tries changes.
  CZepServerPostTracker* tracker = (CZepServerPostTracker*)m_listFree.GetFirst();
  if (tracker)
    m_listFree.Delete(tracker);
  else
    tracker = new CZepServerPostTracker;
  tracker->m_pURLMgr = mgr;
  tracker->m_sFileName = fileName;
  tracker->m_data.swap(body);
  if ((int)tracker->m_aryPosts.size() != numTries) {
    EndAttempts(tracker);
    tracker->m_aryPosts.clear();
    tracker->m_aryResponses.clear();
    for (int i = 0; i < numTries; ++i) tracker->m_aryPosts.emplace_back(new CZepHTTPPost);
    tracker->m_aryResponses.resize((size_t)numTries);
  }
  tracker->m_sExtra = extra ? extra : "";
  tracker->m_pResponse = response;
  tracker->m_nResponseSize = response ? responseSize : 0;
  tracker->m_nTimeOut = timeOutSecs;
  tracker->m_nNumTries = numTries;
  tracker->m_nSecsBetweenTries = secsBetweenTries;
  tracker->m_nFlags = flags;
  tracker->m_nReserved = reserved;
  // m_bHeld starts false here; PostBin sets it once the tracker is handed out.
  tracker->m_bHeld = tracker->m_bCancel = tracker->m_bBadReply = false;
  tracker->m_nTriesStarted = 0;
  tracker->m_sCurURL.clear();
  tracker->m_sPrevURL.clear();
  tracker->m_nNumBytesRead = 0;
  tracker->m_nState = ZEPSERVERPOST_WORKING;
  // The first attempt is due at once and starts on the worker's next tick; the request ends
  // timeOutSecs after now.
  tracker->m_nStartTime = tracker->m_nNextTryTime = Now();
  tracker->m_nEndTime = tracker->m_nStartTime + timeOutSecs;
  m_listWorking.InsertLast(tracker);
  return tracker;
}

int CZepServerPost::GetState(CZepServerPostTracker* tracker) {
  // FREE for a null tracker or a stopped poster.
  if (!tracker || !m_bInitialized) return ZEPSERVERPOST_FREE;
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  return tracker->m_nState;
}

unsigned long CZepServerPost::GetNumBytesRead(CZepServerPostTracker* tracker) {
  if (!tracker || !m_bInitialized) return 0;
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  return tracker->m_nNumBytesRead;
}

// A released tracker is recycled by the worker once it has ended, at once if it already has; the
// caller must not use it afterwards.
bool CZepServerPost::ReleaseTracker(CZepServerPostTracker* tracker) {
  if (!tracker || !m_bInitialized) return false;
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  tracker->m_bHeld = false;
  return true;
}

// The worker ends the request as ENDED on its next tick; the wake-up spares the wait of up to a
// second.
bool CZepServerPost::Cancel(CZepServerPostTracker* tracker) {
  if (!tracker || !m_bInitialized) return false;
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  tracker->m_bCancel = true;
  Wake();
  return true;
}

void CZepServerPost::CancelAll() {
  if (!m_bInitialized) return;
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  for (CZepBaseListElem* elem = m_listWorking.GetFirst(); elem; elem = elem->Next())
    ((CZepServerPostTracker*)elem)->m_bCancel = true;
  Wake();
}

// Polls every sleepMS until the request leaves WORKING, then releases the tracker and returns that
// final state.
int CZepServerPost::WaitAndRelease(CZepServerPostTracker* tracker, int sleepMS) {
  if (sleepMS < 0 || !tracker || !m_bInitialized) return ZEPSERVERPOST_FREE;
  int state;
  while ((state = GetState(tracker)) == ZEPSERVERPOST_WORKING) Sleep((DWORD)sleepMS);
  ReleaseTracker(tracker);
  return state;
}

int CZepServerPost::NumPostsWorking() {
  if (!m_bInitialized) return 0;
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  int count = 0;
  // Ended trackers that a caller still holds stay on the working list, so they are counted too.
  for (CZepBaseListElem* elem = m_listWorking.GetFirst(); elem; elem = elem->Next()) ++count;
  return count;
}

// Each loop waits, ticks under the lock, then pauses up to 50 ms in 10 ms steps that stop at once
// on a stop request, so the worker ticks at most about twenty times a second.
void CZepServerPost::ThreadMain() {
  while (!m_bStopThread) {
    WaitForEvents();
    {
      std::lock_guard<std::recursive_mutex> guard(m_lock);
      DoUpdateThread();
    }
    for (int slept = 0; slept < 50 && !m_bStopThread; slept += 10)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // With m_bStopping set, the last tick marks every working tracker ENDED.
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  m_bStopping = true;
  DoUpdateThread();
}

// Waits up to a second for the attempts' sockets, a wake-up (a new request,
// a cancel, the stop) or the moment an attempt is due.
void CZepServerPost::WaitForEvents() {
  // The timeout starts at one second and is lowered to 0 for a pending cancel, and to the posts'
  // own needs, the next attempt's due time or one second past the end time.
  std::vector<pollfd> fds;
  fds.push_back(pollfd{m_aryWakePipe[0], POLLIN, 0});
  long timeoutMs = 1000;
  {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    uint64_t nowMs = Zep_GetSystemTime_MS();
    for (CZepBaseListElem* elem = m_listWorking.GetFirst(); elem; elem = elem->Next()) {
      CZepServerPostTracker* tracker = (CZepServerPostTracker*)elem;
      if (tracker->m_nState != ZEPSERVERPOST_WORKING) continue;
      if (tracker->m_bCancel) timeoutMs = 0;
      for (int i = 0; i < tracker->m_nTriesStarted; ++i) tracker->m_aryPosts[i]->AddWaitFds(&fds, &timeoutMs);
      if (tracker->m_nTriesStarted < tracker->m_nNumTries) {
        int64_t dueMs = tracker->m_nNextTryTime * 1000 - (int64_t)nowMs;
        if (dueMs < timeoutMs) timeoutMs = dueMs < 0 ? 0 : (long)dueMs;
      }
      // The extra second lets the tick after waking see now > m_nEndTime: end time 100 s and now
      // 99.4 s give 1600 ms, kept at the 1000 ms cap.
      int64_t endMs = (tracker->m_nEndTime + 1) * 1000 - (int64_t)nowMs;
      if (endMs < timeoutMs) timeoutMs = endMs < 0 ? 0 : (long)endMs;
    }
  }
  // With no time left, or on stop, poll is skipped; the pipe is drained every time so stale wake
  // bytes cannot make later polls return at once.
  if (timeoutMs > 0 && !m_bStopThread) poll(fds.data(), fds.size(), (int)timeoutMs);
  char drain[64];
  while (read(m_aryWakePipe[0], drain, sizeof(drain)) > 0) {
  }
}

void CZepServerPost::EndAttempts(CZepServerPostTracker* tracker) {
  for (auto& post : tracker->m_aryPosts) post->Term();
}

// Three passes: first every started attempt is driven, then each tracker's results and state are
// settled, and last every ended tracker that nobody holds is recycled.
void CZepServerPost::DoUpdateThread() {
  int64_t now = Now();
  for (CZepBaseListElem* elem = m_listWorking.GetFirst(); elem; elem = elem->Next()) {
    CZepServerPostTracker* tracker = (CZepServerPostTracker*)elem;
    if (tracker->m_nState != ZEPSERVERPOST_WORKING) continue;
    for (int i = 0; i < tracker->m_nTriesStarted; ++i)
      if (tracker->m_aryPosts[i]->GetInitialized()) tracker->m_aryPosts[i]->Update();
  }
  for (CZepBaseListElem* elem = m_listWorking.GetFirst(); elem; elem = elem->Next()) {
    CZepServerPostTracker* tracker = (CZepServerPostTracker*)elem;
    // Results are ignored once the worker is stopping or the request is cancelled; those end as
    // ENDED below.
    if (tracker->m_nState == ZEPSERVERPOST_WORKING && !m_bStopping && !tracker->m_bCancel) {
      for (int i = 0; i < tracker->m_nTriesStarted; ++i) {
        CZepHTTPPost& post = *tracker->m_aryPosts[i];
        if (!post.GetInitialized()) continue;
        int state = post.GetState();
        // The first attempt with a good reply wins: its byte count is kept, the manager learns the
        // name worked and the other attempts are ended.
        if (state == ZEPHTTPPOST_COMPLETED) {
          if (CheckReply(tracker, i)) {
            tracker->m_nState = ZEPSERVERPOST_DONE;
            tracker->m_nNumBytesRead = post.GetNumBytesRead();
            tracker->m_pURLMgr->Success(post.GetURL());
            EndAttempts(tracker);
            break;
          }
          // A bad reply or an error ends only that attempt, and the manager is told to avoid its
          // name.
          tracker->m_bBadReply = true;
          tracker->m_pURLMgr->Fail(post.GetURL());
          post.Term();
        } else if (CZepHTTPPost::IsStateError(state)) {
          tracker->m_pURLMgr->Fail(post.GetURL());
          post.Term();
        }
      }
    }
    bool underWay = false;
    for (int i = 0; i < tracker->m_nTriesStarted; ++i) underWay = underWay || IsUnderWay(*tracker->m_aryPosts[i]);
    // With every try started and none running, the final state is BAD_REPLY if any reply was bad,
    // ALL_FAILED_FAST when within one second of the start, and ALL_FAILED otherwise.
    if (tracker->m_nState == ZEPSERVERPOST_WORKING && tracker->m_nTriesStarted >= tracker->m_nNumTries && !underWay) {
      tracker->m_nState = tracker->m_bBadReply                    ? ZEPSERVERPOST_BAD_REPLY
                          : now <= tracker->m_nStartTime + 1 ? ZEPSERVERPOST_ALL_FAILED_FAST
                                                               : ZEPSERVERPOST_ALL_FAILED;
      EndAttempts(tracker);
    }
    if (tracker->m_nState == ZEPSERVERPOST_WORKING && (m_bStopping || tracker->m_bCancel || now > tracker->m_nEndTime)) {
      EndAttempts(tracker);
      tracker->m_nState = ZEPSERVERPOST_ENDED;
    }
    // With nothing under way the next try is due now. Example, 3 tries 10 s apart: attempt 2
    // starts at t+10 while attempt 1 still runs, but at t+3 if attempt 1 has already failed.
    if (!underWay) tracker->m_nNextTryTime = now;
    if (tracker->m_nState == ZEPSERVERPOST_WORKING && tracker->m_nNextTryTime <= now &&
        tracker->m_nTriesStarted < tracker->m_nNumTries)
      StartAttempt(tracker);
  }
  for (CZepBaseListElem* elem = m_listWorking.GetFirst(); elem;) {
    CZepServerPostTracker* tracker = (CZepServerPostTracker*)elem;
    // Next is read before Recycle moves the tracker to the free list.
    elem = elem->Next();
    if (tracker->m_nState != ZEPSERVERPOST_FREE && tracker->m_nState != ZEPSERVERPOST_WORKING && !tracker->m_bHeld)
      Recycle(tracker);
  }
}

void CZepServerPost::StartAttempt(CZepServerPostTracker* tracker) {
  // The try counts as used and the next due time advances even when no name comes back or the post
  // fails to start.
  int index = tracker->m_nTriesStarted++;
  tracker->m_nNextTryTime += tracker->m_nSecsBetweenTries;
  const char* name = tracker->m_pURLMgr->GetURL(tracker->m_sCurURL.empty() ? nullptr : tracker->m_sCurURL.c_str(),
                                                tracker->m_sPrevURL.empty() ? nullptr : tracker->m_sPrevURL.c_str());
  if (!name) return;
  unsigned long size = tracker->m_nResponseSize;
  // Enciphered replies get 2 * size + 50 bytes, e.g. 1000 becomes 2050; raw replies get size as
  // given, and tiny ones get 64.
  if (!(tracker->m_nFlags & ZEPSERVERPOST_RAW_REPLY)) size = 2 * size + 50;
  if (size <= 15) size = 64;
  // A caller that takes no reply still has it tested: an enciphered
  // "retval=ok" alone is longer than the 50 bytes read for it otherwise.
  if (!tracker->m_pResponse && size < 256) size = 256;
  std::vector<char>& buffer = tracker->m_aryResponses[(size_t)index];
  buffer.assign(size, 0);
  CZepHTTPPost& post = *tracker->m_aryPosts[(size_t)index];
  post.Term();
  post.SetZepLog(m_pZepLog);
  // The post's own timeout is one second longer than the request's, so the request's end time
  // decides first.
  if (post.Init(name, tracker->m_sFileName.c_str(), ZEPHTTPPOST_MODE_POLLED, tracker->m_nTimeOut + 1, nullptr) !=
      ZEPHTTPPOST_INITIALIZED)
    return;
  // The names move on only when the attempt really started, so GetURL sees the names that were
  // tried.
  tracker->m_sPrevURL = tracker->m_sCurURL;
  tracker->m_sCurURL = post.GetURL();
  post.Post(tracker->m_data.data(), tracker->m_data.size(), buffer.data(), buffer.size());
}

// Replies starting with "retval=ok" or "ok" (any case), or any reply with both raw-reply and
// no-check flags, are copied as they stand. Other raw replies, and other replies not starting with
// "action=de", count as bad. The rest are deciphered as the flags say.
bool CZepServerPost::CheckReply(CZepServerPostTracker* tracker, int attempt) {
  CZepHTTPPost& post = *tracker->m_aryPosts[(size_t)attempt];
  const char* reply = tracker->m_aryResponses[(size_t)attempt].data();
  unsigned long count = post.GetNumBytesRead();
  unsigned int flags = tracker->m_nFlags;
  bool raw = false;
  if ((flags & ZEPSERVERPOST_RAW_REPLY) && (flags & ZEPSERVERPOST_NO_CHECK))
    raw = true;
  else if (strncasecmp(reply, "retval=ok", 9) == 0 || strncasecmp(reply, "ok", 2) == 0)
    raw = true;
  else if ((flags & ZEPSERVERPOST_RAW_REPLY) || strncasecmp(reply, "action=de", 9) != 0)
    return false;

  char* out = tracker->m_pResponse;
  unsigned long size = tracker->m_nResponseSize;
  if (raw) {
    if (!out || size == 0) return true;
    // Always terminated: a reply as long as the buffer loses its last byte.
    unsigned long n = count < size - 1 ? count : size - 1;
    memcpy(out, reply, n);
    out[n] = 0;
    return true;
  }
  if (flags & ZEPSERVERPOST_SIMPLE_BINARY) {
    // Deciphered beside the caller's buffer, which may be smaller than the reply.
    std::vector<unsigned char> plain(count + 1, 0);
    if (count == 0 ||
        !zepDecryptSimpleBinaryFromHTTPString((const unsigned char*)reply, plain.data(), (int)count, 0))
      return false;
    if (!out || size == 0) return true;
    const char* data = (const char*)memchr(reply, '=', count);
    for (int equals = 1; data && equals < 4; ++equals)
      data = (const char*)memchr(data + 1, '=', count - (unsigned long)(data + 1 - reply));
    // The copied length is the count of reply bytes after its fourth '='; with fewer than four,
    // nothing is copied.
    unsigned long plainLength = data ? count - (unsigned long)(data + 1 - reply) : 0;
    unsigned long n = plainLength < size - 1 ? plainLength : size - 1;
    memcpy(out, plain.data(), n);
    out[n] = 0;
    return true;
  }
  // Without a caller buffer the reply is still deciphered into scratch, so only a reply that
  // deciphers counts as good.
  if (!out || size == 0) {
    std::vector<char> scratch(count + 1);
    return zepDecryptFromHTTPString(reply, scratch.data(), (int)scratch.size(), 0);
  }
  return zepDecryptFromHTTPString(reply, out, (int)size, 0);
}

// Strings and body are cleared, but the post objects and reply buffers stay for the next request
// that reuses this tracker.
void CZepServerPost::Recycle(CZepServerPostTracker* tracker) {
  m_listWorking.Delete(tracker);
  tracker->m_sFileName.clear();
  tracker->m_data.clear();
  tracker->m_sExtra.clear();
  tracker->m_sCurURL.clear();
  tracker->m_sPrevURL.clear();
  tracker->m_nState = ZEPSERVERPOST_FREE;
  m_listFree.InsertLast(tracker);
}
