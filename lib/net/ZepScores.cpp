/*
 * Blocking leaderboard client and its escaping helpers. Outgoing entries are appended as escaped
 * "name[index]=value&" items to a fixed text buffer. For a request, a header line is added, the
 * text is enciphered and posted by PostWithRetry, and the reply is deciphered and searched for
 * items. Found values are cut at the next '&' and unescaped. The same enciphered form is kept in
 * profile strings through GetPrivateProfileString. All clients share one rotating server-name
 * manager, started by the first Init, and one pair of addscores reply buffers.
 */
#include "lib/net/ZepScores.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <strings.h>

#include "lib/encrypt/ZepEncrypt.h"
#include "lib/net/ZepHTTPPost.h"
#include "platform/Profile.h"

// Shared by every client; m_sServer points at the name the manager last returned.
ZepServerURLMgr CZepScores::m_hsum;
const char* CZepScores::m_sServer = nullptr;

namespace {

// An addscores reply as received, and deciphered.
char s_sResponseEncrypt[CZepScores::ENCRYPTED_SIZE];
// File-wide, so each PostEntriesToServer by any instance overwrites the previous reply.
char s_sResponse[CZepScores::ENTRIES_SIZE];

// Bytes that would break item parsing: '&' separates items, '=' splits key from value, and '[' and
// ']' wrap the index in a key.
const char kEscaped[] = "&=[]";

// Truncates to size and turns a null source into an empty text.
void CopyText(char* dst, const char* src, size_t size) {
  snprintf(dst, size, "%s", src ? src : "");
}

// Exactly three octal digits, e.g. "046" gives 38; any other byte, including the terminator, gives
// -1, so a short tail is never read past.
int OctalValue(const char* p) {
  int value = 0;
  for (int i = 0; i < 3; ++i) {
    if (p[i] < '0' || p[i] > '7') return -1;
    value = value * 8 + (p[i] - '0');
  }
  return value;
}

// The value of "name=" where the key starts the text or follows an '&'
// (never inside a longer key); null when missing.
const char* FindValue(const char* buffer, const char* name) {
  // Example: looking for "rank" in "xrank=1&rank=2" skips the first hit, which follows 'x', and
  // returns "2"; the '=' test also rejects a longer key such as "ranks".
  size_t length = strlen(name);
  for (const char* p = buffer; (p = strstr(p, name)) != nullptr; ++p) {
    if ((p == buffer || p[-1] == '&') && p[length] == '=') return p + length + 1;
  }
  return nullptr;
}

}  // namespace

// Example: "a&b" becomes "a\046b". The room test keeps space for the terminator, so on failure dst
// still holds the escaped prefix, terminated.
bool encodeSpecialHTTPChars(const char* src, char* dst, int dstSize) {
  if (!src || !dst || dstSize < 1) return false;
  int used = 0;
  for (const char* p = src; *p; ++p) {
    bool special = strchr(kEscaped, *p) != nullptr;
    // A backslash asks for four free bytes although it takes two.
    int need = (special || *p == '\\') ? 4 : 1;
    if (used + need > dstSize - 1) {
      dst[used] = 0;
      return false;
    }
    if (special) {
      // snprintf writes four characters plus a terminator, which the room test has already allowed
      // for.
      used += snprintf(dst + used, 5, "\\%03o", (unsigned char)*p);
    } else if (*p == '\\') {
      dst[used++] = '\\';
      dst[used++] = '\\';
    } else {
      dst[used++] = *p;
    }
  }
  dst[used] = 0;
  return true;
}

// Example: "\046" becomes '&'. "\000" and escapes above 127 keep their backslash, and the
// following bytes are copied as they stand.
bool decodeSpecialHTTPChars(const char* src, char* dst, int dstSize) {
  if (!src || !dst || dstSize < 1) return false;
  int used = 0;
  for (const char* p = src; *p;) {
    char c = *p++;
    if (c == '\\') {
      int value = OctalValue(p);
      if (value >= 1 && value <= 127) {
        c = (char)value;
        p += 3;
      } else if (*p == '\\') {
        ++p;
      }
    }
    if (used >= dstSize - 1) {
      dst[used] = 0;
      return false;
    }
    dst[used++] = c;
  }
  dst[used] = 0;
  return true;
}

// 4 * length + 1 covers the largest encoding, four bytes per input byte plus the terminator;
// decoding never grows the text. A failed coding frees the buffer and returns null.
static char* CodeToNewBuffer(const char* src, bool (*code)(const char*, char*, int)) {
  if (!src) return nullptr;
  size_t size = 4 * strlen(src) + 1;
  char* out = new (std::nothrow) char[size];
  if (out && !code(src, out, (int)size)) {
    delete[] out;
    out = nullptr;
  }
  return out;
}

