/*
 * Builds a world file image in memory. BuildPlain lays out the world header, a zeroed block of
 * plane headers, then per plane its tile map, set-name text and object records, then the optional
 * trop block; it fills in the headers last, once every offset is known. Build optionally deflates
 * everything after the header with zlib, and WriteFile writes the result. The map and object
 * offsets land in mutable vectors, so const builds still expose the layout.
 */
#include "tools/worldwriter/WorldWriter.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>

WorldWriterObject::WorldWriterObject() {
  // Zeroing leaves every unset field and the padding at 0; the image starts at -1.
  memset(&rec, 0, sizeof(rec));
  rec.nImage = -1;
}

WorldWriterPlane::WorldWriterPlane()
    : dwFlags(0),
      nTileWidth(32),
      nTileHeight(32),
      nTilesAcross(1),
      nTilesDown(1),
      nStartX(0),
      nStartY(0),
      nXPercent(100),
      nYPercent(100),
      nFillColor(0),
      nZ(0),
      dwNumSetNames(0) {}

void WorldWriterPlane::SetTile(int col, int row, uint32_t dwValue) {
  // Out-of-range cells are ignored silently; the resize restores the full grid with empty tiles if
  // aTiles was shrunk or cleared.
  if (col < 0 || row < 0 || col >= nTilesAcross || row >= nTilesDown) return;
  aTiles.resize(size_t(nTilesAcross) * nTilesDown, PLANE_TILE_EMPTY);
  // Row-major: column 3, row 4 on an 8-wide plane is index 35.
  aTiles[size_t(row) * nTilesAcross + col] = dwValue;
}

CWorldWriter::CWorldWriter() : m_dwFlags(0), m_nStartX(0), m_nStartY(0), m_dwWorldValue(0), m_bTropBlock(false) {}

WorldWriterPlane& CWorldWriter::AddPlane(const std::string& sName, int nTilesAcross, int nTilesDown, int nTileWidth,
                                         int nTileHeight) {
  WorldWriterPlane plane;
  plane.sName = sName;
  plane.nTilesAcross = nTilesAcross;
  plane.nTilesDown = nTilesDown;
  plane.nTileWidth = nTileWidth;
  plane.nTileHeight = nTileHeight;
  // The returned reference points into m_aPlanes, so a later AddPlane can reallocate the vector
  // and leave it dangling.
  plane.aTiles.assign(size_t(nTilesAcross) * nTilesDown, PLANE_TILE_EMPTY);
  m_aPlanes.push_back(plane);
  return m_aPlanes.back();
}

TROV_DOUBLE_TROP_struct CWorldWriter::MakeDoubleTrop(int nWidth, int nHeight, int nOutside, int nInside, int nLeft,
                                                     int nTop, int nRight, int nBottom) {
  TROV_DOUBLE_TROP_struct trop;
  memset(&trop, 0, sizeof(trop));
  // Every trop made here has dwType 2.
  trop.dwType = 2;
  trop.nWidth = nWidth;
  trop.nHeight = nHeight;
  trop.nOutside = nOutside;
  trop.nInside = nInside;
  trop.nLeft = nLeft;
  trop.nTop = nTop;
  trop.nRight = nRight;
  trop.nBottom = nBottom;
  return trop;
}

static void Append(std::vector<uint8_t>& out, const void* p, size_t n) {
  const uint8_t* b = static_cast<const uint8_t*>(p);
  out.insert(out.end(), b, b + n);
}

