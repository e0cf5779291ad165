// World files: loading a world image into planes and trops, the plane
// stack, drawing, and the world's part of the engine save.
#include <zlib.h>

#include <cstring>
#include <new>
#include <strings.h>
#include <vector>

#include "engine/core/Archiver.h"
#include "engine/core/DynamicMgr.h"
#include "engine/core/Page.h"
#include "engine/rezmgr/RezMgr.h"
#include "engine/world/BaseTrop.h"
#include "engine/world/DblTrop.h"
#include "engine/world/Plane.h"
#include "engine/world/WorldMgr.h"
#include "platform/mfc/File.h"

// A zlib stream inflates to at most about 1032 times its length; a larger
// stated size, or one beyond this, is a damaged or hostile file.
#define WORLD_MAX_BODY (256u << 20)
#define ZLIB_MAX_RATIO 1032u

// Each plane's ID is the plane count at the moment it is made, so IDs follow creation order and
// can repeat once RemovePlane has shrunk the list.
CPlane* CWorldMgr::CreatePlane(DWORD dwID) { return new CPlane(m_pTrov, dwID, 0); }

void CWorldMgr::SetName(const char* pName) {
  // Zeroing the whole buffer first, then copying at most size-1 characters, keeps the name
  // NUL-terminated even when pName is as long as the buffer or longer; a null pName leaves the
  // name empty.
  memset(m_sName, 0, sizeof(m_sName));
  if (pName) strncpy(m_sName, pName, sizeof(m_sName) - 1);
}

// ---------------------------------------------------------------------------
// Loading

BOOL CWorldMgr::Init(const char* pPath, const tagRECT* pView) {
  if (!Init(pView)) return 0;
  // Term runs only when the base Init succeeded and the load then failed; a failed base Init
  // returns 0 with nothing to undo here.
  if (!Load(pPath)) {
    Term();
    return 0;
  }
  return 1;
}

BOOL CWorldMgr::Init(CRezItm* pItem, const tagRECT* pView) {
  if (!Init(pView)) return 0;
  if (!Load(pItem)) {
    Term();
    return 0;
  }
  return 1;
}

BOOL CWorldMgr::Init(const unsigned char* pImage, DWORD dwLength, const tagRECT* pView) {
  if (!Init(pView)) return 0;
  if (!Load(pImage, dwLength)) {
    Term();
    return 0;
  }
  return 1;
}

