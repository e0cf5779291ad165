// Kept frames: a render target (the engine's work page) whose picture is
// its background (another render target, the back page) with the frame's
// draws on it. The draws into the page are kept as a list instead of being
// drawn at once; when the page is read (shown, copied from, locked), the
// list is compared with the one last carried out, and only where the two
// differ (a draw that moved, changed its picture, appeared or went) or the
// background was drawn is the page refilled from the background and the
// draws that touch those rectangles drawn again, clipped to them, in their
// order. The result is the picture a full redraw gives.
//
// A new frame (the page refilled from the background) empties the list but
// keeps the page's pixels, so a frame that draws what the last one drew
// costs nothing. Whatever cannot be kept (pixels of the page locked or handed
// out, GL drawing of its own, a draw from the page itself or the window, a
// source changed after it was drawn from in this frame) makes the keeper
// carry out the list and draw directly until the next frame; the frame after
// that one begins from a page the owner refilled whole where it was drawn.
#pragma once

#include <vector>

#include "platform/ddraw/DDrawTypes.h"
#include "platform/ddraw/DrawnArea.h"

class DIRECTDRAWSURFACE3;

class CFrameKeeper {
 public:
  // One kept draw.
  struct Draw {
    RECT rcDest;     // as the blit was given
    RECT rcSrc;
    RECT rcBounds;   // what it may touch: rcDest ordered and clipped to the page
    DIRECTDRAWSURFACE3* pSrc;   // null for a fill; valid only in the current list
    unsigned long long nSrcSerial;
    unsigned long nSrcVersion;
    DWORD dwFlags;
    DWORD dwColor;   // fill colour
    DWORD dwDDFX;    // mirror bits (with DDBLT_DDFX)
    DWORD dwAlphaDest;  // constant alpha (with DDBLT_ALPHADEST)
    bool bFill;
    bool bFX;        // an effects record was given
  };

  // Why the keeper last fell back to direct drawing.
  enum Reason { FELL_NONE, FELL_PAGE_CHANGED, FELL_SOURCE_CHANGED, FELL_UNKEPT_SOURCE, FELL_COUNT };

  CFrameKeeper(DIRECTDRAWSURFACE3* pPage, DIRECTDRAWSURFACE3* pBackground);
  ~CFrameKeeper();
  CFrameKeeper(const CFrameKeeper&) = delete;
  CFrameKeeper& operator=(const CFrameKeeper&) = delete;

  // True while draws are kept (false after a fall-back, until NewFrame).
  bool IsKeeping() const { return m_bKeeping; }
  DIRECTDRAWSURFACE3* GetBackground() const { return m_pBackground; }

  // Keep a fill or a copy into the page. False when the draw cannot be
  // kept: the keeper has then fallen back and the caller draws directly.
  bool KeepFill(const RECT& rcDest, DWORD dwColor);
  bool KeepCopy(const RECT& rcDest, DIRECTDRAWSURFACE3* pSrc, const RECT& rcSrc, DWORD dwFlags, const DDBLTFX* pFX);

  // Brings the page's pixels up to date with the kept draws (see above).
  // False when nothing was to be done (GetRedrawn and GetRedrawnDraws then
  // still tell what the last one that ran did).
  bool Resolve();
  // Resolves, then draws directly until the next frame. The page's drawn
  // area then holds where the page differs from the background.
  void FallBack(Reason nReason);
  // Begins a frame whose picture is the background. True when the keeper
  // keeps this frame's draws; false after a fall-back: the owner then
  // refills the page from the background where either was drawn (their
  // drawn areas) and calls Restart.
  bool NewFrame();
  // After the owner's refill: the page equals the background; keep again.
  void Restart();

  // What the last Resolve that ran redrew (refilled from the background and
  // drew again): rectangles, or the whole page.
  const CDrawnArea& GetRedrawn() const { return m_Redrawn; }
  // The draws that Resolve drew again, by their place in the frame (each
  // once however many rectangles it touched), in their order.
  const std::vector<Draw>& GetLastDraws() const { return m_Last; }
  const std::vector<int>& GetRedrawnDraws() const { return m_aRedrawn; }
  int GetDrawCount() const { return int(m_Draws.size()); }
  // Counts since start, for benchmarks and tests.
  unsigned long GetFallBacks(Reason n) const { return n >= 0 && n < FELL_COUNT ? m_aFallBacks[n] : 0; }

  // Checking: each Resolve that redraws part of the page then reads the
  // page, redraws all of it from the same draws, reads it again and counts
  // the checked frames and those whose two pictures differ (and by how many
  // pixels). Slow: for tests.
  void SetCheck(bool bOn) { m_bCheck = bOn; }
  unsigned long GetCheckedFrames() const { return m_nChecked; }
  unsigned long GetFramesUnlikeFullRedraw() const { return m_nUnlike; }
  unsigned long long GetPixelsUnlikeFullRedraw() const { return m_nUnlikePixels; }

  // A surface is about to change: every keeper that drew from it in its
  // current frame falls back first (its kept draws need the old pixels).
  static void SourceChanging(DIRECTDRAWSURFACE3* pSurface);
  // A surface goes: keepers whose background it is stop keeping for good.
  static void SurfaceGoing(DIRECTDRAWSURFACE3* pSurface);

 private:
  // Marks the draws of both lists that the other does not have, in order.
  void Compare(CDrawnArea* pArea);
  void Redraw(const RECT& rc, bool bClip);
  void Carry(const Draw& d);
  void CheckAgainstFullRedraw();

  DIRECTDRAWSURFACE3* m_pPage;
  DIRECTDRAWSURFACE3* m_pBackground;
  bool m_bKeeping;
  bool m_bKnown;    // m_Last over the background is the page's picture
  bool m_bChanged;  // m_Draws differs from m_Last (or a new frame began)
  unsigned long long m_nEpoch;  // this frame's mark on the surfaces it draws from
  std::vector<Draw> m_Draws;  // this frame's draws
  std::vector<Draw> m_Last;   // the draws last carried out
  std::vector<int> m_aRedrawn;
  std::vector<char> m_aMarks;
  CDrawnArea m_Redrawn;
  unsigned long m_aFallBacks[FELL_COUNT];
  bool m_bCheck;
  unsigned long m_nChecked;
  unsigned long m_nUnlike;
  unsigned long long m_nUnlikePixels;
};
