// The scores screen of the real game on its window, its boards fetched from
// a malformed server of the test's own on the loopback address: names that
// cannot be shown as they are (bytes that are no UTF-8, control characters,
// a raw backslash, a name far too long for its column) and counts no game
// makes (negative, past any town's). Each cell stays in its column; what
// cannot be shown is the font's replacement; the counts show as the game's
// own limits. Checked on the window's pixels against rows of the same
// board that hold the expected text.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "game/app/CommandIds.h"
#include "game/app/GameGlobals.h"
#include "game/app/HighScoreMgr.h"
#include "game/app/StateMgr.h"
#include "game/screens/ScoresState.h"
#include "platform/WinMessages.h"
#include "tests/game/WindowPlayer.h"

namespace {

// The rows of the fixture, as the server sends them (values escaped as
// the leaderboard's replies are: "\ooo" a byte in octal), in board order
// (their times rise). Rows two apart share a band colour, so a hostile row
// is compared with the row two above or below it, which holds what the
// hostile one must look like.
struct Row {
  const char* sName;
  const char* sWorkers;
  const char* sMaterials;
};
const Row kRows[] = {
    {"Ada", "0", "9999999"},                       // 1: the limits, as a game could have them
    {"Bo", "99", "12"},                            // 2
    {"Cy", "-5", "2147483647"},                    // 3: = row 1's counts
    {"Di", "100000", "12"},                        // 4: = row 2's workers
    {"bad\\357\\277\\275name", "1", "1"},          // 5: U+FFFD written out
    {"Ed", "1", "1"},                              // 6
    {"bad\\377name", "1", "1"},                    // 7: = row 5's name
    {"Fay", "1", "1"},                             // 8
    {"two\\357\\277\\275lines", "1", "1"},         // 9: U+FFFD written out
    {"Gus", "1", "1"},                             // 10
    {"two\\012lines", "1", "1"},                   // 11: = row 9's name
    {"back\\\\slash\\", "1", "1"},                  // 12: a backslash inside, one raw at the end
    {"", "1", "1"},                                // 13: placeholder, replaced below
};

std::string LongName() { return std::string(120, 'W'); }

// The leaderboard's reply with the fixture's rows.
std::string Reply() {
  std::string body = "retval=ok";
  int n = 1;
  for (const Row& r : kRows) {
    const std::string k = "[" + std::to_string(n) + "]=";
    const std::string name = n == 13 ? LongName() : r.sName;
    body += "&name" + k + name + "&completiontime" + k + std::to_string(60000 + 1000 * n) + "&workersemployed" + k +
            r.sWorkers + "&materialsused" + k + r.sMaterials + "&gameguid" + k + "{g" + std::to_string(n) + "}" +
            "&installguid" + k + "i" + "&progstart" + k + "1&gamestart" + k + "2&gameend" + k + "3";
    n++;
  }
  return body;
}

// A server on the loopback address that answers every request with the
// fixture, as a malformed leaderboard would.
class CMalformedServer {
 public:
  CMalformedServer() {
    m_fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof(a);
    if (m_fd < 0 || bind(m_fd, reinterpret_cast<sockaddr*>(&a), n) != 0 || listen(m_fd, 32) != 0 ||
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &n) != 0)
      return;
    m_nPort = ntohs(a.sin_port);
    m_Thread = std::thread([this] { Serve(); });
  }
  ~CMalformedServer() {
    m_bStop = true;
    if (m_Thread.joinable()) m_Thread.join();
    if (m_fd >= 0) close(m_fd);
  }
  int Port() const { return m_nPort; }
  int Requests() const { return m_nRequests; }

