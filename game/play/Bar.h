// The bottom bar of the play screen (g_Bar): five tabs along its top edge
// whose headers show the player's resources, and under them the current
// menu. Beyond its parts it offers the play screen's shared bar services:
// menus opened at once or on the next message, input locks while signs or
// the tutorial speak, the tutorial's button adjustments, a splash over a tab
// header and a flash of a tab, the colour theme, and its saved record.
#pragma once

#include "game/play/BarMenuMgr.h"
#include "game/play/BarTab.h"

class CImage;

#define BAR_SPLASH_SPRITE_ID 1701
#define BAR_DEADLINE_SPRITE_ID 40008
// The bar's saved record without and with an open menu.
#define BAR_RECORD_SIZE 168
#define BAR_RECORD_SIZE_WITH_MENU 172

// A part of the bar that holds only its initialised flag, saved as one word.
class CBarFlagPart {
 public:
  CBarFlagPart() { Clear(); }
  bool Init() {
    m_bInit = true;
    return true;
  }
  void Term() { Clear(); }
  void Clear() { m_bInit = false; }
  unsigned char* Save(unsigned char* p) const;
  const unsigned char* Load(const unsigned char* p);

 private:
  bool m_bInit;
};

class CBarApp : public CBarFlagPart {
 public:
  void Draw() {}
  bool Update() { return true; }
};

// Keeps the four resource headers in step with the player.
class CBarRes {
 public:
  CBarRes() { Clear(); }
  bool Init();
  void Term() { Clear(); }
  void Clear();
  bool Update();
  void Draw();
  unsigned char* Save(unsigned char* p) const;
  const unsigned char* Load(const unsigned char* p);

 private:
  bool m_bInit;
  int m_nMoney;
  int m_nTotalWorkers;
  int m_nAvailableWorkers;
  int m_nMaterials;
  int m_nBlueprints;
};

class CBarOpp : public CBarFlagPart {
 public:
  bool Init(int) { return CBarFlagPart::Init(); }
  // Its logic is not among the game's logics: the engine refuses it.
  bool AddDeadlineMeterSprite();
};

class CBar {
 public:
  CBar();
  ~CBar();
  CBar(const CBar&) = delete;
  CBar& operator=(const CBar&) = delete;

  bool Init(int nTheme, int nExtra);
  void Term();
  void Clear();
  bool Update();
  bool Draw();
  void OnDataChange() { m_MenuMgr.OnDataChange(); }
  bool OnCommand(int nID) { return m_MenuMgr.OnCommand(nID); }
  bool SetMenu(int nType, bool bDeferred);
  int GetCurMenuType() const { return m_MenuMgr.GetCurMenuType(); }
  int GetLastMenuCommandClicked() const { return m_MenuMgr.GetLastMenuCommandClicked(); }
  void ClearLastMenuCommandClicked() { m_MenuMgr.ClearLastMenuCommandClicked(); }
  int GetMenuMouseID() const { return m_MenuMgr.GetMenuMouseID(); }
  void StopLoopingSounds() { m_MenuMgr.StopLoopingSounds(); }
  void SetDirty() { m_bDirty = true; }
  bool IsDirty() const { return m_bDirty; }
  bool IsInitialised() const { return m_bInit; }

  CBarTab* GetTab(int nType) { return m_TabMgr.GetTab(nType); }
  CBarTab* GetCurrentTab();
  int GetCurrentTabType();
  void LockAllTabs(int nExcept) { m_TabMgr.LockAllTabs(nExcept); }
  void UnlockAllTabs() { m_TabMgr.UnlockAllTabs(); }
  void UnlockTab(int nType) { m_TabMgr.UnlockTab(nType); }
  bool DrawTextOnTabHeaderImages(int nType) { return m_TabMgr.DrawTextOnHeaderImages(nType); }

  bool OnLButtonDown(unsigned, int, int) { return false; }
  bool OnLButtonUp(unsigned, int, int) { return false; }
  void SetIgnoreMouseEvents();
  void ClearIgnoreMouseEvents();
  bool IsIgnoringMouseEvents() const { return m_bIgnoreMouse; }
  void DisableAllInput();
  void EnableAllInput();
  // Draws the open menu's plate again.
  void DrawMenu();

  bool IsUpgradeHover() const { return m_bUpgradeHover; }
  void ClearUpgradeHover() { m_bUpgradeHover = false; }

  int GetTheme() const { return m_nTheme; }
  bool SetTheme(int nTheme);
  void SetNextTheme();
  void SetPrevTheme();
  CImage* GetThemeImage();
  bool DrawThemeImage();

  bool DoSplashAni(int x, int y, const char* sSuffix);
  bool DoTabFlash(CBarTab* pTab);

  void TutorialAdjust1(bool b);
  void TutorialAdjust2(bool b);
  void TutorialAdjust3(bool b);
  void TutorialAdjust3a();
  void TutorialAdjust4(bool b);
  void TutorialAdjust5();
  void TutorialAdjust5a();
  void TutorialAdjust6();
  void TutorialAdjust7();
  void TutorialAdjust7a();
  void TutorialAdjust8();
  void TutorialAdjust9();
  void TutorialAdjust10();
  void TutorialAdjust11();
  void TutorialAdjust12();
  void TutorialAdjust13();
  void TutorialAdjust14();
  void TutorialAdjust15();
  void TutorialAdjust16();
  void TutorialAdjust17();
  void TutorialAdjust17a();

  // What the lesson's adjustments hold on the open menu's buttons: the
  // buttons it greyed, lit again and froze, each a bit of its mask (in the
  // order of the buttons the lessons adjust). The open menu's buttons made
  // anew (its data changed, the game continued) get them back; another
  // menu, or all input on (the lesson over), lets go of them.
  enum { kNumLessonMarks = CBarMenuMgr::kNumLessonMarks };
  void GetLessonMarks(int32_t aryMasks[kNumLessonMarks]) const;
  void SetLessonMarks(const int32_t aryMasks[kNumLessonMarks]);
  // Puts the marks on the open menu's buttons.
  void ApplyLessonMarks();

  unsigned char* Save(unsigned char* pCursor);
  const unsigned char* Load(const unsigned char* pCursor);

  CBarMenuMgr* GetMenuMgr() { return &m_MenuMgr; }
  CBarTabMgr* GetTabMgr() { return &m_TabMgr; }

 private:
  bool m_bInit;
  bool m_bDirty;
  bool m_bIgnoreMouse;
  bool m_bUpgradeHover;
  CBarApp m_App;
  CBarRes m_Res;
  CBarOpp m_Opp;
  CBarMenuMgr m_MenuMgr;
  CBarTabMgr m_TabMgr;
  class CImageSet* m_pThemeSet;
  int m_nTheme;
};

extern CBar g_Bar;

// The splash and flash of tab nTab when a purchase arrives (the town's
// DoTabArrivalSplash): the white splash left of the header, and the flash
// unless the bar already shows that tab's menus.
void Bar_DoTabArrivalSplash(int nTab);
