// The five tabs along the top edge of the bottom bar. Four carry a header
// with one of the player's resources (money, workers, materials,
// blueprints) and open that resource's menu when clicked; the fifth, the
// plot tab, belongs to the menus of the selected plot. Each tab's image set
// holds the whole bar with that tab in front (frame 1) and its header at
// rest, under the pointer and current (frames 2-4); the header texts are
// drawn into frames 2-4 from the clean set at run time.
#pragma once

#include "platform/Geometry.h"
#include "platform/WinTypes.h"

class CImage;
class CImageSet;
class CDynamic;
struct ZepFontInfo_struct;

enum enBarTabType { BARTAB_MONEY = 1, BARTAB_WORKERS, BARTAB_MATERIALS, BARTAB_BLUEPRINTS, BARTAB_PLOT };

#define BARTAB_NUM_TABS 5
#define BARTAB_HEADER_SPRITE_ID 40012
// A click on a tab's header posts this plus the tab type.
#define BARTAB_COMMAND_BASE 2999
// The headers stand in a row centred on this y.
#define BARTAB_HEADER_Y 618

class CBarTab {
 public:
  CBarTab() { Clear(); }
  ~CBarTab() { Term(); }
  CBarTab(const CBarTab&) = delete;
  CBarTab& operator=(const CBarTab&) = delete;

  bool Init(int nType, int x, int y);
  void Term();
  void Clear();

  bool AddHeaderSprite();
  void RemoveHeaderSprite();

  int GetType() const { return m_nType; }
  int GetHeaderX() const { return m_nHeaderX; }
  int GetHeaderY() const { return m_nHeaderY; }
  bool IsLocked() const { return m_bLocked; }
  void SetLocked() { m_bLocked = true; }
  void SetUnlocked() { m_bLocked = false; }
  // The plot tab has no menu of its own (its menus open from the map) and
  // its header shows nothing: it takes neither the pointer nor a click, and
  // its command never reaches a menu, where 3004 is the first worker for sale.
  bool TakesClicks() const { return m_nType >= BARTAB_MONEY && m_nType <= BARTAB_BLUEPRINTS; }

  const char* GetImageSet() const;
  const char* GetCleanImageSet() const;
  CImage* GetImage(int nFrame) const;
  CImage* GetCleanImage(int nFrame) const;

  bool CleanHeaderImages();
  bool DrawTextOnHeaderImages();
  bool DrawTextOnHeaderImages(const char* sTitle, const char* sValue);
  bool DrawTextOnHeaderImages(RECT& rcBox, const char* sText, ZepFontInfo_struct* pFont);
  bool DrawZifTextOnHeaderImages(const char* sTitleKey, const char* sValue);
  bool DrawZifTextOnHeaderImages(RECT& rcBox, const char* sKey, ZepFontInfo_struct* pFont);
  bool DrawTextOnHeaders_Money();
  bool DrawTextOnHeaders_Workers();
  bool DrawTextOnHeaders_Materials();
  bool DrawTextOnHeaders_Blueprints();

  // Four int32: type, header x, header y, locked.
  unsigned char* Save(unsigned char* pCursor) const;
  const unsigned char* Load(const unsigned char* pCursor);

 private:
  int m_nType;
  int m_nHeaderX;
  int m_nHeaderY;
  DWORD m_dwHeaderBrand;
  bool m_bLocked;
};

class CBarTabMgr {
 public:
  CBarTabMgr() { Clear(); }
  ~CBarTabMgr() { Term(); }
  CBarTabMgr(const CBarTabMgr&) = delete;
  CBarTabMgr& operator=(const CBarTabMgr&) = delete;

  bool Init();
  void Term();
  void Clear();

  CBarTab* GetTab(int nType);
  void LockAllTabs(int nExcept);
  void UnlockAllTabs();
  void UnlockTab(int nType);
  bool DrawTextOnHeaderImages(int nType);

  // The flag and the six records 0..5: 100 bytes.
  unsigned char* Save(unsigned char* pCursor) const;
  const unsigned char* Load(const unsigned char* pCursor);

  bool IsInitialised() const { return m_bInit; }

 private:
  bool m_bInit;
  CBarTab m_aryTabs[BARTAB_NUM_TABS + 1];
};

// The header sprite's logic (registered as "BarTabHeaderLogic").
int BarTabHeaderLogic(CDynamic* pObj);

// Fills the game's logic registry with the bar's logics (before start-up
// registers the logics with the engine).
void Bar_InstallLogics();
