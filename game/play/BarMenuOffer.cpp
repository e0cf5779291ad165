/*
 * Implements three plot-tab menus and adds their makers to the bar menu table. The offer menu
 * accepts or rejects the offer stored on the selected plot's house. The tax menu pays that house's
 * tax. Both redraw their plate for the button under the pointer and, after a successful action,
 * let the map manager choose the plot's next menu. The buy-house menu keeps an amount in an engine
 * sprite, which it reaches again through the sprite's brand, and moves that amount by a step
 * chosen from the house's value.
 */
#include "game/play/BarMenuOffer.h"

#include <cstdio>

#include "engine/core/DynamicMgr.h"
#include "engine/core/Trov.h"
#include "game/app/GameUtils.h"
#include "game/play/BarMenuBuilding.h"
#include "game/play/BarMenuMgr.h"
#include "game/play/SpriteNum.h"
#include "game/sim/House.h"
#include "game/sim/MapMgr.h"
#include "game/sim/MapPlot.h"
#include "game/sim/Player.h"
#include "lib/gui/ZepGuiMgr.h"
#include "lib/gui/ZepGuiTrov32SpriteButtonCtrl.h"

namespace {

const int kOfferButtonY = BARMENU_CENTER_Y - 4;
const int kWiden = 5;
const int kOfferCeiling = 9000000;
const int kOfferFloor = 1000;

// True only when a plot is selected and it holds a house; both out values are set either way.
bool GetPlotAndHouse(CMapPlot*& pPlot, CHouse*& pHouse) {
  pPlot = CBarMenuBase::GetSelectedPlot();
  pHouse = pPlot ? pPlot->GetHouse() : nullptr;
  return pPlot && pHouse;
}

void RemoveOfferButtons(std::initializer_list<int> ids) {
  if (CZepGuiMgr* pGui = CBarMenuBase::GetGuiMgr())
    for (int nID : ids) pGui->RemoveControl(nID);
}

// The plate's frame, header and picture shared by the offer and tax plates.
void DrawTradePlateStart(CBarMenuBase* pMenu, const char* sHeaderKey, const CHouse* pHouse, int nAmount) {
  // The header key receives the house name and the formatted amount, in that order.
  pMenu->CleanPlate();
  pMenu->DrawImage("GAME_BAR_MENUS_HOUSE", 3, 589, 61);
  char sMoney[64], sHeader[256];
  Utils_FormatMoneyString(sMoney, nAmount);
  zifsprintf(sHeader, sHeaderKey, pHouse->GetName(), static_cast<const char*>(sMoney));
  BarMenu_DrawUpperHeader(pMenu, sHeader);
  BarMenu_DrawModelPicture(pMenu, pHouse);
  pMenu->DrawLineItemZif_Money(1, "ZPS_GENERAL_RENTAL_INCOME", pHouse->GetRent(0));
  pMenu->DrawLineItemZif_Money(2, "ZPS_GENERAL_HOUSE_VALUE", pHouse->GetValue(0));
}

void DrawButtonTextWithMoney(CBarMenuBase* pMenu, const char* sKey, int nAmount) {
  char sMoney[64], sText[256];
  Utils_FormatMoneyString(sMoney, nAmount);
  zifsprintf(sText, sKey, static_cast<const char*>(sMoney));
  pMenu->DrawButtonText(sText);
}

}  // namespace

// Any buyer other than 0 returns false and leaves sOut untouched.
bool BarMenu_FormatOfferOwnerString(char (&sOut)[64], int nBuyer) {
  if (nBuyer != 0) return false;
  snprintf(sOut, sizeof(sOut), "%s", "A private party");
  return true;
}

// --- offer (type 18) -----------------------------------------------------------------

