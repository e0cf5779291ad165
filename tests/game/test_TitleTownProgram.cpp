// The program itself on the title: the town behind the title is drawn from
// the content pack, and its autoplay changes the town on the screen (a
// truck, a building site, a new house) within the minute the test allows.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <thread>
#include <vector>

#include "tests/game/XEvents.h"
#include "tests/support/TestEnv.h"

using namespace gwtest;

namespace {

using Clock = std::chrono::steady_clock;

// The window's picture, 1024 x 768 RGB.
struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* At(int x, int y) const { return &rgb[(size_t(y) * w + x) * 3]; }
  void Save(const std::string& sPath) const {
    FILE* f = fopen(sPath.c_str(), "wb");
    if (!f) return;
    fprintf(f, "P6\n%d %d\n255\n", w, h);
    fwrite(rgb.data(), 1, rgb.size(), f);
    fclose(f);
  }
};

Picture Grab(Display* pDisplay, Window w) {
  Picture pic;
  XWindowAttributes attr{};
  if (!XGetWindowAttributes(pDisplay, w, &attr)) return pic;
  XImage* img = XGetImage(pDisplay, w, 0, 0, attr.width, attr.height, AllPlanes, ZPixmap);
  if (!img) return pic;
  pic.w = attr.width;
  pic.h = attr.height;
  pic.rgb.resize(size_t(pic.w) * pic.h * 3);
  for (int y = 0; y < pic.h; y++)
    for (int x = 0; x < pic.w; x++) {
      const unsigned long p = XGetPixel(img, x, y);
      unsigned char* q = &pic.rgb[(size_t(y) * pic.w + x) * 3];
      q[0] = (p >> 16) & 0xFF;
      q[1] = (p >> 8) & 0xFF;
      q[2] = p & 0xFF;
    }
  XDestroyImage(img);
  return pic;
}

// Pixels that differ clearly between two pictures within rows y0..y1-1.
int Changed(const Picture& a, const Picture& b, int y0, int y1) {
  int n = 0;
  for (int y = y0; y < y1; y++)
    for (int x = 0; x < a.w; x++) {
      const unsigned char *p = a.At(x, y), *q = b.At(x, y);
      if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 30) n++;
    }
  return n;
}

// The title's sky across the top, right of the sun: (sky, logo) the blue
// samples and the samples of the logo's cream still there. The logo is
// cream all over, and the title's reveal turns it to sky tile by tile.
std::pair<int, int> SkyAndLogo(const Picture& pic) {
  int nSky = 0, nLogo = 0;
  if (pic.w != 1024 || pic.h != 768) return {0, 0};
  for (int x0 = 400; x0 < 1020; x0 += 4) {
    const unsigned char* p = pic.At(x0, 60);
    if (p[2] > p[0] + 30) nSky++;
    if (p[0] > 235 && p[1] > 215 && p[2] > 160 && p[0] - p[2] > 20) nLogo++;
  }
  return {nSky, nLogo};
}
bool TitleShown(const Picture& pic) {
  const auto sl = SkyAndLogo(pic);
  return sl.first > 40 && sl.second == 0;
}

// The town's buildings: samples of the town's rows (from the back row of
// lots to the front one) that are neither grass nor road, path or white
// fence: roofs, walls, windows, water, flowers. The title's town gives
// about 4,500 of the 20,480; the logo about 1,800, a reveal half done under
// 3,000.
int Buildings(const Picture& pic) {
  int n = 0;
  if (pic.w != 1024 || pic.h != 768) return n;
  for (int y = 300; y < 620; y += 4)
    for (int x = 0; x < 1024; x += 4) {
      const unsigned char* p = pic.At(x, y);
      const bool bGrass = p[1] > p[0] + 10 && p[1] > p[2] + 10;
      const bool bRoad = p[0] > 200 && p[1] > 185 && p[2] > 140 && p[0] >= p[1] && p[1] >= p[2] && p[0] - p[2] < 80;
      if (!bGrass && !bRoad) n++;
    }
  return n;
}

void Keep(const Picture& pic, const char* sName) {
  const char* sDir = std::getenv("GW_SHOTS");
  if (sDir && pic.w) pic.Save(std::string(sDir) + "/" + sName + ".ppm");
}

