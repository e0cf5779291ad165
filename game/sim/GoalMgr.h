// The goals of the level being played (g_GoalMgr): up to four goals made
// from the level record's goal triples, some of them hidden in the campaign
// behind trigger goals that the level's information file names (section
// "Triggers"). Every frame of play the goals are re-tested, and a hidden
// goal whose trigger is met (or, behind a "NONE" trigger, once every shown
// goal is met) waits out its reveal timer while the mayor is silent and is
// revealed when the mayor starts its "NewGoal<n>" line. The manager answers
// whether every goal is met (the level's pass), builds the top bar's goal
// line, and writes and reads the goals with the saved game.
#pragma once

#include <cstddef>

#include "game/sim/GoalBase.h"
#include "platform/WinTypes.h"

class CSprite;
class CZepInfo;

#define GOALMGR_MAX_GOALS 4
// The mini goal sprite; 5902 is only ever removed.
#define GOALMGR_MINI_SPRITE_ID 5901
#define GOALMGR_MINI_BAR_SPRITE_ID 5902
// The longest saved record: four header words, then per goal its code, its
// record and a trigger's code and record.
#define GOALMGR_RECORD_MAX_BYTES (4 * (4 + GOALMGR_MAX_GOALS * (1 + GOAL_RECORD_MAX_WORDS + 1 + GOAL_RECORD_MAX_WORDS)))

// Developer switch: the next ReadHiddenGoals reads the level file from the
// developer's folder on disk (only in developer mode).
extern bool g_bLoadGoalsFromFile;

class CGoalMgr {
 public:
  CGoalMgr();
  ~CGoalMgr();
  CGoalMgr(const CGoalMgr&) = delete;
  CGoalMgr& operator=(const CGoalMgr&) = delete;

  void Clear();
  // Deletes the goals, removes the goal line's sprites, then Clear.
  void Term();
  // Term, then the mini goal sprite. True.
  bool Init();

  // False for null or a fifth goal (the caller keeps the goal).
  bool AddGoal(CGoalBase* pGoal);
  // Code 0 adds nothing and succeeds; a code outside the table, the plain
  // upgrade code 15 or data the class refuses add nothing and fail.
  bool AddGoalFromRawData(int nCode, int nData1, int nData2);
  bool AddMoneyGoal(int nAmount);
  bool AddHouseGoal(int nModel, int nCount);
  bool AddCountGoal(int nCount);
  bool AddBlueprintGoal(int nModel);
  bool AddTutorialGoal(int nKind, int nModel);
  bool AddBuyGoal(int nCount);
  bool AddSellGoal(int nCount);
  bool AddConstructGoal(int nCount);
  bool AddRentGoal(int nAmount);
  bool AddPrimeGoal(int nCount);
  bool AddInspectGoal(int nCount);
  bool AddPermitGoal(int nCount);
  bool AddPremierGoal(int nModel, int nCount);
  bool AddDonateGoal(int nCount);
  bool AddUpgradeGoal(int nCount, int nModel, int nLevel);
  bool AddFourStarGoal(int nCount);
  bool AddFullGoal();
  bool AddEmptyGoal(int nCount);
  bool AddWorkersGoal(int nCount);
  bool AddDemolishGoal(int nCount);
  bool AddRepairGoal(int nCount);
  bool AddAppealGoal(int nAppeal);
  bool AddPaintGoal(int nCount, int nModel, int nColor);
  bool AddLandscapeGoal(int nCount, int nModel);
  bool AddNonNegAppealGoal();
  bool AddHouseAppealGoal(int nCount, int nModel, int nAppeal);
  bool AddMinAppealGoal(int nAppeal);
  bool AddOwnTypeGoal(int nCount, int nType);

  // A new goal of the code's class (15 and 101..104 an upgrade goal, 201..205
  // a paint goal, 301..306 a house-appeal goal), not initialised; null for a
  // code outside the table. The caller owns it.
  static CGoalBase* CreateGoalObjectFromType(int nCode);
  // The raw triple's Init on an object of the code's class; code 0 leaves it
  // alone and succeeds; 15 and unknown codes fail.
  static bool InitGoalObjectFromRawData(CGoalBase* pGoal, int nCode, int nData1, int nData2);
  static int GetGoalTypeFromString(const char* sWord);

  // The campaign level's hidden goals (false in casual play or without a
  // readable level file).
  bool ReadHiddenGoals();
  bool ReadHiddenGoals_FromZepInfo(CZepInfo& info);
  bool ReadTriggerGoal(CZepInfo& info, int nSlot);
  bool ReadHiddenGoals_FromFile();

  int GetNumGoals() const { return m_nNumGoals; }
  int GetNumGoalsMet() const;
  int GetNumGoalsRemaining() const { return m_nNumGoals - GetNumGoalsMet(); }
  // Hidden goals count: the level passes only when they are met too.
  bool AreAllGoalsMet() const;
  bool AreAllVisibleGoalsMet() const;
  // Every goal but rent goals: what a plot's damage clock asks.
  bool AreAllGoalsMetExceptRent() const;
  bool ExistGoal(int nCode) const;
  CGoalBase* GetGoalAtIndex(int i) const;
  int GetGoalIndex(const CGoalBase* pGoal) const;
  // One shared walk over the goals (its place is saved with the game).
  CGoalBase* GetFirstGoal();
  CGoalBase* GetNextGoal();

  // Once a frame of play: re-tests the goals and reveals hidden ones. True.
  bool Update();
  // The top bar's goal line into sOut (nSize bytes, cut to fit): " ", then
  // "# " and the mini label of each shown goal, five blanks between goals.
  bool FillBarGoalText(char* sOut, size_t nSize);
  template <size_t N>
  bool FillBarGoalText(char (&sOut)[N]) {
    return FillBarGoalText(sOut, N);
  }
  // Draws the goal line into frame 1 of "GAME_GOALS_MINI".
  bool UpdateMiniGoalSpriteText();
  bool OnRestore() { return UpdateMiniGoalSpriteText(), true; }
  bool OnScreenChange() { return UpdateMiniGoalSpriteText(), true; }

  // The saved record within [pOut, pEnd) (at most GOALMGR_RECORD_MAX_BYTES);
  // null when it does not fit. Load fills a manager that holds no goals; it
  // fails (null, the manager left empty) for a record that runs past pEnd,
  // more than four goals, a negative walk index, or a goal that cannot be
  // made or read.
  BYTE* Save(BYTE* pOut, const BYTE* pEnd) const;
  const BYTE* Load(const BYTE* pIn, const BYTE* pEnd);

 private:
  template <class G, class... A>
  bool AddNew(A... args);
  CSprite* AddMiniSprite();
  bool IsAllMet(bool bVisibleOnly, bool bExceptRent) const;

  CGoalBase* m_aryGoals[GOALMGR_MAX_GOALS];
  int m_nNumGoals;
  int m_nIndex;
  bool m_bForceNotMet;
  bool m_bForceMet;
};

extern CGoalMgr g_GoalMgr;
