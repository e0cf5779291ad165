// The blueprint shop of the bottom bar: the category menu (4) with its four
// buttons, and the model menus of houses (25), parks (23), shops (24) and
// buildings (5). A model button (id 3100 + model) buys the model's
// blueprint, which is then drafted (menu 8); in the campaign many are
// locked until a given level ("_LOCKED" pictures), and an owned blueprint
// shows its "_OWNED" picture. The ids and menu numbers are fixed: the
// tutorial and the tips point at them.
#pragma once

#include "game/play/BarMenuBase.h"

#define BARMENU_BLUEPRINT_BACK_ID 3354

class CBarMenuBlueprints : public CBarMenuBase {
 public:
  const char* GetRezDir() override { return "GAME_BAR_MENUS_BLUEPRINTS"; }
  int GetTabType() override { return 4; }
  bool OnCommand(int nID) override;
  bool OnButtonHoverChange(int nID) override;
  bool OnDisabledButtonClick(int nID) override;
  bool AddGuiButtons() override;
  void RemoveGuiButtons() override;
  bool RenderPlate() override;
};

// The four model menus: one family that differs only in its table.
class CBarMenuBlueprintsModels : public CBarMenuBase {
 public:
  struct Table {
    int nType;
    const char* sRezDir;
    int nModels;
    const int* pModels;
    const char* const* pNames;  // the image-name part of each model
    int nSlots;
    int nPitch;
    int nMinX;
    int nBackShift;           // the Back button's offset from its slot
    const char* sPrefix;      // of the text keys
    const char* sDefaultBody; // the default plate's body key
    int nDefaultModel;        // whose blueprint picks the default button text
  };

  const char* GetRezDir() override { return GetTable().sRezDir; }
  int GetTabType() override { return 4; }
  bool OnCommand(int nID) override;
  bool OnButtonHoverChange(int nID) override;
  bool OnDisabledButtonClick(int nID) override;
  bool AddGuiButtons() override;
  void RemoveGuiButtons() override;
  bool RenderPlate() override;

  virtual const Table& GetTable() const = 0;
  // The x of the first button: centred on 637 over the table's slots, and
  // never left of the table's minimum.
  int GetFirstX() const;
  // The model button's image set: the name part, then "_LOCKED" when the
  // button is locked, else "_OWNED" when the blueprint is owned.
  void GetButtonImageName(int nModel, char* sOut, int nSize) const;

 private:
  bool IsModelButton(int nID) const;
  void Key(const char* sSuffix, char* sOut, int nSize) const;
  bool RenderPlate_Default();
  bool RenderPlate_Back();
  bool RenderPlate_Ex(int nModel);
};

class CBarMenuBlueprintsHouses : public CBarMenuBlueprintsModels {
 public:
  const Table& GetTable() const override;
};

class CBarMenuBlueprintsParks : public CBarMenuBlueprintsModels {
 public:
  const Table& GetTable() const override;
};

class CBarMenuBlueprintsShops : public CBarMenuBlueprintsModels {
 public:
  const Table& GetTable() const override;
};

class CBarMenuBlueprintsAdvanced : public CBarMenuBlueprintsModels {
 public:
  const Table& GetTable() const override;
};
