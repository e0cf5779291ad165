/*
 * Tests the doubly linked pointer list: order after head, tail and positional inserts, search by
 * value and index, removal while iterating, node reuse, and the CObject list. Forward walks from
 * the head with GetNext and Backward from the tail with GetPrev; checking both directions confirms
 * the next and prev links agree. NodeReuseOrder compares POSITION values as addresses to see how
 * nodes are laid out and reused.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/mfc/PtrList.h"

namespace {

void* ListPtr(intptr_t n) { return reinterpret_cast<void*>(n); }

std::vector<intptr_t> Forward(CPtrList& list) {
  std::vector<intptr_t> v;
  // GetNext returns the element at pos and moves pos on, to null after the tail, which ends the
  // loop.
  POSITION pos = list.GetHeadPosition();
  while (pos) v.push_back(reinterpret_cast<intptr_t>(list.GetNext(pos)));
  return v;
}

std::vector<intptr_t> Backward(CPtrList& list) {
  std::vector<intptr_t> v;
  POSITION pos = list.GetTailPosition();
  while (pos) v.push_back(reinterpret_cast<intptr_t>(list.GetPrev(pos)));
  return v;
}

TEST(List, OrderOfAddsAndInserts) {
  CPtrList list;
  EXPECT_EQ(list.GetHeadPosition(), nullptr);
  list.AddTail(ListPtr(1));
  list.AddTail(ListPtr(2));
  list.AddHead(ListPtr(3));
  EXPECT_EQ(Forward(list), (std::vector<intptr_t>{3, 1, 2}));
  EXPECT_EQ(Backward(list), (std::vector<intptr_t>{2, 1, 3}));

  list.InsertBefore(list.GetHeadPosition(), ListPtr(4));  // new head
  list.InsertAfter(list.GetTailPosition(), ListPtr(5));   // new tail
  // FindIndex(2) is 1 in 4, 3, 1, 2, 5, so 6 goes before it; then FindIndex(2) is 6 and 7 follows
  // it.
  list.InsertBefore(list.FindIndex(2), ListPtr(6));
  list.InsertAfter(list.FindIndex(2), ListPtr(7));
  list.InsertBefore(nullptr, ListPtr(8));  // AddHead
  list.InsertAfter(nullptr, ListPtr(9));   // AddTail
  EXPECT_EQ(Forward(list), (std::vector<intptr_t>{8, 4, 3, 6, 7, 1, 2, 5, 9}));
  EXPECT_EQ(Backward(list), (std::vector<intptr_t>{9, 5, 2, 1, 7, 6, 3, 4, 8}));
  EXPECT_EQ(list.GetCount(), 9);

  EXPECT_EQ(list.RemoveHead(), ListPtr(8));
  EXPECT_EQ(list.RemoveTail(), ListPtr(9));
  EXPECT_EQ(Forward(list), (std::vector<intptr_t>{4, 3, 6, 7, 1, 2, 5}));

  // Adding whole lists keeps their order, also when a list adds itself.
  CPtrList other;
  other.AddTail(ListPtr(10));
  other.AddTail(ListPtr(11));
  // A whole list added at the head keeps its order, 10 then 11.
  list.AddHead(&other);
  list.AddTail(&other);
  EXPECT_EQ(Forward(list), (std::vector<intptr_t>{10, 11, 4, 3, 6, 7, 1, 2, 5, 10, 11}));
  // Only the two elements present when the call starts are appended, so the list doubles once.
  other.AddTail(&other);
  EXPECT_EQ(Forward(other), (std::vector<intptr_t>{10, 11, 10, 11}));
}

TEST(List, FindAndFindIndex) {
  CPtrList list;
  for (intptr_t v : {5, 7, 5, 9}) list.AddTail(ListPtr(v));
  POSITION first = list.Find(ListPtr(5));
  ASSERT_EQ(first, list.FindIndex(0));
  // The second argument starts the search after that position, finding the 5 at index 2.
  POSITION second = list.Find(ListPtr(5), first);
  EXPECT_EQ(second, list.FindIndex(2));
  EXPECT_EQ(list.Find(ListPtr(5), second), nullptr);
  EXPECT_EQ(list.Find(ListPtr(42)), nullptr);

  struct Case {
    int index;
    bool found;
  } cases[] = {{-1, false}, {0, true}, {3, true}, {4, false}, {1000, false}};
  // Negative indexes and indexes at or past the count of 4 give null.
  for (const Case& c : cases) EXPECT_EQ(list.FindIndex(c.index) != nullptr, c.found) << c.index;
  EXPECT_EQ(list.GetAt(list.FindIndex(3)), ListPtr(9));
}

TEST(List, RemovingWhileIterating) {
  CPtrList list;
  for (intptr_t v = 1; v <= 25; v++) list.AddTail(ListPtr(v));
  POSITION pos = list.GetHeadPosition();
  while (pos) {
    // The position is saved before GetNext moves pos on, so removing that node leaves pos valid.
    POSITION current = pos;
    intptr_t v = reinterpret_cast<intptr_t>(list.GetNext(pos));
    if (v % 2 == 0) list.RemoveAt(current);
  }
  // Removing the 12 even values from 1 to 25 leaves 13.
  EXPECT_EQ(list.GetCount(), 13);
  EXPECT_EQ(Forward(list).front(), 1);
  EXPECT_EQ(Forward(list).back(), 25);
  // Removing the head and the tail moves both ends.
  list.RemoveAt(list.GetHeadPosition());
  list.RemoveAt(list.GetTailPosition());
  EXPECT_EQ(Forward(list).front(), 3);
  EXPECT_EQ(Backward(list).front(), 23);

  // Emptying the list and starting again works (all blocks were freed).
  pos = list.GetHeadPosition();
  while (pos) {
    POSITION current = pos;
    list.GetNext(pos);
    list.RemoveAt(current);
  }
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.GetHeadPosition(), nullptr);
  EXPECT_EQ(list.GetTailPosition(), nullptr);
  list.AddTail(ListPtr(1));
  EXPECT_EQ(Forward(list), (std::vector<intptr_t>{1}));
}

TEST(List, NodeReuseOrder) {
  // Nodes of a block are handed out in address order; a freed node is the
  // next one reused.
  CPtrList list;
  POSITION a = list.AddTail(ListPtr(1));
  POSITION b = list.AddTail(ListPtr(2));
  POSITION c = list.AddTail(ListPtr(3));
  // Each node takes three pointers, and consecutive adds use adjacent nodes of one block.
  EXPECT_EQ(reinterpret_cast<char*>(b) - reinterpret_cast<char*>(a), static_cast<long>(3 * sizeof(void*)));
  EXPECT_EQ(reinterpret_cast<char*>(c) - reinterpret_cast<char*>(b), static_cast<long>(3 * sizeof(void*)));
  list.RemoveAt(a);
  list.RemoveAt(c);
  // The last node freed is reused first: c, removed after a, comes back before it.
  EXPECT_EQ(list.AddHead(ListPtr(4)), c);
  EXPECT_EQ(list.AddHead(ListPtr(5)), a);
}

TEST(List, ObList) {
  CObject x, y, z;
  CObList list;
  list.AddTail(&x);
  list.AddHead(&y);
  // Find matches &x by pointer, so z is inserted between y and x.
  list.InsertBefore(list.Find(&x), &z);
  std::vector<CObject*> order;
  POSITION pos = list.GetHeadPosition();
  while (pos) order.push_back(list.GetNext(pos));
  EXPECT_EQ(order, (std::vector<CObject*>{&y, &z, &x}));
  list.RemoveAll();
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.GetHeadPosition(), nullptr);
}

}  // namespace
