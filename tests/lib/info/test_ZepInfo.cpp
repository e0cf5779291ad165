/*
 * Checks the info-file parser end to end. Text goes into CZepInfo through LoadFromBuf, Load or a
 * resource interface, and is read back through section (type), element and parameter lookups and
 * the typed getters. Table tests build a fresh CZepInfo for each row so no sections leak between
 * rows, while SectionsAndElements loads twice into one object to show that a later load adds to
 * the sections already there. The part tests pass a part name to pick one [[name]] block, the log
 * test compares the exact trace text, and the word tests drive the static GetWord, GetInt and
 * GetRect helpers with a cursor that each call moves forward.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "lib/info/ZepInfo.h"
#include "lib/rez/ZepRez.h"
#include "lib/std/ZepLog.h"
#include "tests/support/TestEnv.h"

namespace {

// Passes the string's size as the length, so the text needs no terminating NUL and a NUL inside it
// is handed over too; part, when given, names the [[part]] block to take.
int Load(CZepInfo& info, const std::string& text, const char* part = nullptr) {
  return info.LoadFromBuf(text.data(), (int)text.size(), part);
}

// Counts a section's elements by walking from GetFirstElem through Next; a section that GetType
// does not find counts as 0 instead of being dereferenced.
int CountElems(const CZepInfo& info, const char* type) {
  CZepInfoType* pType = info.GetType(type);
  int n = 0;
  for (CZepInfoElem* p = pType ? pType->GetFirstElem() : nullptr; p; p = p->Next()) n++;
  return n;
}

// One small file per case; the lookup of section "S", first element,
// parameter 'name' must give 'expect' (or the default "<def>").
struct ParseCase {
  // Label streamed into the failure message of the row.
  const char* what;
  const char* text;
  // Parameter looked up in the first element of section S; it may be empty.
  const char* name;
  // Expected value, or "<def>" when the lookup must fall through to the default.
  const char* expect;
};

// Every row must load with 1, even rows whose only line is dropped, since only the lookup differs;
// for "a=b=c" the split at the first '=' gives name "a" and value "b=c".
TEST(ZepInfoParse, EdgeTable) {
  const ParseCase cases[] = {
      {"first of a repeated name wins", "[S]\nname=Tree\nname=Bush\n", "name", "Tree"},
      {"repeated name differing in case and blanks", "[S]\nname=Tree\n NAME =Bush\n", "name", "Tree"},
      {"blanks around '=' stay in the texts", "[S]\nkey = value\n", "key", " value"},
      {"only the first '=' splits", "[S]\na=b=c\n", "a", "b=c"},
      {"a line starting with '=' is dropped", "[S]\n=x\n", "", "<def>"},
      {"a line without '=' is dropped", "[S]\nnoequals\n", "noequals", "<def>"},
      {"empty value", "[S]\nkey=\n", "key", ""},
      {"trailing comment keeps the blank before it", "[S]\nsize=10 # ten\n", "size", "10 "},
      {"comment lines vanish", "[S]\n# size=1\nsize=2\n", "size", "2"},
      {"escaped '#'", "[S]\ncolour=\\#FF00FF\n", "colour", "#FF00FF"},
      {"escaped letters", "[S]\nt=a\\tb\\nc\\\\d\\q\n", "t", "a\tb\nc\\dq"},
      {"escaped '=' splits like a plain one", "[S]\nk\\=v\n", "k", "v"},
      {"trailing blanks and tabs stay", "[S]\nk=v \t\n", "k", "v \t"},
      {"leading blanks of a line vanish", "[S]\n   \t k=v\n", "k", "v"},
      {"CR line ends", "[S]\r\nk=v\r\nj=w\r\n", "j", "w"},
      {"backslash before the line end escapes nothing", "[S]\nk=v\\\nj=w\n", "j", "w"},
      {"text after ']' ignored", "[S] trailing\nk=v\n", "k", "v"},
      {"no final line end", "[S]\nk=v", "k", "v"},
  };
  // A new CZepInfo per row keeps one row's sections out of the next.
  for (const ParseCase& c : cases) {
    CZepInfo info;
    EXPECT_EQ(Load(info, c.text), 1) << c.what;
    // With nullptr as both selector name and selector value, GetVal reads from the section's first
    // element.
    EXPECT_STREQ(info.GetVal("S", nullptr, nullptr, c.name, "<def>"), c.expect) << c.what;
  }
}

// A NUL between two lines acts as a line end: k keeps "v" and the j line after the NUL is still
// read.
TEST(ZepInfoParse, NulInsideTheText) {
  CZepInfo info;
  const char text[] = "[S]\nk=v\0j=w\n";
  // sizeof counts the array's own final NUL, so one is taken off while the inner NUL stays inside
  // the length.
  ASSERT_EQ(info.LoadFromBuf(text, sizeof(text) - 1, nullptr), 1);
  EXPECT_STREQ(info.GetVal("S", nullptr, nullptr, "k", "<def>"), "v");
  EXPECT_STREQ(info.GetVal("S", nullptr, nullptr, "j", "<def>"), "w");
}

// One text mixes a parameter before any section, three spellings of one section name, an unclosed
// '[' line and an empty '[]' line.
TEST(ZepInfoParse, SectionsAndElements) {
  CZepInfo info;
  ASSERT_EQ(Load(info,
                 "stray=ignored\n"
                 "[Items]\nname=Tree\nh=3\n"
                 "[Other]\nx=1\n"
                 "[ items ]\nname=Bush\nh=1\n"
                 "[broken\nlost=1\n"
                 "[]\nempty=yes\n"),
            1);
  // The second load adds to the sections already there: "ITEMS" joins "Items", so that section now
  // holds Tree, Bush and Rock.
  ASSERT_EQ(Load(info, "[ITEMS]\nname=Rock\n"), 1);

  EXPECT_EQ(CountElems(info, "Items"), 3);
  // Section names keep the spelling they were first met with, in first-met order.
  CZepInfoType* pType = info.GetFirstType();
  ASSERT_NE(pType, nullptr);
  EXPECT_STREQ(pType->GetTypeName(), "Items");
  EXPECT_STREQ(pType->Next()->GetTypeName(), "Other");
  // The '[]' line makes a third section with an empty name, while '[broken' makes none.
  EXPECT_STREQ(pType->Next()->Next()->GetTypeName(), "");
  // Exactly three sections, because "items" and "ITEMS" reused the first one.
  EXPECT_EQ(pType->Next()->Next()->Next(), nullptr);

  // Parameters before the first element and after a faulty element line are dropped.
  EXPECT_EQ(info.GetElem("Items", "stray", "ignored"), nullptr);
  EXPECT_EQ(info.GetElem("Items", "lost", "1"), nullptr);
  // Nor does the dropped line land in another section.
  EXPECT_EQ(info.GetElem("Other", "lost", "1"), nullptr);
  // The empty-named section is reached by passing an empty type name.
  EXPECT_STREQ(info.GetVal("", nullptr, nullptr, "empty", "no"), "yes");

  // Selecting elements by a parameter value.
  EXPECT_EQ(info.GetValInt("items", "name", " bush ", "h", -1), 1);
  // With false the selector value must match exactly, so "BUSH" selects nothing and the default -1
  // comes back.
  EXPECT_EQ(info.GetValInt("items", "name", "BUSH", "h", -1, false), -1);
  EXPECT_EQ(info.GetValInt("items", "name", "Bush", "h", -1, false), 1);
  // The section name "items" still matches "Items" here; Rock's own name is read back.
  EXPECT_STREQ(info.GetVal("items", "name", "Rock", "name", "?"), "Rock");
  // The first selected element answers, even when it lacks the parameter.
  EXPECT_EQ(info.GetValInt("Items", "name", "Rock", "h", -1), -1);
  // A selector name with a null value selects no element, not the first one.
  EXPECT_EQ(info.GetElem("Items", "name", nullptr), nullptr);
  EXPECT_EQ(info.GetElem(nullptr, nullptr, nullptr), nullptr);
  // A null parameter name gives the default even though the section exists.
  EXPECT_STREQ(info.GetVal("Items", nullptr, nullptr, nullptr, "d"), "d");
  EXPECT_STREQ(info.GetVal("Missing", nullptr, nullptr, "x", "d"), "d");
  EXPECT_STREQ(info.GetVal(nullptr, nullptr, nullptr, "x", "d"), "d");
  // No element has name None, so the bool getter falls back to its default true.
  EXPECT_EQ(info.GetValBool("Items", "name", "None", "h", true), true);

  // Loads that read no text return 0: an empty string, a null buffer with a length, and a negative
  // length.
  EXPECT_EQ(Load(info, ""), 0);
  EXPECT_EQ(info.LoadFromBuf(nullptr, 10, nullptr), 0);
  // The length -1 is refused although the buffer holds a whole section line.
  EXPECT_EQ(info.LoadFromBuf("[A]", -1, nullptr), 0);
}

// A big element read in one go: every name is kept once, in file order,
// with the value of its first line, whatever blanks and letter case the
// later repeats use; the next element starts with no names of its own.
TEST(ZepInfoParse, BigElementKeepsTheFirstOfEachName) {
  // 18000 distinct names in one element, far more parameters than a small element would hold.
  const int kKeys = 18000;
  std::string text = "[Big]\n";
  for (int i = 0; i < kKeys; i++) text += "key" + std::to_string(i) + "=v" + std::to_string(i) + "\n";
  // Repeats every 7th name (key0, key7, key14 and so on, 2572 lines) in upper case, with a leading
  // blank and a tab before '='; each must count as the earlier name and be dropped.
  for (int i = 0; i < kKeys; i += 7) text += " KEY" + std::to_string(i) + "\t=late\n";
  // A second element of the same section spelled [big], with key5 twice in different case; only
  // "second" may stay.
  text += "[big]\nkey5=second\nKey5=third\n";
  CZepInfo info;
  ASSERT_EQ(Load(info, text), 1);
  // [Big] and [big] are one section holding two elements.
  ASSERT_EQ(CountElems(info, "Big"), 2);

  // Section lookup ignores case, so "BIG" reaches it.
  CZepInfoElem* pElem = info.GetType("BIG")->GetFirstElem();
  int n = 0;
  bool bInOrder = true;
  // Checks that the n-th parameter is key n with value v n; any late repeat that slipped in would
  // shift the order and fail the check.
  for (CZepInfoElemParam* p = pElem->GetFirstParam(); p; p = p->Next(), n++)
    if (std::string(p->GetName()) != "key" + std::to_string(n) || std::string(p->GetVal("")) != "v" + std::to_string(n))
      bInOrder = false;
  // Exactly kKeys parameters show that no repeat was added.
  EXPECT_EQ(n, kKeys);
  EXPECT_TRUE(bInOrder);
  // key7 was repeated with "late", but the first value v7 is kept.
  EXPECT_STREQ(info.GetVal("Big", nullptr, nullptr, "key7", "?"), "v7");
  // Selects the second element by key5=second, then reads KEY5 from it without regard to case; the
  // Key5=third line was dropped.
  EXPECT_STREQ(info.GetVal("Big", "key5", "second", "KEY5", "?"), "second");
  // The second element has exactly one parameter, so none of the first element's names carried
  // over into it.
  EXPECT_EQ(pElem->Next()->GetFirstParam()->Next(), nullptr);
}

// The two high bytes after "caf" stay part of the id rather than being trimmed as blanks, so the
// two ids remain distinct even under case- and blank-insensitive selection.
TEST(ZepInfoParse, UtfLettersAreNotBlanks) {
  CZepInfo info;
  ASSERT_EQ(Load(info, "[T]\nid=caf\xC3\xA9\nval=1\n[T]\nid=caf\nval=2\n"), 1);
  // "caf" selects only the second element, whose val is 2.
  EXPECT_EQ(info.GetValInt("T", "id", "caf", "val", 0), 2);
  EXPECT_EQ(info.GetValInt("T", "id", "caf\xC3\xA9", "val", 0), 1);
}

// A 30000-character value with A, B and C planted at indexes 10238 to 10240, so a split, lost or
// doubled character near them would show in the comparison.
TEST(ZepInfoParse, OverlongLinesKeepEveryCharacter) {
  std::string sLong(30000, 'x');
  sLong[10238] = 'A';
  sLong[10239] = 'B';
  sLong[10240] = 'C';
  CZepInfo info;
  ASSERT_EQ(Load(info, "[S]\nk=" + sLong + "\nnext=1\n"), 1);
  // The whole value must come back unchanged.
  EXPECT_EQ(std::string(info.GetVal("S", nullptr, nullptr, "k", "")), sLong);
  // The line after the long one is still parsed on its own.
  EXPECT_EQ(info.GetValInt("S", nullptr, nullptr, "next", 0), 1);
}

// Expected result of each typed getter for one value text; a getter that must fall back carries
// its default.
struct TypedCase {
  const char* val;
  int nInt;
  unsigned nUnsigned;
  // Expected 64-bit result; on a failed parse this getter gives 0 here, not the default 555 passed
  // to it.
  long long nInt64;
  float fFloat;
  double fDouble;
  int nBool;  // -1: the default
};

// Each row is loaded alone and read by every getter; the defaults are distinct non-zero values so
// a fallback cannot pass for a parsed result.
TEST(ZepInfoGetters, TypedTable) {
  const int kDefInt = -77;
  const unsigned kDefUnsigned = 77;
  const float kDefFloat = -7.5f;
  const double kDefDouble = -8.5;
  // Per the rows, "0x10" gives 0 as int but 16 for the 64-bit, float and double getters. "017"
  // gives 15 only for the 64-bit getter. The float getter returns its default for "0", "-1",
  // "-2.5" and "1e39". "-1" read as unsigned wraps to 0xFFFFFFFF, and "99999999999" stops at
  // 2147483647 as int.
  const TypedCase cases[] = {
      {"0x10", 0, 0, 16, 16.0f, 16.0, -1},
      {" 12 ", 12, 12, 12, 12.0f, 12.0, -1},
      {"", kDefInt, kDefUnsigned, 0, kDefFloat, kDefDouble, -1},
      {"abc", kDefInt, kDefUnsigned, 0, kDefFloat, kDefDouble, -1},
      {"-", kDefInt, kDefUnsigned, 0, kDefFloat, kDefDouble, -1},
      {"- 5", kDefInt, kDefUnsigned, 0, kDefFloat, kDefDouble, -1},
      {"-1", -1, 0xFFFFFFFFu, -1, kDefFloat, -1.0, -1},
      {"0", 0, 0, 0, kDefFloat, 0.0, -1},
      {"-2.5", -2, 0xFFFFFFFEu, -2, kDefFloat, -2.5, -1},
      {"2.5", 2, 2, 2, 2.5f, 2.5, -1},
      {"1e39", 1, 1, 1, kDefFloat, 1e39, -1},
      {"017", 17, 17, 15, 17.0f, 17.0, -1},
      {"99999999999", 2147483647, 0xFFFFFFFFu, 99999999999ll, 99999999999.0f, 99999999999.0, -1},
      {" TRUE ", kDefInt, kDefUnsigned, 0, kDefFloat, kDefDouble, 1},
      {"false", kDefInt, kDefUnsigned, 0, kDefFloat, kDefDouble, 0},
      {"1", 1, 1, 1, 1.0f, 1.0, -1},
  };
  for (const TypedCase& c : cases) {
    CZepInfo info;
    ASSERT_EQ(Load(info, std::string("[S]\nv=") + c.val + "\n"), 1);
    SCOPED_TRACE(c.val);
    EXPECT_EQ(info.GetValInt("S", nullptr, nullptr, "v", kDefInt), c.nInt);
    // The long getter must agree with the int getter on every row.
    EXPECT_EQ(info.GetValLong("S", nullptr, nullptr, "v", kDefInt), c.nInt);
    EXPECT_EQ(info.GetValUnsignedInt("S", nullptr, nullptr, "v", kDefUnsigned), c.nUnsigned);
    EXPECT_EQ(info.GetValUnsignedLong("S", nullptr, nullptr, "v", kDefUnsigned), c.nUnsigned);
    // 555 is the default; rows expect 0 where parsing fails and the parameter exists.
    EXPECT_EQ(info.GetValInt64("S", nullptr, nullptr, "v", 555), c.nInt64);
    EXPECT_FLOAT_EQ(info.GetValFloat("S", nullptr, nullptr, "v", kDefFloat), c.fFloat);
    EXPECT_DOUBLE_EQ(info.GetValDouble("S", nullptr, nullptr, "v", kDefDouble), c.fDouble);
    // Rows with nBool -1 give the default back, so with true passed they must give true, and the
    // next check repeats with false.
    bool bExpect = c.nBool < 0 ? true : c.nBool == 1;
    EXPECT_EQ(info.GetValBool("S", nullptr, nullptr, "v", true), bExpect);
    if (c.nBool < 0) {
      EXPECT_EQ(info.GetValBool("S", nullptr, nullptr, "v", false), false);
    }
  }
  // A missing parameter gives the default for every getter, even the 64-bit one.
  CZepInfo info;
  ASSERT_EQ(Load(info, "[S]\nv=1\n"), 1);
  EXPECT_EQ(info.GetValInt64("S", nullptr, nullptr, "w", 555), 555);
  EXPECT_EQ(info.GetValInt64("S", nullptr, nullptr, nullptr, 555), 555);
}

// With part "en", only the lines after [[EN]] up to the next part line are taken, matching the
// part name without regard to case; [Shared], before any part line, is skipped.
TEST(ZepInfoMeta, TakesOnlyTheAskedPart) {
  const std::string meta =
      "[Shared]\nbefore=1\n"
      "[[fr]]\n[Lang]\na=1\n"
      "[[EN]]\n[Lang]\na=2\n"
      "[[de]]\n[Lang]\na=3\n";
  CZepInfo info;
  ASSERT_EQ(Load(info, meta, "en"), 1);
  // One Lang element, from the en block, holding a=2.
  EXPECT_EQ(CountElems(info, "Lang"), 1);
  EXPECT_EQ(info.GetValInt("Lang", nullptr, nullptr, "a", 0), 2);
  EXPECT_EQ(info.GetType("Shared"), nullptr);

  // An empty part name takes the lines before the first part line only.
  CZepInfo all;
  ASSERT_EQ(Load(all, meta, ""), 1);
  EXPECT_EQ(all.GetValInt("Shared", nullptr, nullptr, "before", 0), 1);
  EXPECT_EQ(all.GetType("Lang"), nullptr);

  // Without a part name, a part line is an element line named "[fr".
  CZepInfo plain;
  ASSERT_EQ(Load(plain, meta), 1);
  // A section name runs from after the first '[' to the first ']', so "[[fr]]" yields "[fr".
  EXPECT_EQ(CountElems(plain, "[fr"), 1);
  // All three Lang blocks become elements of one section.
  EXPECT_EQ(CountElems(plain, "Lang"), 3);
}

// A [[ line with no closing ]] makes LoadFromBuf return 0, yet what was taken before it stays in
// the object.
TEST(ZepInfoMeta, PartLineWithoutCloseStopsTheLoad) {
  CZepInfo info;
  EXPECT_EQ(Load(info, "[[en]]\n[Lang]\na=1\n[[broken\n[Lang]\na=2\n", "en"), 0);
  EXPECT_EQ(CountElems(info, "Lang"), 1);
  EXPECT_EQ(info.GetValInt("Lang", nullptr, nullptr, "a", 0), 1);
}

TEST(ZepInfoMeta, ParameterAfterAPartLineJoinsTheLastTakenElement) {
  CZepInfo info;
  // b=9 lies in the fr part and is skipped; c=3 follows a second [[en]] with no section line and
  // lands in the en Lang element taken earlier.
  ASSERT_EQ(Load(info, "[[en]]\n[Lang]\na=1\n[[fr]]\nb=9\n[[en]]\nc=3\n", "en"), 1);
  EXPECT_EQ(info.GetValInt("Lang", nullptr, nullptr, "b", 0), 0);
  EXPECT_EQ(info.GetValInt("Lang", nullptr, nullptr, "c", 0), 3);
  // Short part names are taken only when the asked name is empty.
  CZepInfo shortNames;
  // The load still returns 1, but the one-letter part "x" takes nothing, so section A is never
  // made.
  ASSERT_EQ(Load(shortNames, "[[x]]\n[A]\na=1\n", "x"), 1);
  EXPECT_EQ(shortNames.GetType("A"), nullptr);
}

// An in-memory resource interface standing in for the archive.
class CMemRez : public CZepRez {
 public:
  // File name to contents; names are matched exactly, so letter case counts here.
  std::map<std::string, std::string> m_Files;
  // Returns 1 with a new[]-allocated copy of the bytes and their count, or 0 for an unknown name;
  // the last two out-parameters are left untouched and the copy is not freed here.
  int Get(const char* name, BYTE** data, int* length, char**, int*) override {
    // A null name is looked up as the empty string.
    auto it = m_Files.find(name ? name : "");
    if (it == m_Files.end()) return 0;
    // data may be null when only the length is wanted.
    if (data) {
      *data = new BYTE[it->second.size()];
      memcpy(*data, it->second.data(), it->second.size());
    }
    if (length) *length = (int)it->second.size();
    return 1;
  }
};

// The same texts go to the resources folder and into CMemRez; loading each both ways must give the
// same sections.
TEST(ZepInfoLoad, FromTheResourcesFolderAndThroughTheArchive) {
  gwtest::ScopedGameFolders folders;
  const std::string meta = "[[fr]]\n[Lang]\na=1\n[[EN]]\n[Lang]\na=2\n";
  const std::string plain = "[Config]\nspeed=4\n";
  ASSERT_TRUE(gwtest::WriteFile(folders.Resources() + "/lang.zif", meta));
  ASSERT_TRUE(gwtest::WriteFile(folders.Resources() + "/config.zif", plain));
  // An empty file, to check that it loads like a missing one.
  ASSERT_TRUE(gwtest::WriteFile(folders.Resources() + "/empty.zif", ""));
  CMemRez rez;
  rez.m_Files["LANG.ZIF"] = meta;
  rez.m_Files["CONFIG.ZIF"] = plain;
  rez.m_Files["EMPTY.ZIF"] = "";

  CZepInfo fromFolder, fromRez;
  EXPECT_EQ(fromFolder.Load("config.zif"), 1);
  // With three arguments the first is the part name and the third the file name.
  EXPECT_EQ(fromFolder.Load("en", nullptr, "lang.zif"), 1);
  EXPECT_EQ(fromRez.Load("CONFIG.ZIF", &rez), 1);
  EXPECT_EQ(fromRez.Load("en", &rez, "LANG.ZIF"), 1);
  // Both objects hold Config from the plain file and the en Lang element.
  for (CZepInfo* p : {&fromFolder, &fromRez}) {
    EXPECT_EQ(p->GetValInt("Config", nullptr, nullptr, "speed", 0), 4);
    EXPECT_EQ(CountElems(*p, "Lang"), 1);
    EXPECT_EQ(p->GetValInt("Lang", nullptr, nullptr, "a", 0), 2);
  }

  CZepInfo info;
  EXPECT_EQ(info.Load(nullptr), 0);
  EXPECT_EQ(info.Load(""), 0);
  EXPECT_EQ(info.Load("missing.zif"), 0);
  // An empty file gives 0 just as a missing one does.
  EXPECT_EQ(info.Load("empty.zif"), 0);
  EXPECT_EQ(info.Load("MISSING.ZIF", &rez), 0);
  EXPECT_EQ(info.Load("EMPTY.ZIF", &rez), 0);
  // No such resource is found, so 0 comes back.
  EXPECT_EQ(info.LoadFromWinResource("startup", "ZIF", nullptr, nullptr), 0);
  // None of the failed loads left a section behind.
  EXPECT_EQ(info.GetFirstType(), nullptr);
}

// Each line read is traced, and lines are marked skipping or including when a part is asked. A
// failed Load logs its arguments, and DumpToLog writes each section, a --- per element and each
// parameter.
TEST(ZepInfoLog, TraceAndDump) {
  gwtest::TempDir dir;
  CZepLog log;
  ASSERT_TRUE(log.Init(dir.File("info.log").c_str(), false, false));
  CZepInfo info;
  info.SetLog(&log);
  ASSERT_EQ(Load(info, "[A]\nx=1\ny=\n[B]\n"), 1);
  ASSERT_EQ(Load(info, "[[en]]\n[C]\n[[fr]]\n", "en"), 1);
  // The trace shows the null resource pointer as (nil) and the null part name as (null).
  EXPECT_EQ(info.Load("nothing.zif", nullptr, nullptr), 0);
  info.DumpToLog();
  log.Term();
  std::string text;
  ASSERT_TRUE(gwtest::ReadFile(dir.File("info.log"), text));
  EXPECT_EQ(text,
            "CZepInfo::Load line = [A]\n"
            "CZepInfo::Load line = x=1\n"
            "CZepInfo::Load line = y=\n"
            "CZepInfo::Load line = [B]\n"
            "CZepInfo::Load skipping line = [[en]]\n"
            "CZepInfo::Load including line = [C]\n"
            "CZepInfo::Load including line = [[fr]]\n"
            "CZepInfo::Load file name = nothing.zif pRez = (nil) sMetaFile = (null)\n"
            "CZepInfo::DumpToLog start\n"
            "  type = A\n"
            "    ---\n"
            "      name = x val = 1\n"
            "      name = y val = \n"
            "  type = B\n"
            "    ---\n"
            "  type = C\n"
            "    ---\n"
            "CZepInfo::DumpToLog end\n");
}

// Only the chosen parameter of the chosen section changes; other parameters and sections must keep
// their text.
TEST(ZepInfoMaintenance, ReplaceChars) {
  CZepInfo info;
  ASSERT_EQ(Load(info, "[text]\nid=a\nval=Hi there\n[string]\nval=Yo\n[other]\nval=keep\n"), 1);
  // Every character of the value not in the string " " becomes 'X', so "Hi there" turns into "XX
  // XXXXX".
  info.ReplaceCharsWithString("text", "val", 'X', " ");
  info.ReplaceCharsWithString("string", "val", 'X', " ");
  EXPECT_STREQ(info.GetVal("text", nullptr, nullptr, "val", ""), "XX XXXXX");
  EXPECT_STREQ(info.GetVal("text", nullptr, nullptr, "id", ""), "a");
  EXPECT_STREQ(info.GetVal("string", nullptr, nullptr, "val", ""), "XX");
  EXPECT_STREQ(info.GetVal("other", nullptr, nullptr, "val", ""), "keep");
  // A null section, parameter and character set widen the change to every value of every section,
  // each character replaced: "keep" becomes "----".
  info.ReplaceCharsWithString(nullptr, nullptr, '-', nullptr);
  EXPECT_STREQ(info.GetVal("other", nullptr, nullptr, "val", ""), "----");
  EXPECT_STREQ(info.GetVal("text", nullptr, nullptr, "id", ""), "-");
}

TEST(ZepInfoWords, WordsIntsAndRects) {
  // Traced: plain, then "two words" in quotes, then a"b with the quote escaped; x then joins the
  // quoted y z into "xy z", and the closing quote leaves w as a word of its own.
  const char* text = "  plain \"two words\" a\\\"b  x\"y z\"w";
  int cursor = 0;
  char word[32];
  // The closing quote ends the word.
  const char* expect[] = {"plain", "two words", "a\"b", "xy z", "w"};
  for (const char* e : expect) {
    ASSERT_EQ(CZepInfo::GetWord(text, cursor, word, sizeof(word)), 1);
    EXPECT_STREQ(word, e);
  }
  // After the last word GetWord returns 0, and returns 0 again with the cursor left at the end.
  EXPECT_EQ(CZepInfo::GetWord(text, cursor, word, sizeof(word)), 0);
  EXPECT_EQ(CZepInfo::GetWord(text, cursor, word, sizeof(word)), 0);

  // The word is cut to the buffer, and the cursor still passes the whole word.
  cursor = 0;
  // A 4-byte buffer holds three characters plus the NUL; the cursor still moves past all of
  // "abcdefgh", so the next word is "next" cut to "nex".
  ASSERT_EQ(CZepInfo::GetWord("abcdefgh next", cursor, word, 4), 1);
  EXPECT_STREQ(word, "abc");
  ASSERT_EQ(CZepInfo::GetWord("abcdefgh next", cursor, word, 4), 1);
  EXPECT_STREQ(word, "nex");
  cursor = 0;
  // A lone backslash at the end is dropped from the word.
  ASSERT_EQ(CZepInfo::GetWord("ab\\", cursor, word, sizeof(word)), 1);
  EXPECT_STREQ(word, "ab");

  cursor = 0;
  int v = 0;
  // The first call reads 42. The second meets "x" and still returns 1, with 0 as the value. The
  // third finds nothing left and returns 0.
  ASSERT_EQ(CZepInfo::GetInt(" 42 x", cursor, v), 1);
  EXPECT_EQ(v, 42);
  ASSERT_EQ(CZepInfo::GetInt(" 42 x", cursor, v), 1);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(CZepInfo::GetInt(" 42 x", cursor, v), 0);

  int l, t, r, b;
  cursor = 0;
  // The four numbers are taken as two corners and sorted: left and right from -10 and 90, top and
  // bottom from 5 and 80. They are then clamped to the bounds 0, 0, 50, 100, giving 0, 5, 50, 80.
  ASSERT_EQ(CZepInfo::GetRect("90 80 -10 5", cursor, l, t, r, b, 0, 0, 50, 100), 1);
  EXPECT_EQ(l, 0);
  EXPECT_EQ(t, 5);
  EXPECT_EQ(r, 50);
  EXPECT_EQ(b, 80);
  cursor = 0;
  // Three numbers are not enough for a rectangle, so 0 comes back.
  EXPECT_EQ(CZepInfo::GetRect("1 2 3", cursor, l, t, r, b, 0, 0, 50, 100), 0);
}

}  // namespace
