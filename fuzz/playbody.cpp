// The body of a saved game read by the play state: every manager's record in
// order, then the play state's tail. The fuzzer's bytes are the plain body
// (as deciphered from the file). Whatever they hold, the load stays inside
// them; a body the play state accepts writes back and reads again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/app/SaveGame.h"
#include "game/play/PlayState.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > SAVEGAME_MAX_BODY_SIZE) return 0;
  static CPlayState* s_pState = new CPlayState;
  g_pPlayState = s_pState;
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
