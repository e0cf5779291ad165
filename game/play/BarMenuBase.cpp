/*
 * Serves as the shared base of the bar's menus. Init records the menu type and asks the derived
 * menu to add its GUI buttons and sprites. Drawing works on an offscreen plate, frame 1 of the
 * plates image set. RenderPlate first wipes it with a strip of the current tab's image, then
 * derived menus paint pictures, icons, texts and line items onto it, and DrawPlateToScreen tiles
 * it at the bar's menu centre. Update follows the button under the cursor and redraws on each
 * hover change. OnDataChange rebuilds the buttons, keeping GUI state, lesson marks and hover. Only
 * the menu type is saved.
 */
#include "game/play/BarMenuBase.h"

#include <cstdio>
#include <cstring>

#include "engine/core/FixedMgr.h"
#include "engine/core/Image.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/ImageSet.h"
#include "engine/core/Trov.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/app/LogicLinks.h"
#include "game/app/SpriteUtils.h"
#include "game/app/User.h"
#include "game/hints/Person.h"
#include "game/play/Bar.h"
#include "game/play/BarMenuBuilding.h"
#include "game/play/BarMenuHouse.h"
#include "game/play/BarMenuPlot.h"
#include "game/play/BarPlayLinks.h"
#include "game/play/BarRadiusLinks.h"
#include "game/play/BarTab.h"
#include "game/sim/House.h"
#include "game/sim/MapMgr.h"
#include "game/sim/MapPlot.h"
#include "game/sim/RadiusMgr.h"
#include "game/sim/SimClock.h"
#include "game/sim/SimRecord.h"
#include "lib/gui/ZepGuiMgr.h"
#include "lib/gui/ZepGuiTrov32SpriteButtonCtrl.h"

namespace {

const char* const kPlates = "GAME_BAR_MENUS_PLATES";
const int kButtonDepth = 10;
const int kButtonFlags = 640;  // highlight on hover, with the hover sound
const int kTextSize = 750;
const int kSmallAdvance = 5;
// The text advance is kSmallAdvance for BARMENU_SMALL_TEXT_SIZE and kAdvance for every other size.
const int kAdvance = 25;

// Returns null for a null set name, an invalid engine, a set that is not found, or a frame the set
// lacks.
CImage* GetFrame(const char* sSet, int nFrame) {
  if (!sSet || !g_Trov.IsValid()) return nullptr;
  CImageSet* pSet = g_Trov.GetImageMgr()->GetImageSet(sSet);
  return pSet ? pSet->GetImage(nFrame) : nullptr;
}

// Blits the picture centred at (x, y) of the plate.
bool BlitCentred(CImage* pPlate, CImage* pImage, int x, int y, bool bKeyed) {
  if (!pPlate || !pImage) return false;
  const int w = pImage->GetWidth(), h = pImage->GetHeight();
  // For example, a 40 by 30 image at (100, 50) covers 80..120 by 35..65. With an odd width the
  // extra pixel falls on the right.
  RECT rcDst = {x - w / 2, y - h / 2, x - w / 2 + w, y - h / 2 + h};
  RECT rcSrc = {0, 0, w, h};
  // Keyed blits skip the transparent colour; unkeyed ones copy every pixel.
  return bKeyed ? Utils_ImageToImageBlitTrans(pPlate, &rcDst, pImage, &rcSrc)
                : Utils_ImageToImageBlit(pPlate, &rcDst, pImage, &rcSrc);
}

bool InBand(int x, int y, int nLeft, int nTop, int nRight, int nBottom) {
  // Inclusive on all four edges.
  return x >= nLeft && x <= nRight && y >= nTop && y <= nBottom;
}

// A campaign lock of a blueprint button: locked up to this level.
struct BlueprintLock {
  int nID;
  int nLevel;
};
// Checked only in campaign mode, by IsBarMenuButtonLocked. For example, 3102 stays locked through
// level 3 and opens at level 4.
const BlueprintLock kLocks[] = {{3102, 3},  {3103, 6},  {3104, 11}, {3105, 20}, {3106, 30}, {3108, 8},
                                {3119, 10}, {3120, 15}, {3121, 22}, {3122, 25}, {3123, 5},  {3124, 14},
                                {3125, 28}, {3126, 32}, {3127, 7},  {3128, 19}, {3129, 24}, {3130, 31}};

}  // namespace

