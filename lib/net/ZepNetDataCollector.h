// The usage-data collector: a caller starts a data group of a named type,
// adds typed, named values and ends it; ending posts the group as one form
// through the collector's own server post, which retries on its worker
// thread. Groups and values are recycled, never freed before Term. The game
// owns one (g_DataCollector) and never starts it.
#pragma once

#include <cstdint>
#include <string>

#include "lib/net/ZepServerPost.h"
#include "lib/std/ZepBaseList.h"
#include "lib/std/ZepInfiniString.h"

enum ZepNetDataCollectorDataType {
  ZEPNETDC_STRING = 1,  // strings and byte blocks, as hexadecimal
  ZEPNETDC_BOOL = 2,
  ZEPNETDC_CHAR = 3,
  ZEPNETDC_UCHAR = 4,
  ZEPNETDC_SHORT = 5,
  ZEPNETDC_USHORT = 6,
  ZEPNETDC_INT = 7,
  ZEPNETDC_UINT = 8,
  ZEPNETDC_LONG = 9,
  ZEPNETDC_ULONG = 10,
  ZEPNETDC_LONGLONG = 11,
  ZEPNETDC_FLOAT = 12,
  ZEPNETDC_DOUBLE = 13,
  ZEPNETDC_LONGDOUBLE = 14
};

extern const char ZepNetDataCollector_Val_Name_Chars[];

class CZepNetDataCollector;

class CZepNetDataCollectorDataGroupElem : public CZepBaseListElem {
 public:
  CZepNetDataCollectorDataGroupElem* Next() const { return (CZepNetDataCollectorDataGroupElem*)CZepBaseListElem::Next(); }

  ZepNetDataCollectorDataType m_nType = ZEPNETDC_STRING;
  CZepInfiniString64 m_sName;
  CZepInfiniString64 m_sValue;
};

class CZepNetDataCollectorDataGroupElemList : public CZepBaseList {
 public:
  CZepNetDataCollectorDataGroupElem* GetFirst() const {
    return (CZepNetDataCollectorDataGroupElem*)CZepBaseList::GetFirst();
  }
  // The first value of that name, ignoring case.
  CZepNetDataCollectorDataGroupElem* FindByName(const char* name) const;
};

class CZepNetDataCollectorDataGroup : public CZepBaseListElem {
 public:
  CZepNetDataCollectorDataGroup* Next() const { return (CZepNetDataCollectorDataGroup*)CZepBaseListElem::Next(); }

  // False for a bad name, an empty number text, or an empty byte block.
  bool Val(const char* name, const char* value);
  bool Val(const char* name, const void* data, int length);
  bool Val(const char* name, bool value);
  bool Val(const char* name, signed char value);
  bool Val(const char* name, char value) { return Val(name, (signed char)value); }
  bool Val(const char* name, unsigned char value);
  bool Val(const char* name, short value);
  bool Val(const char* name, unsigned short value);
  bool Val(const char* name, int value);
  bool Val(const char* name, unsigned int value);
  bool Val(const char* name, long value);
  bool Val(const char* name, unsigned long value);
  bool Val(const char* name, long long value);
  bool Val(const char* name, float value);
  bool Val(const char* name, double value);
  bool Val(const char* name, long double value);
  // Letters, digits and '_', not empty, not starting with '_'.
  static bool CheckValName(const char* name);
  // Posts the group when it holds a value (and frees it); returns 1.
  int End();

  const CZepNetDataCollectorDataGroupElemList& Values() const { return m_values; }
  const char* TypeName() const { return m_sTypeName.Get(); }

 private:
  friend class CZepNetDataCollector;
  bool Add(ZepNetDataCollectorDataType type, const char* name, const char* text);

  CZepInfiniString64 m_sTypeName;
  CZepNetDataCollectorDataGroupElemList m_values;
  CZepNetDataCollector* m_pCollector = nullptr;
};

class CZepNetDataCollectorDataGroupList : public CZepBaseList {
 public:
  CZepNetDataCollectorDataGroup* GetFirst() const { return (CZepNetDataCollectorDataGroup*)CZepBaseList::GetFirst(); }
};

class CZepNetDataCollector {
 public:
  static const char kPath[];

  CZepNetDataCollector() = default;
  ~CZepNetDataCollector();
  CZepNetDataCollector(const CZepNetDataCollector&) = delete;
  CZepNetDataCollector& operator=(const CZepNetDataCollector&) = delete;

  bool Init(const char* appName, const char* appGuid, const char* appVersion, const char* serverSuffix, int n);
  void Term();
  bool IsInitialized() const { return m_bInitialized; }

  CZepNetDataCollectorDataGroup* Start(const char* typeName);
  CZepNetDataCollectorDataGroup* NewDataGroup();
  void FreeDataGroup(CZepNetDataCollectorDataGroup* group);
  CZepNetDataCollectorDataGroupElem* NewDataGroupElem();
  void FreeDataGroupElem(CZepNetDataCollectorDataGroupElem* value);
  static void ConvertBufToHexString(const void* data, int count, char* out, int outSize);

  int GetNumSendsAttempted() const { return m_nSendsAttempted; }
  int GetNumSendsSuccessfull() const { return m_nSendsSuccessful; }
  int GetNumSendsErrored() const { return m_nSendsErrored; }

  // The form a group is posted as (with a fresh group id).
  std::string FormatGroup(const CZepNetDataCollectorDataGroup& group) const;

 private:
  friend class CZepNetDataCollectorDataGroup;
  void Send(const std::string& text);
  static void FreeGroups(CZepNetDataCollectorDataGroupList& groups);
  void FreeAll();

  CZepNetDataCollectorDataGroupList m_openGroups;
  CZepNetDataCollectorDataGroupList m_freeGroups;
  CZepNetDataCollectorDataGroupElemList m_freeValues;
  bool m_bInitialized = false;
  std::string m_sAppName, m_sAppGuid, m_sAppVersion, m_sServerSuffix;
  CZepServerPost m_post;
  int32_t m_nSendsSuccessful = 0;
  int32_t m_nSendsErrored = 0;
  int32_t m_nSendsAttempted = 0;
};

extern CZepNetDataCollector g_DataCollector;
// Usage data is never collected by this game.
extern bool g_bDoDataCollection;
