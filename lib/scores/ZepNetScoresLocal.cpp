/*
 * Implements the leaderboard client without a network. Items added for sending are escaped and
 * appended to m_sOutput. Received items are looked up by key in m_sInput, which is filled by
 * SetInputEntries or by a stored copy read back from the profile. WriteEntriesToIni appends header
 * items to m_sOutput and stores it enciphered, and GetEntriesFromIni reverses that into m_sInput.
 * Init must come first, since the item, stored-copy and server operations check m_bInitialized;
 * the server calls then only check their arguments, log, and refuse.
 */
#include "lib/scores/ZepNetScoresLocal.h"

#include <strings.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "lib/encrypt/ZepEncrypt.h"
#include "lib/std/ZepHTTPEscape.h"
#include "lib/std/ZepLog.h"
#include "platform/Profile.h"

CZepLog* CZepNetScoresLocal::s_pLog = nullptr;
CZepServerPost* g_pZepServerPost = nullptr;

static ZepNetScoresFactoryFn s_pfnFactory = nullptr;

void ZepNetScores_SetFactory(ZepNetScoresFactoryFn factory) { s_pfnFactory = factory; }

CZepNetScoresBase* ZepNetScores_Create() {
  return s_pfnFactory ? s_pfnFactory() : new CZepNetScoresLocal();
}

// Copies a text of the client, cut to 255 characters.
static std::string Field(const char* text, const char* def) {
  // A null text takes the default; longer texts are cut to their first 255 characters.
  std::string s = text ? text : def;
  if (s.size() > 255) s.resize(255);
  return s;
}

CZepNetScoresLocal::CZepNetScoresLocal() : m_bInitialized(false), m_nFlags(0) {}

CZepNetScoresLocal::~CZepNetScoresLocal() { Term(); }

bool CZepNetScoresLocal::Init(CZepServerPost*, const char* serverSuffix, const char* filePath, const char* game,
                              const char* version, const char* language, const char* region, int flags,
                              const char* partnerId, const char* channelId) {
  // Without a network there is no server post to insist on.
  if (!serverSuffix || !filePath || !game || !version) return false;
  // Re-initializing runs Term first, which cancels any server exchange while the client still
  // counts as initialized.
  if (m_bInitialized) Term();
  m_sServerSuffix = Field(serverSuffix, "");
  m_sFilePath = Field(filePath, "");
  m_sGame = Field(game, "");
  m_sVersion = Field(version, "");
  m_sLanguage = Field(language, "english");
  m_sRegion = Field(region, "northamerica");
  m_sPartnerID = Field(partnerId, "");
  m_sChannelID = Field(channelId, "");
  m_nFlags = flags;
  m_bInitialized = true;
  return true;
}

void CZepNetScoresLocal::Term() {
  if (!m_bInitialized) return;
  CancelServerComm();
  m_bInitialized = false;
}

void CZepNetScoresLocal::SetInputEntries(const std::string& text) {
  // Kept to one less than the entry buffer size, the same limit AddEntryItem holds for m_sOutput.
  m_sInput = text.substr(0, ZEPNETSCORES_ENTRIES_SIZE - 1);
}

// ---------------------------------------------------------------------------
// Items

// A value in the form's escaping (the backslash and three octal digits).
static std::string EscapeValue(const char* value) {
  // Each input byte becomes at most four output bytes, so four per byte plus the terminator is
  // enough; a failed encode yields an empty value.
  std::vector<char> out(4 * strlen(value) + 1);
  return ZepEncodeSpecialHTTPChars(value, out.data(), out.size()) ? std::string(out.data()) : std::string();
}

bool CZepNetScoresLocal::AddEntryItem(int index, const char* name, const char* value) {
  if (!m_bInitialized || !name || !value || !name[0] || strlen(name) > 256 || strlen(value) > 98304 || index == 0)
    return false;
  std::string item = name;
  // AddEntryItem(1, "name", "A&B") appends "name[1]=A\046B&"; the index is written in decimal
  // between brackets.
  item += "[" + std::to_string(index) + "]=" + EscapeValue(value) + "&";
  // An item that does not fit the entry buffer is refused whole: a cut item
  // would reach the server or the stored copy as a different value.
  if (item.size() > ZEPNETSCORES_ENTRIES_SIZE - 1 - m_sOutput.size()) return false;
  m_sOutput += item;
  return true;
}

