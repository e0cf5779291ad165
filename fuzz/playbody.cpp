// The body of a saved game read by the play state: every manager's record in
// order, then the play state's tail. The fuzzer's bytes are the plain body
// (as deciphered from the file). Whatever they hold, the load stays inside
// them; a body the play state accepts writes back and reads again.
//
// The town map's record brings its pictures back when it is read, so the
// target runs over a display-free engine with a small archive of its own
// (the map backgrounds the seeds name), and the game's logics registered:
// without them every body would stop at the town map.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/DynamicMgr.h"
#include "engine/rezmgr/RezMgr.h"
#include "fuzz/FuzzGame.h"
#include "game/app/BaseState.h"
#include "game/app/GameGlobals.h"
#include "game/app/SaveGame.h"
#include "game/play/PlayState.h"
#include "game/sim/LevelMgr.h"

namespace {

// A one-pixel picture: every map background of the archive.
const unsigned char kPixelPng[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00,
    0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0xDA, 0x63, 0x64, 0xF8, 0xCF, 0x50, 0x0F, 0x00, 0x03, 0x86, 0x01, 0x80,
    0x5A, 0x34, 0x7D, 0x6B, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

bool WriteBytes(const std::string& sPath, const void* pData, size_t nSize) {
  FILE* f = fopen(sPath.c_str(), "wb");
  if (!f) return false;
  const bool bOk = fwrite(pData, 1, nSize, f) == nSize;
  return fclose(f) == 0 && bOk;
}

// The archive: MAPS/IMAGES/BKGNDS/LEVEL01..35 in a temporary folder.
bool MakeArchive(CRezMgr& rez) {
  char sDir[] = "/tmp/gw-fuzz-playbody-XXXXXX";
  if (!mkdtemp(sDir)) return false;
  std::string sPath = sDir;
  for (const char* s : {"/MAPS", "/IMAGES", "/BKGNDS"}) {
    sPath += s;
    if (mkdir(sPath.c_str(), 0700) != 0) return false;
  }
  for (int n = 1; n <= 35; n++) {
    char sName[32];
    snprintf(sName, sizeof(sName), "/LEVEL%02d.PNG", n);
    if (!WriteBytes(sPath + sName, kPixelPng, sizeof(kPixelPng))) return false;
  }
  return rez.Open(sDir) != 0;
}

bool SetUp() {
  static CRezMgr* pRez = new CRezMgr;
  if (!FuzzGame_StartEngine() || !MakeArchive(*pRez)) return false;
  g_pStateRezMgr = pRez;
  g_pLevelRezMgr = pRez;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > SAVEGAME_MAX_BODY_SIZE) return 0;
  static const bool s_bReady = SetUp();
  if (!s_bReady) abort();
  static CPlayState* s_pState = new CPlayState;
  g_pPlayState = s_pState;
  // The sprites an earlier body brought back go, as between two games.
  g_Trov.GetDynamicMgr()->FreeAll();
  // An exact copy, so that any read past the body's end is caught.
  std::vector<BYTE> body(data, data + size);
  const BYTE* pEnd = s_pState->Load(body.data(), body.data() + body.size());
  if (!pEnd) return 0;
  if (pEnd < body.data() || pEnd > body.data() + body.size()) abort();
  std::vector<BYTE> again(SAVEGAME_FILE_SIZE);
  BYTE* pAgainEnd = s_pState->Save(again.data(), again.data() + again.size());
  if (!pAgainEnd) abort();
  again.resize(pAgainEnd - again.data());
  if (!s_pState->Load(again.data(), again.data() + again.size())) abort();
  return 0;
}
