// Sprite buttons: a push button shown as an engine sprite. The sprite's
// logic keeps it on the control's centre and runs its fades: a screen sets
// flag 4096 to fade the button in (650 ms) or 8192 to fade it out (after
// 250 ms, over 650 ms) and then have its manager remove it.
//
// The sprite's logic points back at the control (m_pUser1, stored as a
// CZepGuiCtrl*: a game logic driving the button casts it back from there)
// and holds a fade's start and end times in words 66 and 67. The control
// keeps only the sprite's brand and finds the sprite through the
// dynamic-object manager.
#pragma once

#include "lib/gui/ZepGuiTrov32Ctrl.h"

class CDynamic;

// The name the sprite-button logic is registered under.
#define ZEPGUI_SPRITEBUTTON_LOGIC_NAME "ZepGuiSpriteButtonLogic"

// Logic states of a sprite button's sprite.
enum {
  ZEPGUI_SBSTATE_NEW = 0,
  ZEPGUI_SBSTATE_DONE = 5,
  ZEPGUI_SBSTATE_FADEIN = 10,
  ZEPGUI_SBSTATE_FADEOUT = 11,
  ZEPGUI_SBSTATE_STEADY = 15
};

// Words of the logic that hold a fade's start and end times.
enum { ZEPGUI_SBVAR_FADESTART = 66, ZEPGUI_SBVAR_FADEEND = 67 };

#define ZEPGUI_FADEIN_MS 650
#define ZEPGUI_FADEOUT_DELAY_MS 250
#define ZEPGUI_FADEOUT_END_MS 900

// outFrom at or below from, outTo at or above to, a straight line between
// (integer division truncating toward zero).
int ZepGui_ScaleToRange(int nFrom, int nTo, int nOutFrom, int nOutTo, int nValue);

// The engine logic of a sprite button's sprite; always 1.
int ZepGui_SpriteButtonLogic(CDynamic* pObj);

// Registers ZepGui_SpriteButtonLogic with the engine's logic manager under
// "ZepGuiSpriteButtonLogic" (flags 0), so that sprite buttons made later do
// not register it themselves. The game calls it once at start-up; false
// without engine or logic manager.
bool ZepGui_AddSpriteButtonLogic(CTrov* pTrov);

class CZepGuiTrov32SpriteButtonCtrl : public CZepGuiButtonCtrl {
 public:
  CZepGuiTrov32SpriteButtonCtrl();
  ~CZepGuiTrov32SpriteButtonCtrl() override;

  using CZepGuiButtonCtrl::Init;
  // Removes the sprite and cuts its logic's link to the control.
  void Term() override;
  void Clear() override;
  // Shows the frame for the control's state on the sprite.
  bool Draw() override;
  bool PlayGuiSound(int nType) override;
  // A sprite with id nID at (x, y), depth z, running the sprite-button logic.
  virtual bool Init(int nID, int x, int y, int z, int nCommand, CTrov* pTrov, CImageSet* pSet, int nFlags);
  virtual bool Init(int nID, int x, int y, int z, int nCommand, CTrov* pTrov, const char* pSetName, int nFlags);
  // The same with a game logic of that name driving the sprite instead.
  virtual bool Init(int nID, int x, int y, int z, int nCommand, CTrov* pTrov, const char* pSetName,
                    char* pLogicName, int nFlags);

  // The sprite, found by its brand; null when gone.
  CSprite* GetSprite();
  unsigned long GetSpriteBrand() const { return m_dwSpriteBrand; }
  int GetFrame();
  CTrov* GetTrov() const { return m_pTrov; }
  CImageSet* GetImageSet() const { return m_pImageSet; }

  // The one-time registration of the logic by the first sprite button.
  static bool bOneShot;

 protected:
  bool InitSprite(int nID, int x, int y, int z, int nCommand, CTrov* pTrov, CImageSet* pSet,
                  const char* pLogicName, int nFlags);

  CTrov* m_pTrov;
  CImageSet* m_pImageSet;
  unsigned long m_dwSpriteBrand;
};
