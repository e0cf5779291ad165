/*
 * Collects named, typed values into data groups and posts each finished group to a server as one
 * form. A caller gets a group from Start, adds values with the Val overloads, and calls End. End
 * formats the group, returns the group and its values to the collector's free lists for reuse, and
 * queues the form on the collector's own CZepServerPost. Group and value objects are deleted only
 * by Term or the destructor, through FreeAll.
 */
#include "lib/net/ZepNetDataCollector.h"

#include <cstdio>
#include <cstring>
#include <random>
#include <strings.h>

// CheckValName uses these with strspn; a name passes only when every character is in this set.
const char ZepNetDataCollector_Val_Name_Chars[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_";
// The server path that every group form is posted to.
const char CZepNetDataCollector::kPath[] = "/ZepDataCollectorServer/ZepDataCollectorServer";

CZepNetDataCollector g_DataCollector;
bool g_bDoDataCollection = false;

namespace {

// Output longer than 127 characters is cut short by snprintf rather than overflowing the buffer.
template <typename... Args>
std::string Format(const char* format, Args... args) {
  char text[128];
  snprintf(text, sizeof(text), format, args...);
  return text;
}

}  // namespace

CZepNetDataCollectorDataGroupElem* CZepNetDataCollectorDataGroupElemList::FindByName(const char* name) const {
  // A null name matches nothing; otherwise the first value whose name matches, ignoring case, is
  // returned.
  if (!name) return nullptr;
  for (CZepNetDataCollectorDataGroupElem* value = GetFirst(); value; value = value->Next())
    if (strcasecmp(value->m_sName.Get(), name) == 0) return value;
  return nullptr;
}

bool CZepNetDataCollectorDataGroup::CheckValName(const char* name) {
  if (!name || !name[0] || name[0] == '_') return false;
  // strspn counts the leading characters that are in the set, so it equals strlen only when every
  // character is allowed; "hp_2" passes, "hp-2" stops at 2 of 4.
  return strspn(name, ZepNetDataCollector_Val_Name_Chars) == strlen(name);
}

bool CZepNetDataCollectorDataGroup::Add(ZepNetDataCollectorDataType type, const char* name, const char* text) {
  // Each value, including a formatted number, must have non-empty text, and the group must belong
  // to a collector.
  if (!CheckValName(name) || !text || !text[0] || !m_pCollector) return false;
  CZepNetDataCollectorDataGroupElem* value = m_pCollector->NewDataGroupElem();
  value->m_nType = type;
  value->m_sName.Set(name);
  value->m_sValue.Set(text);
  m_values.InsertLast(value);
  return true;
}

bool CZepNetDataCollectorDataGroup::Val(const char* name, const char* value) {
  // The string's bytes and its terminator; a null string is just the terminator.
  const char* text = value ? value : "";
  // The terminator is hexed too, so "ab" becomes "616200".
  return Val(name, text, (int)strlen(text) + 1);
}

bool CZepNetDataCollectorDataGroup::Val(const char* name, const void* data, int length) {
  if (!data || length <= 0) return false;
  // Two hex digits per byte plus a terminator, so the whole block always fits.
  std::string hex((size_t)length * 2 + 1, '\0');
  CZepNetDataCollector::ConvertBufToHexString(data, length, &hex[0], (int)hex.size());
  return Add(ZEPNETDC_STRING, name, hex.c_str());
}

bool CZepNetDataCollectorDataGroup::Val(const char* name, bool value) {
  return Add(ZEPNETDC_BOOL, name, value ? "true" : "false");
}
bool CZepNetDataCollectorDataGroup::Val(const char* name, signed char value) {
  return Add(ZEPNETDC_CHAR, name, Format("%i", value).c_str());
}
bool CZepNetDataCollectorDataGroup::Val(const char* name, unsigned char value) {
  return Add(ZEPNETDC_UCHAR, name, Format("%u", value).c_str());
}
bool CZepNetDataCollectorDataGroup::Val(const char* name, short value) {
  return Add(ZEPNETDC_SHORT, name, Format("%i", value).c_str());
}
bool CZepNetDataCollectorDataGroup::Val(const char* name, unsigned short value) {
  return Add(ZEPNETDC_USHORT, name, Format("%u", value).c_str());
}
bool CZepNetDataCollectorDataGroup::Val(const char* name, int value) {
  return Add(ZEPNETDC_INT, name, Format("%i", value).c_str());
}
bool CZepNetDataCollectorDataGroup::Val(const char* name, unsigned int value) {
  return Add(ZEPNETDC_UINT, name, Format("%u", value).c_str());
}
bool CZepNetDataCollectorDataGroup::Val(const char* name, long value) {
  return Add(ZEPNETDC_LONG, name, Format("%li", value).c_str());
}
bool CZepNetDataCollectorDataGroup::Val(const char* name, unsigned long value) {
  return Add(ZEPNETDC_ULONG, name, Format("%lu", value).c_str());
}
bool CZepNetDataCollectorDataGroup::Val(const char* name, long long value) {
  return Add(ZEPNETDC_LONGLONG, name, Format("%lli", value).c_str());
}
bool CZepNetDataCollectorDataGroup::Val(const char* name, float value) {
  return Add(ZEPNETDC_FLOAT, name, Format("%e", (double)value).c_str());
}
bool CZepNetDataCollectorDataGroup::Val(const char* name, double value) {
  return Add(ZEPNETDC_DOUBLE, name, Format("%e", value).c_str());
}
bool CZepNetDataCollectorDataGroup::Val(const char* name, long double value) {
  return Add(ZEPNETDC_LONGDOUBLE, name, Format("%Le", value).c_str());
}

// A group with no values is not sent and stays on the open list until FreeAll deletes it.
int CZepNetDataCollectorDataGroup::End() {
  if (!m_values.GetFirst() || !m_pCollector) return 1;
  CZepNetDataCollector* collector = m_pCollector;
  // The form is built before the values go back to the pool, since NewDataGroupElem would reset
  // them on reuse.
  std::string text = collector->FormatGroup(*this);
  while (CZepNetDataCollectorDataGroupElem* value = m_values.GetFirst()) {
    m_values.Delete(value);
    collector->FreeDataGroupElem(value);
  }
  // After this the group may be handed out again, so the collector pointer was copied to a local
  // first.
  collector->FreeDataGroup(this);
  collector->Send(text);
  return 1;
}

bool CZepNetDataCollector::Init(const char* appName, const char* appGuid, const char* appVersion,
                                const char* serverSuffix, int n) {
  // A second Init is refused until Term runs; n must be positive.
  if (m_bInitialized || n <= 0) return false;
  for (const char* text : {appName, appGuid, appVersion, serverSuffix})
    if (!text || !text[0]) return false;
  m_sAppName = appName;
  m_sAppGuid = appGuid;
  m_sAppVersion = appVersion;
  m_sServerSuffix = serverSuffix;
  m_nSendsSuccessful = m_nSendsErrored = m_nSendsAttempted = 0;
  // Strings are already stored when the post fails to start; the collector then stays
  // uninitialised.
  if (!m_post.Init()) return false;
  m_bInitialized = true;
  return true;
}

// Unlike FreeDataGroup, this deletes the objects instead of pooling them.
void CZepNetDataCollector::FreeGroups(CZepNetDataCollectorDataGroupList& groups) {
  while (CZepNetDataCollectorDataGroup* group = groups.GetFirst()) {
    while (CZepNetDataCollectorDataGroupElem* value = group->m_values.GetFirst()) {
      group->m_values.Delete(value);
      delete value;
    }
    groups.Delete(group);
    delete group;
  }
}

CZepNetDataCollector::~CZepNetDataCollector() {
  Term();
  // Groups can be started on a collector that never ran.
  FreeAll();
}

void CZepNetDataCollector::FreeAll() {
  FreeGroups(m_openGroups);
  FreeGroups(m_freeGroups);
  while (CZepNetDataCollectorDataGroupElem* value = m_freeValues.GetFirst()) {
    m_freeValues.Delete(value);
    delete value;
  }
}

void CZepNetDataCollector::Term() {
  if (!m_bInitialized) return;
  m_sAppName.clear();
  m_sAppGuid.clear();
  m_sAppVersion.clear();
  m_sServerSuffix.clear();
  // Deletes open groups too, so any group pointer a caller still holds becomes invalid.
  FreeAll();
  m_post.Term();
  m_bInitialized = false;
}

// A pooled group is reused when one exists; End emptied its value list before pooling it.
CZepNetDataCollectorDataGroup* CZepNetDataCollector::NewDataGroup() {
  CZepNetDataCollectorDataGroup* group = m_freeGroups.GetFirst();
  if (group) {
    m_freeGroups.Delete(group);
  } else {
    group = new CZepNetDataCollectorDataGroup;
  }
  group->m_pCollector = this;
  group->m_sTypeName.Set("");
  return group;
}

CZepNetDataCollectorDataGroup* CZepNetDataCollector::Start(const char* typeName) {
  CZepNetDataCollectorDataGroup* group = NewDataGroup();
  group->m_sTypeName.Set(typeName ? typeName : "");
  // Open groups are tracked so that FreeAll can delete groups that were never ended.
  m_openGroups.InsertFirst(group);
  return group;
}

void CZepNetDataCollector::FreeDataGroup(CZepNetDataCollectorDataGroup* group) {
  if (!group) return;
  // The group must be on the open list, since Delete is applied to that list.
  m_openGroups.Delete(group);
  m_freeGroups.InsertFirst(group);
}

CZepNetDataCollectorDataGroupElem* CZepNetDataCollector::NewDataGroupElem() {
  CZepNetDataCollectorDataGroupElem* value = m_freeValues.GetFirst();
  if (value) {
    m_freeValues.Delete(value);
  } else {
    value = new CZepNetDataCollectorDataGroupElem;
  }
  // Pooled values keep their old contents, so every field is reset here.
  value->m_nType = ZEPNETDC_STRING;
  value->m_sName.Set("");
  value->m_sValue.Set("");
  return value;
}

void CZepNetDataCollector::FreeDataGroupElem(CZepNetDataCollectorDataGroupElem* value) {
  if (value) m_freeValues.InsertFirst(value);
}

void CZepNetDataCollector::ConvertBufToHexString(const void* data, int count, char* out, int outSize) {
  if (!data || !out || count <= 0 || outSize <= 0) return;
  static const char kDigits[] = "0123456789ABCDEF";
  const unsigned char* bytes = (const unsigned char*)data;
  // Room for whole bytes only, leaving one slot for the terminator; with outSize 7 and count 5,
  // fit is 3, six digits are written and out[6] is 0.
  int fit = (outSize - 1) / 2;
  if (count > fit) count = fit;
  for (int i = 0; i < count; ++i) {
    out[2 * i] = kDigits[bytes[i] >> 4];
    out[2 * i + 1] = kDigits[bytes[i] & 15];
  }
  out[2 * count] = 0;
}

std::string CZepNetDataCollector::FormatGroup(const CZepNetDataCollectorDataGroup& group) const {
  unsigned char id[16];
  std::random_device source;
  // A new random id is made on every call, so formatting the same group twice gives two different
  // ids.
  for (unsigned char& byte : id) byte = (unsigned char)source();
  // A 32-bit and two 16-bit numbers in little-endian order, then eight bytes.
  unsigned first = id[0] | id[1] << 8 | id[2] << 16 | (unsigned)id[3] << 24;
  char guid[64];
  // %X drops leading zeros, so the parts have no fixed width.
  snprintf(guid, sizeof(guid), "%X-%X-%X-%X-%X-%X-%X-%X-%X-%X-%X", first, id[4] | id[5] << 8, id[6] | id[7] << 8,
           id[8], id[9], id[10], id[11], id[12], id[13], id[14], id[15]);
  std::string text = "action=datagroup";
  // The group's own fields use type 1 and names that start with '_'. CheckValName rejects such
  // names for values, so they cannot clash.
  text += std::string("&1=_datagroupguid=") + guid;
  if (!m_sAppName.empty()) text += "&1=_appname=" + m_sAppName;
  if (!m_sAppGuid.empty()) text += "&1=_appguid=" + m_sAppGuid;
  if (!m_sAppVersion.empty()) text += "&1=_appversion=" + m_sAppVersion;
  if (group.TypeName()[0]) text += std::string("&1=_datagrouptype=") + group.TypeName();
  for (const CZepNetDataCollectorDataGroupElem* value = group.Values().GetFirst(); value; value = value->Next()) {
    int type = (int)value->m_nType;
    if (type > 999) type = 0;  // the field takes at most three digits
    // Each value adds "&type=name=text"; an int named score with value 5 adds "&7=score=5".
    text += "&" + std::to_string(type) + "=" + value->m_sName.Get() + "=" + value->m_sValue.Get();
  }
  return text;
}

void CZepNetDataCollector::Send(const std::string& text) {
  // The post's result is not checked, and only the attempt counter changes here.
  m_post.Post(m_sServerSuffix.c_str(), kPath, text.c_str(), 0, nullptr, 0, nullptr, 0, 180, 3, 60, nullptr);
  ++m_nSendsAttempted;
}
