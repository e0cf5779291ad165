// The host of the bottom bar's menus: at most one menu object at a time,
// made from its type number, opened and closed in a fixed order, given the
// frame update, the rebuild after a change of game data and the bar
// commands, and saved as the type of the open menu.
#pragma once

#include <cstdint>

class CBarMenuBase;

// Menu types; 0 is no menu and 14 has no class.
enum enBarMenuType {
  BARMENU_NONE = 0,
  BARMENU_MONEY = 1,
  BARMENU_WORKERS,
  BARMENU_MATERIALS,
  BARMENU_BLUEPRINTS,
  BARMENU_BLUEPRINTSADVANCED,
  BARMENU_WORKERSHIRE,
  BARMENU_MATERIALSDELIVER,
  BARMENU_BLUEPRINTDRAFT,
  BARMENU_PLOT,
  BARMENU_CONSTRUCTHOUSE,
  BARMENU_CONSTRUCTHOUSEMORE,
  BARMENU_CONSTRUCTBUILDING,
  BARMENU_HOUSE,
  BARMENU_UNUSED14,
  BARMENU_BUILDING,
  BARMENU_JOBINPROGRESS,
  BARMENU_BUYHOUSE,
  BARMENU_OFFER,
  BARMENU_TAX,
  BARMENU_PAINT,
  BARMENU_CONSTRUCTPARK,
  BARMENU_CONSTRUCTSHOP,
  BARMENU_BLUEPRINTSPARKS,
  BARMENU_BLUEPRINTSSHOPS,
  BARMENU_BLUEPRINTSHOUSES,
  BARMENU_PARK,
  BARMENU_SHOP,
  BARMENU_NUM_TYPES = BARMENU_SHOP
};

// The tab commands, and the message that opens a menu on the next pass.
#define BARCMD_TAB_MONEY 3000
#define BARCMD_TAB_WORKERS 3001
#define BARCMD_TAB_MATERIALS 3002
#define BARCMD_TAB_BLUEPRINTS 3003
#define BARCMD_LAST 3999
#define BARCMD_SET_MENU 45223

typedef CBarMenuBase* (*BarMenuMaker)();

// Each menu class joins the table with its maker; until then its type makes
// no menu (and says so once in the log). A null maker leaves the type out
// again. False outside 1..27 and for 14.
bool BarMenu_SetMaker(int nType, BarMenuMaker pMaker);
// The class name and image folder of a type (null for none).
const char* BarMenu_GetClassName(int nType);
const char* BarMenu_GetRezDir(int nType);

class CBarMenuMgr {
 public:
  CBarMenuMgr() { Clear(); }
  ~CBarMenuMgr() { Term(); }
  CBarMenuMgr(const CBarMenuMgr&) = delete;
  CBarMenuMgr& operator=(const CBarMenuMgr&) = delete;

  bool Init();
  void Term();
  void Clear();

  static CBarMenuBase* CreateMenuObjectFromType(int nType);
  bool SetMenu(int nType);
  CBarMenuBase* GetCurMenu() const { return m_pMenu; }
  int GetCurMenuType() const;
  int GetMenuMouseID() const;

  bool OnCommand(int nID);
  bool OnCommandEx(int nID);
  void OnDataChange() { m_bDataChanged = true; }
  bool Update();
  bool Draw();

  int GetLastMenuCommandClicked() const { return m_nLastCommand; }
  void ClearLastMenuCommandClicked() { m_nLastCommand = 0; }
  void StopLoopingSounds();

  // Four int32 (flag, data changed, last command, menu type), then the
  // open menu's record: 16 or 20 bytes.
  unsigned char* Save(unsigned char* pCursor) const;
  const unsigned char* Load(const unsigned char* pCursor);

  bool IsInitialised() const { return m_bInit; }
  bool IsDataChanged() const { return m_bDataChanged; }

  // The marks a lesson put on the open menu's buttons (CBar keeps their
  // meaning): they go with the menu, so a menu set anew has none.
  enum { kNumLessonMarks = 3 };
  int32_t* GetLessonMarks() { return m_aryLessonMarks; }
  const int32_t* GetLessonMarks() const { return m_aryLessonMarks; }

 private:
  void ClearLessonMarks();

  bool m_bInit;
  bool m_bDataChanged;
  CBarMenuBase* m_pMenu;
  int m_nLastCommand;
  int32_t m_aryLessonMarks[kNumLessonMarks];
};
