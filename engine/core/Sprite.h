// CSprite: the engine's ordinary moving picture: a dynamic object that shows
// one image of one image set, steps through the set's numbered images and
// carries its own animation program, which its logic runs with UpdateAni.
//
// The image need not match the number: the stepping operations keep them in
// step, while SetImage(name) with an unknown name clears only the set, so
// the sprite keeps drawing its old picture.
#pragma once

#include "engine/core/AniProg.h"
#include "engine/core/Dynamic.h"

class CAni;
class CImage;
class CImageSet;
class CSound;

// Size of the sprite's record in an engine save.
const DWORD SPRITE_RECORD_SIZE = 268;

class CSprite : public CDynamic {
 public:
  CSprite(CTrov* pTrov, DWORD dwID, DWORD dwFlags);
  ~CSprite() override;

  int GetType() override { return 5; }
  void Term() override;
  using CDynamic::Init;
  BOOL Init(int x, int y, int z, CLogic* pTemplate) override;
  // The current image draws itself for the sprite; nothing without one.
  BOOL Draw(CPage* pWork) override;
  // Dirty-rectangle erase: the drawn area is restored from the back page.
  BOOL Erase(CPage* pWork, CVirtPage* pBack) override;
  // Shows the changed areas: the union of the old and new areas when they
  // meet, else each one.
  BOOL Swap(CViewPage* pView, CPage* pWork, CVirtPage* pBack) override;
  BOOL SwapSafe(CViewPage* pView, CPage* pWork, CVirtPage* pBack) override;
  int Archive(CArchiver* pArchiver, int nPhase, DWORD dwFlags, long lExtra) override;

  // Choosing images.
  void SetImage(CImageSet* pSet, int nNumber);
  void SetImage(CImageSet* pSet);
  // Answers the number when the set exists, else 0.
  int SetImage(const char* pSetName, int nNumber);
  // Answers whether the set exists.
  BOOL SetImage(const char* pSetName);
  void SetImage(int nNumber);
  BOOL SetFirstImage();
  BOOL SetLastImage();
  void IncImage();
  BOOL DecImage();
  BOOL AddImage(int nStep);
  BOOL SubImage(int nStep);
  void ClearImage();
  // Deletes the current image from its set; the removal's result.
  BOOL UnloadCurrentImage();

  CImage* GetImage() const { return m_pImage; }
  int GetImageIndex() const { return m_nImage; }
  int GetImageNum() const { return m_nImage; }
  CImageSet* GetImageSet() const { return m_pImageSet; }
  // The set's first and last numbers; 0 without a set.
  BOOL GetImageRange(int& nFirst, int& nLast) const;

  // Animation.
  void SetAni(CAni* pAni, BOOL bRunNow);
  // 0 (nothing changed) when no animation has the name.
  BOOL SetAni(const char* pName, BOOL bRunNow);
  // Runs the program with the engine's last frame step; its user value.
  int UpdateAni();
  BOOL IsAniFinished() const { return m_AniProg.IsFinished(); }
  BOOL HasAni() const { return m_AniProg.HasAni(); }
  void ClearAni() { m_AniProg.ClearAni(); }
  CAniProg& GetAniProg() { return m_AniProg; }

  // A sound attached to the sprite (the sprite never plays it).
  void SetSound(CSound* pSound) { m_pSound = pSound; }
  BOOL SetSound(const char* pName);
  CSound* GetSound() const { return m_pSound; }

  // Whether the image's box (position +- half size) meets the view page, or
  // for world coordinates the main plane's rectangle.
  BOOL IsImageRectVisible() const;

 protected:
  void ShowImage(int nNumber);
  BOOL SwapAreas(CViewPage* pView, CPage* pWork, BOOL bSafe);

  DWORD m_dwReserved;
  int m_nImage;
  CImageSet* m_pImageSet;
  CImage* m_pImage;
  CSound* m_pSound;
  CAniProg m_AniProg;
};