bool CBarMenuOffer::AddGuiButtons() {
  RemoveGuiButtons();
  CMapPlot* pPlot = nullptr;
  CHouse* pHouse = nullptr;
  if (!GetPlotAndHouse(pPlot, pHouse)) return false;
  const bool bAccept =
      AddGuiButton(BARCMD_OFFER_ACCEPT, 592, kOfferButtonY, "GAME_BAR_BUTTONS_ACCEPT", false, false, kWiden);
  const bool bReject =
      AddGuiButton(BARCMD_OFFER_REJECT, 672, kOfferButtonY, "GAME_BAR_BUTTONS_REJECT", false, false, kWiden);
  return bAccept && bReject;
}

void CBarMenuOffer::RemoveGuiButtons() { RemoveOfferButtons({BARCMD_OFFER_ACCEPT, BARCMD_OFFER_REJECT}); }

bool CBarMenuOffer::OnCommand(int nID) {
  CMapPlot* pPlot = nullptr;
  CHouse* pHouse = nullptr;
  if (!GetPlotAndHouse(pPlot, pHouse)) return false;
  int nDone = 0;
  if (nID == BARCMD_OFFER_ACCEPT)
    nDone = pPlot->DoAcceptOffer(pHouse->GetOfferPrice(), pHouse->GetOfferOwner());
  else if (nID == BARCMD_OFFER_REJECT)
    nDone = pPlot->DoRejectOffer();
  else
    return false;
  if (nDone) g_MapMgr.SetBarMenuForPlot(pPlot, true);
  return true;
}

void CBarMenuOffer::GetPlateKeys(int nHovered, bool bHouse, const char*& sParagraph, const char*& sButton) {
  if (nHovered == BARCMD_OFFER_ACCEPT) {
    sParagraph = bHouse ? "ZPS_OFFER_4" : "ZPS_OFFER_5";
    sButton = "ZPS_OFFER_6";
  } else if (nHovered == BARCMD_OFFER_REJECT) {
    sParagraph = bHouse ? "ZPS_OFFER_7" : "ZPS_OFFER_8";
    sButton = "ZPS_OFFER_9";
  } else {
    sParagraph = bHouse ? "ZPS_OFFER_1" : "ZPS_OFFER_2";
    sButton = "ZPS_OFFER_3";
  }
}

// The amount shown in the header, the paragraph and the button text is always the offer price.
bool CBarMenuOffer::RenderPlate() {
  CHouse* pHouse = GetSelectedHouse();
  if (!pHouse) return false;
  const int nPrice = pHouse->GetOfferPrice();
  DrawTradePlateStart(this, "ZPS_OFFER_10", pHouse, nPrice);
  const char* sParagraph = nullptr;
  const char* sButton = nullptr;
  GetPlateKeys(m_nMouseID, pHouse->GetType() == HOUSE_TYPE_HOUSE, sParagraph, sButton);
  // sBuyer starts empty because the formatter writes nothing for a buyer other than 0, so the
  // paragraph then shows an empty name.
  char sBuyer[64] = "", sMoney[64], sText[256];
  BarMenu_FormatOfferOwnerString(sBuyer, pHouse->GetOfferOwner());
  Utils_FormatMoneyString(sMoney, nPrice);
  zifsprintf(sText, sParagraph, static_cast<const char*>(sBuyer), static_cast<const char*>(sMoney));
  DrawLineItem_Pagragraph(4, sText, 0);
  DrawButtonTextWithMoney(this, sButton, nPrice);
  return true;
}

// --- tax (type 19) -------------------------------------------------------------------

bool CBarMenuTax::AddGuiButtons() {
  RemoveGuiButtons();
  CMapPlot* pPlot = nullptr;
  CHouse* pHouse = nullptr;
  if (!GetPlotAndHouse(pPlot, pHouse)) return false;
  // The flag after the image set is true when the player's money is below the tax, which matches
  // the plate's not-enough text.
  return AddGuiButton(BARCMD_TAX_PAY, 625, kOfferButtonY, "GAME_BAR_BUTTONS_PAYTAXES",
                      g_Player.GetMoney() < pHouse->GetTaxAmount(), false, kWiden);
}

