/*
 * Builds and rotates server names for the attempts of a request. Init copies the suffix, allocates
 * three name buffers sized for the longest prefix and picks a random start server. GetURL then
 * chooses each attempt's name from the names of the latest two attempts, which GetSrvTry parses
 * back into try and server numbers. Success and Fail record one good name and one failed name that
 * later calls prefer or avoid; recording a name as good clears it as failed, and the reverse. The
 * fixed variant keeps only the suffix and hands it out unchanged.
 */
#include "lib/net/ZepNetURLMgr.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>

#include "lib/std/ZepRand.h"

// Heap copy of text, or null when memory runs out; the caller frees it with delete[].
static char* CopyText(const char* text) {
  char* copy = new (std::nothrow) char[strlen(text) + 1];
  if (copy) strcpy(copy, text);
  return copy;
}

CZepNetURLMgr::CZepNetURLMgr()
    : m_sSuffix(nullptr),
      m_nCurSrv(1),
      m_sURL(nullptr),
      m_nURLBufSize(0),
      m_sFailedURL(nullptr),
      m_sGoodURL(nullptr),
      m_nGoodSrv(0),
      m_nGoodTry(0),
      m_nFailedSrv(0),
      m_nFailedTry(0),
      m_bInitialized(false) {}

CZepNetURLMgr::~CZepNetURLMgr() { FreeBuffers(); }

void CZepNetURLMgr::FreeBuffers() {
  delete[] m_sSuffix;
  delete[] m_sURL;
  delete[] m_sFailedURL;
  delete[] m_sGoodURL;
  m_sSuffix = m_sURL = m_sFailedURL = m_sGoodURL = nullptr;
}

// Term runs first, so a second Init frees the old buffers. The 18 extra bytes hold the longest
// prefix SetURL can build, "try3.srv12." (11 bytes), plus the terminator.
bool CZepNetURLMgr::Init(const char* suffix) {
  if (!suffix) return false;
  Term();
  size_t size = strlen(suffix) + 18;
  m_sSuffix = CopyText(suffix);
  m_sURL = new (std::nothrow) char[size];
  m_sFailedURL = new (std::nothrow) char[size];
  m_sGoodURL = new (std::nothrow) char[size];
  // A partial allocation is undone entirely, and the manager stays uninitialised because Term
  // already cleared the flag.
  if (!m_sSuffix || !m_sURL || !m_sFailedURL || !m_sGoodURL) {
    FreeBuffers();
    return false;
  }
  // Kept one below the buffer size; Remember uses it as its copy limit.
  m_nURLBufSize = (int)size - 1;
  Zep_srand((unsigned)time(nullptr));
  // Start server in 1..12, so separate runs spread their first attempts over the family.
  m_nCurSrv = Zep_rand() % NUM_SERVERS + 1;
  m_nGoodSrv = m_nGoodTry = m_nFailedSrv = m_nFailedTry = 0;
  m_sURL[0] = m_sFailedURL[0] = m_sGoodURL[0] = 0;
  m_bInitialized = true;
  return true;
}

void CZepNetURLMgr::Term() {
  if (!m_bInitialized) return;
  FreeBuffers();
  m_bInitialized = false;
}

void CZepNetURLMgr::IncrementCurSrv() {
  if (++m_nCurSrv > NUM_SERVERS) m_nCurSrv = 1;
}

// size is recomputed from the suffix and equals what Init allocated for each name buffer.
void CZepNetURLMgr::SetURL(char* dst, int srv, int tryNum) {
  if (!dst || !m_sSuffix) return;
  size_t size = strlen(m_sSuffix) + 18;
  if (strstr(m_sSuffix, "chrome")) {
    snprintf(dst, size, "%s", m_sSuffix);
  } else if (srv >= 1 && srv <= NUM_SERVERS && tryNum >= 1 && tryNum <= NUM_TRIES) {
    snprintf(dst, size, "try%i.srv%i.%s", tryNum, srv, m_sSuffix);
  }
}

// Example: "try2.srv7.host" gives try 2 and server 7. Digits after the second run are never read,
// and a name with fewer than two runs leaves the missing numbers at 0.
void CZepNetURLMgr::GetSrvTry(int& srv, int& tryNum, const char* url) {
  int runs[2] = {0, 0};
  int found = 0;
  for (const char* p = url; p && *p && found < 2;) {
    if (isdigit((unsigned char)*p)) {
      int v = 0;
      // Only small numbers mean anything here; cap so a long run cannot overflow.
      while (isdigit((unsigned char)*p)) {
        if (v < 100000) v = v * 10 + (*p - '0');
        ++p;
      }
      runs[found++] = v;
    } else {
      ++p;
    }
  }
  tryNum = runs[0];
  srv = runs[1];
}

