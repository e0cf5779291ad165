// The bar menu that paints the selected house (type 20): five colours and
// Back to the house menu. A colour starts a paint job; the plate shows the
// rent and value the house will have once painted.
#pragma once

#include "game/play/BarMenuBase.h"

// Colour buttons: the colour is the id less BARPAINT_BASE_ID.
#define BARPAINT_BASE_ID 3410
#define BARPAINT_FIRST_ID 3411
#define BARPAINT_LAST_ID 3415

class CBarMenuPaint : public CBarMenuBase {
 public:
  const char* GetRezDir() override { return "GAME_BAR_MENUS_PAINT"; }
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
  bool DrawHeaderText();
  bool DrawDefaultPicture();
  bool RenderPlate_Default();
  bool RenderPlate_PaintColor(int nColor);
  bool RenderPlate_Back();

  // The extra appeal a coat of paint would add to the house (5, or 0 when
  // it is painted already).
  static int GetPaintedExtraAppeal();
};
