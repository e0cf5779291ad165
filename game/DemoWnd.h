// The demonstration's window: hands the mouse to the manager as well.
#pragma once

#include "lib/framework/ZepGameWnd.h"

class CDemoWnd : public CZepGameWnd {
 public:
  BOOL OnLButtonDown(UINT flags, int x, int y) override;
  BOOL OnRButtonDown(UINT flags, int x, int y) override;
};