CBarMenuBase::CBarMenuBase() { Clear(); }

CBarMenuBase::~CBarMenuBase() { CBarMenuBase::Term(); }

void CBarMenuBase::Clear() {
  m_nType = 0;
  m_nMouseID = 0;
  m_rcButtonText = RECT{0, 0, 0, 0};
}

bool CBarMenuBase::Init(int nType) {
  // Type 0 means "no menu" and is refused. Buttons and sprites are both attempted before the
  // check, so one failure can leave the other part added.
  if (nType == 0) return false;
  Term();
  m_nType = nType;
  const bool bButtons = AddGuiButtons();
  const bool bSprites = AddSprites();
  if (!bButtons || !bSprites) return false;
  // Centre 625 and width 600 give a button text box of x 325..925, y 92..108.
  SetButtonTextRectFromCenterWidth(625, 600);
  return true;
}

CBarRadiusLinks* g_pBarRadiusLinks = nullptr;

void CBarMenuBase::Term() {
  // A menu that closes leaves no placement preview behind.
  if (g_pBarRadiusLinks && g_pBarRadiusLinks->GetRadiusType() == BARRADIUS_PLACEMENT) g_pBarRadiusLinks->Deactivate();
  RemoveSprites();
  RemoveGuiButtons();
  Clear();
}

bool CBarMenuBase::Draw() {
  RenderPlate();
  return DrawPlateToScreen();
}

int CBarMenuBase::GetIdUnderCursor(int nLeft, int nTop, int nRight, int nBottom, bool& bInBand) {
  int x = -1, y = -1;
  // Without logic links the cursor stays at (-1, -1), which lies outside every band, and usually
  // over no control.
  if (g_pLogicLinks) g_pLogicLinks->GetCursor(x, y);
  bInBand = InBand(x, y, nLeft, nTop, nRight, nBottom);
  CZepGuiCtrl* pCtrl = GetGuiMgr() ? GetGuiMgr()->GetControlFromPoint(x, y) : nullptr;
  // Returns 0 when no control is under the cursor.
  return pCtrl ? pCtrl->GetID() : 0;
}

bool CBarMenuBase::Update() {
  CZepGuiMgr* pGui = GetGuiMgr();
  if (!pGui) return true;
  bool bInBand = false;
  // The band covers x 320..999 and y 660..760, the menu's button area. A control found outside it
  // does not take the hover, but a move onto no control (id 0) always clears the hover.
  const int nID = GetIdUnderCursor(320, 660, 999, 760, bInBand);
  if (nID != m_nMouseID && (bInBand || nID == 0)) {
    m_nMouseID = nID;
    OnButtonHoverChange(nID);
  }
  // The raw click: the GUI takes a click on a disabled control (and clears
  // the play screen's left click), yet the player is owed an answer. Only
  // the control that took the click answers it: a quick tap whose release
  // opened this menu was its button's, not the one now under the pointer.
  const bool bClick = g_bRawLeftClick && g_nRawLeftClickControl == nID;
  // Answers only during plain play, never in another sub-state.
  if (bClick && bInBand && nID != 0 && Sim_GetPlaySubState() == SIM_SUBSTATE_PLAY) {
    CZepGuiCtrl* pCtrl = pGui->GetControlFromID(nID);
    if (pCtrl && pCtrl->IsDisabled()) OnDisabledButtonClick(m_nMouseID);
  }
  return true;
}

