/*
 * Sends score entries to a board server and fetches boards from it through a shared
 * CZepServerPost, building on the local score store in CZepNetScoresLocal. BeginPutToServer or
 * BeginGetFromServer builds a form, queues it and keeps the returned tracker. The caller then
 * polls UpdateServerComm until it stops returning STARTED. On success the reply buffer is read for
 * ranks and, for a get, stored as input entries. Only one request can be pending per client, and
 * CancelServerComm or Term drops it. The two reply buffers are allocated once and reused by every
 * later Init.
 */
#include "lib/net/ZepNetScores.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lib/net/ZepServerPost.h"

// The get form puts board before game, so RequestLine passes its arguments in a different order
// for each form.
static const char kPutFormat[] = "action=addscores&game=%s&board=%s&version=%s&region=%s&language=%s";
static const char kGetFormat[] = "action=getscores&board=%s&game=%s&version=%s&region=%s&language=%s&start=%i&end=%i";
// A request line holds at most this many characters.
static const size_t kLineMax = 1023;

CZepNetScores::CZepNetScores()
    : m_pServerPost(nullptr),
      m_pTracker(nullptr),
      m_bGetRequest(false),
      m_pReplyBuf(nullptr),
      m_nReplyBufSize(0),
      m_nRankIndex(0),
      m_nDailyRankIndex(0),
      m_pRank(nullptr),
      m_pDailyRank(nullptr),
      m_bBinaryInOutput(false),
      m_bBinaryName(false) {}

CZepNetScores::~CZepNetScores() { Term(); }

bool CZepNetScores::Init(CZepServerPost* post, const char* serverSuffix, const char* filePath, const char* game,
                         const char* version, const char* language, const char* region, int flags,
                         const char* partnerId, const char* channelId) {
  if (!post || !serverSuffix || !filePath || !game || !version) return false;
  // Re-initialising cancels any pending request through Term.
  if (m_bInitialized) Term();
  // The buffers outlive Term, so they are allocated only on the first successful Init.
  if (!m_pGetReply) {
    // Left uninitialised: only the part a reply writes is ever touched.
    m_pGetReply.reset(new (std::nothrow) char[ZEPNETSCORES_ENTRIES_SIZE]);
    m_pPutReply.reset(new (std::nothrow) char[ZEPNETSCORES_ENTRIES_SIZE]);
    // If either allocation fails, both are released so the next Init retries both.
    if (!m_pGetReply || !m_pPutReply) {
      m_pGetReply.reset();
      m_pPutReply.reset();
      return false;
    }
  }
  m_pGetReply[0] = 0;
  m_pPutReply[0] = 0;
  // If the base fails, the reply buffers stay allocated and the client stays uninitialised.
  if (!CZepNetScoresLocal::Init(post, serverSuffix, filePath, game, version, language, region, flags, partnerId,
                                channelId))
    return false;
  m_pServerPost = post;
  m_pTracker = nullptr;
  m_bGetRequest = false;
  m_bBinaryName = false;
  m_sBinaryName.clear();
  m_binaryData.clear();
  m_bBinaryInOutput = false;
  return true;
}

bool CZepNetScores::Init(CZepServerPost* post, const char* serverSuffix, const char* filePath, const char* game,
                         int version, const char* language, const char* region, int flags, const char* partnerId,
                         const char* channelId) {
  char text[16];
  snprintf(text, sizeof(text), "%d", version);
  // The number is sent in decimal, so 3 becomes "3".
  return Init(post, serverSuffix, filePath, game, (const char*)text, language, region, flags, partnerId, channelId);
}

void CZepNetScores::Term() {
  if (!m_bInitialized) return;
  // The cancel runs before the base Term, because CancelServerComm does nothing once the client is
  // not initialised.
  CancelServerComm();
  m_bBinaryName = false;
  m_sBinaryName.clear();
  m_binaryData.clear();
  m_bBinaryInOutput = false;
  CZepNetScoresLocal::Term();
}

bool CZepNetScores::AppendBinaryData(const char* name, const void* data, int size) {
  if (!m_bInitialized) return false;
  // A null name and an empty name differ: only a non-null name is appended to the put request.
  m_bBinaryName = name != nullptr;
  m_sBinaryName = name ? name : "";
  if (data && size > 0) {
    const unsigned char* bytes = (const unsigned char*)data;
    // The bytes are copied and replace any earlier block instead of adding to it.
    m_binaryData.assign(bytes, bytes + size);
  } else {
    m_binaryData.clear();
  }
  return true;
}

unsigned int CZepNetScores::GetOutputLength() const {
  // The binary block counts only once a put has placed it in a body.
  return (unsigned int)(m_sOutput.size() + (m_bBinaryInOutput ? m_binaryData.size() : 0));
}

void CZepNetScores::RemoveOutputEntries() {
  CZepNetScoresLocal::RemoveOutputEntries();
  m_bBinaryInOutput = false;
}

