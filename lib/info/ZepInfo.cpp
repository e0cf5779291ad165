/*
 * Reads keyed information text into a store of sections (CZepInfoType), each holding elements
 * (CZepInfoElem), each holding name/value parameters (CZepInfoElemParam), and answers typed
 * lookups from it. Load fetches the bytes through a CZepRez or from the resources folder.
 * LoadFromBuf and LoadText cut them into decoded lines with GetLine. ParseLine turns "[type]"
 * lines into new elements and "name=value" lines into parameters of the current element. A
 * per-load SZepInfoLoadIndex keys sections and parameters by trimmed lower-case name, so each line
 * is placed without walking the lists. Lookups compare names ignoring case and surrounding blanks,
 * and give back the caller's default at any missing step.
 */
#include "lib/info/ZepInfo.h"

#include <strings.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "lib/rez/ZepRez.h"
#include "lib/std/ZepLog.h"
#include "lib/std/ZepMath.h"
#include "lib/std/ZepStringUtils.h"
#include "platform/Paths.h"

// The reader's character classes as strings; IsWhite and IsLineEnd below test the same characters
// directly.
const char* const ZEP_INFO_FILE_WHITESPACE = " \t\n\r";
const char* const ZEP_INFO_FILE_LINE_END = "\n\r";
const char* const ZEP_INFO_FILE_COMMENT = "#";

namespace {

// Returns a new[] copy of len bytes plus a NUL, which the caller frees with delete[], or null when
// allocation fails. The text need not end at len, so AddType can pass a slice of a line.
char* CopyText(const char* text, size_t len) {
  char* p = new (std::nothrow) char[len + 1];
  if (!p) return nullptr;
  memcpy(p, text, len);
  p[len] = 0;
  return p;
}

// The true argument is the case-ignoring flag that GetElem passes through as ignoreCase.
bool SameName(const char* a, const char* b) { return ZepCompareStringIgnoreLeadingAndTrailingBlanks(a, b, true) == 0; }

bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

// strtol into 32 bits, saturating; false when no digit was converted.
bool ParseSigned32(const char* text, int base, int32_t* out) {
  if (!text) return false;
  char* pEnd = nullptr;
  errno = 0;
  // strtoll stops at the first character that is not a digit, so "12px" yields 12; only a text
  // with no leading number fails.
  long long v = strtoll(text, &pEnd, base);
  if (pEnd == text) return false;
  // For example, "3000000000" becomes 2147483647.
  if (v > INT32_MAX) v = INT32_MAX;
  if (v < INT32_MIN) v = INT32_MIN;
  *out = (int32_t)v;
  return true;
}

// strtoul into 32 bits: a minus sign wraps around, too large saturates.
bool ParseUnsigned32(const char* text, int base, uint32_t* out) {
  if (!text) return false;
  const char* p = text;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) p++;
  bool bNegative = *p == '-';
  if (*p == '-' || *p == '+') p++;
  // As strtoul: the number must follow the sign directly.
  if (*p == '-' || *p == '+' || *p == ' ' || (*p >= '\t' && *p <= '\r')) return false;
  char* pEnd = nullptr;
  errno = 0;
  unsigned long long v = strtoull(p, &pEnd, base);
  if (pEnd == p) return false;
  // Saturation is tested on the magnitude before the sign is applied. "-5000000000" gives
  // UINT32_MAX, while "-1" passes and wraps below to 4294967295.
  if (errno == ERANGE || v > UINT32_MAX) {
    *out = UINT32_MAX;
    return true;
  }
  *out = bNegative ? (uint32_t)(0u - (uint32_t)v) : (uint32_t)v;
  return true;
}

// Appends one character to the line, growing its buffer as needed.
void AppendChar(CZepInfiniString128& line, unsigned& nLen, char c) {
  if (nLen + 1 > line.GetBufferSize()) line.EnsureBufferSize(line.GetBufferSize() * 2 + 1);
  // Re-terminating after each character keeps line.Get() a valid string at every step, while nLen
  // avoids measuring it.
  char* p = line.GetNoConst();
  p[nLen++] = c;
  p[nLen] = 0;
}

// The resources folder with a trailing '/', or empty when there is none.
std::string ResourcesFolder() {
  char sPath[4096];
  // When the platform reports no resources path, the result is empty and Load reads nothing.
  if (!GetResourcePath(nullptr, sPath, sizeof(sPath))) return std::string();
  return sPath;
}

