// Parses arbitrary bytes as an information file (plain, and as a meta file
// asking for one part) and runs the lookups and word parsers over the result.
#include <cstddef>
#include <cstdint>
#include <string>

#include "lib/info/ZepInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  const char* text = reinterpret_cast<const char*>(data);
  int length = (int)size;

  CZepInfo info;
  // The same bytes load into one store three times: with no part asked for, with "en", and with an
  // empty part name.
  info.LoadFromBuf(text, length, nullptr);
  info.LoadFromBuf(text, length, "en");
  info.LoadFromBuf(text, length, "");

  // Every parameter of every element of every type is read back, and its name and value are fed
  // into each typed lookup and the word parsers.
  for (CZepInfoType* pType = info.GetFirstType(); pType; pType = pType->Next()) {
    const char* type = pType->GetTypeName();
    for (CZepInfoElem* pElem = pType->GetFirstElem(); pElem; pElem = pElem->Next()) {
      for (CZepInfoElemParam* p = pElem->GetFirstParam(); p; p = p->Next()) {
        const char* name = p->GetName();
        const char* val = p->GetVal("");
        info.GetVal(type, name, val, name, "");
        info.GetValInt(type, nullptr, nullptr, name, 0);
        info.GetValUnsignedInt(type, nullptr, nullptr, name, 0);
        info.GetValInt64(type, nullptr, nullptr, name, 0);
        info.GetValFloat(type, nullptr, nullptr, name, 0);
        info.GetValDouble(type, nullptr, nullptr, name, 0);
        info.GetValBool(type, nullptr, nullptr, name, false);
        int cursor = 0, l, t, r, b;
        // The value text is also parsed as a rectangle, then cut word by word into a 16-byte
        // buffer, so longer words meet the buffer's bound.
        CZepInfo::GetRect(val, cursor, l, t, r, b, 0, 0, 1024, 768);
        char word[16];
        cursor = 0;
        // Loops until GetWord finds no more; the body is empty because only the parsing is
        // exercised.
        while (CZepInfo::GetWord(val, cursor, word, sizeof(word))) {
        }
      }
    }
  }
  info.ReplaceCharsWithString("text", "val", 'X', " ");
  // The null arguments reach the replacer's handling of absent names and replacement.
  info.ReplaceCharsWithString(nullptr, nullptr, 'X', nullptr);
  return 0;
}
