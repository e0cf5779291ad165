// The bar menus that show work running by itself: the money plate with the
// rent meter and the level's goals (menu 1), the three purchases in progress
// (hiring 6, delivery 7, drafting 8) and a plot's job in progress (16). They
// have no buttons; each shows a meter sprite whose logic clips the fill to
// the progress every frame, so the plate is composed only when the menu
// opens or the game data change. The purchase and job menus give way to
// the shop or the plot's menu, through a posted message, once their work
// is done.
#pragma once

#include "game/play/BarMenuBase.h"
#include "platform/WinTypes.h"

class CDynamic;

// Meter sprite ids.
#define BARMENU_METER_MONEY_ID 40001
// The rent bar's centre on the screen.
#define BARMENU_METER_MONEY_X 330
#define BARMENU_METER_MONEY_Y 699
// The money menu's first goal: the centre of its check mark on the screen.
#define BARMENU_GOALS_MARK_X 561
#define BARMENU_GOALS_MARK_Y 689
#define BARMENU_METER_WORKERS_ID 40002
#define BARMENU_METER_MATERIALS_ID 40003
#define BARMENU_METER_BLUEPRINT_ID 40004
#define BARMENU_METER_JOB_ID 40005

// The loop fades when a purchase menu closes: the purchase is over, or it
// goes on while the player looks elsewhere.
#define BARMENU_LOOP_FADE_DONE 350
#define BARMENU_LOOP_FADE_AWAY 1500

class CBarMenuMoney : public CBarMenuBase {
 public:
  const char* GetRezDir() override { return "GAME_BAR_MENUS_MONEY"; }
  int GetTabType() override { return 1; }
  bool AddSprites() override;
  void RemoveSprites() override;
  bool RenderPlate() override;
};

// What the three purchase menus share: the meter, the loop sound and the
// hand-over to the shop when the purchase ends.
class CBarMenuPurchase : public CBarMenuBase {
 public:
  bool AddSprites() override;
  void RemoveSprites() override;
  bool OnEnter() override;
  bool OnExit() override;
  bool Update() override;
  // Plate parts the plates leave out: the purchase's body text, and a
  // footer that only the blueprint's drafting fills.
  bool DrawBody();
  virtual bool DrawFooter() { return true; }

 protected:
  virtual const char* GetBodyKey() const = 0;
  struct Kind {
    int nTab;
    int nShopMenu;
    DWORD dwMeterID;
    int x;
    const char* sMeter;  // "GAME_BAR_METERS_" + this
    bool bHover;         // runs the base's hover step
  };
  virtual const Kind& GetKind() const = 0;
  virtual class CPlrResGet* GetRecord() const = 0;
  virtual bool StartLoop() = 0;
  virtual bool StopLoop(unsigned long dwMs) = 0;
};

class CBarMenuWorkersHire : public CBarMenuPurchase {
 public:
  const char* GetRezDir() override { return "GAME_BAR_MENUS_WORKERSHIRE"; }
  int GetTabType() override { return 2; }
  bool RenderPlate() override;

 protected:
  const char* GetBodyKey() const override { return "ZPS_WORKERS_HIRE_3"; }
  const Kind& GetKind() const override;
  CPlrResGet* GetRecord() const override;
  bool StartLoop() override;
  bool StopLoop(unsigned long dwMs) override;
};

class CBarMenuMaterialsDeliver : public CBarMenuPurchase {
 public:
  const char* GetRezDir() override { return "GAME_BAR_MENUS_MATERIALSDELIVER"; }
  int GetTabType() override { return 3; }
  bool RenderPlate() override;

 protected:
  const char* GetBodyKey() const override { return "ZPS_MATERIALS_DELIVER_2"; }
  const Kind& GetKind() const override;
  CPlrResGet* GetRecord() const override;
  bool StartLoop() override;
  bool StopLoop(unsigned long dwMs) override;
};

class CBarMenuBlueprintDraft : public CBarMenuPurchase {
 public:
  const char* GetRezDir() override { return "GAME_BAR_MENUS_BLUEPRINTDRAFT"; }
  int GetTabType() override { return 4; }
  bool RenderPlate() override;

  // The drafted model's value (and rent, for a house); false while
  // nothing is drafted.
  bool DrawFooter() override;
  bool GetFooterText(char (&sText)[256]);
 protected:
  const char* GetBodyKey() const override { return "ZPS_BLUEPRINT_IN_PROGRESS"; }
  const Kind& GetKind() const override;
  CPlrResGet* GetRecord() const override;
  bool StartLoop() override;
  bool StopLoop(unsigned long dwMs) override;
};

class CBarMenuJobInProgress : public CBarMenuBase {
 public:
  using CBarMenuBase::DrawPicture;
  const char* GetRezDir() override { return "GAME_BAR_MENUS_JOBINPROGRESS"; }
  int GetTabType() override { return 5; }
  bool AddSprites() override;
  void RemoveSprites() override;
  bool Update() override;
  bool RenderPlate() override;

  // The header of the job's kind (the building's name in capitals in its
  // key) and the building's picture with its status icons.
  bool DrawHeader();
  bool DrawPicture();
  // Plate parts the plates leave out: how many workers are on the job, and
  // the value and rent the building will have once it is done.
  bool DrawBody();
  bool DrawFooter();
  // The footer's text; small for an upgrade. False without a selected plot.
  bool GetFooterText(char (&sText)[256], bool& bSmall);

  // The meter image of a job type, or null for none.
  static const char* GetMeterSetForJob(int nJobType);

 private:
  bool RenderPlate_Repair();
  bool RenderPlate_Upgrade();
  bool RenderPlate_Construct();
  bool RenderPlate_Demolish();
  bool RenderPlate_Inspect();
  bool RenderPlate_Paint();
  bool RenderPlate_Landscape();
  bool RenderPlate_Clean();
  bool RenderPlate_Assign();
  // Meter frame of the kind and the caption key, drawn first by each plate.
  void DrawJobMeter(const char* sKind, const char* sCaptionKey);
  // Rent and value lines of a house, or the value line of a building.
  bool DrawRentAndValue(int nExtra);
};

// The meters' and the tab flash's sprite logics. A meter's logic holds the
// record it follows in m_pUser1 (a CPlrResGet, or a CMapPlot for the job
// meters); the job meters hide while m_aryVars[BARMENU_METER_KEEPHIDDEN]
// is set (the building and shop menus set it while a button that changes
// the plate is hovered). The flash holds its tab type in m_aryVars[0].
#define BARMENU_METER_KEEPHIDDEN 0
int BarMenuResGetMeterLogic(CDynamic* pObj);
int BarMenuJobMeterLogic(CDynamic* pObj);
int BarMenuBankJobMeterLogic(CDynamic* pObj);
int BarMenuTabFlashLogic(CDynamic* pObj);

// The fill of a meter image w pixels wide at a percent (0..100), rounded.
int BarMenu_GetMeterFill(int nWidth, float fPercent);