bool CZepNetScores::GetInputItem(const char* name, char* out, int outSize) {
  return GetItemFromBuffer(m_sInput.c_str(), name, out, outSize);
}

void CZepNetScores::StoreReplyTargets(char* reply, unsigned long replySize, int rankIndex, int* rank,
                                      int dailyRankIndex, int* dailyRank) {
  m_pReplyBuf = reply;
  m_nReplyBufSize = replySize;
  m_nRankIndex = rankIndex;
  m_nDailyRankIndex = dailyRankIndex;
  m_pRank = rank;
  m_pDailyRank = dailyRank;
  // A zero size leaves the caller's buffer untouched.
  if (m_pReplyBuf && m_nReplyBufSize > 0) m_pReplyBuf[0] = 0;
}

unsigned int CZepNetScores::PostFlags() const {
  // The plain flag takes precedence when both flags are set.
  if (m_nFlags & ZEPNETSCORES_FLAG_PLAIN) return ZEPSERVERPOST_RAW_BODY | ZEPSERVERPOST_RAW_REPLY;
  if (m_nFlags & ZEPNETSCORES_FLAG_SIMPLE_BINARY) return ZEPSERVERPOST_SIMPLE_BINARY;
  return 0;
}

std::string CZepNetScores::RequestLine(const char* format, const char* board, int first, int last) const {
  char line[kLineMax + 1];
  // The form is chosen by comparing pointers, so only these two arrays may be passed in.
  if (format == kPutFormat) {
    snprintf(line, sizeof(line), kPutFormat, m_sGame.c_str(), board, m_sVersion.c_str(), m_sRegion.c_str(),
             m_sLanguage.c_str());
  } else {
    snprintf(line, sizeof(line), kGetFormat, board, m_sGame.c_str(), m_sVersion.c_str(), m_sRegion.c_str(),
             m_sLanguage.c_str(), first, last);
  }
  std::string text = line;
  // The optional ids are added after the capped line, so the result can exceed kLineMax.
  if (!m_sPartnerID.empty()) text += "&partnerid=" + m_sPartnerID;
  if (!m_sChannelID.empty()) text += "&channelid=" + m_sChannelID;
  return text;
}

int CZepNetScores::BeginPutToServer(const char* board, char* reply, unsigned long replySize, int rankIndex, int* rank,
                                    int dailyRankIndex, int* dailyRank) {
  if (!m_bInitialized) return ZEPNETSCORES_NOT_INITIALIZED;
  if (m_pTracker) return ZEPNETSCORES_PENDING;
  if (!board || !board[0]) return ZEPNETSCORES_BAD_BOARD;
  // At least one entry must be queued; an empty output is refused before any reply target is
  // stored.
  if (m_sOutput.empty()) return ZEPNETSCORES_NO_ENTRIES;
  StoreReplyTargets(reply, replySize, rankIndex, rank, dailyRankIndex, dailyRank);

  // The entries end with '&', so the request line completes one form.
  std::string line = RequestLine(kPutFormat, board, 0, 0);
  bool binary = !m_binaryData.empty();
  if (binary && m_bBinaryName) line += m_sBinaryName;
  // A body that does not fit is refused rather than sent cut short.
  if (m_sOutput.size() + line.size() + (binary ? m_binaryData.size() : 0) > ZEPNETSCORES_ENTRIES_SIZE)
    return ZEPNETSCORES_TOO_LONG;
  m_sOutput += line;
  // The body is a separate copy, so it stays valid while the request is pending.
  m_body.assign(m_sOutput.begin(), m_sOutput.end());
  if (binary) {
    m_body.insert(m_body.end(), m_binaryData.begin(), m_binaryData.end());
    m_bBinaryInOutput = true;
  }

  // The text coding reads the body as a C string: it goes with its
  // terminator, which the other codings do not send.
  unsigned long length = m_body.size();
  m_body.push_back(0);
  // A 200-byte body goes out as 201 bytes under the text coding and as 200 under the others.
  if (PostFlags() == 0) length++;

  m_pPutReply[0] = 0;
  CZepServerPostTracker* tracker = nullptr;
  // The server's reply goes into the client's own put buffer, and UpdateServerComm reads ranks
  // from there.
  if (!m_pServerPost->PostBin(m_sServerSuffix.c_str(), m_sFilePath.c_str(), m_body.data(), length, PostFlags(),
                              m_pPutReply.get(), ZEPNETSCORES_ENTRIES_SIZE, &tracker, 0, TIMEOUT_SECS, NUM_TRIES,
                              SECS_BETWEEN_TRIES, nullptr))
    return ZEPNETSCORES_REFUSED;
  m_pTracker = tracker;
  m_bGetRequest = false;
  return ZEPNETSCORES_STARTED;
}

