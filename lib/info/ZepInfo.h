// The store of keyed information read from information files (".zif").
//
// A file is a list of elements, each opened by a line "[type]" and followed
// by "name=value" lines. Elements of the same type form a section. Every load
// adds to what the store holds; lookups name a section type, optionally a
// parameter and value that select one element, and the wanted parameter, and
// return the caller's default whenever anything is missing.
#pragma once

#include <cstdint>

#include "lib/std/ZepBaseList.h"
#include "lib/std/ZepInfiniString.h"
#include "platform/WinTypes.h"

class CZepLog;
class CZepRez;
class CZepInfoType;
struct SZepInfoLoadIndex;

// Character classes of the reader.
extern const char* const ZEP_INFO_FILE_WHITESPACE;
extern const char* const ZEP_INFO_FILE_LINE_END;
extern const char* const ZEP_INFO_FILE_COMMENT;

class CZepInfoElemParam : public CZepBaseListElem {
 public:
  CZepInfoElemParam();
  ~CZepInfoElemParam() override;
  CZepInfoElemParam(const CZepInfoElemParam&) = delete;
  CZepInfoElemParam& operator=(const CZepInfoElemParam&) = delete;

  CZepInfoElemParam* Next() const { return static_cast<CZepInfoElemParam*>(CZepBaseListElem::Next()); }
  const char* GetName() const { return m_sName; }
  // The value text, or def when the parameter has none.
  const char* GetVal(const char* def) const { return m_sVal ? m_sVal : def; }
  // Replace the text by a copy of the argument (or by null); 0 when out of memory.
  int SetName(const char* name);
  int SetVal(const char* val);

  int GetValInt(int def, int base = 10) const;
  LONG GetValLong(LONG def, int base = 10) const;
  UINT GetValUnsignedInt(UINT def, int base = 10) const;
  ULONG GetValUnsignedLong(ULONG def, int base = 10) const;
  // Decimal, "0x" hexadecimal or leading-zero octal; 0 for a text without a number.
  int64_t GetValInt64(int64_t def) const;
  // Only values from the smallest positive normal float to the largest float.
  float GetValFloat(float def) const;
  double GetValDouble(double def) const;
  // "true" or "false", ignoring case and surrounding blanks.
  bool GetValBool(bool def) const;

 private:
  char* m_sName;
  char* m_sVal;
};

class CZepInfoElem : public CZepBaseListElem {
 public:
  explicit CZepInfoElem(CZepInfoType* type) : m_pType(type) {}
  ~CZepInfoElem() override;
  CZepInfoElem(const CZepInfoElem&) = delete;
  CZepInfoElem& operator=(const CZepInfoElem&) = delete;

  CZepInfoElem* Next() const { return static_cast<CZepInfoElem*>(CZepBaseListElem::Next()); }
  CZepBaseList* GetParams() { return &m_Params; }
  CZepInfoElemParam* GetFirstParam() const { return static_cast<CZepInfoElemParam*>(m_Params.GetFirst()); }
  CZepInfoType* GetType() const { return m_pType; }

  CZepInfoElemParam* GetParam(const char* name) const;
  const char* GetVal(const char* name, const char* def) const;
  const char* GetValString(const char* name, const char* def) const { return GetVal(name, def); }
  int GetValInt(const char* name, int def) const;
  LONG GetValLong(const char* name, LONG def) const;
  UINT GetValUnsignedInt(const char* name, UINT def) const;
  ULONG GetValUnsignedLong(const char* name, ULONG def) const;
  int64_t GetValInt64(const char* name, int64_t def) const;
  float GetValFloat(const char* name, float def) const;
  double GetValDouble(const char* name, double def) const;
  bool GetValBool(const char* name, bool def) const;

 private:
  CZepBaseList m_Params;
  CZepInfoType* m_pType;
};

class CZepInfoType : public CZepBaseListElem {
 public:
  CZepInfoType() : m_sTypeName(nullptr) {}
  ~CZepInfoType() override;
  CZepInfoType(const CZepInfoType&) = delete;
  CZepInfoType& operator=(const CZepInfoType&) = delete;

  CZepInfoType* Next() const { return static_cast<CZepInfoType*>(CZepBaseListElem::Next()); }
  // The name exactly as first written between the brackets.
  const char* GetTypeName() const { return m_sTypeName; }
  CZepBaseList* GetElementList() { return &m_Elems; }
  CZepInfoElem* GetFirstElem() const { return static_cast<CZepInfoElem*>(m_Elems.GetFirst()); }

