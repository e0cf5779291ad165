// The demonstration's application: the framework with the demo's window and
// manager.
#pragma once

#include "lib/framework/ZepGameApp.h"

class CDemoApp : public CZepGameApp {
 public:
  ~CDemoApp() override;
  CZepGameWnd* OnCreateGameWindow() override;
  CZepGameMgr* OnCreateGameManager() override;
};
