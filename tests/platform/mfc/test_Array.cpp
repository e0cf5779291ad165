/*
 * Checks the growable arrays: how capacity grows on each Add, the effect of a grow step and its
 * cap, shifting on insert and remove, and that element constructors and destructors run once per
 * element even when growth moves storage. Tracked counts live instances and CString reference
 * counts show whether growth copied strings. Contents and Fill turn arrays into integer lists and
 * back, so expectations read as vectors of numbers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/mfc/Array.h"
#include "platform/mfc/MFCString.h"

namespace {

// An element that counts its live instances.
struct Tracked {
  // Raised by every constructor and lowered by the destructor, so it equals the live instance
  // count; a test resets it to 0 before relying on it.
  static int s_nLive;
  int m_nValue;
  Tracked() : m_nValue(0) { s_nLive++; }
  Tracked(const Tracked& o) : m_nValue(o.m_nValue) { s_nLive++; }
  // Copies only the value and leaves the count alone, so overwriting an element never changes
  // s_nLive.
  Tracked& operator=(const Tracked& o) = default;
  ~Tracked() { s_nLive--; }
};
int Tracked::s_nLive = 0;

// Makes a pointer from a small integer so arrays can be filled and compared by number; it is never
// dereferenced.
void* P(intptr_t n) { return reinterpret_cast<void*>(n); }

std::vector<intptr_t> Contents(const CPtrArray& a) {
  std::vector<intptr_t> v;
  for (int i = 0; i < a.GetSize(); i++) v.push_back(reinterpret_cast<intptr_t>(a.GetAt(i)));
  return v;
}

void Fill(CPtrArray& a, std::initializer_list<intptr_t> values) {
  for (intptr_t v : values) a.Add(P(v));
}

TEST(Array, CapacitiesWhileAdding) {
  CPtrArray a;
  EXPECT_EQ(a.GetSize(), 0);
  EXPECT_EQ(a.GetCapacity(), 0);
  EXPECT_EQ(a.GetData(), nullptr);

  std::vector<int> capacities;
  for (int i = 0; i < 50; i++) {
    EXPECT_EQ(a.Add(P(i + 1)), i);
    // Records each distinct capacity once, in order, so the vector lists every growth step.
    if (capacities.empty() || capacities.back() != a.GetCapacity()) capacities.push_back(a.GetCapacity());
  }
  // Exact first block, then steps of 4 up to 40 elements, then size / 8.
  EXPECT_EQ(capacities, (std::vector<int>{1, 5, 9, 13, 17, 21, 25, 29, 33, 37, 41, 46, 51}));
  for (int i = 0; i < 50; i++) EXPECT_EQ(a[i], P(i + 1));

  // A fixed step, and the cap of 1024 on the chosen one.
  CArray<unsigned char, unsigned char> bytes;
  // With a grow step of 1000 set, the first Add still allocates exactly one element and only the
  // second adds the step: 1 + 1000.
  bytes.SetSize(0, 1000);
  bytes.Add(1);
  EXPECT_EQ(bytes.GetCapacity(), 1);
  bytes.Add(2);
  EXPECT_EQ(bytes.GetCapacity(), 1001);
  CPtrArray big;
  // At 16384 elements, size / 8 would be 2048, so the expected extra 1024 shows the cap.
  big.SetSize(16384);
  big.Add(nullptr);
  EXPECT_EQ(big.GetCapacity(), 16384 + 1024);

  // RemoveAll frees the block; the next Add allocates exactly one.
  a.RemoveAll();
  EXPECT_EQ(a.GetCapacity(), 0);
  EXPECT_EQ(a.GetData(), nullptr);
  a.Add(P(7));
  EXPECT_EQ(a.GetCapacity(), 1);
}

TEST(Array, SetAtGrowAndInsertAt) {
  CPtrArray a;
  a.SetAtGrow(5, P(9));
  EXPECT_EQ(Contents(a), (std::vector<intptr_t>{0, 0, 0, 0, 0, 9}));
  // Growing an empty array to index 5 allocates exactly six elements and zero-fills indices 0 to
  // 4.
  EXPECT_EQ(a.GetCapacity(), 6);

  struct Case {
    int index, count;
    std::vector<intptr_t> expect;
  } cases[] = {
      {2, 3, {1, 2, 9, 9, 9, 3, 4}},
      {0, 1, {9, 1, 2, 3, 4}},
      {4, 1, {1, 2, 3, 4, 9}},
      {6, 1, {1, 2, 3, 4, 0, 0, 9}},  // beyond the end: zero gap
  };
  for (const Case& c : cases) {
    CPtrArray b;
    Fill(b, {1, 2, 3, 4});
    b.InsertAt(c.index, P(9), c.count);
    EXPECT_EQ(Contents(b), c.expect) << c.index << "," << c.count;
  }

  CPtrArray other, target;
  Fill(other, {7, 8});
  Fill(target, {1, 2, 3});
  target.InsertAt(1, &other);
  EXPECT_EQ(Contents(target), (std::vector<intptr_t>{1, 7, 8, 2, 3}));
}

TEST(Array, RemoveAtKeepsCapacity) {
  struct Case {
    int index, count;
    std::vector<intptr_t> expect;
  } cases[] = {
      {1, 2, {1, 4}},
      {0, 1, {2, 3, 4}},
      {2, 2, {1, 2}},  // the tail: nothing to move
      {0, 4, {}},
  };
  for (const Case& c : cases) {
    CPtrArray b;
    Fill(b, {1, 2, 3, 4});
    // Taken before removal, to show that RemoveAt only shifts elements and never reallocates.
    int nCapacity = b.GetCapacity();
    b.RemoveAt(c.index, c.count);
    EXPECT_EQ(Contents(b), c.expect) << c.index << "," << c.count;
    EXPECT_EQ(b.GetCapacity(), nCapacity);
  }
}

TEST(Array, ElementsAreConstructedAndDestroyedOnce) {
  Tracked::s_nLive = 0;
  {
    CArray<Tracked, const Tracked&> a;
    Tracked t;
    for (int i = 0; i < 10; i++) {
      t.m_nValue = i + 1;
      a.Add(t);
    }
    // Growth moved bytes without extra instances.
    EXPECT_EQ(Tracked::s_nLive, 11);
    int nCapacity = a.GetCapacity();
    // Destroys the seven elements beyond index 2, so 11 - 7 = 4 instances remain, and the capacity
    // stays.
    a.SetSize(3, -1);
    EXPECT_EQ(Tracked::s_nLive, 4);
    EXPECT_EQ(a.GetCapacity(), nCapacity);
    // Default-constructs three new elements with value 0, raising the count to 7.
    a.SetSize(6, -1);
    EXPECT_EQ(a[5].m_nValue, 0);
    // Two copies of t, value 10, go in at index 1: 1, 10, 10, 2, 3, 0, 0, 0, with 9 live
    // instances.
    a.InsertAt(1, t, 2);
    EXPECT_EQ(Tracked::s_nLive, 9);
    EXPECT_EQ(a[0].m_nValue, 1);
    EXPECT_EQ(a[1].m_nValue, 10);
    EXPECT_EQ(a[3].m_nValue, 2);
    // Destroys 1, 10, 10 and 2, leaving four elements plus t, with 3 at the front.
    a.RemoveAt(0, 4);
    EXPECT_EQ(Tracked::s_nLive, 5);
    EXPECT_EQ(a[0].m_nValue, 3);
  }
  EXPECT_EQ(Tracked::s_nLive, 0);
}

TEST(Array, StringElementsMoveWithTheirBuffers) {
  CString word("shared");
  {
    CArray<CString, CString> a;
    for (int i = 0; i < 10; i++) a.Add(word);
    EXPECT_EQ(word.GetData()->nRefs, 11);  // growth copied no strings
    const char* pBuffer = a[9];
    EXPECT_EQ(pBuffer, static_cast<const char*>(word));
    a.SetSize(3, -1);  // the 7 beyond index 2 are released
    EXPECT_EQ(word.GetData()->nRefs, 4);
    // Indices 3 and 4 are filled with empty strings before "new" is stored at 5.
    a.SetAtGrow(5, "new");
    EXPECT_TRUE(a[3].IsEmpty());
    EXPECT_EQ(a.GetAt(5), "new");
  }
  EXPECT_EQ(word.GetData()->nRefs, 1);
}

TEST(Array, PtrArrayExtras) {
  CPtrArray a, b;
  Fill(a, {1, 2, 3});
  Fill(b, {4, 5});
  // The return value is the index where the appended elements begin, the old size.
  EXPECT_EQ(a.Append(b), 3);
  EXPECT_EQ(Contents(a), (std::vector<intptr_t>{1, 2, 3, 4, 5}));
  // Appending an array to itself copies its five elements once.
  EXPECT_EQ(a.Append(a), 5);
  EXPECT_EQ(Contents(a), (std::vector<intptr_t>{1, 2, 3, 4, 5, 1, 2, 3, 4, 5}));

  b.Copy(a);
  EXPECT_EQ(Contents(b), Contents(a));

  b.RemoveAt(2, 8);
  EXPECT_GT(b.GetCapacity(), 2);
  b.FreeExtra();
  EXPECT_EQ(b.GetCapacity(), 2);
  EXPECT_EQ(Contents(b), (std::vector<intptr_t>{1, 2}));
  b.RemoveAt(0, 2);
  // On an empty array FreeExtra releases the block, leaving a null data pointer.
  b.FreeExtra();
  EXPECT_EQ(b.GetData(), nullptr);
}

}  // namespace
