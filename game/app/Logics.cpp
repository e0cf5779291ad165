#include "game/app/Logics.h"

#include <array>
#include <atomic>
#include <cstring>
#include <utility>

#include "engine/core/Dynamic.h"
#include "engine/core/LogicMgr.h"
#include "engine/core/Trov.h"
#include "game/app/GameUtils.h"
#include "game/app/GenericLogics.h"

namespace {

// One row of the registry: the name is what Logics_SetFunction matches with strcmp and what
// AddLogics registers.
struct LogicEntry {
  const char* pName;
  // The logic's function; null while the part of the game that owns it is
  // not built in (its folder fills the entry in).
  LOGICFUNC pFunc;
};

// Registration order = template id. Do not reorder or insert.
LogicEntry s_aryLogics[GAME_NUM_LOGICS] = {
    {"AniCycle", AniCycle},
    {"DoNothing", DoNothing},
    {"FadeInDoNothing", FadeInDoNothing},
    {"AniCycleRemove", AniCycleRemove},
    {"DoNothingRemove", DoNothingRemove},
    {"AlphaCycle", AlphaCycle},
    {"FlyingObjectLogic", FlyingObjectLogic},
    {"DirectFlyingObjectLogic", DirectFlyingObjectLogic},
    {"PopupHintLogic", PopupHintLogic},
    {"PopupStaticHintLogic", PopupStaticHintLogic},
    {"PopupCursorHintLogic", PopupCursorHintLogic},
    {"AniAlphaForwardLogic", AniAlphaForwardLogic},
    {"AniAlphaForwardCustomLogic", AniAlphaForwardCustomLogic},
    {"FadeInOutSignLogic", FadeInOutSignLogic},
    {"AttentionFlashLogic", AttentionFlashLogic},
    {"AttentionContinueFlashLogic", AttentionContinueFlashLogic},
    {"FlashLogic", FlashLogic},
    {"TileFadeInLogic", TileFadeInLogic},
    {"GenericZepFuncBaseTXYLogic", GenericZepFuncBaseTXYLogic},
    {"AlphaTrailLogic", AlphaTrailLogic},
    {"PopupPartyHintLogic", PopupPartyHintLogic},
    {"DemolishCheatLogic", DemolishCheatLogic},
    {"MenuButtonLogic", MenuButtonLogic},
    {"LogoBallLogic", nullptr},
    {"LogoStarLogic", nullptr},
    {"LogoUrlLogic", nullptr},
    {"LevelEndSignLogic", nullptr},
    {"LevelEndBonusSignLogic", nullptr},
    {"LevelEndRatingLogic", nullptr},
    {"LevelRequestServerDataSign", nullptr},
    {"LevelStarLogic", nullptr},
    {"GameOverSignLogic", nullptr},
    {"ExplodeImagePiecesLogic", nullptr},
    {"FireworksBallLogic", nullptr},
    {"PopupTipSignLogic", nullptr},
    {"PopupTipArrowLogic", nullptr},
    {"PlotSelectionLogic", nullptr},
    {"PlotHoverLogic", nullptr},
    {"PlotCollectRentAniLogic", nullptr},
    {"PlotSoldAniLogic", nullptr},
    {"PlotHardhatDriveLogic", nullptr},
    {"PlotFireworkLogic", nullptr},
    {"PlotCompoundAniLogic", nullptr},
    {"PlotStarLogic", nullptr},
    {"PlotGlowLogic", nullptr},
    {"PlotRejectOfferAniLogic", nullptr},
    {"PlotPaintGlowLogic", nullptr},
    {"PlotFlowerLogic", nullptr},
    {"PlotLandscapeGlowLogic", nullptr},
    {"HouseJobLogic", nullptr},
    {"HouseJobBarLogic", nullptr},
    {"HouseStateLogic", nullptr},
    {"HouseUpgradeLogic", nullptr},
    {"HouseWorkersLogic", nullptr},
    {"HouseConstructLogic", nullptr},
    {"HouseDemolishLogic", nullptr},
    {"HouseDemolishExploLogic", nullptr},
    {"HousePriceLogic", nullptr},
    {"HousePrimeLogic", nullptr},
    {"HouseInspectedLogic", nullptr},
    {"HousePermitLogic", nullptr},
    {"HouseDonateLogic", nullptr},
    {"HouseAddValueToEarningsLogic", nullptr},
    {"HouseAppealLogic", nullptr},
    {"HouseAppealRingLogic", nullptr},
    {"HousePaintLogic", nullptr},
    {"HouseLandscapeLogic", nullptr},
    {"HouseTouchLogic", nullptr},
    {"HouseLightningLogic", nullptr},
    {"HouseAniLogic", nullptr},
    {"BarMenuResGetMeterLogic", nullptr},
    {"BarMenuJobMeterLogic", nullptr},
    {"BarMenuBankJobMeterLogic", nullptr},
    {"BarMenuTabFlashLogic", nullptr},
    {"BarTabHeaderLogic", nullptr},
    {"TipArrowLogic", nullptr},
    {"PersonLogic", nullptr},
    {"PersonBlinkLogic", nullptr},
    {"PersonBubbleLogic", nullptr},
    {"SignLogic", nullptr},
    {"SignPersonLogic", nullptr},
    {"SignPersonBlinkLogic", nullptr},
    {"SignButtonLogic", nullptr},
    {"SignConfettiLogic", nullptr},
    {"SignRatingLogic", nullptr},
    {"SignBalloonLogic", nullptr},
    {"SignStarBurstLogic", nullptr},
    {"GlobeButtonGlowLogic", nullptr},
    {"GlobeCityNameIntroLogic", nullptr},
    {"GlobeGiftLogic", nullptr},
    {"GlobeAwardLogic", nullptr},
    {"GlobeCloudLogic", nullptr},
    {"GlobeTrophyLogic", nullptr},
    {"TitlePersonLogic", nullptr},
    {"TitleHouseLogic", nullptr},
    {"TitleLogoLogic", nullptr},
    {"TitleCloudLogic", nullptr},
    {"TitlePlotCollectRentAniLogic", nullptr},
    {"TitlePlotSoldAniLogic", nullptr},
    {"TitlePlotHardhatDriveLogic", nullptr},
    {"TitlePlotFireworkLogic", nullptr},
    {"TitlePlotStarLogic", nullptr},
    {"TitlePlotGlowLogic", nullptr},
    {"TitleHouseStateLogic", nullptr},
    {"TitleHouseConstructLogic", nullptr},
    {"TitleHouseDemolishLogic", nullptr},
    {"TitleHouseDemolishExploLogic", nullptr},
    {"TitleHousePriceLogic", nullptr},
    {"TitleHouseAppealLogic", nullptr},
    {"TitleHousePaintLogic", nullptr},
    {"TitleHouseLandscapeLogic", nullptr},
    {"TitleHouseAniLogic", nullptr},
    {"TitlePlotPaintGlowLogic", nullptr},
    {"TitlePlotFlowerLogic", nullptr},
    {"TitlePlotLandscapeGlowLogic", nullptr},
    {"GoalMiniLogic", nullptr},
    {"GoalMiniBarLogic", nullptr},
    {"MailDialogLogic", nullptr},
    {"TopBarDeadlineMeterLogic", nullptr},
    {"TopBarDeadlineBarLogic", nullptr},
    {"TopBarDeadlineNotchLogic", nullptr},
    {"TopBarGoalCheckLogic", nullptr},
    {"TopBarSmileyLogic", nullptr},
    {"TopBarAppealFlowLogic", nullptr},
    {"RadiusCircleLogic", nullptr},
    {"SpotlightLogic", nullptr},
};

std::atomic<bool> s_aryMissingLogged[GAME_NUM_LOGICS];

// Stands for a logic this build does not hold: the sprite leaves at the end
// of the pass, and the log names the logic once.
template <int N>
int MissingLogic(CDynamic* pObj) {
  // exchange returns the previous value, so only the first call for index N (on any thread) writes
  // the log line; later calls skip it and only remove the sprite.
  if (!s_aryMissingLogged[N].exchange(true))
    Utils_LogTrace("Logic %s is not part of this build; its sprites are removed\n", s_aryLogics[N].pName);
  // The sprite is removed on every call, not only the first; a null object is skipped, and the
  // result is always 0.
  if (pObj) pObj->Remove();
  return 0;
}

// Expands the index pack into one distinct function per logic, because a LOGICFUNC receives only
// the object and the index must be fixed in the instantiation; for example, index 23 maps to
// MissingLogic<23>, which logs "LogoBallLogic".
template <int... N>
constexpr std::array<LOGICFUNC, sizeof...(N)> MakeMissing(std::integer_sequence<int, N...>) {
  return {{&MissingLogic<N>...}};
}

// Sized by the same GAME_NUM_LOGICS as the table, so s_aryMissing[i] always exists for every valid
// i.
const std::array<LOGICFUNC, GAME_NUM_LOGICS> s_aryMissing =
    MakeMissing(std::make_integer_sequence<int, GAME_NUM_LOGICS>());

}  // namespace