int CZepNetScores::BeginGetFromServer(const char* board, int first, int last, char* reply, unsigned long replySize,
                                      int* rank, int rankIndex, const void* data, int dataSize, int* dailyRank,
                                      int dailyRankIndex) {
  if (!m_bInitialized) return ZEPNETSCORES_NOT_INITIALIZED;
  // One tracker per client: a second request would lose the first one's.
  if (m_pTracker) return ZEPNETSCORES_PENDING;
  // Positions must be non-zero and in order; first 1 and last 10 asks for ten places.
  if (!board || !board[0] || first == 0 || last < first) return ZEPNETSCORES_BAD_BOARD;
  StoreReplyTargets(reply, replySize, rankIndex, rank, dailyRankIndex, dailyRank);
  // Clearing the input means a failed or cancelled get leaves no stale entries behind.
  m_sInput.clear();
  m_pGetReply[0] = 0;

  std::string text = RequestLine(kGetFormat, board, first, last);
  // The line is cut back to kLineMax in case the optional ids made it longer.
  if (text.size() > kLineMax) text.resize(kLineMax);
  CZepServerPostTracker* tracker = nullptr;
  bool posted;
  // When data is given, it is posted as the whole body in place of the request line.
  if (data && dataSize > 0) {
    posted = m_pServerPost->PostBin(m_sServerSuffix.c_str(), m_sFilePath.c_str(), data, (unsigned long)dataSize,
                                    PostFlags(), m_pGetReply.get(), ZEPNETSCORES_ENTRIES_SIZE, &tracker, 0,
                                    TIMEOUT_SECS, NUM_TRIES, SECS_BETWEEN_TRIES, nullptr);
  } else {
    posted = m_pServerPost->Post(m_sServerSuffix.c_str(), m_sFilePath.c_str(), text.c_str(), PostFlags(),
                                 m_pGetReply.get(), ZEPNETSCORES_ENTRIES_SIZE, &tracker, 0, TIMEOUT_SECS, NUM_TRIES,
                                 SECS_BETWEEN_TRIES, nullptr);
  }
  if (!posted) return ZEPNETSCORES_REFUSED;
  m_pTracker = tracker;
  m_bGetRequest = true;
  return ZEPNETSCORES_STARTED;
}

void CZepNetScores::ReadRank(const char* reply, int index, const char* item, int* target) {
  // Index 0 means the caller wants no rank; a negative index reads "rank", and 3 reads "rank[3]".
  if (index == 0 || !target) return;
  char key[64];
  if (index < 0)
    snprintf(key, sizeof(key), "%s", item);
  else
    snprintf(key, sizeof(key), "%s[%i]", item, index);
  char value[256];
  // The target keeps its old value when the reply lacks the item.
  if (GetItemFromBuffer(reply, key, value, sizeof(value))) *target = atoi(value);
}

int CZepNetScores::UpdateServerComm() {
  if (!m_bInitialized) return ZEPNETSCORES_NOT_INITIALIZED;
  if (!m_pTracker) return ZEPNETSCORES_NOTHING_PENDING;
  int state = m_pServerPost->GetState(m_pTracker);
  switch (state) {
    case ZEPSERVERPOST_WORKING:
      return ZEPNETSCORES_STARTED;
    case ZEPSERVERPOST_DONE:
      break;
    // For every return except DONE the tracker stays held, so a new Begin call returns PENDING
    // until CancelServerComm releases it.
    case ZEPSERVERPOST_ENDED:
      return ZEPNETSCORES_CANCELLED;
    case ZEPSERVERPOST_ALL_FAILED:
      return ZEPNETSCORES_ALL_FAILED;
    case ZEPSERVERPOST_ALL_FAILED_FAST:
      return ZEPNETSCORES_ALL_FAILED_FAST;
    default:
      return ZEPNETSCORES_BAD_REPLY;
  }
  // The reply buffers are whole once the request is done: a reply as long as
  // the buffer has no terminator of its own.
  char* reply = m_bGetRequest ? m_pGetReply.get() : m_pPutReply.get();
  reply[ZEPNETSCORES_ENTRIES_SIZE - 1] = 0;
  // Only a get reply holds board entries; a put reply is read only for ranks.
  if (m_bGetRequest) SetInputEntries(reply);
  ReadRank(reply, m_nRankIndex, "rank", m_pRank);
  ReadRank(reply, m_nDailyRankIndex, "dailyrank", m_pDailyRank);
  m_pServerPost->ReleaseTracker(m_pTracker);
  m_pTracker = nullptr;
  // Clears the entries together with the request line and binary flag the put added.
  RemoveOutputEntries();
  return ZEPNETSCORES_DONE;
}

int CZepNetScores::CancelServerComm() {
  if (!m_bInitialized) return ZEPNETSCORES_NOT_INITIALIZED;
  if (!m_pTracker) return ZEPNETSCORES_NOTHING_PENDING;
  // The request is cancelled before its tracker is released, and the handle is then forgotten.
  m_pServerPost->Cancel(m_pTracker);
  m_pServerPost->ReleaseTracker(m_pTracker);
  m_pTracker = nullptr;
  return ZEPNETSCORES_CANCELLED;
}
