// A level's goals: one class per goal code (enGoalType, GoalWords.h). Each
// goal knows its target, tests itself against the town (the map, the player
// and the level's statistics), keeps its met state and rings the check and
// uncheck sounds when that changes while it is shown, words itself as a full
// label (the money menu's goal list) and a mini label (the top bar's goal
// line), and writes and reads its saved record. A goal may be hidden behind
// a trigger goal of the same family, which it owns.
//
// Label buffers hold GOAL_LABEL_SIZE bytes; every label is cut to fit.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "game/sim/GoalWords.h"
#include "game/sim/HouseData.h"
#include "platform/WinTypes.h"

class CDynamic;

#define GOAL_LABEL_SIZE 128
// The needed-count and count texts added to a label, blank included.
#define GOAL_NEEDED_SIZE 32
// A goal's own fields in its saved record: at most three words.
#define GOAL_MAX_FIELDS 3
// Words of a goal's saved record without a trigger: the four base words
// and the class's fields.
#define GOAL_RECORD_MAX_WORDS (4 + GOAL_MAX_FIELDS)

class CGoalBase {
 public:
  virtual ~CGoalBase();
  CGoalBase(const CGoalBase&) = delete;
  CGoalBase& operator=(const CGoalBase&) = delete;

  // Releases the trigger goal, then Clear.
  virtual void Term();
  // Met and hidden off, no trigger (not deleted), timer 0, own fields 0.
  virtual void Clear();
  virtual int GetType() const = 0;
  bool IsMet() const { return m_bMet; }
  // False for a null buffer or when the class has nothing to show.
  virtual bool FormatLabelString(char* sOut) = 0;
  virtual bool FormatMiniLabelString(char* sOut) { return FormatLabelString(sOut); }
  // The level's own wording of this goal ("ZPS_GOAL_<slot+1>_LEVEL_<level>"),
  // campaign only, for goals held by the goal manager.
  bool GetCustomLabelString(char* sOut);
  // Appends to the work text sText (GOAL_LABEL_SIZE bytes) how many are
  // still needed, when that tells anything: not for a target of 1, nothing
  // needed, or no progress yet.
  bool AddNeededStringIfNeeded(char* sText, int nTarget, int nNeeded);
  // Re-tests the goal; true when its met state changed. A shown goal rings
  // the check or uncheck sound when bSound; a trigger goal is re-tested
  // (silently) until it is met once.
  bool Update(bool bSound);
  // The record (base words, the trigger's code and record, the class's
  // fields) within [pOut, pEnd); null when it does not fit or pOut is null.
  BYTE* Save(BYTE* pOut, const BYTE* pEnd) const;
  // Reads the record back; null for a record that runs past pEnd, a trigger
  // code that makes no goal, a trigger inside a trigger (the game never
  // writes one), or fields the class's Init would refuse.
  const BYTE* Load(const BYTE* pIn, const BYTE* pEnd);
  virtual bool CheckIfMet() = 0;

  bool IsHidden() const { return m_bHidden; }
  void SetHidden() { m_bHidden = true; }
  void Reveal() { m_bHidden = false; }
  void SetRevealTimer(DWORD dwMs) { m_dwRevealTimer = dwMs; }
  DWORD GetRevealTimer() const { return m_dwRevealTimer; }
  bool IsRevealTimerAtZero() const { return m_dwRevealTimer == 0; }
  // Counts the frame step g_dwDeltaTime off the timer, stopping at 0.
  void UpdateRevealTimer();
  // Takes ownership of the trigger (for goals that have none yet).
  void SetTrigger(CGoalBase* pTrigger);
  bool ExistTrigger() const { return m_pTrigger != nullptr; }
  CGoalBase* GetTrigger() const { return m_pTrigger; }
  bool IsTriggerMet() const { return m_pTrigger && m_pTrigger->IsMet(); }
  // The goal's slot in g_GoalMgr, -1 when it is not held there.
  int GetGoalIndex() const;
  // The goal's own field (what its label words: a count, a model, a level,
  // a colour), 0 outside the class's fields.
  int GetField(int nIndex) const { return nIndex >= 0 && nIndex < m_nNumFields ? m_aryData[nIndex] : 0; }