bool CBarMenuBase::OnDataChange() {
  CZepGuiMgr* pGui = GetGuiMgr();
  if (!pGui) return false;
  // Init clears the record; the pointer's button is found again below.
  const int nHovered = m_nMouseID;
  // The GUI's control info is saved around the rebuild and restored even when Init fails.
  pGui->SaveControlInfo();
  const bool bInit = Init(m_nType);
  pGui->RestoreControlInfo();
  if (!bInit) return false;
  // The buttons a lesson greyed or froze stay so.
  g_Bar.ApplyLessonMarks();
  m_nMouseID = nHovered;
  bool bInBand = false;
  // This check uses a wider band than Update (x 10..1020, y 650..765), so a pointer near the edge
  // still picks up a rebuilt button.
  const int nID = GetIdUnderCursor(10, 650, 1020, 765, bInBand);
  if (nID != m_nMouseID && bInBand) m_nMouseID = nID;
  // Always called, even with no change: in the base class this redraws the plate after the rebuild
  // and the lesson marks.
  OnButtonHoverChange(m_nMouseID);
  return true;
}

bool CBarMenuBase::OnButtonHoverChange(int) {
  Draw();
  return false;
}

unsigned char* CBarMenuBase::Save(unsigned char* pCursor) {
  if (!pCursor) return nullptr;
  return SimRecord_PutInt(pCursor, m_nType);
}

const unsigned char* CBarMenuBase::Load(const unsigned char* pCursor) {
  if (!pCursor) return nullptr;
  int32_t n = 0;
  // Only the type is restored; the buttons and sprites are not rebuilt here.
  pCursor = SimRecord_GetInt(pCursor, n);
  m_nType = n;
  SetButtonTextRectFromCenterWidth(625, 600);
  return pCursor;
}

// --- buttons ------------------------------------------------------------------

bool CBarMenuBase::AddGuiButton(int nID, int x, int y, const char* sSet, bool bDisabled, bool bPlain, int nWiden) {
  CZepGuiMgr* pGui = GetGuiMgr();
  if (!sSet || !pGui || !g_Trov.IsValid()) return false;
  CZepGuiTrov32SpriteButtonCtrl* pButton = new CZepGuiTrov32SpriteButtonCtrl();
  // With bPlain the button gets no flags, so it has no hover highlight.
  if (!pButton->Init(nID, x, y, kButtonDepth, nID, &g_Trov, sSet, bPlain ? 0 : kButtonFlags) ||
      !pGui->AddControl(pButton, true)) {
    // Deleted only when init or adding fails; once added, the button is left to the GUI.
    delete pButton;
    return false;
  }
  if (bDisabled) pButton->SetDisabled();
  RECT rc = pButton->GetRect();
  // Widening grows the hit rect on both sides: nWiden 10 makes it 20 pixels wider.
  if (nWiden > 0) {
    rc.left -= nWiden;
    rc.right += nWiden;
    pButton->SetRect(rc, false);
  }
  int mx = -1, my = -1;
  if (g_pLogicLinks) g_pLogicLinks->GetMouse(mx, my);
  if (g_pBarPlayLinks) g_pBarPlayLinks->SetCursor(mx, my);
  // A button made under a resting pointer takes the hover and mouse control at once, instead of
  // waiting for the next mouse move. OnMouseMove gets coordinates relative to the button's rect.
  if (Utils_IsPointInRect(mx, my, &rc) && pButton->OnMouseMove(0, mx - rc.left, my - rc.top)) {
    pGui->SetHoverControl(pButton);
    pGui->SetMouseControl(pButton);
  }
  return true;
}

// Same as Init's rebuild, but without Term, so the type and hover stay.
bool CBarMenuBase::ReAddButtonsAndSprites() {
  RemoveSprites();
  RemoveGuiButtons();
  const bool bButtons = AddGuiButtons();
  const bool bSprites = AddSprites();
  return bButtons && bSprites;
}

void CBarMenuBase::SetButtonTextRectFromCenterWidth(int cx, int nWidth) {
  m_rcButtonText = RECT{cx - nWidth / 2, 92, cx + nWidth / 2, 108};
}

// --- the plate ----------------------------------------------------------------

CImage* CBarMenuBase::GetPlateImage() { return GetFrame(kPlates, 1); }

