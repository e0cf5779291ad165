/*
 * Gives the houses' number drawing (g_pHouseNumbers) an implementation built on CSpriteNum:
 * AddNumber creates a number sprite and the setters work on such sprites. Uninstall clears the
 * pointer only if it still points at this object.
 */
#include "game/play/HouseNumbers.h"

#include "game/play/SpriteNum.h"
#include "game/sim/HouseLogics.h"

namespace {

class CPlayHouseNumbers : public CHouseNumberLinks {
 public:
  CSprite* AddNumber(DWORD dwID, int nValue, const char* sImageSet, int x, int y, int z, int nZeroFill,
                     int nExtraPixels, int nFlags) override {
    return CSpriteNum::CreateNew(dwID, nValue, sImageSet, x, y, z, nZeroFill, nExtraPixels, nFlags);
  }
  void SetNumber(CSprite* pNumber, int nValue) override {
    // pNumber must be a sprite AddNumber returned, since it is treated as a CSpriteNum; null is
    // ignored.
    if (pNumber) static_cast<CSpriteNum*>(pNumber)->SetNumber(nValue);
  }
  void SetImageSet(CSprite* pNumber, const char* sImageSet) override {
    // Uses the base sprite's SetImage, and skips a null sprite or name.
    if (pNumber && sImageSet) pNumber->SetImage(sImageSet);
  }
  void SetAlpha(CSprite* pNumber, bool bOn, int nAlpha) override {
    if (pNumber) static_cast<CSpriteNum*>(pNumber)->SetAlphaValues(bOn, nAlpha);
  }
};

CPlayHouseNumbers s_Numbers;

}  // namespace

void HouseNumbers_Install() { g_pHouseNumbers = &s_Numbers; }

void HouseNumbers_Uninstall() {
  if (g_pHouseNumbers == &s_Numbers) g_pHouseNumbers = nullptr;
}