TEST(TitleTownProgram, TheTitleShowsTheTownAndItsAutoplayChangesIt) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  TempDir config, data;
  ASSERT_EQ(0, mkdir((config.Path() + "/GABLEWOOD2").c_str(), 0700));
  ASSERT_TRUE(WriteFile(config.Path() + "/GABLEWOOD2/preferences", "Display:FullScreen=0\nInternal:EnableLogging=1\n"));
  const std::string sLog = data.Path() + "/GABLEWOOD2/GABLEWOOD2.log";
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    setenv("XDG_DATA_HOME", data.Path().c_str(), 1);
    unsetenv("GABLEWOOD2_RESOURCES");
    execl(GW_GAME_PROGRAM, GW_GAME_PROGRAM, (char*)nullptr);
    _exit(127);
  }
  struct Reaper {
    pid_t pid;
    ~Reaper() {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  } reaper{pid};

  // The logo, then the title with its town; the test goes on as soon as
  // each step shows. A busy machine (several games starting at once, each
  // drawing on the processor) takes long to start: the town gets its minute
  // from the moment the title has set it up, not from the start.
  auto deadline = Clock::now() + std::chrono::seconds(120);
  std::string sText;
  while (Clock::now() < deadline) {
    if (ReadFile(sLog, sText) && sText.find("The title town is up") != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_NE(std::string::npos, sText.find("The title town is up with 14 plots")) << "no town on the title";
  EXPECT_EQ(std::string::npos, sText.find("title town could not be set up"));
  deadline = Clock::now() + std::chrono::seconds(60);

  XEvents x;
  ASSERT_TRUE(x.IsOpen());
  Window w = 0;
  while (!w && Clock::now() < deadline) {
    w = x.FindOfProcess(pid);
    if (!w) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_NE(0u, w);
  // In front, as a window manager puts a new window: behind another the
  // game stands still.
  x.Focus(w);
  Display* pDisplay = XOpenDisplay(nullptr);
  ASSERT_NE(nullptr, pDisplay);
  // The first picture once the title's reveal and the logo's drop are over:
  // the sky shows with nothing of the logo left, and the town's rows hold
  // still between two looks a quarter second apart (its trucks are too
  // small to count). The title town is set up while the logo still shows,
  // so a picture before that is the logo's, never the town's.
  const auto kLook = std::chrono::milliseconds(250);
  Picture first = Grab(pDisplay, w);
  for (Picture next; Clock::now() < deadline; first = next) {
    std::this_thread::sleep_for(kLook);
    next = Grab(pDisplay, w);
    if (TitleShown(first) && TitleShown(next) && next.w == first.w && Changed(first, next, 270, 632) < 800) break;
  }
  // Then the town changes by itself: looked at until it has, or the
  // deadline passes.
  Picture later = first;
  while (Clock::now() < deadline && later.w == first.w && Changed(first, later, 270, 632) <= 800) {
    std::this_thread::sleep_for(kLook);
    later = Grab(pDisplay, w);
  }
  XCloseDisplay(pDisplay);
  Keep(first, "title_town_first");
  Keep(later, "title_town_later");
  ASSERT_EQ(1024, first.w);
  ASSERT_EQ(768, first.h);
  ASSERT_EQ(first.w, later.w);

  EXPECT_TRUE(TitleShown(first)) << "the title's sky, with the logo gone (sky " << SkyAndLogo(first).first
                                 << ", logo " << SkyAndLogo(first).second << ")";
  // The town is drawn: its houses, shops and parks fill the rows of the
  // town, not the grass and roads of an empty map.
  ReadFile(sLog, sText);
  const std::string sTail = sText.substr(sText.size() > 1500 ? sText.size() - 1500 : 0);
  EXPECT_GT(Buildings(first), 3500) << "the town's buildings along its rows; the log ends with:\n" << sTail;
  // Something was built, demolished, painted or driven to.
  EXPECT_GT(Changed(first, later, 270, 632), 800) << "the town did not change by itself; the log ends with:\n"
                                                  << sTail;
  EXPECT_EQ(std::string::npos, sText.find("Segmentation"));
  ASSERT_EQ(0, waitpid(pid, nullptr, WNOHANG)) << "the game ended on its own";
}

}  // namespace