BOOL CWorldMgr::Load(const char* pPath) {
  if (!pPath) return 0;
  CFile file;
  if (!file.Open(pPath, CFile::modeRead)) return 0;
  const unsigned long nLength = file.GetLength();
  // A file shorter than the header cannot hold one, and one above WORLD_MAX_BODY is refused before
  // any buffer is allocated for it.
  if (nLength < WORLD_HEADER_SIZE || nLength > WORLD_MAX_BODY) return 0;
  std::vector<unsigned char> buffer;
  try {
    buffer.resize(nLength);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  // A short read counts as failure; the whole file must be in memory before it is parsed.
  if (file.Read(buffer.data(), nLength) != nLength) return 0;
  file.Close();
  return Load(buffer.data(), DWORD(nLength));
}

BOOL CWorldMgr::Load(CRezItm* pItem) {
  if (!pItem) return 0;
  const BYTE* pData = pItem->Load();
  if (!pData) return 0;
  const BOOL bOK = Load(pData, pItem->GetSize());
  // The item's data is released whether or not the parse succeeded.
  pItem->UnLoad();
  return bOK;
}

unsigned char* CWorldMgr::Uncompress(const unsigned char* pImage, DWORD dwLength, unsigned char* pOut,
                                     DWORD dwOutLength) {
  if (!pImage || !pOut || dwLength < WORLD_HEADER_SIZE) return nullptr;
  TROV_WORLD_FILE_HDR_struct hdr;
  memcpy(&hdr, pImage, sizeof(hdr));
  // Only a compressed image whose header fits the fixed header size and states a nonzero inflated
  // size is accepted.
  if (hdr.dwHeaderSize > WORLD_HEADER_SIZE || !(hdr.dwFlags & WORLD_FLAG_COMPRESSED) || hdr.dwUncompressedSize == 0)
    return nullptr;
  if (uint64_t(hdr.dwUncompressedSize) > uint64_t(hdr.dwHeaderSize) + dwOutLength) return nullptr;
  if (hdr.dwHeaderSize > dwOutLength) return nullptr;
  // The header is copied unchanged ahead of the inflated stream, so the output has the same layout
  // as an uncompressed file and the header's offsets still apply to it.
  memcpy(pOut, pImage, hdr.dwHeaderSize);
  // The stream runs from the end of the header to the end of the file.
  uLongf nOut = dwOutLength - hdr.dwHeaderSize;
  const int nResult = uncompress(pOut + hdr.dwHeaderSize, &nOut, pImage + hdr.dwHeaderSize,
                                 uLong(dwLength - hdr.dwHeaderSize));
  // Both a zlib failure (including an output too small) and an inflated length that differs from
  // the stated size reject the image.
  if (nResult != Z_OK || nOut != hdr.dwUncompressedSize) return nullptr;
  return pOut;
}

DWORD CWorldMgr::Compress(const unsigned char* pData, DWORD dwLength, unsigned char* pOut, DWORD dwOutLength) {
  if (!pData || !pOut) return 0;
  uLongf nOut = dwOutLength;
  // Returns the compressed length, or 0 when zlib fails, for example because dwOutLength is too
  // small.
  if (compress(pOut, &nOut, pData, dwLength) != Z_OK) return 0;
  return DWORD(nOut);
}

BOOL CWorldMgr::Load(const unsigned char* pImage, DWORD dwLength) {
  // Any previous world is freed first, so it is gone even when the new image is refused.
  Unload();
  if (!pImage || dwLength < WORLD_HEADER_SIZE) return 0;
  TROV_WORLD_FILE_HDR_struct hdr;
  memcpy(&hdr, pImage, sizeof(hdr));
  if (hdr.dwHeaderSize > WORLD_HEADER_SIZE) return 0;
  // The raw header bytes are kept as read, even when dwHeaderSize is smaller than
  // WORLD_HEADER_SIZE.
  memcpy(m_aHeader, pImage, WORLD_HEADER_SIZE);

  std::vector<unsigned char> body;
  const unsigned char* pWorld = pImage;
  DWORD dwWorldLength = dwLength;
  if (hdr.dwFlags & WORLD_FLAG_COMPRESSED) {
    // dwLength is at least WORLD_HEADER_SIZE, which is at least dwHeaderSize, so this subtraction
    // cannot wrap.
    const uint64_t nCompressed = dwLength - hdr.dwHeaderSize;
    // For example, a 1,000-byte stream may claim at most 1,000 × 1032 + 64 = 1,032,064 bytes, and
    // no stream may claim more than WORLD_MAX_BODY.
    if (hdr.dwUncompressedSize > WORLD_MAX_BODY || hdr.dwUncompressedSize > nCompressed * ZLIB_MAX_RATIO + 64)
      return 0;
    // The stated size is at most WORLD_MAX_BODY, so this sum stays well inside a DWORD.
    const DWORD dwRoom = hdr.dwHeaderSize + hdr.dwUncompressedSize + 32;
    try {
      body.resize(size_t(dwRoom) + 32);
    } catch (const std::bad_alloc&) {
      return 0;
    }
    if (!Uncompress(pImage, dwLength, body.data(), dwRoom)) return 0;
    pWorld = body.data();
    // All later bounds checks use the inflated image's length, not the file's.
    dwWorldLength = hdr.dwHeaderSize + hdr.dwUncompressedSize;
  }

  char sName[64];
  // Only the first 63 bytes of the header name are used, and the terminator is forced because the
  // field need not hold one.
  memcpy(sName, hdr.sName, sizeof(sName) - 1);
  sName[sizeof(sName) - 1] = 0;
  SetName(sName);
  SetFlags(hdr.dwFlags);
  m_dwWorldValue = hdr.dwWorldValue;

  // The sum is done in 64 bits, so a huge plane count cannot wrap around and pass; the whole plane
  // header table must lie inside the image.
  if (hdr.dwNumPlanes > 0 &&
      uint64_t(hdr.dwPlaneOffset) + uint64_t(hdr.dwNumPlanes) * PLANE_HEADER_SIZE > dwWorldLength)
    return 0;
  const tagRECT view = m_ViewRect.ToRect();
  for (DWORD i = 0; i < hdr.dwNumPlanes; i++) {
    TROV_PLANE_FILE_HDR_struct planeHdr;
    memcpy(&planeHdr, pWorld + hdr.dwPlaneOffset + PLANE_HEADER_SIZE * i, sizeof(planeHdr));
    // Each plane gets the whole image and its length so it can read its own data through its
    // header's offsets; one plane that fails stops the load.
    if (!AddPlane(&planeHdr, pWorld, dwWorldLength, &view)) return 0;
  }

  // An offset of 0 means the world has no trops.
  if (hdr.dwTropOffset != 0) {
    if (uint64_t(hdr.dwTropOffset) + TROP_HEADER_SIZE > dwWorldLength) return 0;
    TROV_TROP_HDR_struct tropHdr;
    memcpy(&tropHdr, pWorld + hdr.dwTropOffset, sizeof(tropHdr));
    const DWORD dwRecords = hdr.dwTropOffset + TROP_HEADER_SIZE;
    // The records start right after the trop header and may use the rest of the image.
    if (AddTrops(&tropHdr, pWorld + dwRecords, dwWorldLength - dwRecords) < 0) return 0;
  }

  // This must follow the planes, because SetPosition does nothing until a main plane exists.
  SetPosition(hdr.nStartX, hdr.nStartY);
  return 1;
}

void CWorldMgr::Unload() {
  // The manager owns every plane and trop; the main-plane pointer and index are reset because they
  // referred to a deleted plane.
  for (CPlane* pPlane : m_aPlanes) delete pPlane;
  m_aPlanes.clear();
  for (CBaseTrop* pTrop : m_aTrops) delete pTrop;
  m_aTrops.clear();
  m_pMainPlane = nullptr;
  m_nMainPlane = -1;
}

BOOL CWorldMgr::GetWorldHeader(const char* pPath, TROV_WORLD_FILE_HDR_struct* pHeader) {
  if (!pPath || !pHeader) return 0;
  CFile file;
  if (!file.Open(pPath, CFile::modeRead)) return 0;
  // Only the header is read, so a world's name can be listed without loading its planes.
  if (file.Read(pHeader, WORLD_HEADER_SIZE) != WORLD_HEADER_SIZE) return 0;
  // This applies the same header-size rule that Load applies.
  return pHeader->dwHeaderSize <= WORLD_HEADER_SIZE;
}

BOOL CWorldMgr::GetWorldName(const char* pPath, char* pName) {
  if (!pName) return 0;
  TROV_WORLD_FILE_HDR_struct hdr;
  if (!GetWorldHeader(pPath, &hdr)) return 0;
  // The name field holds at most 63 characters.
  memcpy(pName, hdr.sName, 63);
  pName[63] = 0;
  return 1;
}

// ---------------------------------------------------------------------------
// Planes

CPlane* CWorldMgr::AddPlane(int nTilesAcross, int nTilesDown, int nTileWidth, int nTileHeight, int nXPercent,
                            int nYPercent, const char* pName) {
  CPlane* pPlane = CreatePlane(DWORD(m_aPlanes.size()));
  const tagRECT view = m_ViewRect.ToRect();
  // On failure the new plane is deleted and the list is left unchanged.
  if (!pPlane->Init(nTilesAcross, nTilesDown, nTileWidth, nTileHeight, nXPercent, nYPercent, &view, pName)) {
    delete pPlane;
    return nullptr;
  }
  m_aPlanes.push_back(pPlane);
  return pPlane;
}

CPlane* CWorldMgr::AddPlane(const TROV_PLANE_FILE_HDR_struct* pHeader, const unsigned char* pImage, DWORD dwLength,
                            const tagRECT* pView) {
  CPlane* pPlane = CreatePlane(DWORD(m_aPlanes.size()));
  if (!pPlane->Init(pHeader, pImage, dwLength, pView)) {
    delete pPlane;
    return nullptr;
  }
  m_aPlanes.push_back(pPlane);
  // When several planes in the file are marked main, the last one becomes the main plane; the
  // earlier ones keep their flag.
  if (pPlane->IsMain()) {
    m_pMainPlane = pPlane;
    m_nMainPlane = int(m_aPlanes.size()) - 1;
  }
  return pPlane;
}

BOOL CWorldMgr::RemovePlane(int nIndex) {
  if (nIndex < 0 || nIndex >= int(m_aPlanes.size())) return 0;
  CPlane* pPlane = m_aPlanes[nIndex];
  const BOOL bWasMain = pPlane == m_pMainPlane;
  // The plane is taken out of the list before it is deleted, so the list never holds a freed
  // pointer.
  m_aPlanes.erase(m_aPlanes.begin() + nIndex);
  delete pPlane;
  if (bWasMain) {
    m_pMainPlane = nullptr;
    m_nMainPlane = -1;
    // The last remaining plane becomes main when the main plane is removed.
    if (!m_aPlanes.empty()) SetMainPlane(int(m_aPlanes.size()) - 1);
  } else if (m_pMainPlane && m_nMainPlane > nIndex) {
    // A main plane after the removed one shifts down; for example, with main at 3, removing plane
    // 1 leaves main at 2.
    m_nMainPlane--;
  }
  return 1;
}

BOOL CWorldMgr::ReorderPlane(int nFrom, int nTo) {
  const int nCount = int(m_aPlanes.size());
  if (nFrom < 0 || nFrom >= nCount || nTo < 0 || nTo >= nCount) return 0;
  if (nFrom == nTo) return 1;
  CPlane* pPlane = m_aPlanes[nFrom];
  m_aPlanes.erase(m_aPlanes.begin() + nFrom);
  // For example, moving plane 0 to 2 turns [A,B,C] into [B,C,A]; inserting at nCount-1 in the
  // shortened list is a valid end position.
  m_aPlanes.insert(m_aPlanes.begin() + nTo, pPlane);
  // The main index is found again by pointer after the move.
  if (m_pMainPlane)
    for (int i = 0; i < nCount; i++)
      if (m_aPlanes[i] == m_pMainPlane) m_nMainPlane = i;
  return 1;
}

CPlane* CWorldMgr::FindPlane(const char* pName) const {
  if (!pName) return nullptr;
  for (CPlane* pPlane : m_aPlanes)
    if (strcasecmp(pPlane->GetName(), pName) == 0) return pPlane;
  return nullptr;
}

void CWorldMgr::SetMainPlane(int nIndex) {
  if (nIndex < 0 || nIndex >= int(m_aPlanes.size())) return;
  // Every plane's main flag is cleared first, so only the new main plane carries PLANE_FLAG_MAIN.
  ClearMainPlane();
  m_pMainPlane = m_aPlanes[nIndex];
  m_nMainPlane = nIndex;
  m_pMainPlane->SetFlag(PLANE_FLAG_MAIN);
}

void CWorldMgr::ClearMainPlane() {
  m_pMainPlane = nullptr;
  m_nMainPlane = -1;
  for (CPlane* pPlane : m_aPlanes) pPlane->ClearFlag(PLANE_FLAG_MAIN);
}

// ---------------------------------------------------------------------------
// Position and drawing

void CWorldMgr::SetPosition(int x, int y) {
  if (!m_pMainPlane) return;
  m_pMainPlane->SetPosition(float(x), float(y));
  // The other planes receive the position as the main plane reports it back, not the raw x and y.
  const int nX = m_pMainPlane->GetPositionX();
  const int nY = m_pMainPlane->GetPositionY();
  for (CPlane* pPlane : m_aPlanes)
    if (pPlane != m_pMainPlane) pPlane->SetPosition(float(nX), float(nY));
}

void CWorldMgr::DrawPrePlanes(CVirtPage* pPage) {
  if (!m_pMainPlane) return;
  // Planes from 0 up to and including the main plane are drawn beneath the dynamics.
  for (int i = 0; i <= m_nMainPlane && i < int(m_aPlanes.size()); i++) m_aPlanes[i]->Draw(pPage);
}

void CWorldMgr::DrawPostPlanes(CVirtPage* pPage) {
  // With no main plane, m_nMainPlane is -1, so every plane is drawn here, above the dynamics.
  for (int i = m_nMainPlane + 1; i < int(m_aPlanes.size()); i++) m_aPlanes[i]->Draw(pPage);
}

void CWorldMgr::Draw(CVirtPage* pPage, CDynamicMgr* pDynamicMgr) {
  if (IsFlagSet(WORLD_FLAG_INTERLEAVED) && pDynamicMgr && !m_aPlanes.empty()) {
    CObList& list = pDynamicMgr->GetDynamics();
    POSITION pos = list.GetHeadPosition();
    // Plane 0 is always drawn first and has no dynamics beneath it.
    m_aPlanes[0]->Draw(pPage);
    for (size_t i = 1; i < m_aPlanes.size(); i++) {
      const int z = m_aPlanes[i]->GetZ();
      // Dynamics are drawn in list order until one whose Z reaches this plane's Z. For example,
      // with planes of Z 10 and 20 after plane 0 and dynamics of Z 5, 15 and 25, the order is
      // plane 0, 5, Z10, 15, Z20, 25.
      while (pos) {
        POSITION posCur = pos;
        CDynamic* pObj = static_cast<CDynamic*>(list.GetNext(pos));
        if (pObj->GetZ() >= z) {
          // GetNext has already advanced pos, so pos is set back to keep this dynamic for a later
          // plane.
          pos = posCur;
          break;
        }
        pObj->Draw(pPage);
      }
      m_aPlanes[i]->Draw(pPage);
    }
    while (pos) static_cast<CDynamic*>(list.GetNext(pos))->Draw(pPage);
    return;
  }
  DrawPrePlanes(pPage);
  if (pDynamicMgr) pDynamicMgr->Draw(pPage);
  DrawPostPlanes(pPage);
}

BOOL CWorldMgr::ValidateMapTiles(char* pReport) {
  // The report is cleared once, and every plane is checked even after one fails.
  if (pReport) pReport[0] = 0;
  BOOL bOK = 1;
  for (CPlane* pPlane : m_aPlanes)
    if (!pPlane->ValidateMapTiles(pReport)) bOK = 0;
  return bOK;
}

void CWorldMgr::UpdateFillColors() {
  for (CPlane* pPlane : m_aPlanes) pPlane->UpdateFillColor();
}

// ---------------------------------------------------------------------------
// Trops

CBaseTrop* CWorldMgr::AddTrop(const unsigned char* pRecord, DWORD dwAvailable) {
  if (!pRecord || dwAvailable < 4) return nullptr;
  DWORD dwType = 0;
  memcpy(&dwType, pRecord, 4);
  // Only records of type 2 are accepted, and each becomes a CDoubleTrop.
  if (dwType != 2) return nullptr;
  CDoubleTrop* pTrop = new CDoubleTrop;
  // The record length is checked against the trop's size before Init reads it.
  if (dwAvailable < DWORD(pTrop->GetSizeOf()) || !pTrop->Init(pRecord)) {
    delete pTrop;
    return nullptr;
  }
  return pTrop;
}

int CWorldMgr::AddTrops(const TROV_TROP_HDR_struct* pHeader, const unsigned char* pRecords, DWORD dwAvailable) {
  if (!pHeader || !pRecords) return -1;
  // Every record is at least 4 bytes: a count beyond what the block holds
  // cannot be right.
  if (pHeader->dwNumTrops > dwAvailable / 4) return -1;
  DWORD dwOffset = 0;
  for (DWORD i = 0; i < pHeader->dwNumTrops; i++) {
    CBaseTrop* pTrop = AddTrop(pRecords + dwOffset, dwAvailable - dwOffset);
    if (!pTrop) return -1;
    // A trop already at index i is deleted and replaced; the array grows as records need it.
    if (m_aTrops.size() <= i) m_aTrops.resize(i + 1, nullptr);
    delete m_aTrops[i];
    m_aTrops[i] = pTrop;
    // Records are packed back to back, each the size its trop reports.
    dwOffset += DWORD(pTrop->GetSizeOf());
  }
  return int(pHeader->dwNumTrops);
}

CBaseTrop* CWorldMgr::GetTrop(int nIndex) const {
  if (nIndex < 0 || nIndex >= int(m_aTrops.size())) return nullptr;
  return m_aTrops[nIndex];
}

// ---------------------------------------------------------------------------
// Engine save

int CWorldMgr::Archive(CArchiver* pArchiver, int nPhase, DWORD dwFlags, long lExtra) {
  if (!pArchiver) return 0;
  BOOL bOK = 1;
  switch (nPhase) {
    case 3:
      bOK = PreSave(pArchiver);
      break;
    case 4:
      bOK = Save(pArchiver);
      break;
    case 7:
      bOK = Load(pArchiver);
      break;
    case 8:
      bOK = PostLoad(pArchiver);
      break;
    default:
      break;
  }
  if (!bOK) return 0;
  // A world without a main plane (every engine that loaded no world) has
  // nothing more to store: the engine save goes on.
  return m_pMainPlane ? m_pMainPlane->Archive(pArchiver, nPhase, dwFlags, lExtra) : 1;
}

BOOL CWorldMgr::Save(CArchiver* pArchiver) {
  char sName[128] = {0};
  strncpy(sName, m_sName, sizeof(sName) - 1);
  // The name is always stored as a fixed 128-byte, zero-padded field.
  return pArchiver->Write(sName, sizeof(sName));
}

BOOL CWorldMgr::Load(CArchiver* pArchiver) {
  char sName[128];
  if (!pArchiver->Read(sName, sizeof(sName))) return 0;
  // The terminator is forced in case the saved field lacks one; SetName then truncates the name to
  // fit m_sName.
  sName[sizeof(sName) - 1] = 0;
  SetName(sName);
  return 1;
}
