/*
 * Tests for an intrusive doubly linked list, its variant whose items have virtual destructors, and
 * a hash that chains items into bins. Test items derive from the item base classes and carry a
 * value. Helpers walk forward through GetFirst and Next and backward through GetLast and Prev, so
 * every check covers both link directions. Items are stack or heap objects owned by the test: the
 * heap items are deleted by the test itself after Delete unlinks them. A hash walk visits bins in
 * index order and, within each bin, newest item first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/shared/BaseHash.h"
#include "engine/shared/BaseList.h"

namespace {

struct Node : CBaseListItem {
  int nValue;
  explicit Node(int n) : nValue(n) {
    // Clearing the links and data pointer here makes every node start out unlinked.
    m_pNext = m_pPrev = nullptr;
    m_pData = nullptr;
  }
};

std::vector<int> Forward(const CBaseList& list) {
  std::vector<int> out;
  // The cast relies on every item in these lists being a Node.
  for (CBaseListItem* p = list.GetFirst(); p; p = p->Next()) out.push_back(static_cast<Node*>(p)->nValue);
  return out;
}

std::vector<int> Backward(const CBaseList& list) {
  std::vector<int> out;
  // Comparing this with Forward catches a broken Prev link that a forward walk alone would miss.
  for (CBaseListItem* p = list.GetLast(); p; p = p->Prev()) out.push_back(static_cast<Node*>(p)->nValue);
  return out;
}

TEST(BaseList, InsertAtBothEndsAndDeleteKeepsLinksConsistent) {
  CBaseList list;
  EXPECT_EQ(list.GetFirst(), nullptr);
  Node a(1), b(2), c(3), d(4);
  EXPECT_EQ(list.Insert(&b), &b);  // Insert is InsertFirst
  // After this insert the list is a, b; the two InsertLast calls then give a, b, c, d.
  list.InsertFirst(&a);
  list.InsertLast(&c);
  list.InsertLast(&d);
  EXPECT_EQ(Forward(list), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(Backward(list), (std::vector<int>{4, 3, 2, 1}));

  list.Delete(&b);  // middle
  list.Delete(&a);  // first
  list.Delete(&d);  // last
  EXPECT_EQ(Forward(list), (std::vector<int>{3}));
  EXPECT_EQ(Backward(list), (std::vector<int>{3}));
  list.Delete(&c);
  EXPECT_EQ(list.GetFirst(), nullptr);
  EXPECT_EQ(list.GetLast(), nullptr);
}

TEST(BaseList, InsertNextToAPosition) {
  CBaseList list;
  Node a(1), b(2), c(3), d(4), e(5), f(6);
  // A null position puts the item at the head (after) or the tail (before).
  EXPECT_EQ(list.InsertAfter(nullptr, &b), &b);
  EXPECT_EQ(list.InsertBefore(nullptr, &d), &d);
  // Trace: b alone, then d at the tail gives b, d, and this puts a at the head, giving a, b, d;
  // the next three calls fill in c, f and e.
  list.InsertAfter(nullptr, &a);
  list.InsertAfter(&b, &c);  // between b and d
  list.InsertAfter(&d, &f);  // new last
  list.InsertBefore(&f, &e);
  EXPECT_EQ(Forward(list), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(Backward(list), (std::vector<int>{6, 5, 4, 3, 2, 1}));
  Node z(0);
  list.InsertBefore(&a, &z);  // new first
  EXPECT_EQ(list.GetFirst(), &z);
  EXPECT_EQ(z.Prev(), nullptr);
  // Three plain inserts come back in reverse; the first one is last.
  CBaseList fresh;
  Node x(7), y(8), w(9);
  fresh.Insert(&x);
  fresh.Insert(&y);
  fresh.Insert(&w);
  EXPECT_EQ(Forward(fresh), (std::vector<int>{9, 8, 7}));
  EXPECT_EQ(fresh.GetLast(), &x);
  // Deleting the head has to promote y and clear its Prev, which the next two checks confirm.
  fresh.Delete(&w);
  EXPECT_EQ(fresh.GetFirst(), &y);
  EXPECT_EQ(y.Prev(), nullptr);
}

// The destructor counts itself in a static, so the test can see that deleting through a base
// pointer runs the derived destructor.
struct VirtNode : CVirtBaseListItem {
  static int s_nDestroyed;
  int nValue;
  explicit VirtNode(int n) : nValue(n) {}
  ~VirtNode() override { s_nDestroyed++; }
};
int VirtNode::s_nDestroyed = 0;

TEST(VirtBaseList, InsertIsFirstAndItemsDieThroughTheBase) {
  CVirtBaseList list;
  list.Insert(new VirtNode(1));
  list.Insert(new VirtNode(2));
  list.InsertLast(new VirtNode(3));
  std::vector<int> values;
  for (CVirtBaseListItem* p = list.GetFirst(); p; p = p->Next()) values.push_back(static_cast<VirtNode*>(p)->nValue);
  EXPECT_EQ(values, (std::vector<int>{2, 1, 3}));
  EXPECT_EQ(static_cast<VirtNode*>(list.GetLast())->nValue, 3);
  VirtNode::s_nDestroyed = 0;
  // Each item is unlinked before it is deleted, so the list never holds a freed item; the loop
  // ends once GetFirst returns null.
  while (CVirtBaseListItem* p = list.GetFirst()) {
    list.Delete(p);
    delete p;
  }
  EXPECT_EQ(VirtNode::s_nDestroyed, 3);
  EXPECT_EQ(list.GetLast(), nullptr);

  VirtNode a(1), b(2), c(3);
  list.InsertBefore(nullptr, &b);
  list.InsertBefore(&b, &a);
  list.InsertAfter(&b, &c);
  values.clear();
  for (CVirtBaseListItem* p = list.GetFirst(); p; p = p->Next()) values.push_back(static_cast<VirtNode*>(p)->nValue);
  EXPECT_EQ(values, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(list.GetLast(), &c);
  // These stack nodes are unlinked before they go out of scope.
  for (VirtNode* p : {&a, &b, &c}) list.Delete(p);
  VirtNode::s_nDestroyed = 0;
}

struct Entry : CBaseHashItem {
  std::string sName;
  explicit Entry(const std::string& s) : sName(s) {}
  // Names are binned by length modulo the parent's bin count, e.g. "SIXSIX" in 5 bins goes to 6 %
  // 5 = 1.
  unsigned int HashFunc() override { return unsigned(sName.size() % GetParentHash()->GetNumBins()); }
};

std::vector<std::string> Walk(const CBaseHash& hash) {
  std::vector<std::string> out;
  for (CBaseHashItem* p = hash.GetFirst(); p; p = p->Next()) out.push_back(static_cast<Entry*>(p)->sName);
  return out;
}

TEST(BaseHash, WalkVisitsBinsInOrderEachNewestFirst) {
  CBaseHash hash(5);
  EXPECT_EQ(hash.GetNumBins(), 5u);
  EXPECT_EQ(hash.GetFirst(), nullptr);
  // Bins by length: AB -> 2, C -> 1, DEF -> 3, XY -> 2, FIVE5 -> 0, SIXSIX -> 1.
  Entry ab("AB"), c("C"), def("DEF"), xy("XY"), five("FIVE5"), six("SIXSIX");
  for (Entry* p : {&ab, &c, &def, &xy, &five, &six}) hash.Insert(p);
  // Bin 0 holds FIVE5; bin 1 holds C, then the later SIXSIX ahead of it; bin 2 holds XY ahead of
  // AB; bin 3 holds DEF.
  EXPECT_EQ(Walk(hash), (std::vector<std::string>{"FIVE5", "SIXSIX", "C", "XY", "AB", "DEF"}));
  EXPECT_EQ(ab.GetParentHash(), &hash);
  EXPECT_EQ(xy.GetBin(), 2u);
  EXPECT_EQ(xy.NextInBin(), &ab);
  EXPECT_EQ(ab.NextInBin(), nullptr);
  EXPECT_EQ(hash.GetFirstInBin(4), nullptr);
  // A bin index past the table size reads as empty instead of failing.
  EXPECT_EQ(hash.GetFirstInBin(99), nullptr);

  // Emptying a bin in the middle: the walk steps over it.
  hash.Delete(&xy);
  hash.Delete(&ab);
  EXPECT_EQ(Walk(hash), (std::vector<std::string>{"FIVE5", "SIXSIX", "C", "DEF"}));
  hash.Delete(&def);
  // Once DEF is gone, C in bin 1 is the last item, so its Next is null.
  EXPECT_EQ(c.Next(), nullptr);
}

TEST(BaseHash, WalksBothWaysOverEmptyBins) {
  CBaseHash hash(5);
  EXPECT_EQ(hash.GetLast(), nullptr);
  // Bins 1 and 3 only (lengths 1, 6 and 3, 8).
  Entry a("A"), b("BBBBBB"), c("CCC"), d("DDDDDDDD");
  for (Entry* p : {&a, &b, &c, &d}) EXPECT_EQ(hash.Insert(p), p);
  EXPECT_EQ(hash.GetFirst(), &b);  // newest of bin 1
  // Both the forward and the backward walk must step across the empty bin 2 between bins 1 and 3.
  EXPECT_EQ(Walk(hash), (std::vector<std::string>{"BBBBBB", "A", "DDDDDDDD", "CCC"}));
  EXPECT_EQ(c.Next(), nullptr);
  EXPECT_EQ(hash.GetLast(), &c);
  std::vector<std::string> back;
  for (CBaseHashItem* p = hash.GetLast(); p; p = p->Prev()) back.push_back(static_cast<Entry*>(p)->sName);
  EXPECT_EQ(back, (std::vector<std::string>{"CCC", "DDDDDDDD", "A", "BBBBBB"}));
  EXPECT_EQ(hash.GetFirstInBin(2), nullptr);
  for (Entry* p : {&a, &b, &c, &d}) hash.Delete(p);
}

TEST(BaseHash, TableWithoutBinsHoldsNothing) {
  CBaseHash empty;
  Entry a("A");
  EXPECT_EQ(empty.GetNumBins(), 0u);
  // With zero bins the insert stores nothing that a walk can find.
  empty.Insert(&a);
  EXPECT_EQ(empty.GetFirst(), nullptr);
  CBaseHash zero(0);
  EXPECT_EQ(zero.GetFirst(), nullptr);
}

}  // namespace
