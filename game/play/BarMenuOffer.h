// The plot tab's small trade menus: a buyer's offer for one of the
// player's plots on the market (type 18: accept or reject), taxes due on a
// house (type 19: pay), and the buy-house stepper (type 17), an amount
// raised or lowered in steps whose Buy button buys nothing; nothing in the
// game opens it.
#pragma once

#include "game/play/BarMenuBase.h"

class CSpriteNum;

#define BARCMD_OFFER_ACCEPT 3351
#define BARCMD_OFFER_REJECT 3352
#define BARCMD_BUYHOUSE_INCREASE 3370
#define BARCMD_BUYHOUSE_DECREASE 3371
#define BARCMD_BUYHOUSE_BUY 3372
#define BARCMD_TAX_PAY 3395

// The stepper's amount sprite.
#define BARMENU_OFFER_NUMBER_ID 40007

// The buyer's name of an offer: buyer 0, a private party, the only buyer
// offers carry; false (and nothing written) for another buyer.
bool BarMenu_FormatOfferOwnerString(char (&sOut)[64], int nBuyer);

// What the offer and tax menus share: the plot tab, no sprites, and a
// plate redrawn for the button under the pointer.
class CBarMenuTrade : public CBarMenuBase {
 public:
  int GetTabType() override { return 5; }
  bool OnButtonHoverChange(int nID) override;
  bool AddSprites() override { return true; }
  void RemoveSprites() override {}
};

class CBarMenuOffer : public CBarMenuTrade {
 public:
  const char* GetRezDir() override { return "GAME_BAR_MENUS_OFFER"; }
  bool OnCommand(int nID) override;
  bool AddGuiButtons() override;
  void RemoveGuiButtons() override;
  bool RenderPlate() override;

  // The plate's paragraph and button keys for the hovered button and the
  // plot's content (a house, or another plot).
  static void GetPlateKeys(int nHovered, bool bHouse, const char*& sParagraph, const char*& sButton);
};

class CBarMenuTax : public CBarMenuTrade {
 public:
  const char* GetRezDir() override { return "GAME_BAR_MENUS_TAX"; }
  bool OnCommand(int nID) override;
  bool AddGuiButtons() override;
  void RemoveGuiButtons() override;
  bool RenderPlate() override;
};

class CBarMenuBuyHouse : public CBarMenuBase {
 public:
  CBarMenuBuyHouse() : m_pOfferNum(nullptr), m_dwOfferBrand(0), m_nStep(1000) {}
  bool Init(int nType) override;
  void Clear() override;
  const char* GetRezDir() override { return "GAME_BAR_MENUS_BUYHOUSE"; }
  int GetTabType() override { return 5; }
  bool OnCommand(int nID) override;
  bool AddGuiButtons() override;
  void RemoveGuiButtons() override;
  bool AddSprites() override { return true; }
  void RemoveSprites() override {}
  bool RenderPlate() override;

  // The step of a house's value: 1,000; 2,500 above 99,999; 5,000 above
  // 249,999; 10,000 above 499,999.
  static int GetStepForValue(int nValue);
  int GetStep() const { return m_nStep; }
  // The amount sprite while the engine still holds it.
  CSpriteNum* GetOfferNum() const;

 private:
  bool AddButton(int nID, int x, int y, const char* sSet);

  CSpriteNum* m_pOfferNum;
  DWORD m_dwOfferBrand;
  int m_nStep;
};

// Joins the three menus to the menu table.
void BarMenuOffer_Register();