const char* CZepNetURLMgr::GetURL(const char* current, const char* previous) {
  if (!m_bInitialized) return nullptr;
  // First attempt: the good name if one is known; otherwise try 1 on the current server. Comparing
  // past the first five bytes ("tryN.") compares only the server and suffix, so "try1.srv4.x"
  // against a failed "try2.srv4.x" moves on to server 5.
  if (!current && !previous) {
    if (m_nGoodSrv != 0) return m_sGoodURL;
    SetURL(m_sURL, m_nCurSrv, 1);
    if (strlen(m_sURL) > 5 && strlen(m_sFailedURL) > 5 && strcmp(m_sURL + 5, m_sFailedURL + 5) == 0) {
      IncrementCurSrv();
      SetURL(m_sURL, m_nCurSrv, 1);
    }
    return m_sURL;
  }
  // Second attempt: the good name unless it was the one just used; otherwise the lowest try on the
  // same server that is neither the try just used nor the failed one. Example: current try 1 and
  // failed try 2 on that server give try 3.
  if (!previous) {
    if (m_sGoodURL[0] && strcmp(m_sGoodURL, current) != 0) return m_sGoodURL;
    int srv, tryNum;
    GetSrvTry(srv, tryNum, current);
    // A name that holds no server number falls back to the current server.
    if (srv == 0) srv = m_nCurSrv;
    int avoid = m_nFailedSrv == srv ? m_nFailedTry : 0;
    int next = 1;
    while (next == tryNum || next == avoid) ++next;
    SetURL(m_sURL, srv, next);
    return m_sURL;
  }
  // Later attempts reuse the good name only if it differs from both of the latest two names.
  if (m_sGoodURL[0] && (!current || strcmp(m_sGoodURL, current) != 0) && strcmp(m_sGoodURL, previous) != 0)
    return m_sGoodURL;
  int srvA, tryA = 0, srv, tryB;
  if (current) GetSrvTry(srvA, tryA, current);
  GetSrvTry(srv, tryB, previous);
  if (srv == 0) srv = m_nCurSrv;
  int avoid = m_nFailedSrv == srv ? m_nFailedTry : 0;
  // Lowest try on the previous name's server that neither of the latest two nor the failed name
  // used. When all three tries are taken, try 1 on the next server: current try 2, previous try 1
  // and failed try 3 on server 4 move to server 5. The current server advances only when it is the
  // exhausted one.
  int next = 1;
  while (next <= NUM_TRIES && (next == tryA || next == tryB || next == avoid)) ++next;
  if (next <= NUM_TRIES) {
    SetURL(m_sURL, srv, next);
  } else {
    if (m_nCurSrv == srv) IncrementCurSrv();
    SetURL(m_sURL, m_nCurSrv, 1);
  }
  return m_sURL;
}

// Copies url into one of the record buffers and stores the try and server parsed from that copy.
void CZepNetURLMgr::Remember(char* dst, int& srv, int& tryNum, const char* url) {
  snprintf(dst, (size_t)m_nURLBufSize, "%s", url);
  GetSrvTry(srv, tryNum, dst);
}

// A name that now works is no longer avoided.
void CZepNetURLMgr::Success(const char* url) {
  if (!url || !m_bInitialized) return;
  Remember(m_sGoodURL, m_nGoodSrv, m_nGoodTry, url);
  if (m_nGoodSrv == m_nFailedSrv && m_nGoodTry == m_nFailedTry) {
    m_nFailedSrv = m_nFailedTry = 0;
    m_sFailedURL[0] = 0;
  }
}

// A name that now fails is no longer preferred.
void CZepNetURLMgr::Fail(const char* url) {
  if (!url || !m_bInitialized) return;
  Remember(m_sFailedURL, m_nFailedSrv, m_nFailedTry, url);
  if (m_nGoodSrv == m_nFailedSrv && m_nGoodTry == m_nFailedTry) {
    m_nGoodSrv = m_nGoodTry = 0;
    m_sGoodURL[0] = 0;
  }
}

// Only the suffix is allocated; the name buffers stay null because this variant never builds
// names.
bool CZepNetURLMgrFixed::Init(const char* suffix) {
  if (!suffix) return false;
  Term();
  m_sSuffix = CopyText(suffix);
  if (!m_sSuffix) return false;
  m_bInitialized = true;
  return true;
}

void CZepNetURLMgrFixed::Term() {
  if (!m_bInitialized) return;
  delete[] m_sSuffix;
  m_sSuffix = nullptr;
  m_bInitialized = false;
}

// Returns the stored suffix pointer itself; FindURLMgr relies on that identity to recognise fixed
// managers.
const char* CZepNetURLMgrFixed::GetURL(const char*, const char*) { return m_bInitialized ? m_sSuffix : nullptr; }
