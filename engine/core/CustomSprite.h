// CCustomSprite: the base of an application's own sprite class, which the
// engine save re-creates by the key the class answers.
#pragma once

#include "engine/core/Sprite.h"

class CCustomSprite : public CSprite {
 public:
  CCustomSprite(CTrov* pTrov, DWORD dwID, DWORD dwFlags) : CSprite(pTrov, dwID, dwFlags) {}
  int GetType() override { return 28; }
  // A key naming the class in the engine save.
  virtual DWORD GetClassKey() = 0;
};