void CBarMenuTax::RemoveGuiButtons() { RemoveOfferButtons({BARCMD_TAX_PAY}); }

bool CBarMenuTrade::OnButtonHoverChange(int nID) {
  // Always reports the hover as handled, whatever the base class returns.
  CBarMenuBase::OnButtonHoverChange(nID);
  return true;
}

bool CBarMenuTax::OnCommand(int nID) {
  CMapPlot* pPlot = nullptr;
  CHouse* pHouse = nullptr;
  if (nID != BARCMD_TAX_PAY || !GetPlotAndHouse(pPlot, pHouse)) return false;
  if (pPlot->DoPayTaxes()) g_MapMgr.SetBarMenuForPlot(pPlot, true);
  return true;
}

bool CBarMenuTax::RenderPlate() {
  CHouse* pHouse = GetSelectedHouse();
  if (!pHouse) return false;
  const int nTax = pHouse->GetTaxAmount();
  const bool bEnough = g_Player.GetMoney() >= nTax;
  DrawTradePlateStart(this, "ZPS_TAX_5", pHouse, nTax);
  // The cost line appears only while the pointer is over Pay, and it is marked by whether the
  // player can cover the tax.
  if (m_nMouseID == BARCMD_TAX_PAY) {
    DrawLineItem_Cost(3, nTax, bEnough);
    DrawButtonTextWithMoney(this, bEnough ? "ZPS_TAX_3" : "ZPS_TAX_4", nTax);
  } else {
    DrawButtonTextWithMoney(this, bEnough ? "ZPS_TAX_1" : "ZPS_TAX_2", nTax);
  }
  return true;
}

// --- buy-house stepper (type 17) -----------------------------------------------------

int CBarMenuBuyHouse::GetStepForValue(int nValue) {
  // For example, a value of 300,000 exceeds 249,999 but not 499,999, so the step is 5,000.
  return nValue > 499999 ? 10000 : nValue > 249999 ? 5000 : nValue > 99999 ? 2500 : 1000;
}

bool CBarMenuBuyHouse::Init(int nType) { return CBarMenuBase::Init(nType); }

void CBarMenuBuyHouse::Clear() {
  CBarMenuBase::Clear();
  m_pOfferNum = nullptr;
  m_dwOfferBrand = 0;
}

CSpriteNum* CBarMenuBuyHouse::GetOfferNum() const {
  // The stored pointer is returned only while the engine still maps the saved brand to that same
  // object, so a sprite the engine has freed is never used.
  CDynamicMgr* pDyn = m_pOfferNum && g_Trov.IsValid() ? g_Trov.GetDynamicMgr() : nullptr;
  return pDyn && pDyn->GetDynamicFromBrand(m_dwOfferBrand) == m_pOfferNum ? m_pOfferNum : nullptr;
}

bool CBarMenuBuyHouse::AddButton(int nID, int x, int y, const char* sSet) {
  CZepGuiMgr* pGui = GetGuiMgr();
  if (!pGui || !g_Trov.IsValid()) return false;
  CZepGuiTrov32SpriteButtonCtrl* pButton = new CZepGuiTrov32SpriteButtonCtrl();
  // On failure the button is deleted here; once AddControl accepts it, this code does not delete
  // it.
  if (!pButton->Init(nID, x, y, 10, nID, &g_Trov, sSet, 128) || !pGui->AddControl(pButton, true)) {
    delete pButton;
    return false;
  }
  return true;
}

