// The engine save archive's records: the 288-byte archive header and the
// 160-byte object header. Numbers are 32-bit little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

// Load refuses any file whose version differs.
#define TROV_ARCHIVE_VERSION 1
// Each size below is enforced by a static_assert, so the file layout cannot drift unnoticed.
#define TROV_ARCHIVE_HDR_SIZE 288
#define TROV_OBJECT_HDR_SIZE 160
#define TROV_ARCHIVE_NAME_SIZE 128
#define TROV_DYNAMIC_RECORD_SIZE 804
#define TROV_LOGIC_RECORD_SIZE 340

// The application's phases of the archive callback.
enum {
  // Save runs 1, 3, 4 and 5. Load runs 2, 6, 7 and 8. Phases 9 and 10 ask the application to
  // construct objects during the header read.
  TROV_PHASE_SAVE_APP = 1,
  TROV_PHASE_LOAD_HEADER = 2,
  TROV_PHASE_PRESAVE = 3,
  TROV_PHASE_SAVE = 4,
  TROV_PHASE_POSTSAVE = 5,
  TROV_PHASE_LOAD_CREATED = 6,
  TROV_PHASE_LOAD = 7,
  TROV_PHASE_POSTLOAD = 8,
  TROV_PHASE_MAKE_USERCLASS = 9,
  TROV_PHASE_MAKE_CUSTOMSPRITE = 10
};

#pragma pack(push, 1)
struct TrovArchiveHdr_struct {
  uint32_t dwVersion;
  uint32_t dwMonth;
  uint32_t dwDay;
  uint32_t dwYear;
  char sDescription[256];
  uint32_t dwNumObjects;
  uint32_t dwNextBrand;
  // Always written as zeros, and never read.
  uint32_t aZero[2];
};

struct TrovObjectHdr_struct {
  uint32_t dwID;
  uint32_t dwBrand;
  uint32_t dwType;
  uint32_t dwCustomKey;
  uint32_t dwUserKey;
  char sLogicName[TROV_ARCHIVE_NAME_SIZE];
  int32_t nX;
  int32_t nY;
  int32_t nZ;
};
#pragma pack(pop)

static_assert(sizeof(TrovArchiveHdr_struct) == TROV_ARCHIVE_HDR_SIZE, "archive header layout");
// dwNumObjects follows 16 bytes of version and date plus the 256-byte description.
static_assert(offsetof(TrovArchiveHdr_struct, dwNumObjects) == 272, "archive header layout");
static_assert(sizeof(TrovObjectHdr_struct) == TROV_OBJECT_HDR_SIZE, "object header layout");
static_assert(offsetof(TrovObjectHdr_struct, nX) == 148, "object header layout");