  // Names for labels, in static buffers that the next call reuses: the
  // model's name or plural ("" outside 0..30; model 0 is "a house" or
  // "houses" when bAnyHouseForZero, else ""), and the house type's name.
  static const char* GetHouseModelName(int nModel, bool bPlural, bool bAnyHouseForZero);
  static const char* GetHouseTypeName(int nType, bool bPlural);

 protected:
  // A goal with nNumFields fields of its own (record order in m_aryData).
  explicit CGoalBase(int nNumFields = 0);
  // The common step of the classes' Init: values the class refuses change
  // nothing (false); else Term, then the values become the fields.
  bool SetData(std::initializer_list<int> values);
  // Whether the class takes these values as its fields (Init and Load).
  virtual bool Accepts(const int* /*pFields*/) const { return true; }

  // The work text of a full label: the custom label, else the key's text.
  bool GetWorkText(char* sWork, const char* sKey);
  // sWork (with the needed text added when bNeeded) formatted with the
  // arguments into sOut.
  template <class... Args>
  bool FormatWork(char* sOut, char* sWork, const char* sKey, const Args&... args);
  template <class... Args>
  bool FormatKeyLabel(char* sOut, const char* sKey, const Args&... args);
  template <class... Args>
  bool FormatKeyLabelNeeded(char* sOut, const char* sKey, int nTarget, int nNeeded, const Args&... args);
  // Appends " " + the key's text formatted with nCount (a count text) when
  // nCount is above 0; with bEscape a later formatting pass prints it as it
  // reads.
  static void AppendCountText(char* sWork, const char* sKey, int nCount, bool bEscape);

  bool m_bMet;
  bool m_bHidden;
  CGoalBase* m_pTrigger;
  DWORD m_dwRevealTimer;
  int m_aryData[GOAL_MAX_FIELDS];
  int m_nNumFields;
};

// Appends sAdd to sText (nSize bytes) as far as it fits, never cutting a
// character; with bEscape each '%' is doubled (and never cut from its pair),
// so that formatting the whole text once more prints sAdd as it reads.
void Goal_AppendText(char* sText, size_t nSize, const char* sAdd, bool bEscape);

// ---------------------------------------------------------------------------
// The classes. Each Init starts with Term and refuses (false, nothing
// changed) the values named with it.

class CGoalNone : public CGoalBase {
 public:
  int GetType() const override { return GOAL_NONE; }
  bool FormatLabelString(char* sOut) override;
  bool CheckIfMet() override { return false; }
};

// Goals with one count, worded "<STEM>_1" / "_2" (full, count 1 / other)
// and "_3" / "_4" (mini), met when the progress reaches the count. Init
// refuses a negative count.
class CGoalCounted : public CGoalBase {
 public:
  bool Init(int nCount) { return SetData({nCount}); }
  int GetCount() const { return m_nCount; }
  bool FormatLabelString(char* sOut) override;
  bool FormatMiniLabelString(char* sOut) override;
  bool CheckIfMet() override { return GetProgress() >= m_nCount; }
  virtual int GetProgress() = 0;

 protected:
  bool Accepts(const int* p) const override { return p[0] >= 0; }
  explicit CGoalCounted(const char* sStem) : CGoalBase(1), m_sStem(sStem) {}

  const char* m_sStem;
  int& m_nCount = m_aryData[0];
};

#define GOAL_COUNTED_CLASS(Name, Code, Stem)                  \
  class Name : public CGoalCounted {                          \
   public:                                                    \
    Name() : CGoalCounted(Stem) {}                            \
    int GetType() const override { return Code; }             \
    int GetProgress() override;                               \
  }