char* encodeSpecialHTTPChars(const char* src) {
  // The lambda picks the three-argument overload, since the overloaded name alone cannot be turned
  // into a function pointer.
  return CodeToNewBuffer(src, [](const char* s, char* d, int n) { return encodeSpecialHTTPChars(s, d, n); });
}

char* decodeSpecialHTTPChars(const char* src) {
  return CodeToNewBuffer(src, [](const char* s, char* d, int n) { return decodeSpecialHTTPChars(s, d, n); });
}

// Clear does not touch the version text or the enciphered buffers, so they are emptied here.
CZepScores::CZepScores() : m_nVersion(0), m_bUseServerRotation(false) {
  m_szEncrypted[0] = m_szEncryptedOutput[0] = 0;
  m_szVersion[0] = 0;
  Clear();
}

void CZepScores::Clear() {
  m_szInputEntries[0] = m_szOutputEntries[0] = 0;
  m_szServer[0] = m_szReplyPath[0] = m_szGame[0] = 0;
  m_nVersion = 0;
}

// Always true. Only an Init that finds m_sServer null sets up the shared manager, from that
// client's server text; if the manager fails to start, the next Init tries again.
bool CZepScores::Init(const char* server, const char* replyPath, const char* game, const char* version,
                      bool useRotation) {
  Term();
  CopyText(m_szServer, server, sizeof(m_szServer));
  CopyText(m_szReplyPath, replyPath, sizeof(m_szReplyPath));
  CopyText(m_szGame, game, sizeof(m_szGame));
  CopyText(m_szVersion, version, sizeof(m_szVersion));
  m_bUseServerRotation = useRotation;
  if (!m_sServer && m_hsum.Init(m_szServer, 2, 1, 12, 4)) m_sServer = m_hsum.getNextURL();
  return true;
}

// The text overload runs Term and Clear, which zero m_nVersion, so the number is stored
// afterwards.
bool CZepScores::Init(const char* server, const char* replyPath, const char* game, int version, bool useRotation) {
  char text[32];
  snprintf(text, sizeof(text), "%i", version);
  Init(server, replyPath, game, text, useRotation);
  m_nVersion = version;
  return true;
}

// Fails, leaving the buffer untouched, when the text and its terminator do not fit.
bool CZepScores::Append(const char* text) {
  size_t used = strlen(m_szOutputEntries), length = strlen(text);
  if (used + length >= sizeof(m_szOutputEntries)) return false;
  memcpy(m_szOutputEntries + used, text, length + 1);
  return true;
}

int CZepScores::GetOutputLength() const { return (int)strlen(m_szOutputEntries); }

// Example: (2, "score", "150") appends "score[2]=150&". Index 0 is rejected, and names and values
// are limited to 128 characters.
bool CZepScores::AddEntryItem(int index, const char* name, const char* value) {
  if (!name || !value || !name[0] || strlen(name) > 128 || strlen(value) > 128 || index == 0) return false;
  char escaped[512];
  if (!encodeSpecialHTTPChars(value, escaped, sizeof(escaped))) return false;
  char item[ITEM_SIZE];
  snprintf(item, sizeof(item), "%s[%i]=%s&", name, index, escaped);
  return Append(item);
}

bool CZepScores::AddEntryItem(int index, const char* name, int value) {
  char text[32];
  snprintf(text, sizeof(text), "%i", value);
  return AddEntryItem(index, name, text);
}

bool CZepScores::AddEntryItem(int index, const char* name, int64_t value) {
  char text[32];
  snprintf(text, sizeof(text), "%" PRId64, value);
  return AddEntryItem(index, name, text);
}

bool CZepScores::AddEntryItem(int index, const char* name, bool value) {
  return AddEntryItem(index, name, value ? "true" : "false");
}

// The first attempt waits up to 20 seconds. On failure the shared rotation advances, even when
// this client does not rotate, and one more attempt gets 10 seconds. The reply path is passed
// through, so a reply is also saved to that file.
bool CZepScores::PostWithRetry(const char* body, char* reply, int replySize) {
  const char* url = m_bUseServerRotation ? m_sServer : m_szServer;
  if (url && HttpPostDataAsync(url, m_szReplyPath, body, reply, replySize, 20)) return true;
  if (m_hsum.IsInitialized()) m_sServer = m_hsum.getNextURL();
  url = m_bUseServerRotation ? m_sServer : m_szServer;
  return url && HttpPostDataAsync(url, m_szReplyPath, body, reply, replySize, 10);
}

