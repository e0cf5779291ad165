// A sprite set: still images placed as engine sprites at the positions of an
// information file of type "SPRITE" in the archive (one element per sprite:
// "imagenum", "xstart", "ystart", each 0 when missing). The play screen's
// maps and the title's town use one for their cover cut-outs (id 6401,
// depth 2), through the game manager.
#pragma once

#include <string>

#include "game/app/FrameLinks.h"
#include "lib/std/ZepBaseList.h"
#include "platform/WinTypes.h"

class CSprite;
class CTrov;

class CSpriteSetElem : public CZepBaseListElem {
 public:
  CSpriteSetElem* Next() const { return static_cast<CSpriteSetElem*>(CZepBaseListElem::Next()); }

  std::string m_sImageSet;
  std::string m_sImagePath;  // the archive folder of the set's images
  int m_nImageNum = 0;
  int m_x = 0;
  int m_y = 0;
  CSprite* m_pSprite = nullptr;  // null until created, or when refused
};

class CSpriteSet : public CCoverSpriteSet {
 public:
  CSpriteSet(CTrov* pTrov, bool bRemoveOnDestroy);
  CSpriteSet(CTrov* pTrov, const char* sDir, const char* sItem, const char* sImageSet, const char* sImagePath, int z,
             DWORD dwID, const char* sLogic, bool bCreate, bool bRemoveOnDestroy);
  ~CSpriteSet() override;
  CSpriteSet(const CSpriteSet&) = delete;
  CSpriteSet& operator=(const CSpriteSet&) = delete;

  // Loads the list of sItem in the folder sDir (nothing without both) and,
  // with bCreate, adds its sprites. A set already in use is ended first,
  // with its sprites. Always true: a missing file leaves the set empty.
  bool Init(const char* sDir, const char* sItem, const char* sImageSet, const char* sImagePath, int z, DWORD dwID,
            const char* sLogic, bool bCreate) override;
  // Frees the elements; bRemoveSprites also marks the set's sprites for
  // removal (they go at the end of the next update pass).
  void Term(bool bRemoveSprites) override;
  // Adds one sprite per element and shows its image; refused sprites are
  // skipped.
  void CreateSprites();
  // Marks every sprite with the set's id for removal, at once with bNow.
  void RemoveSpritesByID(bool bNow);
  // Appends the "SPRITE" elements of the item to the set's list; false, with
  // nothing appended, when the folder, the item, its bytes, the parse or the
  // section is missing.
  static bool InternalLoad(CSpriteSet& set, const char* sDir, const char* sItem, const char* sImageSet,
                           const char* sImagePath);

  CSpriteSetElem* GetFirst() const { return static_cast<CSpriteSetElem*>(m_List.GetFirst()); }
  int GetCount() const;
  bool IsInitialised() const { return m_bInitialised; }
  DWORD GetID() const { return m_dwID; }
  int GetZ() const { return m_z; }
  const char* GetLogic() const { return m_sLogic.c_str(); }

 private:
  void DeleteElements();

  CZepBaseList m_List;
  std::string m_sLogic = "DoNothing";
  CTrov* m_pTrov = nullptr;
  int m_z = 0;
  DWORD m_dwID = 0;
  bool m_bRemoveOnDestroy = false;
  bool m_bInitialised = false;
};

// The game's cover-sprite set over the game's engine, for the frame links.
CCoverSpriteSet* SpriteSet_MakeCoverSet();