// The player's houses (type 1).
GOAL_COUNTED_CLASS(CGoalCount, GOAL_COUNT, "COUNT");
// The level's buys, sales, constructions, inspections, permits,
// demolitions and repairs.
GOAL_COUNTED_CLASS(CGoalBuy, GOAL_BUY, "BUY");
GOAL_COUNTED_CLASS(CGoalSell, GOAL_SELL, "SELL");
GOAL_COUNTED_CLASS(CGoalConstruct, GOAL_CONSTRUCT, "CONSTRUCT");
GOAL_COUNTED_CLASS(CGoalInspect, GOAL_INSPECT, "INSPECT");
GOAL_COUNTED_CLASS(CGoalPermit, GOAL_PERMIT, "PERMIT");
GOAL_COUNTED_CLASS(CGoalDemolish, GOAL_DEMOLISH, "DEMOLISH");
GOAL_COUNTED_CLASS(CGoalRepair, GOAL_REPAIR, "REPAIR");
// The player's prime plots.
GOAL_COUNTED_CLASS(CGoalPrime, GOAL_PRIME, "PRIME");
// Banks of any owner that donate.
GOAL_COUNTED_CLASS(CGoalDonate, GOAL_DONATE, "DONATE");
// The player's plots at upgrade level exactly 4.
GOAL_COUNTED_CLASS(CGoalFourStar, GOAL_FOURSTAR, "FOURSTAR");
// The player's workers, busy ones included.
GOAL_COUNTED_CLASS(CGoalWorkers, GOAL_WORKERS, "WORKERS");

#undef GOAL_COUNTED_CLASS

// Money in hand (refuses a negative amount).
class CGoalMoney : public CGoalBase {
 public:
  CGoalMoney() : CGoalBase(1) {}
  bool Init(int nAmount) { return SetData({nAmount}); }
  int GetType() const override { return GOAL_MONEY; }
  bool FormatLabelString(char* sOut) override;
  bool FormatMiniLabelString(char* sOut) override;
  bool CheckIfMet() override;

 protected:
  // "MONEY" or "RENT": the labels' keys are "ZPS_GOAL_<stem>_1" and "_2".
  virtual const char* GetStem() const { return "MONEY"; }
  bool Accepts(const int* p) const override { return p[0] >= 0; }
  int& m_nAmount = m_aryData[0];
};

// Rent a collection pays now (refuses a negative amount).
class CGoalRent : public CGoalMoney {
 public:
  int GetType() const override { return GOAL_RENT; }
  bool CheckIfMet() override;

 protected:
  const char* GetStem() const override { return "RENT"; }
};

// The player's plots carrying a model (refuses a model outside 0..30 and a
// count below 1).
class CGoalHouse : public CGoalBase {
 public:
  CGoalHouse() : CGoalBase(2) {}
  bool Init(int nModel, int nCount) { return SetData({nModel, nCount}); }
  int GetType() const override { return GOAL_HOUSE; }
  bool FormatLabelString(char* sOut) override;
  bool FormatMiniLabelString(char* sOut) override;
  bool CheckIfMet() override { return GetProgress() >= m_nCount; }
  virtual int GetProgress();

 protected:
  bool Accepts(const int* p) const override { return HD_IsValidModel(p[0]) && p[1] > 0; }
  virtual const char* GetStem() const { return "HOUSE"; }
  int& m_nModel = m_aryData[0];
  int& m_nCount = m_aryData[1];
};

// The player's prime plots carrying a model.
class CGoalPremier : public CGoalHouse {
 public:
  int GetType() const override { return GOAL_PREMIER; }
  int GetProgress() override;

 protected:
  const char* GetStem() const override { return "PREMIER"; }
};

// The player owns the model's blueprint (refuses a model outside 0..30).
class CGoalBlueprint : public CGoalBase {
 public:
  CGoalBlueprint() : CGoalBase(1) {}
  bool Init(int nModel) { return SetData({nModel}); }
  int GetType() const override { return GOAL_BLUEPRINT; }
  bool FormatLabelString(char* sOut) override;
  bool FormatMiniLabelString(char* sOut) override;
  bool CheckIfMet() override;

 protected:
  bool Accepts(const int* p) const override { return HD_IsValidModel(p[0]); }
  int& m_nModel = m_aryData[0];
};

