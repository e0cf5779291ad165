// A saved-game file read by the loader. The fuzzer's bytes are the start of
// the file; the rest of a 190000-byte file follows with the right version
// and mode bytes, so the cipher text is reached. Whatever the bytes hold, a
// file is refused or gives a body that fits before the version byte and
// writes back to the same body.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game/app/SaveGame.h"

namespace {
BYTE s_aryImage[SAVEGAME_FILE_SIZE];
BYTE s_aryBody[SAVEGAME_FILE_SIZE];
BYTE s_aryAgain[SAVEGAME_FILE_SIZE];
BYTE s_aryBodyAgain[SAVEGAME_FILE_SIZE];
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A short file as it stands: refused before anything is read from it.
  if (size < SAVEGAME_FILE_SIZE) {
    memset(s_aryImage, 0, sizeof(s_aryImage));
    if (size) memcpy(s_aryImage, data, size);
    if (CSaveGame::ReadFileImage(s_aryImage, (DWORD)size, s_aryBody, nullptr, nullptr)) abort();
  }
  memset(s_aryImage, 0, sizeof(s_aryImage));
  s_aryImage[SAVEGAME_VERSION_OFFSET] = SAVEGAME_VERSION;
  s_aryImage[SAVEGAME_MODE_OFFSET] = size ? (data[0] & 1) : 0;
  memcpy(s_aryImage, data, size < SAVEGAME_FILE_SIZE ? size : SAVEGAME_FILE_SIZE);

  DWORD nBody = 0;
  int nMode = -1;
  if (!CSaveGame::ReadFileImage(s_aryImage, SAVEGAME_FILE_SIZE, s_aryBody, &nBody, &nMode)) return 0;
  if (nMode != 0 && nMode != 1) abort();
  if (nBody > SAVEGAME_MAX_BODY_SIZE) abort();
  if (nBody == 0) return 0;
  if (!CSaveGame::MakeFileImage(s_aryBody, nBody, nMode, s_aryAgain)) abort();
  DWORD nAgain = 0;
  if (!CSaveGame::ReadFileImage(s_aryAgain, SAVEGAME_FILE_SIZE, s_aryBodyAgain, &nAgain, nullptr)) abort();
  if (nAgain != nBody || memcmp(s_aryBody, s_aryBodyAgain, nBody) != 0) abort();
  return 0;
}