// Reads a whole file into a new NUL-terminated buffer.
char* ReadWholeFile(const std::string& path, int* pLength) {
  // Binary mode hands '\r' bytes to GetLine unchanged, where they count as line ends.
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return nullptr;
  char* pBuf = nullptr;
  long nSize = -1;
  if (fseek(f, 0, SEEK_END) == 0) nSize = ftell(f);
  // The size must fit in an int because LoadFromBuf takes an int length. Unseekable files and
  // files of INT_MAX bytes or more give null.
  if (nSize >= 0 && nSize < INT_MAX && fseek(f, 0, SEEK_SET) == 0) {
    pBuf = new (std::nothrow) char[(size_t)nSize + 1];
    if (pBuf && fread(pBuf, 1, (size_t)nSize, f) != (size_t)nSize) {
      delete[] pBuf;
      pBuf = nullptr;
    }
  }
  fclose(f);
  if (!pBuf) return nullptr;
  // The extra byte makes the buffer a C string. pLength is written only on success.
  pBuf[nSize] = 0;
  *pLength = (int)nSize;
  return pBuf;
}

// The form of a name under which lookups find it: blanks (bytes 0-32) cut
// from both ends and ASCII letters made small, as the name comparison does.
std::string NameKey(const char* name, size_t len) {
  // Bytes 0-32 count as blanks here, more than IsWhite allows. For example, "  Text " gives
  // "text".
  size_t b = 0, e = len;
  while (b < e && (unsigned char)name[b] <= 32) b++;
  while (e > b && (unsigned char)name[e - 1] <= 32) e--;
  std::string key(name + b, e - b);
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return key;
}

}  // namespace

// The names one load has met: the sections of the whole store (each under
// its first spelling) and the parameters of the element being read. An
// element gets parameters only from the load that opened it, so its index
// lives no longer than that load.
struct SZepInfoLoadIndex {
  // Seeded by LoadText with the sections the store already holds, so a later load adds elements to
  // an existing section instead of creating a second one of the same name.
  std::unordered_map<std::string, CZepInfoType*> types;
  std::unordered_set<std::string> params;
  // The element whose names params holds. ParseLine rebuilds params whenever the current element
  // differs from it.
  CZepInfoElem* pParamsOf = nullptr;
};

// ---------------------------------------------------------------------------
// Parameters

CZepInfoElemParam::CZepInfoElemParam() : m_sName(nullptr), m_sVal(nullptr) {}

CZepInfoElemParam::~CZepInfoElemParam() {
  delete[] m_sName;
  delete[] m_sVal;
}

// The copy is made before the old text is freed, so on allocation failure the old name stays and 0
// is returned. A null name clears it and succeeds.
int CZepInfoElemParam::SetName(const char* name) {
  char* p = name ? CopyText(name, strlen(name)) : nullptr;
  if (name && !p) return 0;
  delete[] m_sName;
  m_sName = p;
  return 1;
}

int CZepInfoElemParam::SetVal(const char* val) {
  char* p = val ? CopyText(val, strlen(val)) : nullptr;
  if (val && !p) return 0;
  delete[] m_sVal;
  m_sVal = p;
  return 1;
}

// With base 10, "0x1F" converts only its leading "0" and gives 0, not def. Only a missing or
// digitless value gives def.
int CZepInfoElemParam::GetValInt(int def, int base) const {
  int32_t v;
  return ParseSigned32(m_sVal, base, &v) ? v : def;
}

// Clamped to 32 bits whatever the width of LONG.
LONG CZepInfoElemParam::GetValLong(LONG def, int base) const {
  int32_t v;
  return ParseSigned32(m_sVal, base, &v) ? v : def;
}

// "-1" gives 4294967295 and "abc" gives def.
UINT CZepInfoElemParam::GetValUnsignedInt(UINT def, int base) const {
  uint32_t v;
  return ParseUnsigned32(m_sVal, base, &v) ? v : def;
}

ULONG CZepInfoElemParam::GetValUnsignedLong(ULONG def, int base) const {
  uint32_t v;
  return ParseUnsigned32(m_sVal, base, &v) ? v : def;
}

