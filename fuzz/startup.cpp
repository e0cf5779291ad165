// The start-up file as the program's entry reads it: "startup.zif" loose in
// the resources folder, its switch for the window's menu bar and its
// data-path name, then the window's layout that follows from them.
// Whatever the file holds, the name stays a terminated text of at most 254
// characters and the window keeps the game's size.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "fuzz/FuzzCheck.h"
#include "game/app/GameApp.h"
#include "lib/info/ZepInfo.h"

namespace {

// The resources folder of this process, made once.
std::string Resources() {
  static std::string s_sDir;
  if (s_sDir.empty()) {
    char sDir[] = "/tmp/gw-fuzz-startup-XXXXXX";
    if (!mkdtemp(sDir)) abort();
    s_sDir = sDir;
    setenv("GABLEWOOD2_RESOURCES", sDir, 1);
  }
  return s_sDir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  const std::string sFile = Resources() + "/startup.zif";
  FILE* f = fopen(sFile.c_str(), "wb");
  if (!f) abort();
  const bool bWritten = fwrite(data, 1, size, f) == size;
  if (fclose(f) != 0 || !bWritten) abort();

  // A fresh start: the store empty, the defaults of the program's globals.
  while (CZepInfoType* pType = g_StartupZepInfo.GetFirstType()) {
    g_StartupZepInfo.Delete(pType);
    delete pType;
  }
  g_bNoWindowMenu = false;
  strcpy(g_sDataPathSubName, "Vantorr");
  Game_ReadStartupFile();

  FuzzCheck(strnlen(g_sDataPathSubName, sizeof(g_sDataPathSubName)) <= 254);
  DWORD dwFlags = 0;
  int nWidth = 0, nHeight = 0;
  Game_GetWindowLayout(&dwFlags, &nWidth, &nHeight);
  FuzzCheck(nWidth == 1024 && nHeight > 0 && nHeight <= 768);
  FuzzCheck(g_bNoWindowMenu == ((dwFlags & 0x20) != 0));
  return 0;
}
