// Whether the bytes of a file are a whole saved game, as the game's reader
// takes it: the size, the version and mode bytes and the enciphered body
// with its check. Header only: the programs that use it link the game.
#pragma once

#include <string>

#include "game/app/SaveGame.h"

namespace gwtest {

inline bool IsWholeSave(const std::string& bytes) {
  static BYTE s_aryBody[SAVEGAME_FILE_SIZE];
  std::string image = bytes;
  image.resize(SAVEGAME_FILE_SIZE + 1, '\0');
  DWORD nBody = 0;
  int nMode = 0;
  return bytes.size() == SAVEGAME_FILE_SIZE &&
         CSaveGame::ReadFileImage(reinterpret_cast<const BYTE*>(image.data()), (DWORD)bytes.size(), s_aryBody,
                                  &nBody, &nMode) &&
         nBody > 0;
}

}  // namespace gwtest