bool CZepNetScoresLocal::AddEntryItem(int index, const char* name, int value) {
  char text[16];
  // The number travels as its decimal text through the string overload, with that overload's
  // limits and escaping.
  snprintf(text, sizeof(text), "%i", value);
  return AddEntryItem(index, name, (const char*)text);
}

bool CZepNetScoresLocal::AddEntryItem(int index, const char* name, int64_t value) {
  char text[32];
  snprintf(text, sizeof(text), "%" PRId64, value);
  return AddEntryItem(index, name, (const char*)text);
}

bool CZepNetScoresLocal::AddEntryItem(int index, const char* name, bool value) {
  return AddEntryItem(index, name, value ? "true" : "false");
}

bool CZepNetScoresLocal::GetItemFromBuffer(const char* buffer, const char* name, char* out, int outSize) {
  if (!buffer || !name || !out || !name[0] || outSize <= 0) return false;
  out[0] = 0;
  std::string key = std::string(name) + "=";
  // A key counts only where an item starts (the start of the text or after
  // '&'), so "rank[2]=" is never found inside "dailyrank[2]=".
  const char* found = buffer;
  // For buffer "dailyrank[2]=5&rank[2]=9&" and key "rank[2]=", the first hit is preceded by 'y'
  // and skipped. The search resumes one byte later and finds the item after '&'.
  for (;;) {
    found = strstr(found, key.c_str());
    if (!found || found == buffer || found[-1] == '&') break;
    found++;
  }
  if (!found) return false;
  const char* value = found + key.size();
  size_t len = 0;
  // The value ends at '&', at the end of the text, or at the first control or non-ASCII byte, and
  // only then are its escapes decoded.
  while (value[len] && value[len] != '&' && (unsigned char)value[len] >= 32 && (unsigned char)value[len] <= 127)
    len++;
  if (len == 0) return false;
  std::string text(value, len);
  return ZepDecodeSpecialHTTPChars(text.c_str(), out, (unsigned long)outSize);
}

bool CZepNetScoresLocal::GetEntryItem(int index, const char* name, char* out, int outSize) {
  if (!m_bInitialized || index <= 0 || !name || !name[0] || !out || outSize <= 0) return false;
  out[0] = 0;
  // The item for ("rank", 3) is looked up under "rank[3]"; indexes below 1 find nothing.
  std::string key = std::string(name) + "[" + std::to_string(index) + "]";
  return GetItemFromBuffer(m_sInput.c_str(), key.c_str(), out, outSize);
}

int CZepNetScoresLocal::GetEntryItemInt(int index, const char* name, int def) {
  // An uninitialized client gives 0 rather than def. A missing item gives def, and atoi turns text
  // without a leading number into 0.
  if (!m_bInitialized) return 0;
  char text[64];
  if (!GetEntryItem(index, name, text, sizeof(text))) return def;
  return atoi(text);
}

int64_t CZepNetScoresLocal::GetEntryItemInt64(int index, const char* name, int64_t def) {
  if (!m_bInitialized) return 0;
  char text[64];
  if (!GetEntryItem(index, name, text, sizeof(text))) return def;
  // Parsed as long double so that values past the int64 range clamp to INT64_MAX or INT64_MIN
  // instead of overflowing the cast; a NaN gives def.
  long double v = strtold(text, nullptr);
  if (!(v == v)) return def;
  if (v >= 9223372036854775807.0L) return INT64_MAX;
  if (v <= -9223372036854775808.0L) return INT64_MIN;
  return (int64_t)v;
}

bool CZepNetScoresLocal::GetEntryItemBool(int index, const char* name, bool def) {
  if (!m_bInitialized) return false;
  char text[64];
  if (!GetEntryItem(index, name, text, sizeof(text))) return def;
  // Only "true", in any case, is true; any other present value is false, not def.
  return strcasecmp(text, "true") == 0;
}

// ---------------------------------------------------------------------------
// The stored copy

