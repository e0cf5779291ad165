// CWorkingNetCommBaseState: the modal "working" box shown while the game
// talks to a server on the player's request. It shows the box picture, a
// Cancel button and a small turning animation, starts the exchange when it
// opens, lets the subclass poll it every frame and closes itself once the
// exchange has ended or the player cancelled. Esc does not cancel a running
// exchange. The subclass supplies StartComm, CancelComm and UpdateComm and
// leaves its outcome where the screen underneath reads it after the pop.
#pragma once

#include <cstdint>

#include "game/screens/MessageBoxState.h"

// The engine's back page, on which the boxes are composed, or null.
CDirectSurf* NetBoxes_BackSurface();

// Draws the part of the box picture (sSet, nFrame, its top-left corner at
// nBoxLeft, nBoxTop) that lies under rcScreen again, so what is drawn there
// next does not pile up on what was drawn before.
void NetBoxes_RestoreBoxPicture(CMessageBoxDrawZepFontTrov32& draw, const char* sSet, int nFrame, int nBoxLeft,
                                int nBoxTop, const RECT& rcScreen);

// Writes one line of a text field into rc on pTarget: left-aligned, clipped,
// with a faint shadow under the letters. A text wider than the rectangle
// shows its end, where the player types.
void NetBoxes_DrawFieldText(CDirectSurf* pTarget, const char* sText, const RECT& rc, const char* sFont,
                            int nHeight64, unsigned long dwInk, int nSpacing64);

enum {
  WORKING_SETUP = 0,
  WORKING_BUSY = 1,
  WORKING_FINISHED = 2,
  WORKING_ERRORBOX = 3
};

class CWorkingNetCommBaseState : public CMessageBoxState {
 public:
  // The animation's centre on the screen and its step.
  static const int kAnimX = 511, kAnimY = 399;
  static const int kAnimStepMs = 150;

  // Buffers for the subclasses: a request body, a reply, a second body.
  static char m_sBuf[1024];
  static char m_sResponse[4096];
  static char m_sEncrypt[4096];

  CWorkingNetCommBaseState();

  BOOL Init(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) override;
  void Term() override;
  BOOL OnUpdate() override;
  BOOL OnCommand(int nNotifyCode, int nID, LPARAM lParam) override;
  BOOL OnKeyDown(UINT nKey, LPARAM lParam) override;
  using CMessageBoxState::OnKeyDown;
  BOOL OnRePaint(bool bFromWorkPage) override;
  BOOL AddGuiControls() override;
  BOOL BuildBox(bool bFromWorkPage) override;

  // Starts the exchange: sub-state 1 when it runs, 2 when it cannot start.
  virtual bool StartComm() = 0;
  // Stops the exchange and sets sub-state 2.
  virtual bool CancelComm() = 0;
  // Every frame in sub-state 1; sets 2 once the exchange has ended.
  virtual void UpdateComm() = 0;

  // Turns the box into an error box (sub-state 3), left by Cancel or Esc.
  void DisplayComError();
  void UpdateWorkingDisplay();
  void DoExit();
  void SetupNewBox(const char* sImageSet, int nFrame);
  // The box's own sub-state (the message box's is apart).
  void SetSubState(int nSubState);

  int GetCommSubState() const { return m_nCommSubState; }
  int GetWorkingFrame() const { return m_nWorkingFrame; }

 protected:
  int m_nCommSubState;
  int m_nWorkingFrame;
  uint64_t m_nLastFrameTime;
  uint64_t m_nCommSubStateTime;
  char m_szBodyText[256];
};