 private:
  friend class CZepInfo;
  char* m_sTypeName;
  CZepBaseList m_Elems;
};

class CZepInfo : public CZepBaseList {
 public:
  CZepInfo();
  ~CZepInfo() override;
  CZepInfo(const CZepInfo&) = delete;
  CZepInfo& operator=(const CZepInfo&) = delete;

  // Forgets every section read so far.
  void Clear();

  // Reads a whole information file into the store: through rez when given,
  // otherwise from the resources folder. With a meta file, the meta file is
  // read and only its part named 'file' is taken.
  int Load(const char* file, CZepRez* rez = nullptr, const char* metaFile = nullptr);
  // Parses length bytes of text; with a part name, only that part of a meta file.
  int LoadFromBuf(const char* text, int length, const char* part = nullptr);
  // There are no Windows resources here: loads nothing.
  int LoadFromWinResource(const char* name, const char* type, char* out, const char* extra);

  void SetLog(CZepLog* log) { m_pLog = log; }
  CZepLog* GetLog() const { return m_pLog; }
  void DumpToLog();
  // In the values of the chosen parameters (null: all) of the chosen
  // sections (null: all), every character not in keep (null: none kept)
  // becomes ch.
  void ReplaceCharsWithString(const char* type, const char* param, char ch, const char* keep);

  CZepBaseList* GetTypes() { return this; }
  CZepInfoType* GetFirstType() const { return static_cast<CZepInfoType*>(GetFirst()); }
  CZepInfoType* GetType(const char* name) const;

  CZepInfoElem* GetElem(const char* type, const char* matchName, const char* matchValue, bool ignoreCase = true) const;
  const char* GetVal(const char* type, const char* matchName, const char* matchValue, const char* name,
                     const char* def, bool ignoreCase = true) const;
  const char* GetValString(const char* type, const char* matchName, const char* matchValue, const char* name,
                           const char* def, bool ignoreCase = true) const {
    return GetVal(type, matchName, matchValue, name, def, ignoreCase);
  }
  int GetValInt(const char* type, const char* matchName, const char* matchValue, const char* name, int def,
                bool ignoreCase = true) const;
  LONG GetValLong(const char* type, const char* matchName, const char* matchValue, const char* name, LONG def,
                  bool ignoreCase = true) const;
  UINT GetValUnsignedInt(const char* type, const char* matchName, const char* matchValue, const char* name,
                         UINT def, bool ignoreCase = true) const;
  ULONG GetValUnsignedLong(const char* type, const char* matchName, const char* matchValue, const char* name,
                           ULONG def, bool ignoreCase = true) const;
  int64_t GetValInt64(const char* type, const char* matchName, const char* matchValue, const char* name,
                      int64_t def, bool ignoreCase = true) const;
  float GetValFloat(const char* type, const char* matchName, const char* matchValue, const char* name, float def,
                    bool ignoreCase = true) const;
  double GetValDouble(const char* type, const char* matchName, const char* matchValue, const char* name,
                      double def, bool ignoreCase = true) const;
  bool GetValBool(const char* type, const char* matchName, const char* matchValue, const char* name, bool def,
                  bool ignoreCase = true) const;

  // Word parsing on a NUL-terminated text with a cursor they advance. A word
  // ends at unquoted white space; "..." quotes a run with blanks; a
  // backslash copies the next character. The word is cut to outSize - 1.
  static int GetWord(const char* text, int& cursor, char* out, int outSize);
  static int GetInt(const char* text, int& cursor, int& value);
  // Four integers left, top, right, bottom, put in order and kept inside
  // the given bounds.
  static int GetRect(const char* text, int& cursor, int& left, int& top, int& right, int& bottom, int minX, int minY,
                     int maxX, int maxY);

  // The reader's own steps on a text of length bytes.
  static int GetLine(const char* text, int length, int& cursor, CZepInfiniString128& line);
  static void SkipWhiteSpace(const char* text, int length, int& cursor);
  static void SkipLine(const char* text, int length, int& cursor);
  static bool OutOfData(const char* text, int length, int cursor) { return !text || cursor >= length; }

 private:
  // Adds one decoded line; updates the current element. The index holds
  // the names seen so far, so a line costs the same however many came before.
  void ParseLine(const char* line, CZepInfoElem*& current, SZepInfoLoadIndex& index);
  CZepInfoType* AddType(const char* name, size_t nameLen, SZepInfoLoadIndex& index);
  int LoadText(const char* text, int length, const char* part);

  CZepLog* m_pLog;
};
