// Frame links for tests that reach only part of the screens: every call
// does nothing and answers no; a test overrides what it needs (the boxes,
// the options).
#pragma once

#include "game/app/FrameLinks.h"

namespace gwtest {

class FrameLinksStub : public CFrameLinks {
 public:
  void DoZifBox(int, const char*, const char*, int, int) override {}
  void DoBox(int, const char*, int, int, int) override {}
  int GetBoxButtonPressed() override { return 0; }
  void DoZifMessage(const char*, bool, int) override {}
  void DoAbout() override {}
  void DoOptions(bool) override {}
  void DoNetCheck(const char*) override {}
  void OnNetCheckExit(LPARAM) override {}
  void OnNoNetExit(LPARAM) override {}
  void DoEmailCapture() override {}
  void OnEmailCaptureExit(LPARAM) override {}
  void SetGlobeSelectLevel(bool) override {}
  BOOL PlayStateOnScreenChange(CZepGameState*) override { return 0; }
  BOOL TitleStateOnScreenChange(CZepGameState*) override { return 0; }
  void RestoreMessageBoxDrawStatics() override {}
  void MessageBoxDrawStaticsOnScreenChange() override {}
  void SetAmbientVolume(int) override {}
  CCoverSpriteSet* MakeCoverSpriteSet() override { return nullptr; }
};

}  // namespace gwtest
