/*
 * Checks that a logic starts invalid with zeroed words, how Init resets some of its fields while
 * keeping others, and that Init and Term free the user class it holds. Also checks that the
 * manager registers functions under exact names with ids in order of adding, refuses a null
 * function, and on a repeated name points the name at the newer template without raising the
 * count.
 */
#include <gtest/gtest.h>

#include "engine/core/LogicMgr.h"

namespace {

// Distinct functions whose addresses tell logics apart; FuncC has no registered name until it
// replaces "Walk".
int FuncA(CDynamic*) { return 1; }
int FuncB(CDynamic*) { return 2; }
int FuncC(CDynamic*) { return 3; }

// Counts live instances, so the tests can see whether a logic deleted the user class it was given.
class CountedUser : public CUserBase {
 public:
  static int s_nAlive;
  CountedUser() { s_nAlive++; }
  ~CountedUser() override { s_nAlive--; }
  int Archive(CArchiver*, int, DWORD, long) override { return 1; }
  DWORD GetClassKey() override { return 0x55534552; }
};
int CountedUser::s_nAlive = 0;

TEST(Logic, ConstructionInitAndTerm) {
  CLogic logic(nullptr, 4, 0);
  EXPECT_FALSE(logic.IsValid());
  EXPECT_EQ(logic.GetType(), 9);
  EXPECT_EQ(logic.GetState(), 0u);
  for (DWORD dwVar : logic.m_aryVars) EXPECT_EQ(dwVar, 0u);
  EXPECT_EQ(logic.Call(nullptr), 0);  // no function

  // A null function makes Init fail.
  EXPECT_EQ(logic.Init(nullptr, 0), 0);
  for (int i = 0; i < LOGIC_NUM_VARS; i++) logic.m_aryVars[i] = DWORD(i + 1);
  logic.m_pUser1 = &logic;
  logic.m_pUser2 = &logic;
  logic.SetState(12);
  logic.SetTimeDelay(100);
  logic.SetFrameDelay(3);
  // The logic takes over this object; the count returning to 0 shows Init deleted it.
  logic.SetUserClass(new CountedUser);
  ASSERT_EQ(logic.Init(FuncA, 0x3), 1);
  EXPECT_TRUE(logic.IsValid());
  EXPECT_EQ(logic.GetFunction(), &FuncA);
  EXPECT_EQ(logic.GetFlags(), 0x3u);
  // Words 0-4 are cleared, the others kept; the state is not touched.
  for (int i = 0; i < 5; i++) EXPECT_EQ(logic.m_aryVars[i], 0u) << i;
  for (int i = 5; i < LOGIC_NUM_VARS; i++) EXPECT_EQ(logic.m_aryVars[i], DWORD(i + 1)) << i;
  EXPECT_EQ(logic.m_pUser1, nullptr);
  EXPECT_EQ(logic.m_pUser2, nullptr);
  EXPECT_EQ(logic.GetState(), 12u);
  EXPECT_EQ(logic.GetTimeDelay(), 0u);
  EXPECT_EQ(logic.GetFrameDelay(), 0u);
  EXPECT_EQ(logic.GetUserClass(), nullptr);
  EXPECT_EQ(CountedUser::s_nAlive, 0);  // the old user class was freed

  logic.SetUserClass(new CountedUser);
  // Term also deletes a user class set after Init.
  logic.Term();
  EXPECT_FALSE(logic.IsValid());
  EXPECT_EQ(CountedUser::s_nAlive, 0);
}

TEST(LogicMgr, RegistryByExactName) {
  CLogicMgr mgr(nullptr, 0, 0);
  EXPECT_EQ(mgr.GetType(), 19);
  EXPECT_EQ(mgr.Init(), 1);
  // A null function is refused before anything is stored.
  EXPECT_EQ(mgr.AddLogic(nullptr, "Null", 0), nullptr);
  EXPECT_EQ(mgr.GetNumLogics(), 0);
  CLogic* pA = mgr.AddLogic(FuncA, "Walk", 0);
  CLogic* pB = mgr.AddLogic(FuncB, "Run", 2);
  ASSERT_NE(pA, nullptr);
  ASSERT_NE(pB, nullptr);
  // Ids follow the order of adding: "Walk" gets 0, "Run" gets 1.
  EXPECT_EQ(pA->GetID(), 0u);
  EXPECT_EQ(pB->GetID(), 1u);
  EXPECT_EQ(pB->GetFlags(), 2u);
  EXPECT_EQ(mgr.GetLogic("Walk"), pA);
  EXPECT_EQ(mgr.GetLogic("walk"), nullptr);
  EXPECT_EQ(mgr.GetLogic(nullptr), nullptr);
  EXPECT_EQ(mgr.GetNumLogics(), 2);

  // Names of templates and of objects' own logics; unknown functions: empty.
  EXPECT_STREQ(mgr.GetLogicName(pB), "Run");
  CLogic own(nullptr, 0, 0);
  own.Init(FuncA, 0);
  EXPECT_STREQ(mgr.GetLogicName(&own), "Walk");
  own.Init(FuncC, 0);
  EXPECT_STREQ(mgr.GetLogicName(&own), "");

  // Registering a name again maps it to the new template; the old one stays
  // usable until the manager ends.
  CLogic* pA2 = mgr.AddLogic(FuncC, "Walk", 0);
  EXPECT_EQ(mgr.GetLogic("Walk"), pA2);
  EXPECT_EQ(pA->GetFunction(), &FuncA);
  // Still 2: the repeated name does not add a second entry.
  EXPECT_EQ(mgr.GetNumLogics(), 2);
  mgr.Term();
  // Term empties the registry, so later lookups find nothing.
  EXPECT_EQ(mgr.GetNumLogics(), 0);
  EXPECT_EQ(mgr.GetLogic("Run"), nullptr);
}

}  // namespace
