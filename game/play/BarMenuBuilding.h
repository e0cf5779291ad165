// The plot tab's menus for a building (type 15), a park (26) and a shop
// (27): demolish; for the Bank, donate or stop donating; for the Workshop, a
// lightning rod; clean a dirty park; send a worker to a shop that wants
// help. The Bank, the Cost-Mart and every shop also show a small money meter
// with the progress of their continuous job.
//
// Each action calls one operation of the selected plot or its building and
// then has the map reopen the plot's menu (deferred), which shows the job
// menu while the started job runs.
#pragma once

#include "game/play/BarMenuBase.h"

// Buttons.
#define BARCMD_BUILDING_DEMOLISH 3361
#define BARCMD_BUILDING_DONATE 3362
#define BARCMD_BUILDING_UNDONATE 3364
#define BARCMD_BUILDING_LIGHTNING 3365
#define BARCMD_PARK_DEMOLISH 3701
#define BARCMD_PARK_CLEAN 3702
#define BARCMD_SHOP_DEMOLISH 3801
#define BARCMD_SHOP_ASSIGN 3802

// The money meter: its fill and its frame.
#define BARMENU_MONEY_METER_FILL_ID 40005
#define BARMENU_MONEY_METER_FRAME_ID 40006

// What a lightning rod costs.
#define BARMENU_LIGHTNING_PRICE 75000

// The plot's building (type 2), park (4) or shop (3) menu, which differ in
// their buttons, plates and meter.
class CBarMenuPlotBuilding : public CBarMenuBase {
 public:
  int GetTabType() override { return 5; }
  bool OnButtonHoverChange(int nID) override;
  bool OnDisabledButtonClick(int nID) override;
  void RemoveSprites() override;
  bool RenderPlate() override;

  // The description of the model (empty for a model without one).
  static void FillBodyText(char (&sText)[256], int nModel);

 protected:
  // The selected plot and its building when it is of the menu's kind.
  bool GetPlotAndHouse(CMapPlot*& pPlot, CHouse*& pHouse);
  virtual int GetHouseType() const = 0;
  virtual bool HasMoneyMeter() = 0;
  virtual int GetMeterHidingID() const = 0;
  virtual void RenderHoveredPlate(int nID) = 0;
  virtual const char* GetTalkForDisabled(int nID) const = 0;
  // Why the selected plot's job of the type cannot start, as far as the
  // plot and the player tell: the lot is not the player's, or the hands
  // are short; otherwise sOther.
  static const char* RefusalFor(int nJobType, const char* sOther);
  // The header, picture and icons that every plate begins with.
  bool DrawPlateStart();
  void DrawDefaultPicture();
  bool AddMoneyMeter();
  void ShowMeter(bool bShow);
  // A demolish plate: the value under nValueKey, the workers line for the
  // player's building, and the button text (short of workers, enough, or
  // not the player's).
  void RenderDemolishPlate(const char* sValueKey, const char* sShort, const char* sEnough, const char* sNotOwned);
  // A job plate of the workers a job needs.
  void RenderJobPlate(const char* sValueKey, int nWorkers, const char* sShort, const char* sEnough);
  // The plot's menu again, deferred.
  static void ReopenPlotMenu(CMapPlot* pPlot);
};

class CBarMenuBuilding : public CBarMenuPlotBuilding {
 public:
  const char* GetRezDir() override { return "GAME_BAR_MENUS_BUILDING"; }
  bool OnCommand(int nID) override;
  bool AddGuiButtons() override;
  void RemoveGuiButtons() override;
  bool AddSprites() override;

  static bool IsDonationOffered();
  static bool IsLightningOffered();
  void ShowBankMeterSprite() { ShowMeter(true); }
  void HideBankMeterSprite() { ShowMeter(false); }

 protected:
  int GetHouseType() const override;
  bool HasMoneyMeter() override;
  int GetMeterHidingID() const override { return BARCMD_BUILDING_DEMOLISH; }
  void RenderHoveredPlate(int nID) override;
  const char* GetTalkForDisabled(int nID) const override;
};

class CBarMenuPark : public CBarMenuPlotBuilding {
 public:
  const char* GetRezDir() override { return "GAME_BAR_MENUS_PARK"; }
  bool OnCommand(int nID) override;
  bool AddGuiButtons() override;
  void RemoveGuiButtons() override;
  bool AddSprites() override { return GetSelectedPlot() && GetSelectedHouse(); }

 protected:
  int GetHouseType() const override;
  bool HasMoneyMeter() override { return false; }
  int GetMeterHidingID() const override { return 0; }
  void RenderHoveredPlate(int nID) override;
  const char* GetTalkForDisabled(int nID) const override;
};

class CBarMenuShop : public CBarMenuPlotBuilding {
 public:
  const char* GetRezDir() override { return "GAME_BAR_MENUS_SHOP"; }
  bool OnCommand(int nID) override;
  bool AddGuiButtons() override;
  void RemoveGuiButtons() override;
  bool AddSprites() override;
  void ShowProfitMeterSprite() { ShowMeter(true); }
  void HideProfitMeterSprite() { ShowMeter(false); }

 protected:
  int GetHouseType() const override;
  bool HasMoneyMeter() override { return true; }
  int GetMeterHidingID() const override { return BARCMD_SHOP_DEMOLISH; }
  void RenderHoveredPlate(int nID) override;
  const char* GetTalkForDisabled(int nID) const override;
};

// Shared by the plot tab's menus: the header upper-cased (at most 64
// characters) and the model's picture in its owner's colours.
bool BarMenu_DrawUpperHeader(CBarMenuBase* pMenu, const char* sText);
bool BarMenu_DrawModelPicture(CBarMenuBase* pMenu, const CHouse* pHouse);
// The foreman's remark on a disabled button; nothing while a tutorial
// level's tutorial runs or without a topic.
bool BarMenu_ForemanRemark(const char* sTopic);

// Joins the three menus to the menu table.
void BarMenuBuilding_Register();