bool CBarMenuBase::CleanPlate() {
  CImage* pPlate = GetPlateImage();
  CBarTab* pTab = g_Bar.GetCurrentTab();
  CImage* pBar = pTab ? pTab->GetImage(1) : nullptr;
  if (!pPlate || !pBar) return false;
  // Copies the 1002 by 120 strip of the current tab's frame 1 over the whole plate, wiping what
  // was drawn before. With no tab or no plate, nothing is wiped.
  RECT rcSrc = {11, 13, 1013, 133};
  RECT rcDst = {0, 0, pPlate->GetWidth(), pPlate->GetHeight()};
  return Utils_ImageToImageBlit(pPlate, &rcDst, pBar, &rcSrc);
}

bool CBarMenuBase::RenderPlate() {
  // The base menu shows a blank plate; derived menus draw their content after this.
  CleanPlate();
  return true;
}

bool CBarMenuBase::DrawPlateToScreen() {
  CImage* pPlate = GetPlateImage();
  if (!pPlate || !g_Trov.IsValid()) return false;
  g_Trov.GetFixedMgr()->AddTile(BARMENU_CENTER_X, BARMENU_CENTER_Y, pPlate, 0);
  return true;
}

bool CBarMenuBase::DrawPicture(const char* sSet, int nFrame) {
  CImage* pPlate = GetPlateImage();
  // Frame 2 of the plates set is laid down as the picture's backing, then the picture is drawn
  // over it, both centred at the same point and unkeyed.
  CImage* pFrame = GetFrame(kPlates, 2);
  CImage* pPicture = GetFrame(sSet, nFrame);
  if (!pPlate || !pFrame || !pPicture) return false;
  BlitCentred(pPlate, pFrame, BARMENU_PICTURE_X, BARMENU_PICTURE_Y, false);
  return BlitCentred(pPlate, pPicture, BARMENU_PICTURE_X, BARMENU_PICTURE_Y, false);
}

bool CBarMenuBase::DrawImage(const char* sSet, int nFrame, int x, int y) {
  // Keyed: the picture's transparent colour shows the plate through.
  return BlitCentred(GetPlateImage(), GetFrame(sSet, nFrame), x, y, true);
}

bool CBarMenuBase::DrawProgressMeter() { return DrawImage("GAME_BAR_METERS", 2, 402, 67); }

bool CBarMenuBase::DrawProgressMeterEx(const char* sKind) {
  if (!sKind) return false;
  char sSet[64];
  // For example, "BUILD" gives the set "GAME_BAR_METERS_BUILD". Frame 2 is drawn at (625, 67),
  // right of the plain meter at (402, 67).
  snprintf(sSet, sizeof(sSet), "GAME_BAR_METERS_%s", sKind);
  return DrawImage(sSet, 2, 625, 67);
}

bool CBarMenuBase::DrawHouseIcons() {
  CMapPlot* pPlot = GetSelectedPlot();
  CHouse* pHouse = GetSelectedHouse();
  CImage* pPlate = GetPlateImage();
  if (!pPlot || !pHouse || !pPlate) return false;
  // The icons stack upward from y 97, with 20 pixels per icon shown.
  int y = 97;
  const int nAppeal = pHouse->GetAppeal();
  if (nAppeal != 0) {
    const int nAbs = nAppeal < 0 ? -nAppeal : nAppeal;
    // The frame is the appeal's size divided by 5: appeal -12 picks the negative set's frame 2,
    // and appeal 3 its frame 0.
    DrawImage(nAppeal > 0 ? "GAME_HOUSES_ICONS_APPEAL_POS" : "GAME_HOUSES_ICONS_APPEAL_NEG", nAbs / 5, 33, y);
    y -= 20;
  }
  const struct {
    bool bShow;
    const char* sSet;
  } aryIcons[] = {{pPlot->IsPrime(), "GAME_HOUSES_ICONS_PRIME_BAR"},
                  {pHouse->IsInspected(), "GAME_HOUSES_ICONS_INSPECTED_BAR"},
                  {pHouse->HasPermit() && pHouse->GetUpgradeLevel() <= 3, "GAME_HOUSES_ICONS_PERMIT_BAR"},
                  {pHouse->IsDonating(), "GAME_HOUSES_ICONS_DONATE_BAR"}};
  for (const auto& icon : aryIcons)
    if (icon.bShow) {
      DrawImage(icon.sSet, 1, 21, y);
      y -= 20;
    }
  // The lightning icon takes the next free slot, one pixel higher and two pixels further right.
  if (pHouse->IsLightning()) DrawImage("GAME_HOUSES_ICONS_LIGHTNING_BAR", 1, 23, y - 1);
  if (pHouse->GetUpgradeLevel() > 0) DrawImage("GAME_BAR_ICONS_UPGRADES", pHouse->GetUpgradeLevel(), 65, 100);
  return true;
}

