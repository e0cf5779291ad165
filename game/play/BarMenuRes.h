// The two shops of the bottom bar: workers (menu 2, buttons 3004..3006) and
// building materials (menu 3, buttons 3008..3013). A click on an affordable
// product pays for it and starts its timed delivery in the player, and the
// bar moves on to the delivery in progress. The buttons show the discount
// pictures while the player owns the building that halves the prices; on
// tutorial levels only the smallest load of materials can be bought. The
// button ids are fixed: the tutorial and the tips point at them.
#pragma once

#include "game/play/BarMenuBase.h"

class CBarMenuWorkers : public CBarMenuBase {
 public:
  const char* GetRezDir() override { return "GAME_BAR_MENUS_WORKERS"; }
  int GetTabType() override { return 2; }
  bool OnCommand(int nID) override;
  bool OnButtonHoverChange(int nID) override;
  bool OnDisabledButtonClick(int nID) override;
  bool AddGuiButtons() override;
  void RemoveGuiButtons() override;
  bool RenderPlate() override;

  // The button's image set: "GAME_BAR_RES_BUTTONS_WORKERS_WORK<n+1>", with
  // "_DISCOUNT" while a Workshop is owned.
  static void GetButtonImageName(int nProduct, char* sOut, int nSize);

 private:
  bool DrawHeaderAndPicture();
  bool RenderPlate_Default();
  bool RenderPlate_Ex(int nProduct);
};

class CBarMenuMaterials : public CBarMenuBase {
 public:
  const char* GetRezDir() override { return "GAME_BAR_MENUS_MATERIALS"; }
  int GetTabType() override { return 3; }
  bool OnCommand(int nID) override;
  bool OnButtonHoverChange(int nID) override;
  bool OnDisabledButtonClick(int nID) override;
  bool AddGuiButtons() override;
  void RemoveGuiButtons() override;
  bool RenderPlate() override;

  // "GAME_BAR_RES_BUTTONS_MATERIALS_MAT<n+1>", with "_DISCOUNT" while a
  // Sawmill or a Recycling Center is owned.
  static void GetButtonImageName(int nProduct, char* sOut, int nSize);
  // Whether the product's button is disabled now.
  static bool IsProductDisabled(int nProduct);

 private:
  bool DrawHeaderAndPicture();
  bool RenderPlate_Default();
  bool RenderPlate_Ex(int nProduct);
};

// The foreman says the topic; false when he would not (already talking,
// no such topic, or no foreman in this build).
bool BarMenu_ForemanSays(const char* sTopic);

// Joins the menus of the money, workers, materials and blueprints tabs and
// the job in progress to the bar's type table, and their logics to the
// game's logics. Once before the game starts (and in tests).
void BarMenuRes_Register();
