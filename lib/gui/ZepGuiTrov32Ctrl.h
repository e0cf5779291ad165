// The controls the game shows: buttons, radios and sliders that draw their
// current frame of an engine image set into the engine's background pages
// whenever their manager draws them, and play the game's button sounds
// through the engine's sound manager.
//
// Frames of a control's image set: 1 normal (the slider's thumb), 2 pressed
// or on (the slider's track image), 3 disabled, 4 hilited or the lit phase
// of flashing. The set's first image gives the control its size.
#pragma once

#include "lib/gui/ZepGuiCtrl.h"

class CImageSet;
class CSprite;
class CTrov;

enum {
  ZEPGUI_FRAME_NORMAL = 1,
  ZEPGUI_FRAME_PRESSED = 2,
  ZEPGUI_FRAME_DISABLED = 3,
  ZEPGUI_FRAME_HILITED = 4
};

// Engine sounds of the controls.
#define ZEPGUI_SOUND_NAME_CLICK "GAME_BUTTONCLICK"
#define ZEPGUI_SOUND_NAME_HOVER "GAME_BUTTONGROW"

// The rectangle of a picture of w x h centred on (x, y) (integer halves).
RECT ZepGui_CenteredRect(int x, int y, int w, int h);

// The set's first image size; false without set or first image.
bool ZepGui_GetFirstImageSize(CImageSet* pSet, int* pWidth, int* pHeight);

// Plays the named sound through the engine's sound manager; false without
// engine or sound manager.
bool ZepGui_PlayEngineSound(CTrov* pTrov, const char* pName);

// The frame of a control: pressed (or on) shows 2 and stops flashing;
// otherwise 4 when hilited or lit by flashing, else 1; disabled shows 3
// whatever else holds.
int ZepGui_ChooseFrame(CZepGuiCtrl* pCtrl, bool bPressedOrOn);

// The sounds of buttons: a hover plays "GAME_BUTTONGROW" only with flag
// 512, anything else "GAME_BUTTONCLICK"; false without engine.
bool ZepGui_PlayButtonSound(CZepGuiCtrl* pCtrl, CTrov* pTrov, int nType);

class CZepGuiTrov32ButtonCtrl : public CZepGuiButtonCtrl {
 public:
  CZepGuiTrov32ButtonCtrl();
  ~CZepGuiTrov32ButtonCtrl() override;

  using CZepGuiButtonCtrl::Init;
  void Term() override;
  void Clear() override;
  bool Draw() override;
  bool PlayGuiSound(int nType) override;
  // Centred on (x, y) with the size of the set's first image.
  virtual bool Init(int nID, int x, int y, int nCommand, CTrov* pTrov, CImageSet* pSet, int nSound, int nFlags);
  virtual bool Init(int nID, int x, int y, int nCommand, CTrov* pTrov, const char* pSetName, int nSound,
                    int nFlags);

  // The frame the control shows now.
  int GetFrame();
  CTrov* GetTrov() const { return m_pTrov; }
  CImageSet* GetImageSet() const { return m_pImageSet; }

 protected:
  CTrov* m_pTrov;
  CImageSet* m_pImageSet;
};

class CZepGuiTrov32RadioCtrl : public CZepGuiRadioCtrl {
 public:
  CZepGuiTrov32RadioCtrl();
  ~CZepGuiTrov32RadioCtrl() override;

  using CZepGuiRadioCtrl::Init;
  void Term() override;
  void Clear() override;
  bool Draw() override;
  bool PlayGuiSound(int nType) override;
  virtual bool Init(int nID, int x, int y, int nOffCommand, int nOnCommand, CTrov* pTrov, CImageSet* pSet,
                    int nSound, int nFlags);
  virtual bool Init(int nID, int x, int y, int nOffCommand, int nOnCommand, CTrov* pTrov, const char* pSetName,
                    int nSound, int nFlags);

  int GetFrame();
  CTrov* GetTrov() const { return m_pTrov; }
  CImageSet* GetImageSet() const { return m_pImageSet; }

 protected:
  CTrov* m_pTrov;
  CImageSet* m_pImageSet;
};

// The thumb is frame 1. With the track image drawn, both are tiles in the
// background (frame 2 at the track image point); without it the thumb is a
// sprite moved to the thumb position at each draw.
class CZepGuiTrov32SliderCtrl : public CZepGuiSliderCtrl {
 public:
  CZepGuiTrov32SliderCtrl();
  ~CZepGuiTrov32SliderCtrl() override;

  using CZepGuiSliderCtrl::Init;
  void Term() override;
  void Clear() override;
  bool Draw() override;
  bool PlayGuiSound(int nType) override;
  virtual bool Init(int nID, int nPressCommand, int nDragCommand, int nReleaseCommand, CTrov* pTrov,
                    CImageSet* pSet, int x1, int y1, int x2, int y2, int nMinimum, int nMaximum, int nValue,
                    int nTrackImageX, int nTrackImageY, bool bDrawTrackImage, HWND hWnd, int nSound, int nFlags);
  virtual bool Init(int nID, int nPressCommand, int nDragCommand, int nReleaseCommand, CTrov* pTrov,
                    const char* pSetName, int x1, int y1, int x2, int y2, int nMinimum, int nMaximum, int nValue,
                    int nTrackImageX, int nTrackImageY, bool bDrawTrackImage, HWND hWnd, int nSound, int nFlags);

  CTrov* GetTrov() const { return m_pTrov; }
  CImageSet* GetImageSet() const { return m_pImageSet; }
  // The thumb sprite while it exists (track image not drawn).
  CSprite* GetThumbSprite() const;

 protected:
  CTrov* m_pTrov;
  CImageSet* m_pImageSet;
  CSprite* m_pThumbSprite;
  unsigned long m_dwThumbBrand;
  int m_nTrackImageX;
  int m_nTrackImageY;
  bool m_bDrawTrackImage;
};
