/*
 * Keeps the queue of fixed objects and drops each one after its last draw. AddPixel and the
 * AddTile overloads make an object and run its Init; a failed Init deletes it, else the object
 * joins the queue, and a tile with FIXED_FLAG_FIRST goes to the head. Draw walks the queue once
 * per frame, draws each object into the work and back pages, counts its draws down and deletes it
 * when the count runs out, or at once when the back page takes fixed objects. RemoveAll, and so
 * Term, delete whatever is still queued.
 */
#include "engine/core/FixedMgr.h"

#include "engine/core/Page.h"
#include "engine/core/Pixel.h"
#include "engine/core/Tile.h"

CFixedMgr::CFixedMgr(CTrov* pTrov, DWORD dwID, DWORD dwFlags) : CTrovObj(pTrov, dwID, dwFlags), m_Queue(10) {}

CFixedMgr::~CFixedMgr() { CFixedMgr::Term(); }

void CFixedMgr::Term() {
  RemoveAll();
  CTrovObj::Term();
}

CPixel* CFixedMgr::AddPixel(int x, int y, BYTE byColor) {
  CPixel* pPixel = new CPixel(m_pTrov, 0, 0);
  if (!pPixel->Init(x, y, byColor)) {
    delete pPixel;
    return nullptr;
  }
  m_Queue.AddTail(pPixel);
  return pPixel;
}

// Every AddTile overload ends here with its Init result: a failed tile is deleted and null
// returned, so a caller never holds a tile that the queue does not own.
CTile* CFixedMgr::Queue(CTile* pTile, BOOL bOk, DWORD dwFlags) {
  if (!bOk) {
    delete pTile;
    return nullptr;
  }
  if (dwFlags & FIXED_FLAG_FIRST)
    m_Queue.AddHead(pTile);
  else
    m_Queue.AddTail(pTile);
  return pTile;
}

CTile* CFixedMgr::AddTile(int x, int y, const char* pSetName, DWORD n, DWORD dwFlags) {
  CTile* pTile = new CTile(m_pTrov, 0, 0);
  return Queue(pTile, pTile->Init(x, y, pSetName, n), dwFlags);
}

CTile* CFixedMgr::AddTile(int x, int y, CImageSet* pSet, DWORD n, DWORD dwFlags) {
  CTile* pTile = new CTile(m_pTrov, 0, 0);
  return Queue(pTile, pTile->Init(x, y, pSet, n), dwFlags);
}

CTile* CFixedMgr::AddTile(int x, int y, CImage* pImage, DWORD dwFlags) {
  CTile* pTile = new CTile(m_pTrov, 0, 0);
  return Queue(pTile, pTile->Init(x, y, pImage), dwFlags);
}

void CFixedMgr::Draw(CPage* pWork, CVirtPage* pBack) {
  const BOOL bBackTakesFixed = pBack && pBack->CanDrawFixedObjects();
  for (POSITION pos = m_Queue.GetHeadPosition(); pos;) {
    // The node is kept before GetNext moves pos on, because RemoveAt needs the node just drawn and
    // the walk must go on past it.
    const POSITION posThis = pos;
    CFixed* pFixed = static_cast<CFixed*>(m_Queue.GetNext(pos));
    pFixed->Draw(pWork, pBack);
    pFixed->DecDrawCount();
    // Example without a back page that takes fixed objects: a tile with count 2 is drawn this
    // frame (count 1) and next frame (count 0), then deleted.
    if (bBackTakesFixed || pFixed->GetDrawCount() <= 0) {
      m_Queue.RemoveAt(posThis);
      delete pFixed;
    }
  }
}

void CFixedMgr::RemoveAll() {
  // The list holds only pointers, so each object is deleted before the list is emptied.
  for (POSITION pos = m_Queue.GetHeadPosition(); pos;) delete static_cast<CFixed*>(m_Queue.GetNext(pos));
  m_Queue.RemoveAll();
}

CFixed* CFixedMgr::GetQueued(int nIndex) const {
  // A negative index gives null here, and FindIndex gives null past the end.
  POSITION pos = nIndex >= 0 ? m_Queue.FindIndex(nIndex) : nullptr;
  return pos ? static_cast<CFixed*>(const_cast<CObList&>(m_Queue).GetAt(pos)) : nullptr;
}

void CFixedMgr::DumpAllToTrace() const {
  // Walks the queue; nothing is reported.
  for (POSITION pos = m_Queue.GetHeadPosition(); pos;) const_cast<CObList&>(m_Queue).GetNext(pos);
}