bool CZepScores::GetEntriesFromServer(const char* board, int first, int last, char* out, int outSize) {
  // Rejects an empty board, a first index of 0 and a range that ends before it starts.
  if (!board || !board[0] || first == 0 || last < first) return false;
  // Cleared first, so any failure leaves no stale entries behind.
  RemoveInputEntries();
  if (out && outSize > 0) out[0] = 0;
  char request[512], encrypted[512];
  int length = snprintf(request, sizeof(request), "action=getscores&board=%s&game=%s&version=%s&start=%i&end=%i",
                        board, m_szGame, m_szVersion, first, last);
  // A request line too long for the buffer is refused rather than sent cut short.
  if (length < 0 || length >= (int)sizeof(request)) return false;
  if (!zepEncryptToHTTPString(request, encrypted, sizeof(encrypted), 0)) return false;
  m_szEncrypted[0] = 0;
  if (!PostWithRetry(encrypted, m_szEncrypted, sizeof(m_szEncrypted))) return false;
  if (!zepDecryptFromHTTPString(m_szEncrypted, m_szInputEntries, sizeof(m_szInputEntries), 0)) {
    RemoveInputEntries();
    return false;
  }
  // The caller's copy is made only when the whole reply fits; otherwise it stays empty.
  if (out && (int)strlen(m_szInputEntries) < outSize) strcpy(out, m_szInputEntries);
  char retval[TEXT_SIZE];
  // The deciphered entries are kept even when retval is not "ok"; only the result reports it.
  return GetItemFromBuffer(m_szInputEntries, "retval", retval, sizeof(retval)) && strcmp(retval, "ok") == 0;
}

bool CZepScores::PostEntriesToServer(const char* board, char* out, int outSize, int rankIndex, int* rank) {
  if (!board || !board[0] || !m_szOutputEntries[0]) return false;
  if (out && outSize > 0) out[0] = 0;
  char line[4 * TEXT_SIZE + 64];
  snprintf(line, sizeof(line), "action=%s&game=%s&board=%s&version=%s", "addscores", m_szGame, board, m_szVersion);
  size_t used = strlen(m_szOutputEntries);
  // The header goes after the entries only for this request; the entries are cut back to their
  // length before the return, so they stay ready for another try.
  if (!Append(line)) return false;
  if (!zepEncryptToHTTPString(m_szOutputEntries, m_szEncryptedOutput, sizeof(m_szEncryptedOutput), 0)) {
    m_szOutputEntries[used] = 0;  // the entries stay ready for another try
    return false;
  }
  m_szOutputEntries[used] = 0;
  s_sResponseEncrypt[0] = 0;
  if (!PostWithRetry(m_szEncryptedOutput, s_sResponseEncrypt, ENTRIES_SIZE)) return false;
  if (!zepDecryptFromHTTPString(s_sResponseEncrypt, s_sResponse, sizeof(s_sResponse), 0)) return false;
  if (out && (int)strlen(s_sResponse) < outSize) strcpy(out, s_sResponse);
  char retval[TEXT_SIZE];
  if (!GetItemFromBuffer(s_sResponse, "retval", retval, sizeof(retval)) || strcmp(retval, "ok") != 0) return false;
  // The rank comes from the reply item "rank[rankIndex]"; an index of 0 or below skips it.
  if (rankIndex > 0 && rank) {
    char key[64], value[TEXT_SIZE];
    snprintf(key, sizeof(key), "rank[%i]", rankIndex);
    if (GetItemFromBuffer(s_sResponse, key, value, sizeof(value))) *rank = atoi(value);
  }
  // The outgoing entries are dropped only after the server answered "ok".
  RemoveOutputEntries();
  return true;
}

// The value is copied up to '&', a control byte, a byte above 127, outSize - 1 bytes or 1023
// bytes, then unescaped. An empty value counts as missing. A value that fails to unescape leaves
// out empty, yet still returns true.
bool CZepScores::GetItemFromBuffer(const char* buffer, const char* name, char* out, int outSize) {
  if (!buffer || !name || !out || !name[0] || outSize <= 0) return false;
  out[0] = 0;
  const char* value = FindValue(buffer, name);
  if (!value || !*value) return false;
  char raw[ITEM_SIZE];
  int limit = outSize - 1 < (int)sizeof(raw) - 1 ? outSize - 1 : (int)sizeof(raw) - 1;
  int length = 0;
  while (length < limit) {
    unsigned char c = (unsigned char)value[length];
    if (c == 0 || c == '&' || c < 0x20 || c > 127) break;
    raw[length++] = (char)c;
  }
  raw[length] = 0;
  if (!decodeSpecialHTTPChars(raw, out, outSize)) out[0] = 0;
  return true;
}

