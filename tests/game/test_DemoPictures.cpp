// Runs the demonstration program on the test's display and checks the
// colours of its window at known points: the archive's images drawn through
// the display manager over the background.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "tests/support/TestEnv.h"

namespace {

struct Rgb {
  int r, g, b;
};

// Reads a binary PPM screenshot of the form "P6 width height 255", then width × height × 3 pixel
// bytes.
class Picture {
 public:
  bool Read(const std::string& path) {
    std::string bytes;
    if (!gwtest::ReadFile(path, bytes)) return false;
    std::istringstream in(bytes);
    std::string magic;
    int maxValue = 0;
    in >> magic >> m_nWidth >> m_nHeight >> maxValue;
    // Skips the one whitespace byte after the header, so the pixels start at the stream's
    // position.
    in.get();
    if (magic != "P6" || maxValue != 255 || m_nWidth <= 0 || m_nHeight <= 0) return false;
    m_sPixels = bytes.substr(size_t(in.tellg()));
    return m_sPixels.size() == size_t(m_nWidth) * m_nHeight * 3;
  }
  Rgb At(int x, int y) const {
    // Row-major, three bytes per pixel: at width 1024, point (110, 110) starts at byte (110 × 1024
    // + 110) × 3 = 338250.
    size_t i = (size_t(y) * m_nWidth + x) * 3;
    // The bytes go through unsigned char first, so channels above 127 do not turn negative.
    return Rgb{BYTE(m_sPixels[i]), BYTE(m_sPixels[i + 1]), BYTE(m_sPixels[i + 2])};
  }
  int m_nWidth = 0, m_nHeight = 0;

 private:
  typedef unsigned char BYTE;
  std::string m_sPixels;
};

::testing::AssertionResult Near(Rgb want, Rgb got) {
  // A tolerance of 2 per channel is allowed; a failure reports the colour actually read.
  if (std::abs(want.r - got.r) <= 2 && std::abs(want.g - got.g) <= 2 && std::abs(want.b - got.b) <= 2)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << ")";
}

TEST(DemoProgram, DrawsTheArchiveImagesOnTheWindow) {
  gwtest::ScopedGameFolders folders;
  gwtest::TempDir dir;
  const std::string shot = dir.File("shot.ppm");
  setenv("GABLEWOOD2_RESOURCES", GW_DEMO_DATA, 1);
  setenv("GABLEWOOD2_DEMO_SHOT", shot.c_str(), 1);
  setenv("GABLEWOOD2_DEMO_SHOT_FRAMES", "5", 1);

  pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child replaces itself with the demo program; if exec fails, _exit(127) ends it without
  // running the test's own exit handlers, and the exit-status check then fails.
  if (child == 0) {
    execl(GW_DEMO_PROGRAM, GW_DEMO_PROGRAM, static_cast<char*>(nullptr));
    _exit(127);
  }
  // The program closes by itself once the screenshot is written; a minute
  // is the most we wait.
  int status = 0;
  pid_t done = 0;
  // 600 polls 100 ms apart bound the wait at one minute.
  for (int i = 0; i < 600 && done == 0; i++) {
    done = waitpid(child, &status, WNOHANG);
    if (done == 0) usleep(100 * 1000);
  }
  if (done == 0) {
    // A program still running is killed and reaped, leaving done at 0 so the assertion below
    // fails.
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  ASSERT_EQ(child, done) << "the program did not close by itself";
  // The screenshot variables are cleared so later tests do not inherit them.
  unsetenv("GABLEWOOD2_DEMO_SHOT");
  unsetenv("GABLEWOOD2_DEMO_SHOT_FRAMES");
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(0, WEXITSTATUS(status));

  Picture picture;
  ASSERT_TRUE(picture.Read(shot));
  ASSERT_EQ(1024, picture.m_nWidth);
  ASSERT_EQ(768, picture.m_nHeight);
  // Points 131 and 132 bound the tile's edge; the box's middle point expects the background
  // showing through its keyed pixels.
  const Rgb background = {51, 114, 63};
  struct Point {
    const char* what;
    int x, y;
    Rgb colour;
  } points[] = {
      {"background", 10, 10, background},
      {"tile", 110, 110, {0, 160, 60}},
      {"tile's last pixel", 131, 131, {0, 160, 60}},
      {"just past the tile", 132, 132, background},
      {"box", 305, 205, {220, 40, 40}},
      {"box's keyed middle", 332, 232, background},
      {"badge", 620, 420, {40, 80, 220}},
      {"far corner", 1020, 760, background},
  };
  for (const Point& p : points) EXPECT_TRUE(Near(p.colour, picture.At(p.x, p.y))) << p.what;
}

}  // namespace