std::string CZepNetScoresLocal::HeaderItems(const char* board) const {
  std::string line = "game=" + m_sGame + "&board=" + board + "&version=" + m_sVersion + "&region=" + m_sRegion +
                     "&language=" + m_sLanguage;
  // The cut to 1023 characters applies before the partner and channel items, which are added
  // uncut.
  if (line.size() > 1023) line.resize(1023);
  if (!m_sPartnerID.empty()) line += "&partnerid=" + m_sPartnerID;
  if (!m_sChannelID.empty()) line += "&channelid=" + m_sChannelID;
  return line;
}

bool CZepNetScoresLocal::WriteEntriesToIni(const char* key, const char* iniFile, const char* section) {
  if (!m_bInitialized || !key || !iniFile || !section) return false;
  std::string line = HeaderItems(key);
  // The header items are appended to m_sOutput itself and stay there after the call, cut so that
  // the text stays below the entry buffer size.
  m_sOutput += line.substr(0, ZEPNETSCORES_ENTRIES_SIZE - 1 - m_sOutput.size());
  std::vector<char> enciphered(ZEPNETSCORES_ENCRYPTED_SIZE);
  if (!zepEncryptToHTTPString(m_sOutput.c_str(), enciphered.data(), ZEPNETSCORES_ENCRYPTED_SIZE, 0)) return false;
  return WritePrivateProfileString(section, key, enciphered.data(), iniFile) != 0;
}

bool CZepNetScoresLocal::GetEntriesFromIni(const char* key, const char* iniFile, const char* section) {
  if (!m_bInitialized || !key || !iniFile || !section) return false;
  // Cleared first, so any failed read leaves no received entries behind.
  m_sInput.clear();
  std::vector<char> enciphered(ZEPNETSCORES_ENCRYPTED_SIZE);
  // A missing key reads as the empty default and returns 0 characters, so it counts as failure.
  if (GetPrivateProfileString(section, key, "", enciphered.data(), ZEPNETSCORES_ENCRYPTED_SIZE, iniFile) == 0)
    return false;
  std::vector<char> plain(ZEPNETSCORES_ENTRIES_SIZE);
  if (!zepDecryptFromHTTPString(enciphered.data(), plain.data(), ZEPNETSCORES_ENTRIES_SIZE, 0)) return false;
  m_sInput = plain.data();
  return true;
}

// ---------------------------------------------------------------------------
// Server requests: no network here

int CZepNetScoresLocal::BeginPutToServer(const char* board, char*, unsigned long, int, int*, int, int*) {
  // The checks run in this order, so an uninitialized client reports that before any board or
  // entry problem.
  if (!m_bInitialized) return ZEPNETSCORES_NOT_INITIALIZED;
  if (!board || !board[0]) return ZEPNETSCORES_BAD_BOARD;
  if (m_sOutput.empty()) return ZEPNETSCORES_NO_ENTRIES;
  if (s_pLog) s_pLog->printf("CZepNetScores : no network, %s not posted\n", board);
  return ZEPNETSCORES_REFUSED;
}

int CZepNetScoresLocal::BeginGetFromServer(const char* board, int first, int last, char*, unsigned long, int*, int,
                                           const void*, int, int*, int) {
  if (!m_bInitialized) return ZEPNETSCORES_NOT_INITIALIZED;
  if (!board || !board[0] || first == 0 || last < first) return ZEPNETSCORES_BAD_BOARD;
  // The received entries are cleared even though nothing is fetched, so old items are not read as
  // this board's reply.
  m_sInput.clear();
  if (s_pLog) s_pLog->printf("CZepNetScores : no network, %s not fetched\n", board);
  return ZEPNETSCORES_REFUSED;
}

int CZepNetScoresLocal::UpdateServerComm() {
  // No exchange is ever started, so an initialized client always reports nothing pending.
  return m_bInitialized ? ZEPNETSCORES_NOTHING_PENDING : ZEPNETSCORES_NOT_INITIALIZED;
}

int CZepNetScoresLocal::CancelServerComm() {
  return m_bInitialized ? ZEPNETSCORES_NOTHING_PENDING : ZEPNETSCORES_NOT_INITIALIZED;
}
