// The base of the bottom bar's menus. A menu is a row of sprite buttons in
// the play screen's GUI manager and a plate: an off-screen picture on which
// the menu composes its header, picture, line items, body, footer and
// captions, shown centred at (512, 708). The base owns the life cycle
// (buttons and sprites made and torn down, the rebuild after a change of
// game data), the plate, the button under the pointer and clicks on disabled
// buttons, and the text operations in their fixed boxes and styles.
#pragma once

#include "platform/Geometry.h"
#include "platform/WinTypes.h"

class CImage;
class CZepGuiMgr;
class CMapPlot;
class CHouse;

// Where plates are shown, and the picture slot on the plate.
#define BARMENU_CENTER_X 512
#define BARMENU_CENTER_Y 708
#define BARMENU_PICTURE_X 64
#define BARMENU_PICTURE_Y 65

// The size that draws a footer small, with a tighter advance.
#define BARMENU_SMALL_TEXT_SIZE 686

// Plate text flags.
#define BARMENU_TEXT_HEADER 2053
#define BARMENU_TEXT_CENTRED 2048
#define BARMENU_TEXT_BUTTON 3088
#define BARMENU_TEXT_LABEL_UPPER 2066
#define BARMENU_TEXT_LABEL_LOWER 2065

// The control flag that keeps a button's look but lets the mouse through.
#define BARMENU_FLAG_FROZEN 1024

class CBarMenuBase {
 public:
  CBarMenuBase();
  virtual ~CBarMenuBase();
  CBarMenuBase(const CBarMenuBase&) = delete;
  CBarMenuBase& operator=(const CBarMenuBase&) = delete;

  virtual bool Init(int nType);
  virtual void Term();
  virtual void Clear();
  virtual const char* GetRezDir() = 0;
  virtual int GetTabType() { return 0; }
  virtual bool Draw();
  virtual bool Update();
  virtual bool OnCommand(int) { return false; }
  virtual bool OnDataChange();
  virtual bool OnButtonHoverChange(int nID);
  virtual bool OnDisabledButtonClick(int) { return false; }
  virtual bool OnEnter() { return true; }
  virtual bool OnExit() { return true; }
  virtual bool DrawPicture(const char* sSet, int nFrame);
  virtual bool DrawHeaderText(const char* sText);
  virtual bool DrawBodyText(const char* sText);
  virtual bool DrawFooterText(const char* sText, bool bSmall);
  virtual bool DrawButtonText(const char* sText);
  virtual bool DrawMeterText(const char* sText);
  virtual bool DrawMeterTextEx(const char* sText, int x, int y);
  virtual bool DrawImage(const char* sSet, int nFrame, int x, int y);
  virtual bool DrawHeaderTextEx(const char* sText, RECT& rcBox);
  virtual bool DrawBodyTextEx(const char* sText, RECT& rcBox);
  virtual bool DrawHeaderTextZif(const char* sKey);
  virtual bool DrawMeterTextZif(const char* sKey);
  virtual bool DrawMeterTextExZif(const char* sKey, int x, int y);
  virtual unsigned char* Save(unsigned char* pCursor);
  virtual const unsigned char* Load(const unsigned char* pCursor);
  virtual bool AddGuiButtons() { return true; }
  virtual bool AddGuiButton(int nID, int x, int y, const char* sSet, bool bDisabled, bool bPlain, int nWiden);
  virtual void RemoveGuiButtons() {}
  virtual bool AddSprites() { return true; }
  virtual void RemoveSprites() {}
  virtual bool CleanPlate();
  virtual bool RenderPlate();
  virtual bool DrawPlateToScreen();
  virtual bool DrawGuiButtonLabels(int nID, const char* sUpper, const char* sLower);
  virtual bool DrawPlateText(const char* sText, RECT& rcBox, int nSize, int nFlags, int nColour);
  virtual bool DrawPlateTextZif(const char* sKey, RECT& rcBox, int nSize, int nFlags, int nColour);
  virtual bool DrawProgressMeter();
  virtual bool DrawProgressMeterEx(const char* sKind);
  virtual bool DrawHouseIcons();
  virtual bool ReAddButtonsAndSprites();
  virtual void SetButtonTextRectFromCenterWidth(int cx, int nWidth);

  int GetType() const { return m_nType; }
  int GetMouseID() const { return m_nMouseID; }
  RECT GetButtonTextRect() const { return m_rcButtonText; }
  static int GetCenterX() { return BARMENU_CENTER_X; }
  static int GetCenterY() { return BARMENU_CENTER_Y; }

  static CZepGuiMgr* GetGuiMgr();
  static CMapPlot* GetSelectedPlot();
  static CHouse* GetSelectedHouse();
  static CImage* GetPlateImage();
  static const char* GetCommandName(int nID);
  static bool IsBarMenuButtonLocked(int nID);
  static bool IsBlueprintAvailableOnLevel(int nModel);
  static bool IsPrimeLotRequiredForModel(int nModel);

  // Line items 1..5: the icon's centre and the text box on the plate.
  static bool GetLineItemIconCoord(int n, POINT& pt);
  static bool GetLineItemRect(int n, RECT& rc);

  bool DrawLineItemText(int n, const char* sText, bool bIndent);
  bool DrawLineItemTextZif(int n, const char* sKey, bool bIndent);
  bool DrawLineItemIcon(int n, const char* sName, bool bMet);
  bool DrawLineItemIconEx(int n, const char* sName, int nFrame);
  bool DrawLineItem_Cost(int n, int nValue, bool bMet);
  bool DrawLineItem_Workers(int n, int nValue, bool bMet);
  bool DrawLineItem_Materials(int n, int nValue, bool bMet);
  bool DrawLineItem_Blueprint(int n, int nValue, bool bMet);
  bool DrawLineItem_WorkShop(int n, int nValue, bool bMet);
  bool DrawLineItem_SawMill(int n, int nValue, bool bMet);
  bool DrawLineItem_Permit(int n, int nValue, bool bMet);
  bool DrawLineItem_Prime(int n, int nValue, bool bMet);
  bool DrawLineItem_GardenCenter(int n, int nValue, bool bMet);
  bool DrawLineItem_Offer(int n, int nValue, bool bMet);
  bool DrawLineItem_Money(int n, const char* sLabel, int nAmount);
  bool DrawLineItemZif_Money(int n, const char* sKey, int nAmount);
  bool DrawLineItem_Pagragraph(int n, const char* sText, int nWiden);
  bool DrawLineItemZif_Pagragraph(int n, const char* sKey);

 protected:
  // One line item: the key's text (met or not met) formatted with the
  // value (already made text), then the icon.
  bool DrawLineItemFormatted(int n, const char* sKeyMet, const char* sKeyNotMet, bool bMet, const char* sValue,
                             const char* sIcon);
  bool DrawLineItemInt(int n, const char* sKeyMet, const char* sKeyNotMet, int nValue, bool bMet, const char* sIcon);
  // The control under the play screen's cursor (its id, 0 for none) and
  // whether the cursor lies in the given band.
  int GetIdUnderCursor(int nLeft, int nTop, int nRight, int nBottom, bool& bInBand);

  int m_nType;
  int m_nMouseID;
  RECT m_rcButtonText;
};