// --- texts --------------------------------------------------------------------

bool CBarMenuBase::DrawPlateText(const char* sText, RECT& rcBox, int nSize, int nFlags, int nColour) {
  CImage* pPlate = GetPlateImage();
  // A null or empty text draws nothing and returns false, so a missing string key fails quietly.
  if (!sText || !*sText || !pPlate) return false;
  return Utils_DrawZepTextToImage(pPlate, sText, &rcBox, "PRIMARY", 0, nSize, DWORD(nColour), 255, 1, 1, 0, 164,
                                  0, UINT(nFlags), nSize == BARMENU_SMALL_TEXT_SIZE ? kSmallAdvance : kAdvance);
}

bool CBarMenuBase::DrawPlateTextZif(const char* sKey, RECT& rcBox, int nSize, int nFlags, int nColour) {
  char sText[511];
  // A key that is not found loads the empty default, and DrawPlateText then returns false.
  ZepInfoLoadString(sKey, sText, sizeof(sText), "");
  return DrawPlateText(sText, rcBox, nSize, nFlags, nColour);
}

bool CBarMenuBase::DrawHeaderText(const char* sText) {
  RECT rc = {8, 2, 500, 22};
  return DrawHeaderTextEx(sText, rc);
}

bool CBarMenuBase::DrawHeaderTextEx(const char* sText, RECT& rcBox) {
  return DrawPlateText(sText, rcBox, 900, BARMENU_TEXT_HEADER, 0xFFFFFF);
}

bool CBarMenuBase::DrawBodyText(const char* sText) {
  RECT rc = {128, 22, 360, 142};
  return DrawBodyTextEx(sText, rc);
}

bool CBarMenuBase::DrawBodyTextEx(const char* sText, RECT& rcBox) {
  return DrawPlateText(sText, rcBox, kTextSize, BARMENU_TEXT_HEADER, 0xFFFFFF);
}

bool CBarMenuBase::DrawFooterText(const char* sText, bool bSmall) {
  RECT rc = {2, 115, 126, 142};
  return DrawPlateText(sText, rc, bSmall ? BARMENU_SMALL_TEXT_SIZE : kTextSize, BARMENU_TEXT_CENTRED, 0xFFFFFF);
}

bool CBarMenuBase::DrawButtonText(const char* sText) {
  RECT rc = m_rcButtonText;
  return DrawPlateText(sText, rc, 800, BARMENU_TEXT_BUTTON, 0xFFFFFF);
}

bool CBarMenuBase::DrawMeterText(const char* sText) {
  RECT rc = {425, 20, 825, 44};
  return DrawPlateText(sText, rc, 950, BARMENU_TEXT_CENTRED, 0xFFFFFF);
}

bool CBarMenuBase::DrawMeterTextEx(const char* sText, int x, int y) {
  RECT rc = {x - 169, y - 13, x + 169, y + 13};
  return DrawPlateText(sText, rc, 950, BARMENU_TEXT_CENTRED, 0xFFFFFF);
}

static bool LoadKey(const char* sKey, char* sText, int nSize) {
  // A null key fails; otherwise the text is whatever the load gives, and may be empty.
  if (!sKey) return false;
  ZepInfoLoadString(sKey, sText, nSize, "");
  return true;
}