// A tutorial step: kind 1..6 is met once the level counts a construction,
// repair, buy, sale, upgrade or demolition. Refuses nothing.
class CGoalTutorial : public CGoalBase {
 public:
  CGoalTutorial() : CGoalBase(2) {}
  bool Init(int nKind, int nModel) { return SetData({nKind, nModel}); }
  int GetType() const override { return GOAL_TUTORIAL; }
  bool FormatLabelString(char* sOut) override;
  bool CheckIfMet() override;

 protected:
  int& m_nKind = m_aryData[0];
  int& m_nModel = m_aryData[1];
};

// The player's plots of a model at an upgrade level or better (refuses a
// level outside 1..4).
class CGoalUpgrade : public CGoalBase {
 public:
  CGoalUpgrade() : CGoalBase(3) {}
  bool Init(int nCount, int nModel, int nLevel) { return SetData({nCount, nModel, nLevel}); }
  int GetType() const override { return GOAL_UPGRADE; }
  bool FormatLabelString(char* sOut) override;
  bool FormatMiniLabelString(char* sOut) override;
  bool CheckIfMet() override;
  // The level's star text for the mini label ("ZPS_GOAL_UPGRADE_2".."_5")
  // and for the full label ("_6".."_9"); "" for other levels. sOut holds
  // GOAL_LABEL_SIZE bytes.
  void FillStarString(char* sOut) const;
  void FillStarString2(char* sOut) const;

 protected:
  bool Accepts(const int* p) const override { return p[2] >= 1 && p[2] <= 4; }
  int& m_nCount = m_aryData[0];
  int& m_nModel = m_aryData[1];
  int& m_nLevel = m_aryData[2];
};

// No empty plot in town and no demolition running.
class CGoalFull : public CGoalBase {
 public:
  bool Init() {
    Term();
    return true;
  }
  int GetType() const override { return GOAL_FULL; }
  bool FormatLabelString(char* sOut) override;
  bool FormatMiniLabelString(char* sOut) override;
  bool CheckIfMet() override;
};

// Empty plots (any owner) not being built on. Refuses nothing.
class CGoalEmpty : public CGoalCounted {
 public:
  CGoalEmpty() : CGoalCounted("EMPTY") {}
  int GetType() const override { return GOAL_EMPTY; }
  bool FormatLabelString(char* sOut) override;
  bool FormatMiniLabelString(char* sOut) override;
  int GetProgress() override;

 protected:
  bool Accepts(const int*) const override { return true; }
};

// Town appeal at least the value, or at most it for a negative value.
// Refuses nothing.
class CGoalAppeal : public CGoalBase {
 public:
  CGoalAppeal() : CGoalBase(1) {}
  bool Init(int nAppeal) { return SetData({nAppeal}); }
  int GetType() const override { return GOAL_APPEAL; }
  bool FormatLabelString(char* sOut) override;
  bool FormatMiniLabelString(char* sOut) override;
  bool CheckIfMet() override;

 protected:
  int& m_nAppeal = m_aryData[0];
};

// No house of any owner below appeal 0.
class CGoalNonNegAppeal : public CGoalFull {
 public:
  int GetType() const override { return GOAL_NONNEGAPPEAL; }
  bool FormatLabelString(char* sOut) override;
  bool FormatMiniLabelString(char* sOut) override;
  bool CheckIfMet() override;
};

// No house of any owner below the appeal value. Refuses nothing.
class CGoalMinAppeal : public CGoalAppeal {
 public:
  int GetType() const override { return GOAL_MINAPPEAL; }
  bool FormatLabelString(char* sOut) override;
  bool FormatMiniLabelString(char* sOut) override;
  bool CheckIfMet() override;
};

// The player's plots of a model (0: any) painted a colour (0: any; 1 red,
// 2 green, 3 blue, 4 yellow, 5 pink). Refuses a negative count.
class CGoalPaint : public CGoalBase {
 public:
  CGoalPaint() : CGoalBase(3) {}
  bool Init(int nCount, int nModel, int nColor) { return SetData({nCount, nModel, nColor}); }
  int GetType() const override { return GOAL_PAINT; }
  bool FormatLabelString(char* sOut) override;
  bool FormatMiniLabelString(char* sOut) override;
  bool CheckIfMet() override;
  // The colour's word ("ZPS_COLOR_..." for 1..5, "ZPS_GOAL_PAINT_PAINTED"
  // otherwise), in a static buffer.
  static const char* GetColorName(int nColor);