std::vector<uint8_t> CWorldWriter::BuildPlain() const {
  // The header and plane headers are reserved as zeros up front, because their offsets are known
  // only after the data behind them is placed.
  std::vector<uint8_t> out(WORLD_HEADER_SIZE + PLANE_HEADER_SIZE * m_aPlanes.size(), 0);
  std::vector<TROV_PLANE_FILE_HDR_struct> aHeaders(m_aPlanes.size());
  m_aMapOffsets.clear();
  m_aObjectOffsets.clear();
  for (size_t i = 0; i < m_aPlanes.size(); i++) {
    const WorldWriterPlane& plane = m_aPlanes[i];
    TROV_PLANE_FILE_HDR_struct& hdr = aHeaders[i];
    memset(&hdr, 0, sizeof(hdr));
    hdr.dwHeaderSize = PLANE_HEADER_SIZE;
    hdr.dwFlags = plane.dwFlags;
    strncpy(hdr.sName, plane.sName.c_str(), 63);
    hdr.nTileWidth = plane.nTileWidth;
    hdr.nTileHeight = plane.nTileHeight;
    hdr.dwTilesAcross = uint32_t(plane.nTilesAcross);
    hdr.dwTilesDown = uint32_t(plane.nTilesDown);
    hdr.nStartX = plane.nStartX;
    hdr.nStartY = plane.nStartY;
    hdr.nXPercent = plane.nXPercent;
    hdr.nYPercent = plane.nYPercent;
    hdr.nFillColor = plane.nFillColor;
    hdr.nZ = plane.nZ;
    // Offsets count from the start of the plain image; with one plane, its map starts at
    // WORLD_HEADER_SIZE + PLANE_HEADER_SIZE.
    hdr.dwMapOffset = uint32_t(out.size());
    m_aMapOffsets.push_back(hdr.dwMapOffset);
    std::vector<uint32_t> tiles = plane.aTiles;
    // A short tile vector is padded with empty tiles, so a map is always across x down x 4 bytes;
    // 8x6 gives 192.
    tiles.resize(size_t(plane.nTilesAcross) * plane.nTilesDown, PLANE_TILE_EMPTY);
    Append(out, tiles.data(), tiles.size() * 4);
    hdr.dwNumSetNames = plane.dwNumSetNames;
    hdr.dwSetNamesOffset = uint32_t(out.size());
    // The text is written with its NUL, so even an empty name list takes one byte.
    Append(out, plane.sSetNames.c_str(), plane.sSetNames.size() + 1);
    hdr.dwNumObjects = uint32_t(plane.aObjects.size());
    // A plane with no objects records offset 0.
    hdr.dwObjectOffset = plane.aObjects.empty() ? 0 : uint32_t(out.size());
    m_aObjectOffsets.push_back(hdr.dwObjectOffset);
    for (const WorldWriterObject& obj : plane.aObjects) {
      TROV_PLANE_OBJECT_struct rec = obj.rec;
      // The lengths overwrite whatever rec held; the four strings follow unterminated, in the
      // order name, logic, image set, animation.
      rec.dwNameLen = uint32_t(obj.sName.size());
      rec.dwLogicLen = uint32_t(obj.sLogic.size());
      rec.dwImageSetLen = uint32_t(obj.sImageSet.size());
      rec.dwAniLen = uint32_t(obj.sAni.size());
      Append(out, &rec, sizeof(rec));
      Append(out, obj.sName.data(), obj.sName.size());
      Append(out, obj.sLogic.data(), obj.sLogic.size());
      Append(out, obj.sImageSet.data(), obj.sImageSet.size());
      Append(out, obj.sAni.data(), obj.sAni.size());
    }
  }
  uint32_t dwTropOffset = 0;
  // The block is written when trops exist or m_bTropBlock asks for it; otherwise the header's trop
  // offset stays 0.
  if (!m_aTrops.empty() || m_bTropBlock) {
    dwTropOffset = uint32_t(out.size());
    TROV_TROP_HDR_struct tropHdr;
    memset(&tropHdr, 0, sizeof(tropHdr));
    tropHdr.dwNumTrops = uint32_t(m_aTrops.size());
    Append(out, &tropHdr, sizeof(tropHdr));
    for (const TROV_DOUBLE_TROP_struct& trop : m_aTrops) Append(out, &trop, sizeof(trop));
  }
  // The plane headers go in last, now that their offsets are filled.
  for (size_t i = 0; i < aHeaders.size(); i++)
    memcpy(out.data() + WORLD_HEADER_SIZE + PLANE_HEADER_SIZE * i, &aHeaders[i], PLANE_HEADER_SIZE);

  TROV_WORLD_FILE_HDR_struct hdr;
  memset(&hdr, 0, sizeof(hdr));
  hdr.dwHeaderSize = WORLD_HEADER_SIZE;
  // The plain image never carries the compressed flag; Build sets it.
  hdr.dwFlags = m_dwFlags & ~uint32_t(WORLD_FLAG_COMPRESSED);
  strncpy(hdr.sName, m_sName.c_str(), 63);
  hdr.nStartX = m_nStartX;
  hdr.nStartY = m_nStartY;
  hdr.dwNumPlanes = uint32_t(m_aPlanes.size());
  hdr.dwPlaneOffset = WORLD_HEADER_SIZE;
  hdr.dwTropOffset = dwTropOffset;
  hdr.dwWorldValue = m_dwWorldValue;
  memcpy(out.data(), &hdr, sizeof(hdr));
  return out;
}

std::vector<uint8_t> CWorldWriter::Build() const {
  std::vector<uint8_t> plain = BuildPlain();
  if (!(m_dwFlags & WORLD_FLAG_COMPRESSED)) return plain;
  // The header stays uncompressed; nBody counts only the bytes after it.
  const uLong nBody = uLong(plain.size() - WORLD_HEADER_SIZE);
  uLongf nPacked = compressBound(nBody);
  std::vector<uint8_t> out(WORLD_HEADER_SIZE + nPacked);
  // A compression failure returns an empty image, which WriteFile treats as failure.
  if (compress(out.data() + WORLD_HEADER_SIZE, &nPacked, plain.data() + WORLD_HEADER_SIZE, nBody) != Z_OK)
    return std::vector<uint8_t>();
  out.resize(WORLD_HEADER_SIZE + nPacked);
  TROV_WORLD_FILE_HDR_struct hdr;
  memcpy(&hdr, plain.data(), sizeof(hdr));
  hdr.dwFlags |= WORLD_FLAG_COMPRESSED;
  // dwUncompressedSize records the body's length before deflation.
  hdr.dwUncompressedSize = uint32_t(nBody);
  memcpy(out.data(), &hdr, sizeof(hdr));
  return out;
}

bool CWorldWriter::WriteFile(const std::string& sPath) const {
  const std::vector<uint8_t> image = Build();
  if (image.empty()) return false;
  FILE* pFile = fopen(sPath.c_str(), "wb");
  if (!pFile) return false;
  const bool bOK = fwrite(image.data(), 1, image.size(), pFile) == image.size();
  // fclose is checked too, since a buffered write error can surface only on close.
  return fclose(pFile) == 0 && bOK;
}
