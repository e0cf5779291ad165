// CMultiSprite: a sprite that owns an ordered list of child sprites and
// draws, erases and swaps them instead of itself (number displays hold one
// child a digit). The children are not in the dynamic manager's list: the
// frame reaches them only through the multi-sprite, and their positions
// are page positions, not offsets from the parent.
#pragma once

#include "engine/core/Sprite.h"
#include "platform/mfc/PtrList.h"

class CMultiSprite : public CSprite {
 public:
  CMultiSprite(CTrov* pTrov, DWORD dwID, DWORD dwFlags);
  ~CMultiSprite() override;

  BOOL IsValid() override { return m_pLogic != nullptr; }
  int GetType() override { return 27; }
  void Term() override;
  using CSprite::Init;
  // Deletes the children first.
  BOOL Init(int x, int y, int z, CLogic* pTemplate) override;
  BOOL Draw(CPage* pWork) override;
  BOOL Erase(CPage* pWork, CVirtPage* pBack) override;
  BOOL Swap(CViewPage* pView, CPage* pWork, CVirtPage* pBack) override;
  BOOL SwapSafe(CViewPage* pView, CPage* pWork, CVirtPage* pBack) override;

  // Appends a child (the multi-sprite takes it over); 0 for null.
  BOOL AddSprite(CSprite* pSprite);
  // A new child; null (and nothing added) when the logic is unknown or the
  // sprite's Init fails.
  CSprite* AddSprite(DWORD dwID, int x, int y, int z, CLogic* pTemplate, DWORD dwFlags);
  CSprite* AddSprite(DWORD dwID, int x, int y, int z, const char* pLogicName, DWORD dwFlags);
  // Takes the child out of the list without deleting it.
  BOOL RemoveSprite(CSprite* pSprite);
  void RemoveAllSprites();
  // Each child's logic once, in order; answers the number of children.
  int UpdateSpriteLogics();
  int GetNumSprites() const { return m_Sprites.GetCount(); }
  CSprite* GetFirstSprite();
  CSprite* GetNextSprite();

 protected:
  CObList m_Sprites;
  POSITION m_posCursor;
};