 protected:
  bool Accepts(const int* p) const override { return p[0] >= 0; }
  int& m_nCount = m_aryData[0];
  int& m_nModel = m_aryData[1];
  int& m_nColor = m_aryData[2];
};

// The player's landscaped plots of a model (0: any). Refuses a negative
// count.
class CGoalLandscape : public CGoalBase {
 public:
  CGoalLandscape() : CGoalBase(2) {}
  bool Init(int nCount, int nModel) { return SetData({nCount, nModel}); }
  int GetType() const override { return GOAL_LANDSCAPE; }
  bool FormatLabelString(char* sOut) override;
  bool FormatMiniLabelString(char* sOut) override;
  bool CheckIfMet() override;

 protected:
  bool Accepts(const int* p) const override { return p[0] >= 0; }
  int& m_nCount = m_aryData[0];
  int& m_nModel = m_aryData[1];
};

// Houses of any owner and of a model (0: any house) with at least an
// appeal. Refuses nothing.
class CGoalHouseAppeal : public CGoalBase {
 public:
  CGoalHouseAppeal() : CGoalBase(3) {}
  bool Init(int nCount, int nModel, int nAppeal) { return SetData({nCount, nModel, nAppeal}); }
  int GetType() const override { return GOAL_HOUSEAPPEAL; }
  bool FormatLabelString(char* sOut) override;
  bool FormatMiniLabelString(char* sOut) override;
  bool CheckIfMet() override;

 protected:
  int& m_nCount = m_aryData[0];
  int& m_nModel = m_aryData[1];
  int& m_nAppeal = m_aryData[2];
};

// The player's plots of a house type (0 empty plot .. 4 park). Refuses a
// negative count.
class CGoalOwnType : public CGoalBase {
 public:
  CGoalOwnType() : CGoalBase(2) {}
  bool Init(int nCount, int nType) { return SetData({nCount, nType}); }
  int GetType() const override { return GOAL_OWNTYPE; }
  bool FormatLabelString(char* sOut) override;
  bool FormatMiniLabelString(char* sOut) override;
  bool CheckIfMet() override;

 protected:
  bool Accepts(const int* p) const override { return p[0] >= 0; }
  int& m_nCount = m_aryData[0];
  int& m_nType = m_aryData[1];
};

// The logics of the goal line's sprites: the mini goal sprite keeps itself;
// the bar's goal sprite leaves once the mini goal sprite is gone.
int GoalMiniLogic(CDynamic* pObj);
int GoalMiniBarLogic(CDynamic* pObj);
// Fills the game's logic registry with the two logics.
void GoalLogics_Install();

// ---------------------------------------------------------------------------

#include "game/app/GameUtils.h"

template <class... Args>
bool CGoalBase::FormatWork(char* sOut, char* sWork, const char* sKey, const Args&... args) {
  zifsnprintf_text(sOut, GOAL_LABEL_SIZE, sWork, sKey, args...);
  return true;
}

template <class... Args>
bool CGoalBase::FormatKeyLabel(char* sOut, const char* sKey, const Args&... args) {
  if (!sOut) return false;
  char sWork[GOAL_LABEL_SIZE];
  GetWorkText(sWork, sKey);
  return FormatWork(sOut, sWork, sKey, args...);
}

template <class... Args>
bool CGoalBase::FormatKeyLabelNeeded(char* sOut, const char* sKey, int nTarget, int nNeeded, const Args&... args) {
  if (!sOut) return false;
  char sWork[GOAL_LABEL_SIZE];
  GetWorkText(sWork, sKey);
  AddNeededStringIfNeeded(sWork, nTarget, nNeeded);
  return FormatWork(sOut, sWork, sKey, args...);
}
