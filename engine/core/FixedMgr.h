// CFixedMgr: the queue of fixed objects (tiles and pixels) that the next
// frames draw into the work page and, when the back page takes them, into
// the back page, where they become part of the background. Each object is
// drawn once when the back page takes fixed objects, else in two
// successive frames (once for each buffer), and then dropped.
#pragma once

#include "engine/core/TrovObj.h"
#include "platform/mfc/PtrList.h"

class CFixed;
class CImage;
class CImageSet;
class CPage;
class CPixel;
class CTile;
class CVirtPage;

// AddTile flag: queue the tile ahead of everything queued.
enum { FIXED_FLAG_FIRST = 0x1 };

class CFixedMgr : public CTrovObj {
 public:
  CFixedMgr(CTrov* pTrov, DWORD dwID, DWORD dwFlags);
  ~CFixedMgr() override;

  BOOL Init() override { return 1; }
  void Term() override;
  int GetType() override { return 17; }

  virtual CPixel* AddPixel(int x, int y, BYTE byColor);
  // Image n of the named set, image n of the set, or the image; null when
  // there is no such image. Flag 1 queues the tile first.
  virtual CTile* AddTile(int x, int y, const char* pSetName, DWORD n, DWORD dwFlags);
  virtual CTile* AddTile(int x, int y, CImageSet* pSet, DWORD n, DWORD dwFlags);
  virtual CTile* AddTile(int x, int y, CImage* pImage, DWORD dwFlags);
  // The fixed-object pass.
  virtual void Draw(CPage* pWork, CVirtPage* pBack);

  void RemoveAll();
  void DumpAllToTrace() const;
  int GetNumQueued() const { return m_Queue.GetCount(); }
  // The queued object at index (0 is drawn first); null outside the queue.
  CFixed* GetQueued(int nIndex) const;

 protected:
  CTile* Queue(CTile* pTile, BOOL bOk, DWORD dwFlags);

  CObList m_Queue;
};