bool CBarMenuBase::DrawHeaderTextZif(const char* sKey) {
  char s[253];
  return LoadKey(sKey, s, sizeof(s)) && DrawHeaderText(s);
}

bool CBarMenuBase::DrawMeterTextZif(const char* sKey) {
  char s[253];
  return LoadKey(sKey, s, sizeof(s)) && DrawMeterText(s);
}

bool CBarMenuBase::DrawMeterTextExZif(const char* sKey, int x, int y) {
  char s[253];
  return LoadKey(sKey, s, sizeof(s)) && DrawMeterTextEx(s, x, y);
}

bool CBarMenuBase::DrawGuiButtonLabels(int nID, const char* sUpper, const char* sLower) {
  CZepGuiMgr* pGui = GetGuiMgr();
  CImage* pPlate = GetPlateImage();
  CZepGuiCtrl* pCtrl = pGui ? pGui->GetControlFromID(nID) : nullptr;
  if (!pPlate || !pCtrl) return false;
  RECT rc = pCtrl->GetRect();
  // Button rects are in screen coordinates, while the plate is tiled with its centre at the bar's
  // menu centre. Adding half the plate's size and subtracting that centre maps screen to plate
  // pixels.
  const int dx = -BARMENU_CENTER_X + pPlate->GetWidth() / 2, dy = -BARMENU_CENTER_Y + pPlate->GetHeight() / 2;
  const int bl = rc.left + dx, bt = rc.top + dy, br = rc.right + dx, bb = rc.bottom + dy;
  // Each label band is 12 pixels tall, with the upper one ending 2 pixels below the button's top
  // and the lower one starting at its bottom. Both reach 15 pixels beyond each side of the button.
  RECT rcUpper = {bl - 15, bt - 10, br + 15, bt + 2};
  RECT rcLower = {bl - 15, bb, br + 15, bb + 12};
  const bool bUpper = DrawPlateText(sUpper, rcUpper, 600, BARMENU_TEXT_LABEL_UPPER, 0xFFFFFF);
  const bool bLower = DrawPlateText(sLower, rcLower, 600, BARMENU_TEXT_LABEL_LOWER, 0xFFFFFF);
  // True when either label was drawn.
  return bUpper || bLower;
}

// --- line items ---------------------------------------------------------------

bool CBarMenuBase::GetLineItemIconCoord(int n, POINT& pt) {
  // Rows 1 to 5 only. The icon x is fixed at 147, and row n sits at y 11 + 19n, so rows 1 to 5 sit
  // at y 30, 49, 68, 87 and 106.
  if (n < 1 || n > 5) return false;
  pt.x = 147;
  pt.y = 11 + 19 * n;
  return true;
}

bool CBarMenuBase::GetLineItemRect(int n, RECT& rc) {
  POINT pt;
  if (!GetLineItemIconCoord(n, pt)) return false;
  // The text box runs from x 162 to 352, 7 pixels above and 9 below the icon's centre.
  rc = RECT{162, pt.y - 7, 352, pt.y + 9};
  return true;
}

bool CBarMenuBase::DrawLineItemText(int n, const char* sText, bool bIndent) {
  RECT rc;
  if (!sText || !GetLineItemRect(n, rc)) return false;
  // Indenting moves the text 28 pixels left, to x 134, over the icon column.
  if (bIndent) rc.left -= 28;
  return DrawPlateText(sText, rc, kTextSize, BARMENU_TEXT_HEADER, 0xFFFFFF);
}

bool CBarMenuBase::DrawLineItemTextZif(int n, const char* sKey, bool bIndent) {
  char s[253];
  return LoadKey(sKey, s, sizeof(s)) && DrawLineItemText(n, s, bIndent);
}

bool CBarMenuBase::DrawLineItemIcon(int n, const char* sName, bool bMet) {
  // Frame 2 marks a met requirement, frame 3 an unmet one.
  return DrawLineItemIconEx(n, sName, bMet ? 2 : 3);
}

