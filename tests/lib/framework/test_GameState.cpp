/*
 * Checks how CZepGameStateMgr moves between states by logging every lifecycle and notification
 * call made on the states it creates. Factory builds a recording state for any id except 99, and
 * any id listed in g_failInit makes Init report failure. g_alive counts live states, so each
 * scenario can check that destroying the manager releases all of them. The table test runs setup
 * ops with their log thrown away, then runs the ops under test and compares the log with the
 * current, saved and previous ids. Two further tests cover parameter passing and Term order, and
 * the base-class defaults.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "lib/framework/ZepGameStateMgr.h"

namespace {

// Entries read "<id>.<call>(<arg>)" or "~<id>". Every recording state appends here, so one vector
// shows the order of calls across all states.
std::vector<std::string> g_log;
// Ids whose Init reports failure. The table test sets this to {66} and clears it at the end so
// later tests see no failures.
std::set<DWORD> g_failInit;
// Goes up in the constructor and down in the destructor, so it must read zero once each manager is
// gone.
int g_alive = 0;

// Prints the no-state value as "-1". For example, entering with no previous state logs
// "5.OnEnter(-1)".
std::string Id(DWORD id) { return id == 0xFFFFFFFF ? "-1" : std::to_string(id); }

class CRecState : public CZepGameState {
 public:
  // Keeps the id it was made with because base Term resets the id to 0xFFFFFFFF (see
  // BaseDefaults), so the destructor cannot rely on GetID.
  explicit CRecState(DWORD id) : m_dwMade(id) { g_alive++; }
  ~CRecState() override {
    g_log.push_back("~" + Id(m_dwMade));
    g_alive--;
  }
  // Calls base Init so GetParam, GetParamPtr and GetFlags hold the values, then returns 0 for ids
  // in g_failInit. This lets the table check that a failed state still gets Term and is deleted
  // ("66.Term", "~66").
  BOOL Init(DWORD id, int n, void* p, DWORD f) override {
    g_log.push_back(Id(id) + ".Init");
    CZepGameState::Init(id, n, p, f);
    return g_failInit.count(id) ? 0 : 1;
  }
  void Term() override {
    g_log.push_back(Id(m_dwMade) + ".Term");
    CZepGameState::Term();
  }
  BOOL OnEnter(DWORD prev) override { return Rec("OnEnter", prev); }
  BOOL OnExit(DWORD next) override { return Rec("OnExit", next); }
  BOOL OnPush(DWORD id) override { return Rec("OnPush", id); }
  BOOL OnPop(DWORD id) override { return Rec("OnPop", id); }

 private:
  // Always returns 1, so no notification ever vetoes a transition.
  BOOL Rec(const char* what, DWORD arg) {
    g_log.push_back(Id(m_dwMade) + "." + what + "(" + Id(arg) + ")");
    return 1;
  }
  DWORD m_dwMade;
};

// Returning nullptr for 99 lets the table check that an unknown id is refused with no notification
// at all.
CZepGameState* Factory(DWORD id, int, void*, DWORD) {
  if (id == 99) return nullptr;  // an id the game does not know
  return new CRecState(id);
}

struct Op {
  char kind;  // 'S' set, 'P' push, 'O' pop
  DWORD id;
  // The expected return value: setup ops assert it and tested ops expect it.
  BOOL result;
};

struct Scenario {
  const char* name;
  std::vector<Op> setup;  // run first, log discarded
  std::vector<Op> ops;
  std::vector<std::string> log;
  DWORD curID;
  bool saved;
  DWORD prevID;
};

// 'S' passes param 3, no pointer and flags 0. Any kind other than 'S' or 'P' pops.
BOOL RunOp(CZepGameStateMgr& mgr, const Op& op) {
  switch (op.kind) {
    case 'S': return mgr.SetState(op.id, 3, nullptr, 0);
    case 'P': return mgr.PushState(op.id);
    default: return mgr.PopState();
  }
}

TEST(GameStateMgr, NotificationOrderTable) {
  const DWORD none = 0xFFFFFFFF;
  // Example "push then pop": the pushed 8 exits toward 5, is terminated and destroyed, and then 5
  // gets OnPop(8) and OnEnter(8). A failed set leaves the current id at 0 while prev stays 5. A
  // second push while a state is saved returns 0 with no calls.
  Scenario table[] = {
      {"first set", {}, {{'S', 5, 1}}, {"5.Init", "5.OnEnter(-1)"}, 5, false, none},
      {"replace", {{'S', 5, 1}}, {{'S', 7, 1}},
       {"5.OnExit(7)", "5.Term", "~5", "7.Init", "7.OnEnter(5)"}, 7, false, 5},
      {"push", {{'S', 5, 1}}, {{'P', 8, 1}}, {"5.OnPush(8)", "8.Init", "8.OnEnter(-1)"}, 8, true,
       none},
      {"push then pop", {{'S', 5, 1}, {'P', 8, 1}}, {{'O', 0, 1}},
       {"8.OnExit(5)", "8.Term", "~8", "5.OnPop(8)", "5.OnEnter(8)"}, 5, false, none},
      {"second push refused", {{'S', 5, 1}, {'P', 8, 1}}, {{'P', 9, 0}}, {}, 8, true, none},
      {"set over a pushed box replaces the box", {{'S', 5, 1}, {'P', 8, 1}}, {{'S', 7, 1}},
       {"8.OnExit(7)", "8.Term", "~8", "7.Init", "7.OnEnter(8)"}, 7, true, 8},
      {"pop after set over the box resumes the screen",
       {{'S', 5, 1}, {'P', 8, 1}, {'S', 7, 1}}, {{'O', 0, 1}},
       {"7.OnExit(5)", "7.Term", "~7", "5.OnPop(7)", "5.OnEnter(7)"}, 5, false, 8},
      {"push with nothing current", {}, {{'P', 8, 1}, {'O', 0, 0}},
       {"8.Init", "8.OnEnter(-1)"}, 8, false, none},
      {"pop with nothing saved", {{'S', 5, 1}}, {{'O', 0, 0}}, {}, 5, false, none},
      {"unknown id refused", {{'S', 5, 1}}, {{'S', 99, 0}, {'P', 99, 0}}, {}, 5, false, none},
      {"id -1 refused", {{'S', 5, 1}}, {{'S', none, 0}, {'P', none, 0}}, {}, 5, false, none},
      {"set whose init fails", {{'S', 5, 1}}, {{'S', 66, 0}},
       {"5.OnExit(66)", "5.Term", "~5", "66.Init", "66.Term", "~66"}, 0, false, 5},
      {"push whose init fails keeps the old state", {{'S', 5, 1}}, {{'P', 66, 0}},
       {"5.OnPush(66)", "66.Init", "66.Term", "~66", "5.OnPop(66)"}, 5, false, none},
  };
  g_failInit = {66};
  for (const Scenario& sc : table) {
    SCOPED_TRACE(sc.name);
    {
      // The manager lives in its own block, so its destructor runs before the g_alive check below.
      CZepGameStateMgr mgr;
      ASSERT_EQ(mgr.Init(Factory), 1);
      for (const Op& op : sc.setup) ASSERT_EQ(RunOp(mgr, op), op.result);
      g_log.clear();
      for (const Op& op : sc.ops) EXPECT_EQ(RunOp(mgr, op), op.result);
      EXPECT_EQ(g_log, sc.log);
      EXPECT_EQ(mgr.GetCurStateID(), sc.curID);
      EXPECT_EQ(mgr.ExistSaveState() != 0, sc.saved);
      EXPECT_EQ(mgr.GetPrevStateID(), sc.prevID);
      // The current and saved states must never be the same object.
      EXPECT_NE(mgr.GetCurState() != nullptr && mgr.GetCurState() == mgr.GetSaveState(), true);
    }
    EXPECT_EQ(g_alive, 0) << "every state is destroyed with the manager";
  }
  g_failInit.clear();
}

TEST(GameStateMgr, InitPassesParametersAndTermDestroysCurrentThenSaved) {
  CZepGameStateMgr mgr;
  mgr.Init(Factory);
  // Before any SetState the current id reads 0.
  EXPECT_EQ(mgr.GetCurStateID(), 0u);
  int data = 0;
  ASSERT_EQ(mgr.SetState(5, 11, &data, 0x40), 1);
  CZepGameState* s = mgr.GetCurState();
  EXPECT_EQ(s->GetParam(), 11);
  EXPECT_EQ(s->GetParamPtr(), &data);
  EXPECT_EQ(s->GetFlags(), 0x40u);
  ASSERT_EQ(mgr.PushState(8), 1);
  g_log.clear();
  mgr.Term();
  // The pushed (current) state is released before the saved one.
  EXPECT_EQ(g_log, (std::vector<std::string>{"8.Term", "~8", "5.Term", "~5"}));
  EXPECT_EQ(g_alive, 0);
  EXPECT_EQ(mgr.GetPrevStateID(), 0xFFFFFFFFu);

  // Without a factory nothing can be made.
  CZepGameStateMgr bare;
  // With a null factory, both SetState and PushState return 0.
  bare.Init(nullptr);
  EXPECT_EQ(bare.SetState(5), 0);
  EXPECT_EQ(bare.PushState(5), 0);
}

TEST(GameState, BaseDefaults) {
  CZepGameState st;
  EXPECT_EQ(st.GetID(), 0xFFFFFFFFu);
  EXPECT_EQ(st.OnEnter(1), 1);
  // The base hooks return 1 for OnEnter and OnUpdate and 0 for the others. Term then clears the id
  // to 0xFFFFFFFF and the flags to 0.
  EXPECT_EQ(st.OnUpdate(), 1);
  EXPECT_EQ(st.OnPause(), 0);
  EXPECT_EQ(st.OnCommand(0, 40001, 0), 0);
  EXPECT_EQ(st.OnLButtonDown(0, 1, 2), 0);
  st.Init(4, 1, nullptr, 2);
  st.Term();
  EXPECT_EQ(st.GetID(), 0xFFFFFFFFu);
  EXPECT_EQ(st.GetFlags(), 0u);
}

}  // namespace