int64_t CZepInfoElemParam::GetValInt64(int64_t def) const {
  if (!m_sVal) return def;
  // Base 0 lets "0x10" give 16 and "010" give 8. No conversion check is made, so def is used only
  // when there is no value text at all.
  return strtoll(m_sVal, nullptr, 0);
}

float CZepInfoElemParam::GetValFloat(float def) const {
  if (!m_sVal) return def;
  char* pEnd = nullptr;
  double v = strtod(m_sVal, &pEnd);
  if (pEnd == m_sVal) return def;
  // The negated test also rejects NaN. Zero and every negative value fall below FLT_MIN, so "0"
  // and "-1.5" return def.
  if (!(v >= FLT_MIN && v <= FLT_MAX)) return def;
  return (float)v;
}

double CZepInfoElemParam::GetValDouble(double def) const {
  if (!m_sVal) return def;
  char* pEnd = nullptr;
  double v = strtod(m_sVal, &pEnd);
  // Unlike GetValFloat, zero, negatives and strtod's out-of-range results are returned as parsed.
  return pEnd == m_sVal ? def : v;
}

bool CZepInfoElemParam::GetValBool(bool def) const {
  if (!m_sVal) return def;
  // "  TRUE " is true; texts such as "1" or "yes" give def.
  if (SameName(m_sVal, "true")) return true;
  if (SameName(m_sVal, "false")) return false;
  return def;
}

// ---------------------------------------------------------------------------
// Elements

CZepInfoElem::~CZepInfoElem() {
  // Each parameter is unlinked before it is deleted, so the list never points at freed memory.
  while (CZepBaseListElem* p = m_Params.GetFirst()) {
    m_Params.Delete(p);
    delete p;
  }
}

// Linear scan returning the first match in list order. Null gives null. ParseLine keeps at most
// one parameter per trimmed, case-folded name from a load.
CZepInfoElemParam* CZepInfoElem::GetParam(const char* name) const {
  if (!name) return nullptr;
  for (CZepInfoElemParam* p = GetFirstParam(); p; p = p->Next())
    if (SameName(p->GetName(), name)) return p;
  return nullptr;
}

// def is returned both when the parameter is absent and when it has no value text.
const char* CZepInfoElem::GetVal(const char* name, const char* def) const {
  CZepInfoElemParam* p = GetParam(name);
  return p ? p->GetVal(def) : def;
}

// The element-level numeric getters always parse in base 10, so hexadecimal text needs the
// parameter's own getters with a base.
int CZepInfoElem::GetValInt(const char* name, int def) const {
  CZepInfoElemParam* p = GetParam(name);
  return p ? p->GetValInt(def, 10) : def;
}

LONG CZepInfoElem::GetValLong(const char* name, LONG def) const {
  CZepInfoElemParam* p = GetParam(name);
  return p ? p->GetValLong(def, 10) : def;
}

UINT CZepInfoElem::GetValUnsignedInt(const char* name, UINT def) const {
  CZepInfoElemParam* p = GetParam(name);
  return p ? p->GetValUnsignedInt(def, 10) : def;
}

ULONG CZepInfoElem::GetValUnsignedLong(const char* name, ULONG def) const {
  CZepInfoElemParam* p = GetParam(name);
  return p ? p->GetValUnsignedLong(def, 10) : def;
}

int64_t CZepInfoElem::GetValInt64(const char* name, int64_t def) const {
  CZepInfoElemParam* p = GetParam(name);
  return p ? p->GetValInt64(def) : def;
}

float CZepInfoElem::GetValFloat(const char* name, float def) const {
  CZepInfoElemParam* p = GetParam(name);
  return p ? p->GetValFloat(def) : def;
}

double CZepInfoElem::GetValDouble(const char* name, double def) const {
  CZepInfoElemParam* p = GetParam(name);
  return p ? p->GetValDouble(def) : def;
}

bool CZepInfoElem::GetValBool(const char* name, bool def) const {
  CZepInfoElemParam* p = GetParam(name);
  return p ? p->GetValBool(def) : def;
}

// ---------------------------------------------------------------------------
// Sections

CZepInfoType::~CZepInfoType() {
  // Deleting an element deletes its parameters, so this frees the whole section before its name.
  while (CZepBaseListElem* p = m_Elems.GetFirst()) {
    m_Elems.Delete(p);
    delete p;
  }
  delete[] m_sTypeName;
}

