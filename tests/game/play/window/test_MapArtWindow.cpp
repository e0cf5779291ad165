// The towns' maps on the real game's window as a player sees them in play,
// each level left from its intro sign with the X server's own pointer:
// wherever the screen shows the bare map on a lot, it shows the lot's
// ground and nothing of the landscape (Willow Creek's barn, with a bush on
// its roof, stood on a lot of levels 20 and 40); and the capital's palace,
// on the maps whose every lot is taken (those of levels 35 and 43 here),
// shows its golden dome and its towers' spires below the top bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Image.h"
#include "engine/ddraw/DirectSurf.h"
#include "game/sim/MapDisplay.h"
#include "game/sim/MapMgr.h"
#include "game/sim/MapPlot.h"
#include "tests/game/WindowPlayer.h"
#include "tests/game/play/window/LateGameWindow.h"

namespace {

using gwtest::Rgb;

// A lot as every map draws it: its rectangle around the plot's map point.
const int kLotHalfW = 60, kLotHalfH = 43;

// The ground of a lot: its pale warm fill, its edge and its corner marks,
// in the light or in a shadow.
bool IsLotGround(const Rgb& p) {
  return p[0] >= p[1] && p[1] >= p[2] && p[0] - p[1] <= 25 && p[1] - p[2] >= 5 && p[1] - p[2] <= 60;
}

// The bare map the level loaded, pixel by pixel (red, green, blue).
std::vector<Rgb> BareMap() {
  std::vector<Rgb> out;
  CImage* pMap = g_MapMgr.GetDisplay().GetBackground();
  CDirectSurf* pSurf = pMap ? pMap->GetSurface() : nullptr;
  if (!pSurf || pMap->GetWidth() != 1024 || pMap->GetHeight() != 768) return out;
  const BYTE* p = pSurf->LockBytes(nullptr);
  for (int y = 0; y < 768; y++)
    for (int x = 0; x < 1024; x++) {
      const BYTE* q = p + y * pSurf->GetPitch() + x * 4;
      out.push_back({q[0], q[1], q[2]});
    }
  pSurf->Unlock();
  return out;
}

class MapArtWindowTest : public gwtest::PlayerWindowTest {};

// Each level in play, the pointer resting on the bar: on every lot, the
// pixels where the screen shows the bare map (no building, no sign, no
// sprite in front) are the lot's ground, and every empty lot is seen so.
// On the capital's maps with a lot on every spot, the palace's golden dome
// over the middle avenue and its towers' blue spires over the side avenues
// are seen below the top bar (its foot at y 35).
TEST_F(MapArtWindowTest, LotsShowNoLandscapeAndThePalaceStandsBelowTheBar) {
  const struct {
    int nLevel;
    bool bPalaceFront;
  } levels[] = {{20, false}, {40, false}, {35, true}, {43, true}};
  StartOnWindow();
  if (HasFatalFailure()) return;
  for (const auto& c : levels) {
    SCOPED_TRACE("level " + std::to_string(c.nLevel));
    EnterLevel(c.nLevel);
    if (HasFatalFailure()) return;
    MoveTo(1000, 740);
    Frames(100);
    const gwtest::WindowShot shot = Shot(("map_art_" + std::to_string(c.nLevel)).c_str());
    const std::vector<Rgb> bare = BareMap();
    ASSERT_EQ(1024u * 768u, bare.size()) << "the level's map";

    int nSeen = 0, nLotPixels = 0;
    for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
      const CMapPlot* pPlot = g_MapMgr.GetPlotAtIndex(i);
      const int xMap = pPlot->GetMapX(), yMap = pPlot->GetMapY();
      int nLotSeen = 0, nArt = 0, xArt = -1, yArt = -1;
      // Inside the rounded corners, above the bottom bar.
      for (int y = yMap - kLotHalfH + 3; y <= yMap + kLotHalfH - 3 && y < 600; y++)
        for (int x = xMap - kLotHalfW + 3; x <= xMap + kLotHalfW - 3; x++) {
          const Rgb& map = bare[size_t(y) * 1024 + x];
          nLotPixels++;
          if (gwtest::Distance(shot.At(x, y), map) > 4) continue;
          nLotSeen++;
          if (!IsLotGround(map) && !nArt++) xArt = x, yArt = y;
        }
      nSeen += nLotSeen;
      EXPECT_EQ(0, nArt) << "the landscape over the lot at " << xMap << "," << yMap << ", first at " << xArt << ","
                         << yArt;
      if (pPlot->GetHouseModel() == 0) {
        EXPECT_GT(nLotSeen, 2000) << "the empty lot at " << xMap << "," << yMap << " seen";
      }
    }
    EXPECT_GT(nSeen, nLotPixels / 5) << "the lots seen";

    if (c.bPalaceFront) {
      auto gold = [](const Rgb& p) { return gwtest::Distance(p, {242, 177, 60}) <= 40; };
      auto blue = [](const Rgb& p) { return gwtest::Distance(p, {76, 116, 185}) <= 40; };
      EXPECT_GT(latetest::Count(shot, 482, 35, 538, 60, gold), 400) << "the golden dome below the bar";
      for (int x : {190, 830}) {
        EXPECT_GT(latetest::Count(shot, x - 20, 35, x + 20, 60, blue), 200) << "the spire at " << x << " below the bar";
      }
    }
    ASSERT_TRUE(g_StateMgr.SetState(GAMESTATE_TITLE));
    ASSERT_TRUE(FramesUntil([] { return g_StateMgr.GetCurStateID() == (DWORD)GAMESTATE_TITLE; }, 40));
  }
  g_StateMgr.Term();
}

}  // namespace
