/*
 * Hands out rotating server names and runs one-shot blocking HTTP requests. Init checks the
 * counts, copies the domain, sizes a name buffer and draws a random start in each pool. getNextURL
 * then gives a share of names from one pool before switching to the other, each pool remembering
 * where it stopped. Every static utility ends in Transfer, which builds one blocking CZepHTTPPost
 * per call and tears it down before returning.
 */
#include "lib/net/ZepServerURLMgr.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>
#include <string>

#include "lib/net/ZepHTTPPost.h"
#include "lib/std/ZepRand.h"
#include "platform/WinInput.h"

namespace {

// "host/path" or "http://host/path" → the server part and the path part.
void SplitURL(const char* url, std::string* server, std::string* file) {
  std::string text = url;
  size_t hostStart = text.find("://");
  hostStart = hostStart == std::string::npos ? 0 : hostStart + 3;
  size_t slash = text.find('/', hostStart);
  if (slash == std::string::npos) {
    *server = text;
    file->clear();
  } else {
    *server = text.substr(0, slash);
    *file = text.substr(slash + 1);
  }
}

bool Transfer(const char* url, const char* verb, const char* body, char* reply, unsigned long replySize) {
  if (!url || !url[0] || !reply || replySize < 1) return false;
  std::string server, file;
  SplitURL(url, &server, &file);
  CZepHTTPPost post;
  // A bare server name is requested at its root path.
  if (file.empty()) file = "/";
  if (post.Init(server.c_str(), file.c_str(), ZEPHTTPPOST_MODE_BLOCKING, ZepServerURLMgr::TIMEOUT_SECS, verb) !=
      ZEPHTTPPOST_INITIALIZED)
    return false;
  int state = post.Post(body ? body : "", reply, replySize);
  post.Term();
  // Success means the post reached a completed state; the reply content is not examined here.
  return CZepHTTPPost::IsStateCompleted(state);
}

}  // namespace

ZepServerURLMgr::ZepServerURLMgr()
    : m_szDomain(nullptr),
      m_szURL(nullptr),
      m_nURLSize(0),
      m_nPrimaryTries(0),
      m_nSecondaryTries(0),
      m_nPrimaryCount(0),
      m_nSecondaryCount(0),
      m_bSecondary(false),
      m_nTries(0),
      m_nPrimaryIndex(0),
      m_nSecondaryIndex(0),
      m_nPoolCount(0),
      m_nIndex(0),
      m_bInitialized(false) {}

ZepServerURLMgr::~ZepServerURLMgr() {
  if (m_bInitialized) Term();
}

bool ZepServerURLMgr::Init(const char* domain, int primaryTries, int secondaryTries, int primaryCount,
                           int secondaryCount) {
  if (!domain || primaryTries <= 0 || secondaryTries < 0 || primaryCount <= 0 || secondaryCount < 0 ||
      (secondaryTries > 0 && secondaryCount <= 0))
    return false;
  // Releases the buffers of any earlier Init, so calling Init again does not leak them.
  Term();
  size_t length = strlen(domain);
  m_szDomain = new (std::nothrow) char[length + 1];
  // The 32 spare bytes hold the "secondary" prefix, the index digits, the dot and the NUL;
  // snprintf truncates anything longer.
  m_nURLSize = (int)length + 32;
  m_szURL = new (std::nothrow) char[m_nURLSize];
  if (!m_szDomain || !m_szURL) {
    delete[] m_szDomain;
    delete[] m_szURL;
    m_szDomain = m_szURL = nullptr;
    return false;
  }
  memcpy(m_szDomain, domain, length + 1);
  m_szURL[0] = 0;
  m_nPrimaryTries = primaryTries;
  m_nSecondaryTries = secondaryTries;
  m_nPrimaryCount = primaryCount;
  m_nSecondaryCount = secondaryCount;
  Zep_srand((unsigned)time(nullptr));
  m_nPrimaryIndex = Zep_rand() % primaryCount + 1;
  // An empty secondary pool draws nothing (and is never switched to).
  m_nSecondaryIndex = secondaryCount > 0 ? Zep_rand() % secondaryCount + 1 : 0;
  m_bSecondary = false;
  m_nIndex = m_nPrimaryIndex;
  m_nPoolCount = primaryCount;
  m_nTries = 0;
  m_bInitialized = true;
  return true;
}

void ZepServerURLMgr::Term() {
  if (!m_bInitialized) return;
  delete[] m_szURL;
  delete[] m_szDomain;
  m_szURL = m_szDomain = nullptr;
  m_nURLSize = 0;
  m_bInitialized = false;
}

const char* ZepServerURLMgr::getNextURL() {
  if (!m_bInitialized) return nullptr;
  int share = m_bSecondary ? m_nSecondaryTries : m_nPrimaryTries;
  // With no secondary pool the primary pool rotates forever, since a switch needs either secondary
  // servers or already being on them.
  if (m_nTries >= share && (m_bSecondary || m_nSecondaryCount > 0)) {
    if (m_bSecondary) {
      m_nSecondaryIndex = m_nIndex;
      m_nIndex = m_nPrimaryIndex;
      m_nPoolCount = m_nPrimaryCount;
    } else {
      m_nPrimaryIndex = m_nIndex;
      m_nIndex = m_nSecondaryIndex;
      m_nPoolCount = m_nSecondaryCount;
    }
    m_bSecondary = !m_bSecondary;
    m_nTries = 0;
  }
  m_nTries += 1;
  // Indices run from 1 to the pool size and wrap. Example with Init(d,3,2,12,4) and a primary draw
  // of 12: primary1, primary2, primary3, then the secondary pool resumes after its own draw.
  m_nIndex = m_nIndex >= m_nPoolCount ? 1 : m_nIndex + 1;
  snprintf(m_szURL, (size_t)m_nURLSize, m_bSecondary ? "secondary%i.%s" : "primary%i.%s", m_nIndex, m_szDomain);
  return m_szURL;
}

bool ZepServerURLMgr::HttpPostData(const char* url, const char* body, int, char* reply, unsigned long replySize) {
  if (!URLAccessAvailable() || !body) return false;
  return Transfer(url, "POST", body, reply, replySize);
}

bool ZepServerURLMgr::HttpPostData(const char* url, const char* body, int ignored) {
  char reply[1025] = {};
  // The buffer is one byte larger than the size passed and zeroed, so strstr always finds a
  // terminator.
  return HttpPostData(url, body, ignored, reply, 1024) && strstr(reply, "ok");
}

bool ZepServerURLMgr::HttpRedundantPostData(const char* domain, const char* body, int ignored) {
  if (!domain || !body) return false;
  ZepServerURLMgr names;
  // 3 primary then 2 secondary names across 12 and 4 servers, so the five attempts below use both
  // pools once.
  if (!names.Init(domain, 3, 2, 12, 4)) return false;
  for (int attempt = 0; attempt < 5; ++attempt) {
    const char* url = names.getNextURL();
    if (!url) return false;
    if (HttpPostData(url, body, ignored)) return true;
  }
  return false;
}

bool ZepServerURLMgr::ExistInternetConnection(const char* url) {
  char reply[1024];
  // The download blocks: the busy cursor shows meanwhile.
  SetThemeCursor(THEME_CURSOR_BUSY);
  const bool bReached = Transfer(url, "GET", "", reply, sizeof(reply));
  SetThemeCursor(THEME_CURSOR_ARROW);
  return bReached;
}
