// The layouts of a world file: the 1524-byte world header, the 160-byte
// plane header, the placed-object record and the trop block. All numbers are
// little-endian; every offset counts from the first byte of the world image
// (the header included; for a compressed file the header followed by the
// inflated body).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/WinTypes.h"

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "World files are read by laying their records over the bytes: little-endian hosts only"
#endif

#define WORLD_HEADER_SIZE 1524
#define PLANE_HEADER_SIZE 160
#define PLANE_OBJECT_FIXED_SIZE 284
#define TROP_HEADER_SIZE 32
#define PLANE_MAX_IMAGE_SETS 128
#define PLANE_MAX_SET_NAME 127
#define PLANE_MAX_OBJECT_STRING 1023

// World flags (the header's flag word, which becomes the world manager's).
enum { WORLD_FLAG_INTERLEAVED = 0x1, WORLD_FLAG_COMPRESSED = 0x2 };

// Plane flags.
enum {
  PLANE_FLAG_MAIN = 0x1,
  PLANE_FLAG_HIDDEN = 0x2,
  PLANE_FLAG_WRAPX = 0x4,
  PLANE_FLAG_WRAPY = 0x8,
  PLANE_FLAG_TILESIZEFROMSET = 0x10
};

// Tile values of a plane map.
#define PLANE_TILE_FILLER 0xEEEEEEEEu
#define PLANE_TILE_EMPTY 0xFFFFFFFFu

#pragma pack(push, 1)
struct TROV_WORLD_FILE_HDR_struct {
  uint32_t dwHeaderSize;     // 0: where the body begins, at most 1524
  uint32_t dwUnused4;        // 4
  uint32_t dwFlags;          // 8
  uint32_t dwUnused12;       // 12
  char sName[704];           // 16: NUL-terminated, at most 63 characters
  int32_t nStartX;           // 720
  int32_t nStartY;           // 724
  uint32_t dwUnused728;      // 728
  uint32_t dwNumPlanes;      // 732
  uint32_t dwPlaneOffset;    // 736: plane headers, 160 bytes apart
  uint32_t dwTropOffset;     // 740: 0 = no trops
  uint32_t dwUncompressedSize;  // 744: the body's size inflated (flag 2)
  uint32_t dwWorldValue;     // 748
  uint8_t aRest[772];        // 752..1523
};

struct TROV_PLANE_FILE_HDR_struct {
  uint32_t dwHeaderSize;  // 0: exactly 160
  uint32_t dwUnused4;     // 4
  uint32_t dwFlags;       // 8
  uint32_t dwUnused12;    // 12
  char sName[72];         // 16: NUL-terminated, at most 63 characters
  int32_t nTileWidth;     // 88
  int32_t nTileHeight;    // 92
  uint32_t dwTilesAcross;  // 96
  uint32_t dwTilesDown;    // 100
  int32_t nStartX;        // 104
  int32_t nStartY;        // 108
  int32_t nXPercent;      // 112
  int32_t nYPercent;      // 116
  int32_t nFillColor;     // 120
  uint32_t dwNumSetNames;  // 124
  uint32_t dwNumObjects;   // 128
  uint32_t dwMapOffset;    // 132
  uint32_t dwSetNamesOffset;  // 136
  uint32_t dwObjectOffset;    // 140: 0 = no objects
  int32_t nZ;             // 144
  uint8_t aRest[12];      // 148..159
};

// A placed object: these 284 bytes, then the name, logic name, image-set
// name and animation name back to back, without terminators.
struct TROV_PLANE_OBJECT_struct {
  int32_t nID;               // 0
  uint32_t dwNameLen;        // 4
  uint32_t dwLogicLen;       // 8
  uint32_t dwImageSetLen;    // 12
  uint32_t dwAniLen;         // 16
  int32_t nX;                // 20
  int32_t nY;                // 24
  int32_t nZ;                // 28
  int32_t nImage;            // 32: -1 = the set's first image
  uint32_t dwUnused36;       // 36
  uint32_t dwFlags;          // 40: added to the object's flags
  uint32_t dwDrawFlags;      // 44: replace the object's draw flags
  int32_t nVar0;             // 48
  int32_t aMoveWords[3];     // 52
  int32_t nDamage;           // 64
  int32_t nMoveWord4;        // 68
  int32_t nHitPoints;        // 72
  int32_t aBumpRect[4];      // 76
  int32_t aHitRect[4];       // 92
  int32_t aAttackRect[4];    // 108
  int32_t aClipRect[4];      // 124
  int32_t aVars50[8];        // 140: logic words 50..57
  int32_t aVars15[8];        // 172: logic words 15..22
  int32_t nVar1;             // 204
  int32_t nVar3;             // 208
  int32_t nVar2;             // 212
  int32_t nVar4;             // 216
  int32_t nSpeedX;           // 220
  int32_t nSpeedY;           // 224
  int32_t nVar7;             // 228
  int32_t nVar8;             // 232
  int32_t nVar36;            // 236
  int32_t nVar37;            // 240
  int32_t nVar40;            // 244
  int32_t nVar41;            // 248
  int32_t aMoveWords5[2];    // 252
  uint32_t dwTimeDelay;      // 260
  uint32_t dwFrameDelay;     // 264
  uint32_t dwHitType;        // 268
  uint32_t dwHitTypeFlags;   // 272
  int32_t nMoveResX;         // 276: 0 keeps the default
  int32_t nMoveResY;         // 280
};

struct TROV_TROP_HDR_struct {
  uint32_t aUnused[2];    // 0
  uint32_t dwNumTrops;    // 8
  uint32_t aRest[5];      // 12..31
};

// A double trop record (type 2), 40 bytes.
struct TROV_DOUBLE_TROP_struct {
  uint32_t dwType;       // 0: 2
  uint32_t dwUnused4;    // 4
  int32_t nWidth;        // 8
  int32_t nHeight;       // 12
  int32_t nOutside;      // 16: attribute outside the inner rectangle
  int32_t nInside;       // 20: attribute inside it
  int32_t nLeft;         // 24: inner rectangle, tile-relative, inclusive
  int32_t nTop;          // 28
  int32_t nRight;        // 32
  int32_t nBottom;       // 36
};
#pragma pack(pop)

static_assert(sizeof(TROV_WORLD_FILE_HDR_struct) == WORLD_HEADER_SIZE, "world header layout");
static_assert(offsetof(TROV_WORLD_FILE_HDR_struct, nStartX) == 720, "world header layout");
static_assert(offsetof(TROV_WORLD_FILE_HDR_struct, dwWorldValue) == 748, "world header layout");
static_assert(sizeof(TROV_PLANE_FILE_HDR_struct) == PLANE_HEADER_SIZE, "plane header layout");
static_assert(offsetof(TROV_PLANE_FILE_HDR_struct, nTileWidth) == 88, "plane header layout");
static_assert(offsetof(TROV_PLANE_FILE_HDR_struct, nZ) == 144, "plane header layout");
static_assert(sizeof(TROV_PLANE_OBJECT_struct) == PLANE_OBJECT_FIXED_SIZE, "object record layout");
static_assert(offsetof(TROV_PLANE_OBJECT_struct, aVars50) == 140, "object record layout");
static_assert(offsetof(TROV_PLANE_OBJECT_struct, dwTimeDelay) == 260, "object record layout");
static_assert(sizeof(TROV_TROP_HDR_struct) == TROP_HEADER_SIZE, "trop header layout");
static_assert(sizeof(TROV_DOUBLE_TROP_struct) == 40, "double trop layout");