bool CZepScores::GetInputItem(const char* name, char* out, int outSize) {
  return GetItemFromBuffer(m_szInputEntries, name, out, outSize);
}

bool CZepScores::GetEntryItem(int index, const char* name, char* out, int outSize) {
  if (!name) return false;
  char key[TEXT_SIZE];
  // Example: index 3 of "name" looks up "name[3]".
  snprintf(key, sizeof(key), "%s[%i]", name, index);
  return GetInputItem(key, out, outSize);
}

int CZepScores::GetEntryItemInt(int index, const char* name, int def) {
  char value[64];
  // The atoi value of the item, or def when it is missing.
  return GetEntryItem(index, name, value, sizeof(value)) ? atoi(value) : def;
}

int64_t CZepScores::GetEntryItemInt64(int index, const char* name, int64_t def) {
  char value[64];
  if (!GetEntryItem(index, name, value, sizeof(value))) return def;
  // Decimal digits, wrapping past 64 bits as the board's own numbers do.
  const char* p = value;
  bool negative = *p == '-';
  if (negative || *p == '+') ++p;
  uint64_t number = 0;
  for (; *p >= '0' && *p <= '9'; ++p) number = number * 10 + (uint64_t)(*p - '0');
  return (int64_t)(negative ? 0 - number : number);
}

bool CZepScores::GetEntryItemBool(int index, const char* name, bool def) {
  char value[64];
  // Only "true", in any case, reads as true; any other present value reads as false.
  return GetEntryItem(index, name, value, sizeof(value)) ? strcasecmp(value, "true") == 0 : def;
}

// The profile string holds the same enciphered text a request reply would, so it is deciphered
// straight into the input entries.
bool CZepScores::GetEntriesFromIni(const char* key, const char* iniFile, const char* section) {
  RemoveInputEntries();
  m_szEncrypted[0] = 0;
  GetPrivateProfileString(section, key, "", m_szEncrypted, sizeof(m_szEncrypted), iniFile);
  if (!m_szEncrypted[0]) return false;
  if (!zepDecryptFromHTTPString(m_szEncrypted, m_szInputEntries, sizeof(m_szInputEntries), 0)) {
    RemoveInputEntries();
    return false;
  }
  return true;
}

bool CZepScores::WriteEntriesToIni(const char* key, const char* iniFile, const char* section) {
  char line[4 * TEXT_SIZE + 64];
  // The key doubles as the board name in the header line appended to the outgoing entries.
  snprintf(line, sizeof(line), "game=%s&board=%s&version=%s", m_szGame, key ? key : "", m_szVersion);
  if (!Append(line)) return false;
  if (!zepEncryptToHTTPString(m_szOutputEntries, m_szEncryptedOutput, sizeof(m_szEncryptedOutput), 0)) return false;
  return WritePrivateProfileString(section, key, m_szEncryptedOutput, iniFile) != 0;
}

bool CZepScores::HttpPostData(const char* url, int, const char* body, char* reply, int replySize, int) {
  // The second and last arguments are not used; a negative reply size is passed on as 0.
  return ZepServerURLMgr::HttpPostData(url, body, 0, reply, replySize > 0 ? (unsigned long)replySize : 0);
}

// Blocks until the post ends or timeoutSecs runs out, always posting to "/"; the path only names
// the file that receives the reply.
bool CZepScores::HttpPostDataAsync(const char* url, const char* path, const char* body, char* reply, int replySize,
                                   int timeoutSecs) {
  if (!url || !url[0] || !body || !reply || replySize < 1 || timeoutSecs <= 0) return false;
  CZepHTTPPost post;
  if (post.Init(url, "/", ZEPHTTPPOST_MODE_BLOCKING, timeoutSecs) != ZEPHTTPPOST_INITIALIZED) return false;
  int state = post.Post(body, reply, (unsigned long)replySize);
  post.Term();
  if (!CZepHTTPPost::IsStateCompleted(state)) return false;
  if (path && path[0]) {
    FILE* file = fopen(path, "wb");
    if (file) {
      fwrite(reply, 1, strlen(reply), file);
      fclose(file);
    }
  }
  return true;
}
