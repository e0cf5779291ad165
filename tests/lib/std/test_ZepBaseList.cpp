/*
 * Tests the intrusive doubly linked CZepBaseList, the CZepStringList built on it, and
 * CZepInfiniString, which keeps short text inline and moves longer text to the heap. Each list
 * element carries its own links, so Walk reads the list in both directions and checks that they
 * agree. The list tests pin down where each kind of insert places an element, and that Delete and
 * FastDeleteAll unlink an element without clearing its own links. The string list tests check
 * ownership, and the string tests check when the buffer moves and how big it is.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lib/std/ZepBaseList.h"
#include "lib/std/ZepInfiniString.h"
#include "lib/std/ZepStringList.h"

namespace {

// A list element carrying a one-digit value, so an order reads as a short string.
struct Item : CZepBaseListElem {
  explicit Item(int v) : n(v) {}
  int n;
};

// The list read forwards and, checking every back link, backwards.
std::string Walk(const CZepBaseList& list) {
  std::string fwd, back;
  // Rebuilds the backward walk in forward order so it can be compared with the forward one.
  for (CZepBaseListElem* p = list.GetFirst(); p; p = p->Next()) fwd += char('0' + static_cast<Item*>(p)->n);
  for (CZepBaseListElem* p = list.GetLast(); p; p = p->Prev()) back.insert(back.begin(), char('0' + static_cast<Item*>(p)->n));
  EXPECT_EQ(fwd, back);
  return fwd;
}

TEST(ZepBaseList, InsertAndDelete) {
  Item a(1), b(2), c(3), d(4), e(5);
  CZepBaseList list;
  EXPECT_EQ(list.InsertFirst(&b), &b);
  EXPECT_EQ(list.GetFirst(), &b);
  EXPECT_EQ(list.GetLast(), &b);
  EXPECT_EQ(b.Next(), nullptr);
  EXPECT_EQ(b.Prev(), nullptr);

  // Insert puts the element at the head, as the comment's order shows.
  list.Insert(&a);             // 1 2
  list.InsertLast(&d);         // 1 2 4
  list.InsertAfter(&b, &c);    // 1 2 3 4
  EXPECT_EQ(Walk(list), "1234");
  list.InsertAfter(&d, &e);    // after the last: new last
  EXPECT_EQ(list.GetLast(), &e);
  list.Delete(&e);
  list.InsertBefore(&a, &e);   // before the first: new first
  EXPECT_EQ(list.GetFirst(), &e);
  EXPECT_EQ(Walk(list), "51234");
  list.Delete(&e);
  list.InsertAfter(nullptr, &e);   // null 'after': head
  EXPECT_EQ(Walk(list), "51234");
  list.Delete(&e);
  list.InsertBefore(nullptr, &e);  // null 'before': tail
  EXPECT_EQ(Walk(list), "12345");

  list.Delete(&a);
  EXPECT_EQ(list.GetFirst(), &b);
  EXPECT_EQ(b.Prev(), nullptr);
  EXPECT_EQ(a.Next(), &b);  // the removed element keeps its own links
  list.Delete(&c);
  list.Delete(&e);
  EXPECT_EQ(Walk(list), "24");

  // Resets only the list's first and last pointers; the elements keep their links, as b.Next()
  // shows.
  list.FastDeleteAll();
  EXPECT_EQ(list.GetFirst(), nullptr);
  EXPECT_EQ(list.GetLast(), nullptr);
  EXPECT_EQ(b.Next(), &d);
}

TEST(ZepBaseList, OnlyElementRemoved) {
  Item a(1);
  CZepBaseList list;
  list.InsertLast(&a);
  list.Delete(&a);
  EXPECT_EQ(list.GetFirst(), nullptr);
  EXPECT_EQ(list.GetLast(), nullptr);
}

TEST(ZepStringList, NewestFirstAndFind) {
  CZepStringList list;
  // Copies the text and inserts it at the head, so the newest string comes first; a null string is
  // refused.
  ASSERT_TRUE(list.AllocAndInsert("a"));
  ASSERT_TRUE(list.AllocAndInsert("b"));
  EXPECT_FALSE(list.AllocAndInsert(nullptr));
  ASSERT_NE(list.GetFirst(), nullptr);
  EXPECT_STREQ(list.GetFirst()->GetString(), "b");
  EXPECT_STREQ(list.GetFirst()->Next()->GetString(), "a");
  EXPECT_EQ(list.GetFirst()->Next()->Next(), nullptr);

  EXPECT_EQ(list.Find("A"), nullptr);
  ASSERT_NE(list.FindIgnoreCase("A"), nullptr);
  EXPECT_STREQ(list.FindIgnoreCase("A")->GetString(), "a");
  EXPECT_EQ(list.Find(nullptr), nullptr);

  // The list owns its elements here, so Delete frees the element; Delete(nullptr) does nothing.
  list.Delete(list.Find("b"));
  list.Delete(nullptr);
  EXPECT_STREQ(list.GetFirst()->GetString(), "a");
  // The destructor frees the rest (checked by the sanitizer build).
}

TEST(ZepStringList, NotOwningElements) {
  CZepStringListElem elem(nullptr);
  {
    // A list built with false owns nothing, so neither Delete nor the destructor may free this
    // stack element.
    CZepStringList list(false);
    list.InsertFirst(&elem);
    EXPECT_EQ(list.Find("x"), nullptr);  // elements without text are passed over
    list.Delete(&elem);                  // unlinks only
    EXPECT_EQ(list.GetFirst(), nullptr);
    list.InsertFirst(&elem);
  }  // leaves the element alone
  SUCCEED();
}

TEST(ZepInfiniString, InlineThenHeap) {
  CZepInfiniString16 s;
  EXPECT_STREQ(s.Get(), "");
  // The 16-character type holds 15 characters inline, and the buffer size does not count the
  // terminator.
  EXPECT_EQ(s.GetBufferSize(), 15u);
  const char* pInline = s.Get();

  s.Set("123456789012345");
  EXPECT_EQ(s.Get(), pInline);
  EXPECT_EQ(s.GetBufferSize(), 15u);

  // Sixteen characters no longer fit inline, so the text moves to a heap buffer of exactly 16.
  s.Set("1234567890123456");
  EXPECT_NE(s.Get(), pInline);
  EXPECT_EQ(s.GetBufferSize(), 16u);
  EXPECT_STREQ(s.Get(), "1234567890123456");
  const char* pHeap = s.Get();

  s.Set("abc");
  EXPECT_EQ(s.Get(), pHeap);  // never moves back
  EXPECT_EQ(s.GetBufferSize(), 16u);
  s.Set(nullptr);
  EXPECT_EQ(s.Get(), pHeap);
  EXPECT_STREQ(s.Get(), "");

  CZepInfiniString16 t("keep");
  // A request that already fits returns the current 15; a larger one grows the buffer to 40 and
  // keeps the text.
  EXPECT_EQ(t.EnsureBufferSize(10), 15u);
  EXPECT_EQ(t.EnsureBufferSize(40), 40u);
  EXPECT_STREQ(t.Get(), "keep");
  strcpy(t.GetNoConst(), std::string(40, 'z').c_str());
  EXPECT_EQ(strlen(t.Get()), 40u);

  // The size constructor allocates the requested 100, and the text constructor sizes the buffer to
  // the 50-character text.
  CZepInfiniString32 big(100u);
  EXPECT_EQ(big.GetBufferSize(), 100u);
  EXPECT_STREQ(big.Get(), "");
  CZepInfiniString32 longText(std::string(50, 'q').c_str());
  EXPECT_EQ(longText.GetBufferSize(), 50u);
}

}  // namespace
