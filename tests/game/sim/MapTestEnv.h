// A town map for the tests: an engine (g_Trov over the display-free test
// engine) with the map's drawing surfaces, plot, layout and background files
// in a folder read as the archive, fake links to the play screen, and small
// helpers to write plot files and PNG pictures.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "SimTestEnv.h"
#include "engine/core/Image.h"
#include "engine/ddraw/DirectSurf.h"
#include "game/app/GameApp.h"
#include "game/sim/MapLinks.h"
#include "game/sim/MapMgr.h"
#include "game/sim/Player.h"
#include "game/sim/TownLinks.h"

namespace maptest {

// Records each call the map makes to the play screen so a test can check them afterwards; the
// drawing and animation hooks that return a value answer true without drawing anything.
class FakeMapLinks : public CMapLinks {
 public:
  void SetBarMenu(int nType, bool bDeferred) override { menus.push_back({nType, bDeferred}); }
  bool DrawBar() override { return true; }
  void DrawTopBar() override { nTopBarDraws++; }
  void SetTopBarDirty() override { nTopBarDirty++; }
  bool MayorStartTalking(const char* sTopic) override {
    talk.push_back(sTopic);
    return true;
  }
  bool DoCollectRentAni(CMapPlot*) override { return true; }
  bool DoEarningsAni(CMapPlot* pPlot, DWORD dwShow, DWORD dwTakeOff) override {
    // Logs the plot's index with both times in call order, so a call for plot 2 with 100 and 400
    // appends {2, {100, 400}}.
    flights.push_back({pPlot->GetPlotIndex(), {dwShow, dwTakeOff}});
    return true;
  }
  void AddTopBarAppealFlowForPlot(CMapPlot* pPlot, int nAppeal, DWORD) override {
    appealFlows.push_back({pPlot->GetPlotIndex(), nAppeal});
  }
  // One entry per SetBarMenu call, in order and with repeats kept.
  std::vector<std::pair<int, bool>> menus;
  std::vector<std::pair<int, int>> appealFlows;
  std::vector<std::string> talk;
  std::vector<std::pair<int, std::pair<DWORD, DWORD>>> flights;
  int nTopBarDraws = 0, nTopBarDirty = 0;
};

// A plot section with its route.
struct PlotSpec {
  // Written as xMap, yMap and Prime; each route point becomes a numbered xPathN and yPathN pair
  // counted from 1.
  int x, y, prime;
  std::vector<std::pair<int, int>> path;
};

// Builds the plot file text: a [Plots] section with NumPlots, then one [Plot N] section per spec
// numbered from 1. A negative nNumPlots writes the real count, and any other value is written as
// given, so two specs with nNumPlots 5 give NumPlots=5 but only [Plot 1] and [Plot 2].
inline std::string PlotFile(const std::vector<PlotSpec>& plots, int nNumPlots = -1) {
  std::string s = "[Plots]\nNumPlots=" + std::to_string(nNumPlots < 0 ? (int)plots.size() : nNumPlots) + "\n";
  for (size_t i = 0; i < plots.size(); i++) {
    s += "[Plot " + std::to_string(i + 1) + "]\nxMap=" + std::to_string(plots[i].x) +
         "\nyMap=" + std::to_string(plots[i].y) + "\nPrime=" + std::to_string(plots[i].prime) + "\n";
    for (size_t k = 0; k < plots[i].path.size(); k++)
      s += "xPath" + std::to_string(k + 1) + "=" + std::to_string(plots[i].path[k].first) + "\nyPath" +
           std::to_string(k + 1) + "=" + std::to_string(plots[i].path[k].second) + "\n";
  }
  return s;
}

// A row of n plots 160 px apart at y (each with a two-point route).
inline std::vector<PlotSpec> Row(int n, int y = 300, int x0 = 100) {
  std::vector<PlotSpec> plots;
  // Plot i sits at x0 + 160 * i, and its route runs from (191, 700) to 46 px below it; Row(3) puts
  // plots at x 100, 260 and 420 on y 300, with routes ending at (100, 346), (260, 346) and (420,
  // 346).
  for (int i = 0; i < n; i++) plots.push_back({x0 + 160 * i, y, 0, {{191, 700}, {x0 + 160 * i, y + 46}}});
  return plots;
}

// An opaque PNG of w x h whose pixels come from colour(x, y) as 0xRRGGBB
// (stored, uncompressed deflate blocks).
template <class Colour>
std::string MakePng(int w, int h, Colour colour) {
  // The CRC-32 table that chunk uses to checksum each chunk's type and data together, as PNG
  // requires; the length written before them covers the data only.
  auto crcTable = [] {
    std::vector<uint32_t> t(256);
    for (uint32_t n = 0; n < 256; n++) {
      uint32_t c = n;
      for (int k = 0; k < 8; k++) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  // Appends most significant byte first, so 0x01020304 becomes the bytes 01 02 03 04.
  auto be32 = [](std::string& s, uint32_t v) {
    for (int i = 3; i >= 0; i--) s += char((v >> (8 * i)) & 0xFF);
  };
  auto chunk = [&](std::string& out, const char* type, const std::string& data) {
    be32(out, (uint32_t)data.size());
    std::string body = std::string(type, 4) + data;
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : body) c = crcTable[(c ^ b) & 0xFF] ^ (c >> 8);
    out += body;
    be32(out, c ^ 0xFFFFFFFFu);
  };
  std::string raw;
  for (int y = 0; y < h; y++) {
    // Each row starts with a zero filter byte, then three bytes per pixel taken from bits 16-23,
    // 8-15 and 0-7 of colour, so raw holds h * (1 + 3w) bytes.
    raw += char(0);
    for (int x = 0; x < w; x++) {
      const uint32_t c = colour(x, y);
      raw += char((c >> 16) & 0xFF);
      raw += char((c >> 8) & 0xFF);
      raw += char(c & 0xFF);
    }
  }
  std::string z = "\x78\x01";
  // Adler-32 of the uncompressed bytes, appended after the last block.
  uint32_t a = 1, b = 0;
  for (unsigned char ch : raw) {
    a = (a + ch) % 65521;
    b = (b + a) % 65521;
  }
  // Stored blocks carry at most 65535 bytes each, after a byte that is 1 only on the last block
  // and the length and its complement, low byte first. The pos == 0 term gives an empty image one
  // empty final block. A 200 x 200 image has 120200 raw bytes, sent as blocks of 65535 and 54665.
  for (size_t pos = 0; pos < raw.size() || pos == 0; pos += 65535) {
    const size_t n = std::min<size_t>(65535, raw.size() - pos);
    z += char(pos + n >= raw.size() ? 1 : 0);
    z += char(n & 0xFF);
    z += char(n >> 8);
    z += char(~n & 0xFF);
    z += char((~n >> 8) & 0xFF);
    z += raw.substr(pos, n);
    if (pos + n >= raw.size()) break;
  }
  be32(z, (b << 16) | a);
  std::string out = "\x89PNG\r\n\x1a\n";
  std::string ihdr;
  be32(ihdr, (uint32_t)w);
  be32(ihdr, (uint32_t)h);
  ihdr += std::string("\x08\x02\x00\x00\x00", 5);
  chunk(out, "IHDR", ihdr);
  chunk(out, "IDAT", z);
  chunk(out, "IEND", "");
  return out;
}

// The red, green and blue bytes of a pixel of an image.
inline uint32_t PixelAt(CImage* pImage, int x, int y) {
  // Packs bytes 0, 1 and 2 of the four-byte pixel, found through the surface pitch, as 0xRRGGBB; x
  // and y must lie inside the image.
  BYTE* p = pImage->GetSurface()->LockBytes(nullptr);
  BYTE* q = p + y * pImage->GetSurface()->GetPitch() + x * 4;
  const uint32_t c = (uint32_t(q[0]) << 16) | (uint32_t(q[1]) << 8) | q[2];
  pImage->GetSurface()->Unlock();
  return c;
}

// Uses PixelAt's byte order and sets the fourth byte to 255, so PixelAt after FillImage(img,
// 0x336699) gives 0x336699.
inline void FillImage(CImage* pImage, uint32_t rgb) {
  BYTE* p = pImage->GetSurface()->LockBytes(nullptr);
  for (int y = 0; y < pImage->GetHeight(); y++)
    for (int x = 0; x < pImage->GetWidth(); x++) {
      BYTE* q = p + y * pImage->GetSurface()->GetPitch() + x * 4;
      q[0] = BYTE(rgb >> 16), q[1] = BYTE(rgb >> 8), q[2] = BYTE(rgb), q[3] = 255;
    }
  pImage->GetSurface()->Unlock();
}

// A logic that does nothing and returns 1, registered in SetUp under the two plot logic names.
inline int NoLogic(CDynamic*) { return 1; }

class MapTest : public logictest::LogicTest {
 protected:
  void SetUp() override {
    LogicTest::SetUp();
    ASSERT_TRUE(g_Trov.InitAsSecondary(&m_Trov));
    for (const char* s : {"PlotSelectionLogic", "PlotHoverLogic"})
      ASSERT_NE(m_Trov.GetLogicMgr()->AddLogic(NoLogic, s, 0), nullptr);
    // Each test starts with the fake links, no level archive, play mode 0, level 12 and a cleared
    // player.
    g_pMapLinks = &m_Map;
    g_pLevelRezMgr = nullptr;
    g_nPlayMode = 0;
    g_LevelMgr.SetLevel(12, 0);
    g_Player.Clear();
  }
  void TearDown() override {
    g_MapMgr.Term();
    g_pMapLinks = nullptr;
    g_pLevelRezMgr = nullptr;
    g_LevelMgr.Clear();
    g_nPlayMode = 0;
    g_Trov.TermSecondary();
    LogicTest::TearDown();
  }
  // Opens the files as the archive.
  void Files(const std::vector<std::pair<std::string, std::string>>& files) {
    ASSERT_TRUE(m_Archive.Open(files));
    // Later map loads read from this archive through g_pLevelRezMgr, which TearDown clears again.
    g_pLevelRezMgr = m_Archive.Rez();
  }
  // A map of the plots with a layout, without a picture.
  void Town(const std::vector<PlotSpec>& plots, const std::string& layout = "[Game Plots]\n") {
    // Writes both files under TOWN, then loads plots before layout; the default layout is an empty
    // [Game Plots] section.
    Files({{"MAPS/PLOTS/TOWN.ZIF", PlotFile(plots)}, {"MAPS/LAYOUTS/TOWN.ZIF", layout}});
    ASSERT_TRUE(g_MapMgr.InitPlots("TOWN"));
    ASSERT_TRUE(g_MapMgr.InitLayout("TOWN"));
  }
  CMapPlot* Plot(int i) { return g_MapMgr.GetPlotAtIndex(i); }
  void Build(int i, int nModel, int nOwner = PLAYER_OWNER_ID) { ASSERT_TRUE(g_MapMgr.InitPlotHouse(i, nModel, nOwner)); }

  FakeMapLinks m_Map;
  gwtest::SimArchive m_Archive;
};

}  // namespace maptest
