// CWorldWriter: builds world files (header, plane headers, tile maps, image
// set names, placed objects and the trop block, optionally with the body
// compressed) for tests and fuzz seeds. The engine reads them; nothing
// ships them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/world/WorldFile.h"

struct WorldWriterObject {
  WorldWriterObject();
  // The fixed part; the four lengths are filled from the strings.
  TROV_PLANE_OBJECT_struct rec;
  std::string sName;
  std::string sLogic;
  std::string sImageSet;
  std::string sAni;
};

struct WorldWriterPlane {
  WorldWriterPlane();
  std::string sName;
  uint32_t dwFlags;
  int nTileWidth, nTileHeight;
  int nTilesAcross, nTilesDown;
  int nStartX, nStartY;
  int nXPercent, nYPercent;
  int nFillColor;
  int nZ;
  // The image-set name text as it is stored, and how many names the header
  // announces.
  std::string sSetNames;
  uint32_t dwNumSetNames;
  // Tiles across x down, row after row (empty until set: all -1).
  std::vector<uint32_t> aTiles;
  std::vector<WorldWriterObject> aObjects;

  void SetTile(int col, int row, uint32_t dwValue);
};

class CWorldWriter {
 public:
  CWorldWriter();

  std::string m_sName;
  uint32_t m_dwFlags;
  int m_nStartX, m_nStartY;
  uint32_t m_dwWorldValue;
  std::vector<WorldWriterPlane> m_aPlanes;
  std::vector<TROV_DOUBLE_TROP_struct> m_aTrops;
  // Write the trop block even without trops.
  bool m_bTropBlock;

  WorldWriterPlane& AddPlane(const std::string& sName, int nTilesAcross, int nTilesDown, int nTileWidth,
                             int nTileHeight);
  static TROV_DOUBLE_TROP_struct MakeDoubleTrop(int nWidth, int nHeight, int nOutside, int nInside, int nLeft,
                                                int nTop, int nRight, int nBottom);

  // The world image; with flag 2 the body after the header is compressed.
  std::vector<uint8_t> Build() const;
  bool WriteFile(const std::string& sPath) const;

  // The uncompressed image; afterwards the offsets of each plane's map and
  // first object record (0 for none) tell where they landed (tests patch
  // them).
  std::vector<uint8_t> BuildPlain() const;
  const std::vector<uint32_t>& GetMapOffsets() const { return m_aMapOffsets; }
  const std::vector<uint32_t>& GetObjectOffsets() const { return m_aObjectOffsets; }

 private:
  mutable std::vector<uint32_t> m_aMapOffsets, m_aObjectOffsets;
};