// ---------------------------------------------------------------------------
// The store

CZepInfo::CZepInfo() : m_pLog(nullptr) {}

CZepInfo::~CZepInfo() { Clear(); }

// Each section is unlinked and then deleted, which in turn frees its elements and parameters.
void CZepInfo::Clear() {
  while (CZepBaseListElem* p = GetFirst()) {
    Delete(p);
    delete p;
  }
}

int CZepInfo::LoadFromWinResource(const char*, const char*, char*, const char*) { return 0; }

// Returns 1 when text was parsed. An empty name, a missing file, a failed rez fetch or an empty
// file gives 0.
int CZepInfo::Load(const char* file, CZepRez* rez, const char* metaFile) {
  if (!file || !*file) return 0;
  if (m_pLog)
    m_pLog->printf("CZepInfo::Load file name = %s pRez = %p sMetaFile = %s\n", file, (void*)rez,
                   metaFile ? metaFile : "(null)");
  // In meta mode the meta file is read and file becomes the part name, so LoadText keeps only the
  // lines under the "[[file]]" header.
  bool bMeta = metaFile && *metaFile;
  const char* pSource = bMeta ? metaFile : file;

  char* pText = nullptr;
  int nLength = 0;
  if (rez) {
    BYTE* pData = nullptr;
    int nGot = -1;
    if (!rez->Get(pSource, &pData, &nGot, nullptr, nullptr)) {
      // The rez buffer is released with delete[] both here and after parsing, whether or not Get
      // succeeded.
      delete[] pData;
      return 0;
    }
    pText = reinterpret_cast<char*>(pData);
    // A successful fetch with no data counts as empty and yields 0 below.
    nLength = pText ? nGot : 0;
  } else {
    std::string sPath = ResourcesFolder();
    if (sPath.empty()) return 0;
    sPath += pSource;
    pText = ReadWholeFile(sPath, &nLength);
    if (!pText) return 0;
  }
  int nResult = 0;
  // nResult stays 0 for an empty text, so an empty file reports failure.
  if (pText && nLength > 0) nResult = LoadFromBuf(pText, nLength, bMeta ? file : nullptr);
  delete[] pText;
  return nResult;
}

// NUL bytes are skipped with the blanks, so zeros embedded in a buffer do not stop the reader. A
// negative cursor restarts at 0.
void CZepInfo::SkipWhiteSpace(const char* text, int length, int& cursor) {
  if (!text) return;
  if (cursor < 0) cursor = 0;
  while (cursor < length && (IsWhite(text[cursor]) || text[cursor] == 0)) cursor++;
}

// After the line end, the following blank lines are passed too, leaving the cursor at the next
// content.
void CZepInfo::SkipLine(const char* text, int length, int& cursor) {
  if (!text) return;
  if (cursor < 0) cursor = 0;
  while (cursor < length && !IsLineEnd(text[cursor]) && text[cursor] != 0) cursor++;
  SkipWhiteSpace(text, length, cursor);
}

// Returns 0 only when the data runs out before a non-empty line. Trace: "  a=\tb # c" gives
// "a=<tab>b ". The blank before '#' is kept, and SkipLine drops the comment.
int CZepInfo::GetLine(const char* text, int length, int& cursor, CZepInfiniString128& line) {
  line.Set(nullptr);
  if (!text) return 0;
  if (cursor < 0) cursor = 0;
  unsigned nLen = 0;
  // Lines holding nothing (a lone comment, a lone backslash) are passed over.
  while (nLen == 0) {
    SkipWhiteSpace(text, length, cursor);
    if (OutOfData(text, length, cursor)) return 0;
    while (cursor < length) {
      char c = text[cursor];
      if (IsLineEnd(c) || c == 0) break;
      // A '#' anywhere, even inside a value, starts a comment. Writing "\#" keeps a literal '#'
      // through the default case below.
      if (c == '#') {
        SkipLine(text, length, cursor);
        break;
      }
      cursor++;
      if (c == '\\') {
        // A backslash before a line end escapes nothing.
        if (cursor >= length || IsLineEnd(text[cursor]) || text[cursor] == 0) break;
        c = text[cursor++];
        // Other escaped characters are copied as themselves, so a doubled backslash gives one
        // backslash.
        switch (c) {
          case 'n': c = '\n'; break;
          case 't': c = '\t'; break;
          case 'v': c = '\v'; break;
          case 'b': c = '\b'; break;
          case 'r': c = '\r'; break;
          case 'f': c = '\f'; break;
          case 'a': c = '\a'; break;
          default: break;
        }
      }
      AppendChar(line, nLen, c);
    }
  }
  return 1;
}