bool CBarMenuBase::DrawLineItemIconEx(int n, const char* sName, int nFrame) {
  POINT pt;
  if (!sName || !GetLineItemIconCoord(n, pt)) return false;
  char sSet[64];
  snprintf(sSet, sizeof(sSet), "GAME_BAR_ICONS_%s", sName);
  return DrawImage(sSet, nFrame, pt.x, pt.y);
}

bool CBarMenuBase::DrawLineItemFormatted(int n, const char* sKeyMet, const char* sKeyNotMet, bool bMet,
                                         const char* sValue, const char* sIcon) {
  if (n < 1 || n > 5) return false;
  char sText[256];
  // A null not-met key falls back to the met key. The icon's result is ignored, so the line counts
  // as drawn once its text is.
  zifsprintf(sText, (bMet || !sKeyNotMet) ? sKeyMet : sKeyNotMet, sValue);
  if (!DrawLineItemText(n, sText, false)) return false;
  DrawLineItemIcon(n, sIcon, bMet);
  return true;
}

bool CBarMenuBase::DrawLineItemInt(int n, const char* sKeyMet, const char* sKeyNotMet, int nValue, bool bMet,
                                   const char* sIcon) {
  if (n < 1 || n > 5) return false;
  char sText[256];
  zifsprintf(sText, bMet ? sKeyMet : sKeyNotMet, nValue);
  if (!DrawLineItemText(n, sText, false)) return false;
  DrawLineItemIcon(n, sIcon, bMet);
  return true;
}

bool CBarMenuBase::DrawLineItem_Cost(int n, int nValue, bool bMet) {
  char s[64];
  Utils_FormatMoneyString(s, nValue);
  return DrawLineItemFormatted(n, "ZPS_BASE_1", nullptr, bMet, s, "MONEY");
}

bool CBarMenuBase::DrawLineItem_Workers(int n, int nValue, bool bMet) {
  // The same key for both states: only the icon shows whether the workers are enough.
  return DrawLineItemInt(n, "ZPS_BASE_2", "ZPS_BASE_2", nValue, bMet, "WORKERS");
}

bool CBarMenuBase::DrawLineItem_Materials(int n, int nValue, bool bMet) {
  char s[64];
  Utils_FormatNumberStringWithCommas(s, nValue);
  return DrawLineItemFormatted(n, "ZPS_BASE_3", nullptr, bMet, s, "MATERIALS");
}

bool CBarMenuBase::DrawLineItem_Blueprint(int n, int nValue, bool bMet) {
  return DrawLineItemInt(n, "ZPS_BASE_4", "ZPS_BASE_5", nValue, bMet, "BLUEPRINTS");
}

bool CBarMenuBase::DrawLineItem_WorkShop(int n, int nValue, bool bMet) {
  return DrawLineItemInt(n, "ZPS_BASE_6", "ZPS_BASE_7", nValue, bMet, "WORKSHOP");
}

bool CBarMenuBase::DrawLineItem_SawMill(int n, int nValue, bool bMet) {
  return DrawLineItemInt(n, "ZPS_BASE_8", "ZPS_BASE_9", nValue, bMet, "SAWMILL");
}

bool CBarMenuBase::DrawLineItem_Permit(int n, int nValue, bool bMet) {
  return DrawLineItemInt(n, "ZPS_BASE_10", "ZPS_BASE_11", nValue, bMet, "PERMIT");
}

bool CBarMenuBase::DrawLineItem_Prime(int n, int nValue, bool bMet) {
  return DrawLineItemInt(n, "ZPS_BASE_12", "ZPS_BASE_13", nValue, bMet, "PRIME");
}

bool CBarMenuBase::DrawLineItem_GardenCenter(int n, int nValue, bool bMet) {
  return DrawLineItemInt(n, "ZPS_BASE_14", "ZPS_BASE_15", nValue, bMet, "GARDENCENTER");
}

bool CBarMenuBase::DrawLineItem_Offer(int n, int nValue, bool bMet) {
  char s[64];
  Utils_FormatMoneyString(s, nValue);
  return DrawLineItemFormatted(n, "ZPS_BASE_OFFER", nullptr, bMet, s, "MONEY");
}