// Returns how many registrations the manager accepted; the count can be lower than 126 when
// AddLogic refuses some.
int AddLogics(CTrov* pTrov) {
  if (!pTrov || !pTrov->GetLogicMgr()) return 0;
  CLogicMgr* pMgr = pTrov->GetLogicMgr();
  int nAdded = 0;
  for (int i = 0; i < GAME_NUM_LOGICS; i++)
    if (pMgr->AddLogic(Logics_GetFunction(i), s_aryLogics[i].pName, 0)) nAdded++;
  return nAdded;
}

// Null for any index outside 0..125.
const char* Logics_GetName(int i) { return (i >= 0 && i < GAME_NUM_LOGICS) ? s_aryLogics[i].pName : nullptr; }

LOGICFUNC Logics_GetFunction(int i) {
  if (i < 0 || i >= GAME_NUM_LOGICS) return nullptr;
  return s_aryLogics[i].pFunc ? s_aryLogics[i].pFunc : s_aryMissing[i];
}

// False for an index out of range, even though no function exists there.
bool Logics_IsMissing(int i) { return i >= 0 && i < GAME_NUM_LOGICS && !s_aryLogics[i].pFunc; }

bool Logics_SetFunction(const char* sName, LOGICFUNC pFunc) {
  if (!sName) return false;
  for (LogicEntry& e : s_aryLogics)
    if (strcmp(e.pName, sName) == 0) {
      e.pFunc = pFunc;
      return true;
    }
  // An unknown name changes nothing in the table.
  return false;
}