CZepInfoType* CZepInfo::GetType(const char* name) const {
  if (!name) return nullptr;
  for (CZepInfoType* p = GetFirstType(); p; p = p->Next())
    if (SameName(p->GetTypeName(), name)) return p;
  return nullptr;
}

// Returns the section already indexed under the same key, else creates one named by an exact copy
// of the slice. "[Text]" and a later "[ text ]" land in one section named "Text". Null on out of
// memory, which leaves ParseLine with no current element.
CZepInfoType* CZepInfo::AddType(const char* name, size_t nameLen, SZepInfoLoadIndex& index) {
  std::string sKey = NameKey(name, nameLen);
  auto it = index.types.find(sKey);
  if (it != index.types.end()) return it->second;
  char* sName = CopyText(name, nameLen);
  if (!sName) return nullptr;
  CZepInfoType* pType = new (std::nothrow) CZepInfoType;
  if (!pType) {
    delete[] sName;
    return nullptr;
  }
  pType->m_sTypeName = sName;
  index.types.emplace(std::move(sKey), pType);
  // The new section goes into the store list too, so later loads find it when they reseed their
  // index.
  InsertLast(pType);
  return pType;
}

// A '[' line always opens a new element, even in an existing section, so "[a]" twice gives two
// elements of a. Text after ']' is ignored.
void CZepInfo::ParseLine(const char* line, CZepInfoElem*& current, SZepInfoLoadIndex& index) {
  if (line[0] == '[') {
    // Cleared first, so after a line such as "[abc" with no ']' the following parameters are
    // dropped, not attached to the previous element.
    current = nullptr;
    const char* pClose = strchr(line + 1, ']');
    if (!pClose) return;
    CZepInfoType* pType = AddType(line + 1, (size_t)(pClose - (line + 1)), index);
    if (!pType) return;
    CZepInfoElem* pElem = new (std::nothrow) CZepInfoElem(pType);
    if (!pElem) return;
    pType->GetElementList()->InsertLast(pElem);
    current = pElem;
    return;
  }
  if (!current) return;
  const char* pEq = strchr(line, '=');
  // The name is the text before the first '='. "a=b=c" gives name "a" and value "b=c". Name blanks
  // are kept as written, and lines with no name are dropped.
  if (!pEq || pEq == line) return;
  if (index.pParamsOf != current) {
    // The element changed: index the names it holds already (none, for
    // one just opened).
    index.params.clear();
    for (CZepInfoElemParam* p = current->GetFirstParam(); p; p = p->Next())
      if (p->GetName()) index.params.insert(NameKey(p->GetName(), strlen(p->GetName())));
    index.pParamsOf = current;
  }
  // The first parameter of a name wins; later ones are dropped.
  std::string sKey = NameKey(line, (size_t)(pEq - line));
  // "x=1" followed by "X = 2" in one element shares the key "x", so the second line is dropped.
  if (index.params.count(sKey)) return;
  char* sName = CopyText(line, (size_t)(pEq - line));
  if (!sName) return;
  CZepInfoElemParam* pParam = new (std::nothrow) CZepInfoElemParam;
  // SetName makes its own copy, so sName is freed below on both paths.
  if (pParam && pParam->SetName(sName) && pParam->SetVal(pEq + 1)) {
    current->GetParams()->InsertLast(pParam);
    index.params.insert(std::move(sKey));
  } else {
    delete pParam;
  }
  delete[] sName;
}

