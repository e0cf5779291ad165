// The construct menus of an empty plot of the player: one button per model
// of a kind (houses 10, buildings 12, parks 21, shops 22, and the two
// grand houses of menu 11), Back to the plot menu, and a plate that tells,
// for the model under the pointer, its value and what its construction
// needs. A click on an enabled model starts the construction and turns the
// bar to the job menu at once. Buildings, parks and shops preview the
// appeal radius of the model under the pointer.
#pragma once

#include <string>

#include "game/play/BarMenuBase.h"

#define BARCONSTRUCT_BACK 3354
#define BARCONSTRUCT_MORE 3356
// The header of the Back plate and of the "more houses" plate.
#define BARCONSTRUCT_HEADER_BACK 99
#define BARCONSTRUCT_HEADER_MORE 98

// What one construct menu offers and says.
struct BarConstructKind {
  int nNumModels;
  const int* aryModels;
  const char* const* aryButtons;  // "GAME_BAR_BUTTONS_" + name
  int nMinID, nMaxID;             // the model commands; buttons nMinID + index...
  const int* aryIDs;              // ...or these ids
  int nModelFromID;               // model = id - nModelFromID
  int nFirstX, nPitch;            // the row
  int nBackShift;                 // Back: the next slot, moved by this
  bool bRadius;                   // preview the appeal radius
  const char* sHeaderBack;        // header keys: Back, model 0, a model
  const char* sHeaderNone;
  const char* sHeaderModel;
  const char* sValueLine;         // line 1 of a model plate
  const char* sDefaultLine;       // line 1 and text of the default plate
  const char* sDefaultText;
  const char* sBackLine;          // line 1 and text of the Back plate
  const char* sBackText;
  const char* sCantTopic;         // the foreman on a disabled click
};

// The building, park and shop menus (and the house menu, which differs in
// its fixed row, its rent line and its texts).
class CBarMenuConstruct : public CBarMenuBase {
 public:
  explicit CBarMenuConstruct(const BarConstructKind& kind) : m_Kind(kind) {}
  int GetTabType() override { return 5; }
  bool OnCommand(int nID) override;
  bool OnButtonHoverChange(int nID) override;
  bool OnDisabledButtonClick(int nID) override;
  bool AddGuiButtons() override;
  void RemoveGuiButtons() override;
  bool AddSprites() override { return true; }
  void RemoveSprites() override {}
  bool RenderPlate() override;

  using CBarMenuBase::DrawHeaderText;
  using CBarMenuBase::DrawPicture;
  bool DrawHeaderText(int nModel);
  bool DrawPicture(int nModel);
  bool RenderPlate_Default();
  bool RenderPlate_Back();
  virtual bool RenderPlate_Ex(int nModel);

  // The model of a command id of this menu, 0 for none.
  int GetModelForID(int nID) const;
  const BarConstructKind& GetKind() const { return m_Kind; }
  // The key of the model plate's button text (its argument is the model's
  // name).
  static const char* GetModelTextKey(int nModel, bool bHouseTexts);
  // The foreman's topic for a model the selected plot cannot take.
  static std::string GetCantTopic(int nModel, const char* sKindTopic);

 protected:
  const BarConstructKind& m_Kind;
};

class CBarMenuConstructBuilding : public CBarMenuConstruct {
 public:
  CBarMenuConstructBuilding();
  const char* GetRezDir() override { return "GAME_BAR_MENUS_CONSTRUCTBUILDING"; }
};

class CBarMenuConstructPark : public CBarMenuConstruct {
 public:
  CBarMenuConstructPark();
  const char* GetRezDir() override { return "GAME_BAR_MENUS_CONSTRUCTPARK"; }
};

class CBarMenuConstructShop : public CBarMenuConstruct {
 public:
  CBarMenuConstructShop();
  const char* GetRezDir() override { return "GAME_BAR_MENUS_CONSTRUCTSHOP"; }
};

class CBarMenuConstructHouse : public CBarMenuConstruct {
 public:
  CBarMenuConstructHouse();
  const char* GetRezDir() override { return "GAME_BAR_MENUS_CONSTRUCTHOUSE"; }
  bool OnCommand(int nID) override;
  bool OnButtonHoverChange(int nID) override;
  bool AddGuiButtons() override;
  void RemoveGuiButtons() override;
  bool RenderPlate() override;
  bool RenderPlate_Ex(int nModel) override;
  bool RenderPlate_More();
  using CBarMenuBase::DrawFooterText;
  bool DrawFooterText(int nModel);
};

// Reached only by a command 3356, which no button posts; its plates speak
// fixed English.
class CBarMenuConstructHouseMore : public CBarMenuBase {
 public:
  const char* GetRezDir() override { return "GAME_BAR_MENUS_CONSTRUCTHOUSEMORE"; }
  int GetTabType() override { return 5; }
  bool OnCommand(int nID) override;
  bool OnButtonHoverChange(int nID) override;
  bool AddGuiButtons() override;
  void RemoveGuiButtons() override;
  bool AddSprites() override { return true; }
  void RemoveSprites() override {}
  bool RenderPlate() override;

  using CBarMenuBase::DrawFooterText;
  using CBarMenuBase::DrawHeaderText;
  bool DrawHeaderText(int nModel);
  bool DrawFooterText(int nModel);
  bool RenderPlate_Ex(int nModel);
};

// A construction started from a construct menu: the job begins and the bar
// shows the job menu at once. False when the plot refused it.
bool BarMenu_StartConstruction(int nModel);
