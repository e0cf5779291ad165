/*
 * Tests the reference-counted CString: copies that share a buffer until one is written, the shared
 * empty string behind every empty or null form, buffer reuse and locking, extraction, search,
 * editing, trimming, comparison, concatenation, direct buffer access and formatting. IsSharedEmpty
 * compares the data block with _afxDataNil and Refs reads its nRefs, so a test can tell whether an
 * operation shared, copied or reallocated. Many checks compare the const char* pointers for the
 * same purpose.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/mfc/MFCString.h"

namespace {

// True only for the one shared empty block, not for an allocated buffer holding no text.
bool IsSharedEmpty(const CString& s) { return s.GetData() == _afxDataNil; }
int Refs(const CString& s) { return s.GetData()->nRefs; }

TEST(CString, CopiesShareUntilOneChanges) {
  CString a("hello");
  CString b(a);
  EXPECT_EQ(Refs(a), 2);
  EXPECT_EQ((const char*)a, (const char*)b);

  // Writing to b first gives it a private copy, so a drops back to one reference.
  b.MakeUpper();
  EXPECT_STREQ(a, "hello");
  EXPECT_STREQ(b, "HELLO");
  EXPECT_EQ(Refs(a), 1);
  EXPECT_EQ(Refs(b), 1);

  CString c = a;
  c.SetAt(0, 'j');
  EXPECT_STREQ(a, "hello");
  EXPECT_STREQ(c, "jello");

  CString d = a;
  d += " world";
  EXPECT_STREQ(a, "hello");
  EXPECT_STREQ(d, "hello world");

  // Adding nothing leaves a shared buffer shared.
  CString e = a;
  e += "";
  // Only a and e share here; b, c and d each took a private buffer when changed.
  EXPECT_EQ(Refs(a), 2);
}

TEST(CString, EmptyAndNullFormsUseTheSharedEmptyString) {
  CString def;
  CString fromNull((const char*)nullptr);
  CString abc("abc");
  CString assignedNull("x");
  assignedNull = (const char*)nullptr;
  EXPECT_TRUE(IsSharedEmpty(def));
  EXPECT_TRUE(IsSharedEmpty(fromNull));
  EXPECT_TRUE(IsSharedEmpty(abc.Left(0)));
  EXPECT_TRUE(IsSharedEmpty(abc.Mid(5)));
  EXPECT_TRUE(IsSharedEmpty(CString() + CString()));
  EXPECT_TRUE(IsSharedEmpty(CString('x', 0)));
  EXPECT_STREQ(assignedNull, "");
  EXPECT_TRUE(IsSharedEmpty(AfxGetEmptyString()));
  EXPECT_STREQ(AfxGetEmptyString(), "");

  CString s("hello");
  s.Empty();
  EXPECT_TRUE(IsSharedEmpty(s));
}

TEST(CString, AssignmentReusesAnExclusiveBuffer) {
  CString s("a long enough text");
  const char* before = s;
  s = "short";
  // The unshared 18-character buffer is large enough, so the assignment writes into it.
  EXPECT_EQ((const char*)s, before);
  EXPECT_EQ(s.GetAllocLength(), 18);
  EXPECT_EQ(s.GetLength(), 5);
  s = "";
  // Assigning empty text reuses the buffer too, rather than switching to the shared empty string.
  EXPECT_FALSE(IsSharedEmpty(s));
  EXPECT_EQ(s.GetLength(), 0);
  EXPECT_EQ(s.GetAllocLength(), 18);
}

TEST(CString, LockedBufferIsCopiedNotSharedAndSurvivesEmpty) {
  CString s("locked");
  s.LockBuffer();
  EXPECT_EQ(Refs(s), -1);
  CString copy(s);
  // A locked buffer is never shared, so the copy gets its own.
  EXPECT_NE((const char*)copy, (const char*)s);
  EXPECT_STREQ(copy, "locked");
  CString assigned;
  assigned = s;
  EXPECT_NE((const char*)assigned, (const char*)s);

  const char* buf = s;
  s.Empty();
  // On a locked string Empty keeps the buffer and only sets the length to 0.
  EXPECT_EQ((const char*)s, buf);
  EXPECT_EQ(s.GetLength(), 0);
  s.UnlockBuffer();
  EXPECT_EQ(Refs(s), 1);
}

TEST(CString, ExtractionTable) {
  struct Case {
    const char* text;
    int first, count;  // count -1: the one-argument Mid
    const char* want;
  } cases[] = {
      {"abcdef", -2, 3, "abc"}, {"abcdef", 2, 2, "cd"}, {"abcdef", 4, 10, "ef"},
      {"abc", 5, -1, ""},       {"abc", 1, -1, "bc"},   {"abc", 0, -5, ""},
      {"abc", 3, 1, ""},
  };
  // A negative first counts as 0, so Mid(-2, 3) gives "abc"; a count past the end stops there, and
  // a start at or past the end gives empty text.
  for (const Case& c : cases) {
    CString s(c.text);
    CString got = c.count == -1 ? s.Mid(c.first) : s.Mid(c.first, c.count);
    EXPECT_STREQ(got, c.want) << c.text << " Mid(" << c.first << "," << c.count << ")";
  }

  CString abc("abc");
  // Taking the whole string shares its buffer, as Right(10) does below.
  EXPECT_EQ((const char*)abc.Mid(0), (const char*)abc);  // shares
  EXPECT_EQ((const char*)abc.Right(10), (const char*)abc);
  EXPECT_STREQ(abc.Right(2), "bc");
  EXPECT_STREQ(abc.Left(2), "ab");
  EXPECT_STREQ(abc.Left(-1), "");
  EXPECT_STREQ(CString("aabbcc").SpanIncluding("ab"), "aabb");
  EXPECT_STREQ(CString("aabbcc").SpanExcluding("c"), "aabb");
}

TEST(CString, SearchTable) {
  CString abc("abcabc");
  EXPECT_EQ(abc.Find('c'), 2);
  EXPECT_EQ(abc.Find('c', 3), 5);
  EXPECT_EQ(abc.Find('c', 6), -1);
  EXPECT_EQ(CString("abc").Find('c', 3), -1);
  // An empty needle is found at the start index while that index is not past the length.
  EXPECT_EQ(CString("abc").Find("", 3), 3);
  EXPECT_EQ(CString("abc").Find("", 4), -1);
  EXPECT_EQ(abc.Find("ca"), 2);
  EXPECT_EQ(abc.Find("bc", 2), 4);
  EXPECT_EQ(abc.Find("x"), -1);
  EXPECT_EQ(abc.ReverseFind('a'), 3);
  EXPECT_EQ(abc.ReverseFind('z'), -1);
  EXPECT_EQ(abc.FindOneOf("xc"), 2);
  EXPECT_EQ(abc.FindOneOf("xyz"), -1);
}

TEST(CString, ReplaceRemoveInsertDelete) {
  CString s("aaa");
  // "aa" matches at index 0 and the single "a" left cannot match, so one replacement gives "ba".
  EXPECT_EQ(s.Replace("aa", "b"), 1);
  EXPECT_STREQ(s, "ba");

  CString unchanged("abc");
  CString share = unchanged;
  EXPECT_EQ(unchanged.Replace("", "x"), 0);
  EXPECT_EQ(unchanged.Replace((const char*)nullptr, "x"), 0);
  EXPECT_EQ(unchanged.Replace("zz", "x"), 0);
  // None of the three calls found a match, so none made a private copy.
  EXPECT_EQ(Refs(share), 2);  // no occurrence: no private copy

  CString grow("a.b.c");
  CString other = grow;
  // The shared buffer is copied first, so other keeps its dots; "a--b--c" has 7 characters.
  EXPECT_EQ(grow.Replace(".", "--"), 2);
  EXPECT_STREQ(grow, "a--b--c");
  EXPECT_STREQ(other, "a.b.c");
  EXPECT_EQ(grow.Replace("--", (const char*)nullptr), 2);
  EXPECT_STREQ(grow, "abc");
  EXPECT_EQ(grow.GetAllocLength(), 7);  // shrinking keeps the buffer

  CString chars("banana");
  EXPECT_EQ(chars.Replace('a', 'o'), 3);
  EXPECT_STREQ(chars, "bonono");
  EXPECT_EQ(chars.Replace('o', 'o'), 0);
  EXPECT_EQ(chars.Remove('o'), 3);
  EXPECT_STREQ(chars, "bnn");

  CString d("abcd");
  EXPECT_EQ(d.Delete(1, 2), 4);
  EXPECT_STREQ(d, "ad");
  CString tail("abcd");
  EXPECT_EQ(tail.Delete(2, 100), 4);  // a run past the end stops at the end
  EXPECT_STREQ(tail, "ab");
  // A start past the end deletes nothing, as does a count of 0.
  EXPECT_EQ(tail.Delete(5, 1), 2);
  EXPECT_EQ(tail.Delete(0, 0), 2);
  EXPECT_STREQ(tail, "ab");

  CString ins("ac");
  EXPECT_EQ(ins.Insert(1, 'b'), 3);
  // A negative index inserts at the front and one past the end appends.
  EXPECT_EQ(ins.Insert(-4, "<<"), 5);
  EXPECT_EQ(ins.Insert(99, ">"), 6);
  EXPECT_STREQ(ins, "<<abc>");
  EXPECT_EQ(ins.Insert(2, ""), 6);
  // Inserting a string into itself.
  CString self("xy");
  // The argument points into self's own buffer, yet the result is "x" + "xy" + "y".
  self.Insert(1, (const char*)self);
  EXPECT_STREQ(self, "xxyy");
}

TEST(CString, TrimAndCase) {
  CString r("a b  ");
  r.TrimRight();
  EXPECT_STREQ(r, "a b");
  CString l("   ");
  l.TrimLeft();
  EXPECT_STREQ(l, "");
  CString x("xxaxx");
  x.TrimLeft('x');
  x.TrimRight('x');
  EXPECT_STREQ(x, "a");
  CString set("-=a=-");
  set.TrimLeft("=-");
  set.TrimRight("=-");
  EXPECT_STREQ(set, "a");
  set.TrimRight((const char*)nullptr);
  set.TrimLeft("");
  EXPECT_STREQ(set, "a");

  CString mixed("Ab9\xC4z");
  mixed.MakeUpper();
  // Only ASCII letters change case; the high byte stays as it is.
  EXPECT_STREQ(mixed, "AB9\xC4Z");
  mixed.MakeLower();
  EXPECT_STREQ(mixed, "ab9\xC4z");
  mixed.MakeReverse();
  // The literal is split after \xC4 because the hex escape would otherwise swallow the 9.
  EXPECT_STREQ(mixed, "z\xC4" "9ba");
}

TEST(CString, ComparisonIsByteOrder) {
  CString b("B");
  // 'B' is 66 and 'a' is 97, so upper case sorts first.
  EXPECT_LT(b.Compare("a"), 0);
  EXPECT_EQ(CString("abc").CompareNoCase("ABC"), 0);
  EXPECT_GT(CString("\xE9").Compare("a"), 0);  // high bytes compare unsigned
  EXPECT_TRUE(b == "B");
  EXPECT_TRUE("B" == b);
  EXPECT_TRUE("a" > b);
  EXPECT_TRUE(b < "a");
  EXPECT_TRUE(CString("a") >= CString("a"));
  EXPECT_TRUE("a" != b);
}

TEST(CString, ConcatenationForms) {
  CString a("ab");
  EXPECT_STREQ(a + "cd", "abcd");
  EXPECT_STREQ("cd" + a, "cdab");
  EXPECT_STREQ(a + 'x', "abx");
  EXPECT_STREQ('x' + a, "xab");
  EXPECT_STREQ(a + (const char*)nullptr, "ab");
  EXPECT_EQ((a + a).GetAllocLength(), 4);

  CString grow("ab");
  // Appending a string to itself reads its text before changing it.
  grow += grow;  // appending itself
  EXPECT_STREQ(grow, "abab");
  grow += 'c';
  EXPECT_EQ(grow.GetAllocLength(), 5);  // exact growth, no reserve
}

TEST(CString, GetBufferAndReleaseBuffer) {
  CString s("abc");
  char* p = s.GetBuffer(10);
  EXPECT_EQ(s.GetAllocLength(), 10);
  EXPECT_EQ(s.GetLength(), 3);
  strcpy(p, "hello");
  // -1 makes ReleaseBuffer measure the length up to the terminator.
  s.ReleaseBuffer(-1);
  EXPECT_EQ(s.GetLength(), 5);
  EXPECT_STREQ(s, "hello");

  // A shared buffer is copied before the caller may write.
  CString shared = s;
  char* q = s.GetBuffer(0);
  EXPECT_NE(q, (const char*)shared);
  q[0] = 'j';
  s.ReleaseBuffer();
  EXPECT_STREQ(shared, "hello");
  EXPECT_STREQ(s, "jello");

  // A length beyond the buffer, or a text without terminator, stays inside.
  CString t("abc");
  char* w = t.GetBuffer(4);
  memset(w, 'z', 5);  // fills every byte including the terminator slot
  // Without a terminator the measured length stops at the allocated 4, and an explicit 100 is cut
  // to 4 too.
  t.ReleaseBuffer(-1);
  EXPECT_EQ(t.GetLength(), 4);
  t.ReleaseBuffer(100);
  EXPECT_EQ(t.GetLength(), 4);

  CString u;
  strcpy(u.GetBufferSetLength(3), "xyz");
  EXPECT_EQ(u.GetLength(), 3);
  EXPECT_STREQ(u, "xyz");
  u.GetBuffer(20);
  u.FreeExtra();
  EXPECT_EQ(u.GetAllocLength(), 3);

  CString empty;
  empty.ReleaseBuffer(5);  // no buffer reserved: stays the shared empty string
  EXPECT_TRUE(IsSharedEmpty(empty));
  EXPECT_EQ(empty.GetLength(), 0);
}

TEST(CString, FormatFitsAnyLength) {
  CString s;
  s.Format("%d-%s-%c-%5.2f", 42, "x", 'y', 3.14159);
  // "%5.2f" pads 3.14 to five characters, hence the space.
  EXPECT_STREQ(s, "42-x-y- 3.14");

  // Widths and wide conversions the old size estimate would have missed.
  s.Format("%400.1f|%ls", 1.0, L"w");
  // 400 characters of padded number plus "|" and "w" make 402.
  EXPECT_EQ(s.GetLength(), 402);
  std::string big(5000, 'q');
  s.Format("[%s]", big.c_str());
  EXPECT_EQ(s.GetLength(), 5002);

  // Formatting a string's own text into itself.
  CString self("abc");
  // Both arguments point at the old text and are read before the result replaces it.
  self.Format("%s%s", (const char*)self, (const char*)self);
  EXPECT_STREQ(self, "abcabc");

  // The overload taking a number leaves s empty, and FormatMessage with "%1" but no argument
  // leaves keep unchanged.
  s.Format(7ul);
  EXPECT_TRUE(s.IsEmpty());
  CString keep("keep");
  keep.FormatMessage("%1");
  EXPECT_STREQ(keep, "keep");
}

}  // namespace