 private:
  void Serve() {
    const std::string body = Reply();
    const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: " +
                              std::to_string(body.size()) + "\r\n\r\n" + body;
    while (!m_bStop) {
      pollfd p = {m_fd, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      const int c = accept(m_fd, nullptr, nullptr);
      if (c < 0) continue;
      // The request: its head, then as much body as it announces (a second
      // at most).
      std::string request;
      for (int i = 0; i < 20; i++) {
        const size_t head = request.find("\r\n\r\n");
        if (head != std::string::npos) {
          const size_t at = request.find("Content-Length: ");
          const size_t length = at == std::string::npos ? 0 : (size_t)atol(request.c_str() + at + 16);
          if (request.size() >= head + 4 + length) break;
        }
        pollfd q = {c, POLLIN, 0};
        if (poll(&q, 1, 50) <= 0) continue;
        char buffer[8192];
        const ssize_t got = recv(c, buffer, sizeof(buffer), 0);
        if (got <= 0) break;
        request.append(buffer, (size_t)got);
      }
      (void)!send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
      close(c);
      m_nRequests++;
    }
  }
  int m_fd = -1, m_nPort = 0;
  std::atomic<bool> m_bStop{false};
  std::atomic<int> m_nRequests{0};
  std::thread m_Thread;
};

// The board's geometry on the screen: rows of 21 pixels from y = 302 (row
// 1's band), the band from x = 196 to 824, the rules between the columns.
const int kBandL = 196, kBandR = 824, kRowPitch = 21;
int BandTop(int nRow) { return 285 + kRowPitch * nRow - 4; }
struct Column {
  int l, r;  // the cell's room: from the rule at its left to the one at its right
};
const Column kRank = {kBandL, 240}, kName = {241, 565}, kWorkers = {566, 626}, kMaterials = {627, 722},
             kTime = {723, kBandR};
const int kRules[] = {240, 565, 626, 722};

// Text ink: much darker than every band.
bool Ink(const gwtest::Rgb& p) { return p[0] + p[1] + p[2] < 450; }

// The pixels of a cell of a row (its band's height) as one text.
std::string Cell(const gwtest::WindowShot& s, int nRow, const Column& c) {
  std::string pixels;
  for (int y = BandTop(nRow); y < BandTop(nRow) + kRowPitch; y++)
    for (int x = c.l; x < c.r; x++) {
      const gwtest::Rgb p = s.At(x, y);
      pixels.append({(char)p[0], (char)p[1], (char)p[2]});
    }
  return pixels;
}
int InkIn(const gwtest::WindowShot& s, int nRow, int l, int r) {
  int n = 0;
  for (int y = BandTop(nRow); y < BandTop(nRow) + kRowPitch; y++)
    for (int x = l; x < r; x++) n += Ink(s.At(x, y));
  return n;
}

class ScoresWindowTest : public gwtest::PlayerWindowTest {
 protected:
  void TearDown() override {
    unsetenv("GABLEWOOD2_SERVER_ADDRESS");
    PlayerWindowTest::TearDown();
  }
  CMalformedServer m_Server;
};

TEST_F(ScoresWindowTest, HostileBoardDataStaysInItsColumnsAndShowsAsTheGameCanShowIt) {
  ASSERT_GT(m_Server.Port(), 0);
  setenv("GABLEWOOD2_SERVER_ADDRESS", ("127.0.0.1:" + std::to_string(m_Server.Port())).c_str(), 1);
  StartOnWindow();
  ASSERT_TRUE(FramesUntil([] { return g_StateMgr.GetCurStateID() == GAMESTATE_TITLE; }, 2000));
  Frames(1000);
  // The title's high scores: the boards are fetched, then the screen shows.
  PostMessage(g_hWnd, WM_COMMAND, GAMECMD_SCORENAME, 0);
  ASSERT_TRUE(FramesUntil([] { return g_StateMgr.GetCurStateID() == GAMESTATE_SCORES; }, 4000))
      << "the scores screen; requests " << m_Server.Requests();
  Frames(1500);
  CScoresState* pScores = dynamic_cast<CScoresState*>(g_StateMgr.GetCurState());
  ASSERT_NE(nullptr, pScores);
  ASSERT_EQ(2, pScores->GetViewSmallTab()) << "the daily board, fetched";
  ASSERT_EQ(13, g_aryHighScoresDaily[0].GetNumEntries());
  const gwtest::WindowShot s = Shot("scores-hostile");
  ASSERT_GT(s.w, 0);

  const int nRows = 13;
  for (int j = 1; j <= nRows; j++) {
    SCOPED_TRACE("row " + std::to_string(j));
    // Every cell in its column: no text on a rule or past the band's ends.
    for (int x : kRules) EXPECT_EQ(0, InkIn(s, j, x, x + 1)) << "text over the rule at x = " << x;
    EXPECT_EQ(0, InkIn(s, j, kBandL - 8, kBandL)) << "text left of the board";
    EXPECT_EQ(0, InkIn(s, j, kBandR, kBandR + 8)) << "text right of the board";
    for (const Column& c : {kRank, kName, kWorkers, kMaterials, kTime})
      EXPECT_GT(InkIn(s, j, c.l, c.r), 0) << "an empty cell at x = " << c.l;
  }
  // Counts no game makes show as the game's limits.
  EXPECT_EQ(Cell(s, 1, kWorkers), Cell(s, 3, kWorkers)) << "-5 workers show as 0";
  EXPECT_EQ(Cell(s, 1, kMaterials), Cell(s, 3, kMaterials)) << "2,147,483,647 materials show as the limit";
  EXPECT_EQ(Cell(s, 2, kWorkers), Cell(s, 4, kWorkers)) << "100,000 workers show as the limit";
  // What the font cannot show is its replacement character.
  EXPECT_EQ(Cell(s, 5, kName), Cell(s, 7, kName)) << "a byte that is no UTF-8";
  EXPECT_EQ(Cell(s, 9, kName), Cell(s, 11, kName)) << "a line break inside a name";
  // The long name runs to its column's end and no further.
  EXPECT_GT(InkIn(s, 13, kName.r - 30, kName.r), 0) << "the long name fills its column";
}

}  // namespace
