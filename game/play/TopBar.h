// The strip across the top of the play screen. In the campaign it shows the
// deadline meter, the career earnings, the town appeal with its smiley, the
// neighbourhood's title and the goal line with a check box before each goal;
// in casual play the elapsed time takes the place of the deadline and the
// earnings.
//
// Two layers: a background picture (image 1 of "GAME_TOPBAR_MAIN", a working
// copy of the clean image 0) that holds the texts and icons and is handed to
// the fixed-object manager as a tile centred at (512, 17), redrawn only when
// the bar is dirty; and engine sprites for what changes often (the meter,
// the numbers, the smiley and the four goal checks).
#pragma once

#include <cstdint>

#include "lib/font/ZepFont.h"
#include "platform/WinTypes.h"

class CImage;
class CMapPlot;
class CSpriteNum;
class CSpriteNum64;
class CSpriteTimeNum;
class CTopBar;

// Sprite ids of the bar.
#define TOPBAR_ID_METER 29501
#define TOPBAR_ID_DEADLINE_BAR 29502
#define TOPBAR_ID_NOTCH 29503
#define TOPBAR_ID_EARNINGS 29504
#define TOPBAR_ID_APPEAL 29505
#define TOPBAR_ID_GOAL_CHECK 29506
#define TOPBAR_ID_TIME 29507
#define TOPBAR_ID_SMILEY 29508
#define TOPBAR_ID_APPEAL_FLOW 6501
#define TOPBAR_NUM_GOAL_SLOTS 4

// The font hook that places the goal checks: each "#" of the goal line puts
// the next goal's check sprite 6 pixels right of the pen and is not drawn
// itself (it keeps its width).
class CTopBarCharHandler : public CZepFontCustomCharHandler {
 public:
  CTopBarCharHandler() : m_pBar(nullptr), m_nSlot(0) {}
  void Init(CTopBar* pBar) {
    m_pBar = pBar;
    m_nSlot = 0;
  }
  bool Draw(unsigned long& ch, int& index, int& x64, int& y64) override;
  int GetSlot() const { return m_nSlot; }

 private:
  CTopBar* m_pBar;
  int m_nSlot;
};

class CTopBar {
 public:
  CTopBar() { Clear(); }
  ~CTopBar() { Term(); }
  CTopBar(const CTopBar&) = delete;
  CTopBar& operator=(const CTopBar&) = delete;

  // nMode 0 campaign, 1 casual; true when the layout's sprites were added.
  bool Init(int nMode);
  void Term();
  void Clear();
  bool AddSprites();
  void RemoveSprites();
  void Update();
  // Rebuilds the background picture and hands it to the fixed objects.
  bool Draw();
  void SetDirty() { m_bDirty = true; }
  bool IsDirty() const { return m_bDirty; }
  int GetMode() const { return m_nMode; }

  // The mode as one 32-bit word; null in, null out.
  unsigned char* Save(unsigned char* pCursor);
  const unsigned char* Load(const unsigned char* pCursor);

  bool SetGoalCheckSpriteX(int nSlot, int x);
  CImage* GetMainImage();
  bool CleanMainImage();
  bool DrawIcon(int nImage, int x, int y);
  bool DrawText(const char* sText, int x, int y, int nSize, int nColour, int nWidth, int nSpacing);
  bool DrawZifText(const char* sKey, int x, int y, int nSize, int nColour, int nWidth, int nSpacing);
  bool DrawGoalText(const char* sText, int x, int y, int nColour, int nWidth, int nSpacing);
  // The goal line's size by its length: 800 up to 86 characters, 775 up to
  // 112, 725 above.
  static int GetGoalTextSize(size_t nLength);

  bool AddAppealFlowSprite(int x, int y, bool bPositive, DWORD dwDelay);
  bool AddAppealFlowForPlot(CMapPlot*, int, DWORD) { return false; }
  bool AddAppealFlowAdj(int nAmount);

  // The bar's numbers while they exist (null once the engine dropped them).
  CSpriteNum64* GetEarningsNum() const;
  CSpriteNum* GetAppealNum() const;
  CSpriteTimeNum* GetTimeNum() const;
  DWORD GetGoalCheckBrand(int nSlot) const;
  // The heading and the goal line as the last Draw wrote them ("" before).
  const char* GetDrawnHeading() const { return m_sDrawnHeading; }
  const char* GetDrawnGoalLine() const { return m_sDrawnGoals; }

 private:
  bool AddSprites_Career();
  bool AddSprites_Endless();
  bool AddAppealSprites();
  bool AddGoalChecks();
  bool Draw_Career();
  bool Draw_Endless();
  void DrawHeading(const char* sKey);
  void Update_Career();
  void Update_Endless();
  void UpdateAppeal();

  bool m_bDirty;
  int m_nMode;
  DWORD m_dwEarningsBrand;
  DWORD m_dwAppealBrand;
  DWORD m_dwTimeBrand;
  DWORD m_aryGoalBrands[TOPBAR_NUM_GOAL_SLOTS];
  bool m_bHoldAppeal;
  char m_sDrawnHeading[400];
  char m_sDrawnGoals[256];
};

extern CTopBar g_TopBar;

// Installs the bar's sprite logics (before start-up registers the logics)
// and the bar as the play screen's top bar part.
void TopBar_Install();
void TopBar_Uninstall();
