/*
 * Registers the three effect logic functions in the logic table under their names. Unregistering
 * sets those same names to null, so both calls walk one shared table and cannot drift apart.
 */
#include "game/hints/Effects.h"

#include "game/app/Logics.h"
#include "game/hints/Fireworks.h"
#include "game/hints/GameOverSign.h"
#include "game/hints/Particles.h"

namespace {

const struct {
  const char* sName;
  LOGICFUNC pFunc;
} s_aryLogics[] = {{"ExplodeImagePiecesLogic", ExplodeImagePiecesLogic},
                   {"FireworksBallLogic", FireworksBallLogic},
                   {"GameOverSignLogic", GameOverSignLogic}};

}  // namespace

void Effects_Register() {
  for (const auto& l : s_aryLogics) Logics_SetFunction(l.sName, l.pFunc);
}

void Effects_Unregister() {
  for (const auto& l : s_aryLogics) Logics_SetFunction(l.sName, nullptr);
}
