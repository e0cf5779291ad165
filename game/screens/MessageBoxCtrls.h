// The controls of the game's boxes: a push button, a radio button (used as a
// check box) and a slider, drawn straight onto the engine's back page through
// the drawing object of the box now being built.
//
// The button and the radio button keep what lies under them: at their first
// draw they copy their rectangle from the box's copy of the composed page
// (kept on the CPU side, taken once each time the box composes its picture,
// so no control reads the page back from the graphics card), and before each
// later draw they paste it back, so a new frame never lands on an old one.
#pragma once

#include "lib/gui/ZepGuiTrov32Ctrl.h"

class CDirectSurf;
class CMessageBoxDrawZepFontTrov32;

// The drawing object of the box now being built; every control draws
// through it.
extern CMessageBoxDrawZepFontTrov32* s_pMBDraw;
// While set, buttons and radio buttons drop their saved backgrounds at their
// next draw and take new ones (the box sets it when it recomposes).
extern bool s_bResetControlBackgrounds;

// The copy of the back page that the controls take their backgrounds from:
// made again (one read of the page) by each call, after the box has composed
// its picture and before its controls draw. Null without engine or pages.
CDirectSurf* MessageBox_TakePageCopy();
// The copy now held, or null.
CDirectSurf* MessageBox_GetPageCopy();
// Gives the copy back to the surface manager.
void MessageBox_DropPageCopy();
// A window/full-screen switch has deleted every surface of the surface
// manager: the copy and the controls' backgrounds are forgotten, not freed.
void MessageBox_ForgetSurfaces();

// What lies under one control: a system-memory surface of the control's
// image size, owned by the control.
struct CMessageBoxBackground {
  CDirectSurf* m_pSurface = nullptr;
  unsigned m_nGeneration = 0;  // the surface manager's life it was made in

  // Gives the surface back to the engine's surface manager.
  void Drop(CTrov* pTrov);
  // Restores what lies under the rectangle, or saves it when nothing is
  // held. The reset flag, a lost surface, another depth or another size
  // drop the saved background first.
  void Keep(CTrov* pTrov, const RECT& rc);
  // Restores the screen under a control centred on (cx, cy) showing frame
  // nFrame of the set, or saves it when nothing is held; then draws the
  // frame. The reset flag, a lost surface or another depth drop the saved
  // background first.
  void DrawControl(CTrov* pTrov, CImageSet* pSet, int nFrame, int cx, int cy);
};

// A box control that keeps what lies under it: the background goes with
// the control's Term, Clear and destruction.
template <class BASE>
class CMessageBoxBackedCtrl : public BASE {
 public:
  ~CMessageBoxBackedCtrl() override { m_Background.Drop(OwnTrov()); }
  void Term() override {
    CTrov* pTrov = OwnTrov();
    BASE::Term();
    m_Background.Drop(pTrov);
  }
  void Clear() override {
    CTrov* pTrov = OwnTrov();
    BASE::Clear();
    m_Background.Drop(pTrov);
  }
  void ResetBackgroudSave() { m_Background.Drop(OwnTrov()); }
  CDirectSurf* GetBackground() const { return m_Background.m_pSurface; }

 protected:
  // The control's engine, or the game's before the control has one.
  CTrov* OwnTrov() const;
  CMessageBoxBackground m_Background;
};

class CMessageBoxButtonCtrl : public CMessageBoxBackedCtrl<CZepGuiTrov32ButtonCtrl> {
 public:
  using CZepGuiTrov32ButtonCtrl::Init;
  bool Init(int nID, int x, int y, int nCommand, CTrov* pTrov, CImageSet* pSet, int nSound, int nFlags) override;
  bool Init(int nID, int x, int y, int nCommand, CTrov* pTrov, const char* sSetName, int nSound,
            int nFlags) override;
  bool Draw() override;
};

class CMessageBoxRadioCtrl : public CMessageBoxBackedCtrl<CZepGuiTrov32RadioCtrl> {
 public:
  using CZepGuiTrov32RadioCtrl::Init;
  bool Init(int nID, int x, int y, int nOffCommand, int nOnCommand, CTrov* pTrov, CImageSet* pSet, int nSound,
            int nFlags) override;
  bool Init(int nID, int x, int y, int nOffCommand, int nOnCommand, CTrov* pTrov, const char* sSetName,
            int nSound, int nFlags) override;
  // Frame 2 while on; 4 or 1 while flashing; 1; 3 when disabled. A radio
  // button does not light up under the pointer.
  bool Draw() override;
};

// Redraws its track (frame 2, when it has one) and then its thumb (frame 1)
// at every draw, over what lay under the track and the thumb's whole range
// (kept like a button's background), so a moved thumb leaves no copy behind.
class CMessageBoxSliderCtrl : public CZepGuiTrov32SliderCtrl {
 public:
  CMessageBoxSliderCtrl() {}
  ~CMessageBoxSliderCtrl() override;
  void Term() override;
  void Clear() override;

  using CZepGuiTrov32SliderCtrl::Init;
  bool Init(int nID, int nPressCommand, int nDragCommand, int nReleaseCommand, CTrov* pTrov, CImageSet* pSet,
            int x1, int y1, int x2, int y2, int nMinimum, int nMaximum, int nValue, int nTrackImageX,
            int nTrackImageY, bool bDrawTrackImage, HWND hWnd, int nSound, int nFlags) override;
  bool Init(int nID, int nPressCommand, int nDragCommand, int nReleaseCommand, CTrov* pTrov, const char* sSetName,
            int x1, int y1, int x2, int y2, int nMinimum, int nMaximum, int nValue, int nTrackImageX,
            int nTrackImageY, bool bDrawTrackImage, HWND hWnd, int nSound, int nFlags) override;
  bool Draw() override;
  void ResetBackgroudSave();
  CDirectSurf* GetBackground() const { return m_Background.m_pSurface; }
  // What the slider draws over: the track and the thumb's range.
  RECT GetDrawnRect() const;

 private:
  CMessageBoxBackground m_Background;
};