bool CBarMenuBase::DrawLineItem_Money(int n, const char* sLabel, int nAmount) {
  if (!sLabel) return false;
  char sMoney[64], sText[256];
  Utils_FormatMoneyString(sMoney, nAmount);
  // The label and the formatted amount are joined by one space, then drawn indented.
  snprintf(sText, sizeof(sText), "%s %s", sLabel, sMoney);
  return DrawLineItemText(n, sText, true);
}

bool CBarMenuBase::DrawLineItemZif_Money(int n, const char* sKey, int nAmount) {
  char s[121];
  return LoadKey(sKey, s, sizeof(s)) && DrawLineItem_Money(n, s, nAmount);
}

bool CBarMenuBase::DrawLineItem_Pagragraph(int n, const char* sText, int nWiden) {
  RECT rc;
  if (!sText || !GetLineItemRect(n, rc)) return false;
  rc.left -= 28;
  // The paragraph runs from row n's top down to y 120, indented like the money line, and widened
  // to the right by nWiden.
  rc.bottom = 120;
  rc.right += nWiden;
  return DrawPlateText(sText, rc, kTextSize, BARMENU_TEXT_HEADER, 0xFFFFFF);
}

bool CBarMenuBase::DrawLineItemZif_Pagragraph(int n, const char* sKey) {
  char s[405];
  return LoadKey(sKey, s, sizeof(s)) && DrawLineItem_Pagragraph(n, s, 0);
}

// --- game data ----------------------------------------------------------------

CZepGuiMgr* CBarMenuBase::GetGuiMgr() { return g_pBarPlayLinks ? g_pBarPlayLinks->GetZepGui() : nullptr; }

CMapPlot* CBarMenuBase::GetSelectedPlot() { return g_MapMgr.GetSelectedPlot(); }

CHouse* CBarMenuBase::GetSelectedHouse() {
  CMapPlot* pPlot = GetSelectedPlot();
  return pPlot ? pPlot->GetHouse() : nullptr;
}

const char* CBarMenuBase::GetCommandName(int nID) {
  switch (nID) {
    case BARHOUSE_BUY:
    case BARPLOT_BUY:
      return "Buy";
    case BARHOUSE_SELL:
    case BARPLOT_SELL:
      return "Sell";
    case BARHOUSE_UNLIST:
    case BARPLOT_UNLIST:
      return "Unlist";
    case BARHOUSE_UPGRADE:
      return "Upgrade";
    case BARHOUSE_REPAIR:
      return "Repair";
    case BARHOUSE_DEMOLISH:
      return "Demolish";
    case BARPLOT_LIQUIDATE:
      return "Liquidate";
    case BARPLOT_CONSTRUCTHOUSE:
      return "Construct House";
    case BARPLOT_CONSTRUCTBUILDING:
      return "Construct Building";
    case BARCMD_BUILDING_DEMOLISH:
      return "Demolish Building";
    default:
      // Any other id gives an empty name.
      return "";
  }
}

bool CBarMenuBase::IsBarMenuButtonLocked(int nID) {
  // Play mode 1 has no locks; in any other mode the buttons in kLocks are checked against the
  // current level.
  if (g_nPlayMode == 1) return false;
  for (const BlueprintLock& lock : kLocks)
    if (lock.nID == nID) return g_nLevel <= lock.nLevel;
  return false;
}

bool CBarMenuBase::IsBlueprintAvailableOnLevel(int nModel) {
  // Only model 18 is gated outside mode 1: it is available once the profile has every level
  // perfect.
  if (g_nPlayMode == 1 || nModel != 18) return true;
  return g_User.AreAllLevelsPerfect();
}

// A prime lot is required only when the level number is above 998, for models above 12 other than
// 18.
bool CBarMenuBase::IsPrimeLotRequiredForModel(int nModel) { return g_nLevel > 998 && nModel > 12 && nModel != 18; }
