/*
 * Tests small Windows-style helpers: global memory handles set against plain pointers, colour,
 * string and clock functions, Sleep under a stood-in clock, URL launching limited to web and mail
 * addresses and run through xdg-open without a shell, and loading a picture file into a global
 * handle. Tests that set a process-wide hook or PATH put it back before they end.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/WinMisc.h"
#include "platform/WinTime.h"
#include "tests/support/TestEnv.h"

namespace {

TEST(GlobalMemory, HandlesAndPlainPointers) {
  // GMEM_FIXED gives no block here; a GHND block is zero-filled, and its lock returns a pointer
  // other than the handle.
  EXPECT_EQ(GlobalAlloc(GMEM_FIXED, 16), nullptr);
  HGLOBAL h = GlobalAlloc(GHND, 64);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GlobalSize(h), 64u);
  auto* data = static_cast<unsigned char*>(GlobalLock(h));
  ASSERT_NE(data, nullptr);
  EXPECT_NE(static_cast<void*>(data), h);
  for (int i = 0; i < 64; i++) EXPECT_EQ(data[i], 0) << i;
  memset(data, 0xAB, 64);
  GlobalUnlock(h);
  EXPECT_EQ(GlobalLock(h), data);  // the same block again
  EXPECT_EQ(GlobalFree(h), nullptr);

  // A pointer GlobalAlloc never returned passes through: the lock gives it back, its size reads 0,
  // and freeing it does nothing.
  int plain = 0;
  EXPECT_EQ(GlobalLock(&plain), &plain);
  EXPECT_EQ(GlobalSize(&plain), 0u);
  EXPECT_EQ(GlobalFree(&plain), nullptr);  // not ours: left alone
  EXPECT_EQ(GlobalLock(nullptr), nullptr);
}

TEST(SmallFunctions, ColourMemoryStringsAndClock) {
  RGB16 rgb;
  // Each 8-bit channel becomes the high byte of a 16-bit one: 0x01 gives 0x100, 0x80 gives 0x8000,
  // and 0xFF gives 0xFF00, not 0xFFFF.
  COLORREFToRGB(RGB(1, 0x80, 0xFF), &rgb);
  EXPECT_EQ(rgb.red, 0x100);
  EXPECT_EQ(rgb.green, 0x8000);
  EXPECT_EQ(rgb.blue, 0xFF00);

  char buf[8] = "abcdefg";
  ZeroMemory(buf, 3);
  EXPECT_EQ(buf[2], 0);
  EXPECT_EQ(buf[3], 'd');
  // With no string to find, LoadString returns 0 and still leaves the buffer empty.
  EXPECT_EQ(LoadString(nullptr, 1, buf, sizeof(buf)), 0);
  EXPECT_EQ(buf[0], 0);

  DWORD a = GetTickCount(), b = timeGetTime();
  // The difference is unsigned, so b read behind a would wrap to a huge value and fail; one tick
  // between the calls is allowed.
  EXPECT_LE(b - a, 1u);
}

// A stood-in clock is the only time there is: the main thread's sleep then
// takes none of the host's, while another thread's still waits. The ten
// minutes' sleep runs in a child process, so that a sleep that does wait
// fails the test at once (within the half minute a loaded machine may
// need to start a process) instead of holding the suite for ten minutes.
TEST(SleepWithAStoodInClock, TheMainThreadWaitsNoHostTimeAndOtherThreadsStillWait) {
  using Host = std::chrono::steady_clock;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The exit code is 0 only if the ten minutes' Sleep left the stood-in clock at 5000; 2 reports
    // that it moved.
    gwtest::FakeClock clock(5000);
    Sleep(10 * 60 * 1000);
    _exit(clock.Now() == 5000u ? 0 : 2);
  }
  int status = -1;
  bool bEnded = false;
  // Polls every 10 ms for up to 30000 ms; a child still running then is killed and reaped, so no
  // process is left behind.
  for (int waited = 0; waited < 30000 && !(bEnded = waitpid(child, &status, WNOHANG) == child); waited += 10)
    usleep(10 * 1000);
  if (!bEnded) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  ASSERT_TRUE(bEnded) << "the main thread's sleep of ten minutes waited on the host's clock";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a sleep does not move the stood-in clock: " << status;

  std::chrono::milliseconds waited{0};
  // This thread has no stood-in clock, so Sleep(30) must take at least 30 ms of the host's steady
  // clock.
  std::thread other([&waited] {
    const auto from = Host::now();
    Sleep(30);
    waited = std::chrono::duration_cast<std::chrono::milliseconds>(Host::now() - from);
  });
  other.join();
  EXPECT_GE(waited.count(), 30);
}

std::vector<std::string> s_launched;
BOOL RecordLaunch(const char* url) {
  s_launched.push_back(url);
  return TRUE;
}

TEST(LaunchURL, OnlyWebAndMailAddresses) {
  SetURLLauncher(RecordLaunch);
  s_launched.clear();
  // The scheme is matched whatever its case, and the launcher gets each address unchanged.
  const char* allowed[] = {"http://example.test/a?b=c", "HTTPS://example.test", "mailto:someone@example.test"};
  for (const char* url : allowed) EXPECT_TRUE(LaunchURL(url)) << url;
  EXPECT_EQ(s_launched, std::vector<std::string>(std::begin(allowed), std::end(allowed)));

  s_launched.clear();
  // Refused: other schemes, bare paths, any text before the scheme, an embedded newline, a leading
  // dash, the empty string and null; none reaches the launcher.
  const char* refused[] = {"/home/user/file.txt", "file:///etc/passwd", "ftp://example.test", "javascript:x",
                           " http://leading.space", "xhttp://example.test", "see http://inside.text",
                           "http://example.test/\n--new-window", "-http:", ""};
  for (const char* url : refused) EXPECT_FALSE(LaunchURL(url)) << url;
  EXPECT_FALSE(LaunchURL(nullptr));
  EXPECT_TRUE(s_launched.empty());
  SetURLLauncher(nullptr);
}

TEST(LaunchURL, StartsXdgOpenWithoutAShell) {
  // A stand-in xdg-open that writes its arguments, one a line.
  gwtest::TempDir dir;
  // The script writes to args.tmp and renames it, so the test never reads half a list.
  std::string script = dir.File("xdg-open");
  ASSERT_TRUE(gwtest::WriteFile(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                                            dir.File("args.tmp") + "\"\nmv \"" + dir.File("args.tmp") +
                                            "\" \"" + dir.File("args") + "\"\n"));
  chmod(script.c_str(), 0755);
  std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", (dir.Path() + ":/usr/bin:/bin").c_str(), 1);

  // Through a shell, $(touch ...) would make the file "pwned" and the spaces would split the
  // address; one line holding the whole address shows none of that happened.
  const std::string url = "http://example.test/?q=$(touch " + dir.File("pwned") + ");`id`&x='y' z";
  EXPECT_TRUE(LaunchURL(url.c_str()));
  setenv("PATH", oldPath.c_str(), 1);

  std::string args;
  for (int i = 0; i < 100 && !gwtest::ReadFile(dir.File("args"), args); i++)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(args, url + "\n");
  EXPECT_NE(access(dir.File("pwned").c_str(), F_OK), 0);
}

}  // namespace

namespace {

TEST(PictureFiles, HandleHoldsTheFileOrIsNull) {
  gwtest::TempDir dir;
  // The length is given because the bytes hold NULs that would end a plain C string.
  const std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  ASSERT_TRUE(gwtest::WriteFile(dir.File("pic.png"), bytes));
  HGLOBAL pic = LoadImageAsPicHandle(dir.File("pic.png").c_str());
  ASSERT_NE(pic, nullptr);
  ASSERT_EQ(GlobalSize(pic), bytes.size());
  EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(pic)), bytes.size()), bytes);
  GlobalUnlock(pic);
  EXPECT_EQ(GlobalFree(pic), nullptr);

  ASSERT_TRUE(gwtest::WriteFile(dir.File("empty.png"), ""));
  // An empty path, a missing file, a folder and a zero-length file all give a null handle.
  const std::string nothing[] = {"", dir.File("missing.png"), dir.Path(), dir.File("empty.png")};
  for (const std::string& path : nothing) {
    SCOPED_TRACE(path);
    EXPECT_EQ(LoadImageAsPicHandle(path.c_str()), nullptr);
  }
  EXPECT_EQ(LoadImageAsPicHandle(nullptr), nullptr);
}

}  // namespace