bool CBarMenuBuyHouse::AddGuiButtons() {
  RemoveGuiButtons();
  CHouse* pHouse = GetSelectedHouse();
  if (!pHouse || !GetGuiMgr()) return false;
  const int nValue = pHouse->GetValue(0);
  m_nStep = GetStepForValue(nValue);
  AddButton(BARCMD_BUYHOUSE_INCREASE, 498, 687, "GAME_BAR_BUTTONS_INCREASE");
  AddButton(BARCMD_BUYHOUSE_DECREASE, 577, 687, "GAME_BAR_BUTTONS_DECREASE");
  // The amount starts at the lower of the house value and the player's money. For example, a value
  // of 120,000 with 80,000 in hand starts at 80,000 with a step of 2,500.
  const int nStart = nValue < g_Player.GetMoney() ? nValue : g_Player.GetMoney();
  m_pOfferNum = CSpriteNum::CreateNew(BARMENU_OFFER_NUMBER_ID, nStart, "GAME_BAR_NUMBERS_OFFER", 656, 687, 10, 7, 0,
                                      SPRITENUM_FLAG_PREFIX | SPRITENUM_FLAG_COMMAS | SPRITENUM_FLAG_CENTRED);
  if (!m_pOfferNum) return false;
  // The brand is kept so that GetOfferNum can check the sprite is still alive later.
  m_dwOfferBrand = m_pOfferNum->GetBrand();
  AddButton(BARCMD_BUYHOUSE_BUY, 498, 739, "GAME_BAR_BUTTONS_BUY");
  return true;
}

void CBarMenuBuyHouse::RemoveGuiButtons() {
  RemoveOfferButtons({BARCMD_BUYHOUSE_INCREASE, BARCMD_BUYHOUSE_DECREASE, BARCMD_BUYHOUSE_BUY});
  // The sprite is removed only if it still exists.
  if (CSpriteNum* pNum = GetOfferNum()) pNum->Remove();
}

bool CBarMenuBuyHouse::RenderPlate() {
  CleanPlate();
  CHouse* pHouse = GetSelectedHouse();
  if (!pHouse) return false;
  char sSet[64];
  snprintf(sSet, sizeof(sSet), "GAME_BAR_HOUSES_MODELS_HOUSE%i", pHouse->GetModel());
  // The image set is chosen by the house model, and the frame by the house owner.
  return DrawImage(sSet, pHouse->GetOwner(), 83, 67);
}

bool CBarMenuBuyHouse::OnCommand(int nID) {
  CMapPlot* pPlot = GetSelectedPlot();
  CSpriteNum* pNum = GetOfferNum();
  if (!pPlot || !pNum) return false;
  // Sums in 64 bits: an amount near the top never wraps.
  const int64_t nOffer = pNum->GetNumber();
  switch (nID) {
    case BARCMD_BUYHOUSE_INCREASE:
      // For example, 8,995,000 plus a 10,000 step exceeds the 9,000,000 ceiling, so the amount
      // stays. Each step must also stay within the player's money.
      if (nOffer + m_nStep <= kOfferCeiling && nOffer + m_nStep <= g_Player.GetMoney()) pNum->AddNumber(m_nStep);
      return true;
    case BARCMD_BUYHOUSE_DECREASE:
      // For example, 3,500 minus a 2,500 step gives 1,000, which reaches the floor, so the step is
      // taken. From 1,000 no step is taken.
      if (nOffer - m_nStep >= kOfferFloor && nOffer > kOfferFloor) pNum->SubNumber(m_nStep);
      return true;
    case BARCMD_BUYHOUSE_BUY:
      g_MapMgr.SetBarMenuForPlot(pPlot, true);
      return true;
    default:
      return false;
  }
}

// --- the menu table --------------------------------------------------------------------

namespace {

CBarMenuBase* MakeOffer() { return new CBarMenuOffer(); }
CBarMenuBase* MakeTax() { return new CBarMenuTax(); }
CBarMenuBase* MakeBuyHouse() { return new CBarMenuBuyHouse(); }

}  // namespace

void BarMenuOffer_Register() {
  // Until these calls run, opening any of these types only logs a trace and makes no menu.
  BarMenu_SetMaker(BARMENU_OFFER, MakeOffer);
  BarMenu_SetMaker(BARMENU_TAX, MakeTax);
  BarMenu_SetMaker(BARMENU_BUYHOUSE, MakeBuyHouse);
}