// Sections, elements and parameters added before the failure stay in the store.
int CZepInfo::LoadFromBuf(const char* text, int length, const char* part) {
  // Out of memory for the index: the load stops, keeping what it read.
  try {
    return LoadText(text, length, part);
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

int CZepInfo::LoadText(const char* text, int length, const char* part) {
  if (!text || length <= 0) return 0;
  bool bMeta = part != nullptr;
  // With part "" the lines before any "[[...]]" header are taken. With a named part, nothing is
  // taken until that part's header.
  bool bTaking = !bMeta || !*part;
  CZepInfoElem* pCurrent = nullptr;
  CZepInfiniString128 line;
  int cursor = 0;
  SZepInfoLoadIndex index;
  // The sections already held, each under its first spelling.
  for (CZepInfoType* p = GetFirstType(); p; p = p->Next())
    if (p->GetTypeName()) index.types.emplace(NameKey(p->GetTypeName(), strlen(p->GetTypeName())), p);
  while (GetLine(text, length, cursor, line)) {
    const char* s = line.Get();
    if (!bMeta) {
      if (m_pLog) m_pLog->printf("CZepInfo::Load line = %s\n", s);
      ParseLine(s, pCurrent, index);
      continue;
    }
    if (m_pLog)
      m_pLog->printf(bTaking ? "CZepInfo::Load including line = %s\n" : "CZepInfo::Load skipping line = %s\n", s);
    // The part name is the text between "[[" and the first ']', matched without trimming. With
    // part "menu", "[[MENU]]" is taken but "[[menu ]]" is not. Names shorter than two characters
    // select the unnamed part.
    if (s[0] == '[' && s[1] == '[') {
      const char* pClose = strchr(s + 2, ']');
      // A header without ']' ends the load with 0, yet the lines parsed before it stay in the
      // store.
      if (!pClose) return 0;
      size_t nNameLen = (size_t)(pClose - (s + 2));
      if (nNameLen < 2)
        bTaking = !*part;
      else
        bTaking = nNameLen == strlen(part) && strncasecmp(s + 2, part, nNameLen) == 0;
      continue;
    }
    if (bTaking) ParseLine(s, pCurrent, index);
  }
  return 1;
}

// A null matchName gives the section's first element. A matchName with a null matchValue gives
// null. Otherwise it returns the first element whose matchName value equals matchValue after
// trimming, e.g. "id= title " matches "Title" when ignoring case.
CZepInfoElem* CZepInfo::GetElem(const char* type, const char* matchName, const char* matchValue,
                                bool ignoreCase) const {
  CZepInfoType* pType = GetType(type);
  if (!pType) return nullptr;
  if (!matchName) return pType->GetFirstElem();
  if (!matchValue) return nullptr;
  for (CZepInfoElem* pElem = pType->GetFirstElem(); pElem; pElem = pElem->Next()) {
    CZepInfoElemParam* pParam = pElem->GetParam(matchName);
    const char* pVal = pParam ? pParam->GetVal(nullptr) : nullptr;
    if (pVal && ZepCompareStringIgnoreLeadingAndTrailingBlanks(pVal, matchValue, ignoreCase) == 0) return pElem;
  }
  return nullptr;
}

const char* CZepInfo::GetVal(const char* type, const char* matchName, const char* matchValue, const char* name,
                             const char* def, bool ignoreCase) const {
  // def is also returned when the element exists but lacks the wanted parameter.
  if (!type || !name) return def;
  CZepInfoElem* pElem = GetElem(type, matchName, matchValue, ignoreCase);
  return pElem ? pElem->GetVal(name, def) : def;
}

// Unlike GetVal, type is not tested here, but a null type still gives def as long as GetType finds
// nothing for null.
#define ZEP_INFO_TYPED_GETTER(Ret, Getter)                                                                 \
  Ret CZepInfo::Getter(const char* type, const char* matchName, const char* matchValue, const char* name, \
                       Ret def, bool ignoreCase) const {                                                   \
    if (!name) return def;                                                                                 \
    CZepInfoElem* pElem = GetElem(type, matchName, matchValue, ignoreCase);                                \
    return pElem ? pElem->Getter(name, def) : def;                                                         \
  }

ZEP_INFO_TYPED_GETTER(int, GetValInt)
ZEP_INFO_TYPED_GETTER(LONG, GetValLong)
ZEP_INFO_TYPED_GETTER(UINT, GetValUnsignedInt)
ZEP_INFO_TYPED_GETTER(ULONG, GetValUnsignedLong)
ZEP_INFO_TYPED_GETTER(int64_t, GetValInt64)
ZEP_INFO_TYPED_GETTER(float, GetValFloat)
ZEP_INFO_TYPED_GETTER(double, GetValDouble)
ZEP_INFO_TYPED_GETTER(bool, GetValBool)

#undef ZEP_INFO_TYPED_GETTER

void CZepInfo::DumpToLog() {
  // Nothing is written when no log is set.
  if (!m_pLog) return;
  m_pLog->printf("CZepInfo::DumpToLog start\n");
  for (CZepInfoType* pType = GetFirstType(); pType; pType = pType->Next()) {
    m_pLog->printf("  type = %s\n", pType->GetTypeName());
    for (CZepInfoElem* pElem = pType->GetFirstElem(); pElem; pElem = pElem->Next()) {
      m_pLog->printf("    ---\n");
      for (CZepInfoElemParam* p = pElem->GetFirstParam(); p; p = p->Next())
        m_pLog->printf("      name = %s val = %s\n", p->GetName(), p->GetVal(""));
    }
  }
  m_pLog->printf("CZepInfo::DumpToLog end\n");
}

// Values are rewritten in place in the parameter's own buffer, so their length never changes. With
// ch '*' and keep "0123456789", "a1b2" becomes "*1*2".
void CZepInfo::ReplaceCharsWithString(const char* type, const char* param, char ch, const char* keep) {
  for (CZepInfoType* pType = GetFirstType(); pType; pType = pType->Next()) {
    if (type && !SameName(pType->GetTypeName(), type)) continue;
    for (CZepInfoElem* pElem = pType->GetFirstElem(); pElem; pElem = pElem->Next()) {
      for (CZepInfoElemParam* p = pElem->GetFirstParam(); p; p = p->Next()) {
        if (param && !SameName(p->GetName(), param)) continue;
        char* pVal = const_cast<char*>(p->GetVal(nullptr));
        if (!pVal) continue;
        for (; *pVal; pVal++)
          if (!keep || !strchr(keep, *pVal)) *pVal = ch;
      }
    }
  }
}

// Returns 0 when only blanks remain. For the text `  "a b"c d` the word is "a b" and the cursor
// stops after the closing quote, so the next call reads "c". Characters past outSize - 1 are read
// and dropped, so the cursor still passes the whole word.
int CZepInfo::GetWord(const char* text, int& cursor, char* out, int outSize) {
  if (!text || cursor < 0 || !out || outSize <= 0) return 0;
  while (IsWhite(text[cursor])) cursor++;
  if (!text[cursor]) return 0;
  int n = 0;
  bool bQuoted = false;
  while (char c = text[cursor]) {
    if (!bQuoted && IsWhite(c)) {
      cursor++;
      break;
    }
    cursor++;
    if (c == '"') {
      if (bQuoted) break;
      bQuoted = true;
      continue;
    }
    if (c == '\\') {
      c = text[cursor];
      // A backslash at the very end of the text ends the word without being copied.
      if (!c) break;
      cursor++;
    }
    if (n < outSize - 1) out[n++] = c;
  }
  out[n] = 0;
  return 1;
}

int CZepInfo::GetInt(const char* text, int& cursor, int& value) {
  char sWord[10240];
  if (!GetWord(text, cursor, sWord, sizeof(sWord))) return 0;
  // No end check is made, so a non-numeric word gives 0 and "12ab" gives 12, both still returning
  // 1.
  long v = strtol(sWord, nullptr, 10);
  // Clamps to the int range where long is wider than int.
  value = v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : (int)v;
  return 1;
}

int CZepInfo::GetRect(const char* text, int& cursor, int& left, int& top, int& right, int& bottom, int minX, int minY,
                      int maxX, int maxY) {
  int l, t, r, b;
  // If any of the four is missing, 0 is returned and the outputs are untouched, though the cursor
  // has moved.
  if (!GetInt(text, cursor, l) || !GetInt(text, cursor, t) || !GetInt(text, cursor, r) || !GetInt(text, cursor, b))
    return 0;
  if (r < l) Zep_SwapInt(l, r);
  if (b < t) Zep_SwapInt(t, b);
  // Only the low edges are raised to the minimums and only the high edges lowered to the maximums.
  // "50 10 20 90" within 0,0,40,40 swaps to 20..50 and 10..90, then gives 20,10,40,40.
  left = l < minX ? minX : l;
  top = t < minY ? minY : t;
  right = r > maxX ? maxX : r;
  bottom = b > maxY ? maxY : b;
  return 1;
}
