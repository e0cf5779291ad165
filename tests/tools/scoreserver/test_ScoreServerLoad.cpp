// The score server binary on the loopback address under the load that
// broke it, each part bounded in count and time: a hundred clients that
// trickle their requests or send nothing while others are served at once,
// one client's readers and idle connections that cost another client none
// of its posts, two hundred score posts at the same moment all stored, and
// bodies past the limit (by length, and chunked without end) refused at the
// limit without the server's memory growing.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ScoreServerProcess.h"
#include "tests/support/TestEnv.h"
#include "tests/tools/scoreserver/RawHttp.h"
#include "tools/scoreserver/LeaderBoard.h"

namespace {

using Clock = std::chrono::steady_clock;

// The server's peak resident memory so far, in kB.
long PeakKb(int pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.compare(0, 6, "VmHWM:") == 0) return atol(line.c_str() + 6);
  return -1;
}

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Closes a socket with a reset, so that thousands of them leave no port
// waiting behind on the client's side for the next test.
void CloseAtOnce(int fd) {
  linger now = {1, 0};
  setsockopt(fd, SOL_SOCKET, SO_LINGER, &now, sizeof(now));
  close(fd);
}

class ScoreServerLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each loopback address a client of its own, so one machine plays
    // several clients.
    ASSERT_TRUE(m_server.Start(GW_SCORESERVER_BINARY, m_dir.File("scores.db"), {"--loopback-apart", "1"}))
        << m_server.Output();
  }
  // How long /health takes to answer "ok", or -1.
  double HealthSeconds() {
    const auto start = Clock::now();
    const std::string reply = rawhttp::Exchange(
        m_server.Port(), "GET /health HTTP/1.1\r\nHost: try1.srv1.scores.example\r\nConnection: close\r\n\r\n", 5000);
    return rawhttp::Body(reply) == "ok" ? Seconds(start) : -1;
  }

  gwtest::TempDir m_dir;
  CScoreServerProcess m_server;
};

TEST_F(ScoreServerLoadTest, SlowAndIdleClientsDoNotStarveTheOthers) {
  // Fifty clients that connect and say nothing, fifty that send a header
  // line now and then and never finish.
  std::vector<int> idle, slow;
  for (int i = 0; i < 50; i++) {
    idle.push_back(rawhttp::Connect(m_server.Port()));
    slow.push_back(rawhttp::Connect(m_server.Port()));
    ASSERT_GE(idle.back(), 0);
    ASSERT_GE(slow.back(), 0);
    ASSERT_TRUE(rawhttp::SendAll(slow.back(), "POST " LEADERBOARD_PATH " HTTP/1.1\r\n"));
  }
  std::atomic<bool> stop{false};
  std::thread trickle([&] {
    for (int line = 0; !stop; line++) {
      for (int fd : slow) rawhttp::SendAll(fd, "X-Line-" + std::to_string(line) + ": 1\r\n");
      for (int i = 0; i < 4 && !stop; i++) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  });
  // Meanwhile every other client is answered (a server whose readers the
  // slow clients held would give no answer while they keep sending).
  for (int i = 0; i < 5; i++) {
    EXPECT_GE(HealthSeconds(), 0) << "no answer";
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  stop = true;
  trickle.join();
  for (int fd : idle) close(fd);
  for (int fd : slow) close(fd);
}

TEST_F(ScoreServerLoadTest, OneClientsLoadNeverCostsAnotherItsRequest) {
  const int port = m_server.Port();
  const std::string read = rawhttp::PostText(LEADERBOARD_PATH,
                                             "action=getscores&board=casual_3_alltime&game=gwd2&version=v1.2.unl.mac"
                                             "&region=northamerica&language=english&start=1&end=10");
  // One client (127.0.2.1): 150 readers that ask for a board again and
  // again, and 600 idle connections it keeps closing and opening anew.
  const char* kBusy = "127.0.2.1";
  std::atomic<bool> stop{false};
  std::atomic<int> answered{0}, refused{0}, dropped{0};
  std::vector<std::thread> load;
  for (int i = 0; i < 150; i++)
    load.emplace_back([&] {
      while (!stop) {
        const int status = rawhttp::StatusOf(rawhttp::Exchange(port, read, 5000, kBusy));
        (status == 200 ? answered : status == 429 ? refused : dropped)++;
        if (status != 200) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    });
  std::atomic<int> reopened{0};
  load.emplace_back([&] {
    std::deque<int> idle;
    while (!stop) {
      if (idle.size() >= 600) {
        CloseAtOnce(idle.front());
        idle.pop_front();
      }
      const int fd = rawhttp::Connect(port, kBusy);
      if (fd >= 0) idle.push_back(fd);
      if (++reopened % 20 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (int fd : idle) CloseAtOnce(fd);
  });
  while (reopened < 600) std::this_thread::yield();

  // Meanwhile another client (127.0.2.2) posts five scores, each body
  // following its header after a pause.
  const int kPauseMs[] = {300, 1000, 1400, 1700, 2000};
  std::vector<std::string> replies(5);
  std::vector<double> waited(5);
  std::vector<std::thread> posts;
  for (int i = 0; i < 5; i++)
    posts.emplace_back([&, i] {
      const std::string k = std::to_string(i);
      const std::string request = rawhttp::PostText(
          LEADERBOARD_PATH, "name[1]=Slow" + k + "&completiontime[1]=" + std::to_string(200000 + i) +
                                "&workersemployed[1]=2&materialsused[1]=9&gameguid[1]={S" + k +
                                "}&installguid[1]={SLOW}&action=addscores&board=casual_3_alltime&game=gwd2"
                                "&version=v1.2.unl.mac&region=northamerica&language=english");
      const size_t header = request.find("\r\n\r\n") + 4;
      const int fd = rawhttp::Connect(port, "127.0.2.2");
      if (fd < 0) return;
      if (rawhttp::SendAll(fd, request.substr(0, header))) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kPauseMs[i]));
        const auto sent = Clock::now();
        if (rawhttp::SendAll(fd, request.substr(header))) replies[i] = rawhttp::ReadAll(fd, 10000);
        waited[i] = Seconds(sent);
      }
      close(fd);
    });
  for (std::thread& t : posts) t.join();
  stop = true;
  for (std::thread& t : load) t.join();

  printf("the other client's reads: %d answered, %d refused, %d without answer; %d idle connections opened\n",
         answered.load(), refused.load(), dropped.load(), reopened.load());
  for (int i = 0; i < 5; i++) {
    printf("post after %d ms: answered %.3f s after its body\n", kPauseMs[i], waited[i]);
    EXPECT_EQ(0u, rawhttp::Body(replies[i]).find("retval=ok&rank[1]=")) << kPauseMs[i] << " ms: " << replies[i];
  }
}

TEST_F(ScoreServerLoadTest, TwoHundredPostsAtOnceAreAllStored) {
  const int kPosts = 200;
  std::vector<std::string> replies(kPosts);
  std::atomic<int> ready{0};
  std::atomic<bool> go{false};
  std::vector<std::thread> clients;
  for (int i = 0; i < kPosts; i++)
    clients.emplace_back([&, i] {
      const std::string k = std::to_string(i);
      const std::string body = "name[1]=P" + k + "&completiontime[1]=" + std::to_string(100000 + i) +
                               "&workersemployed[1]=2&materialsused[1]=9&gameguid[1]={G" + k +
                               "}&installguid[1]={I" + k +
                               "}&action=addscores&board=casual_6_alltime&game=gwd2&version=v1.2.unl.mac"
                               "&region=northamerica&language=english";
      const std::string request = rawhttp::PostText(LEADERBOARD_PATH, body);
      // Two hundred clients, each within its share of connections.
      const std::string from = "127.0.1." + std::to_string(i + 1);
      ready++;
      while (!go) std::this_thread::yield();
      replies[i] = rawhttp::Exchange(m_server.Port(), request, 20000, from.c_str());
    });
  while (ready < kPosts) std::this_thread::yield();
  const auto start = Clock::now();
  go = true;
  for (std::thread& t : clients) t.join();
  printf("%d posts answered in %.2f s\n", kPosts, Seconds(start));
  for (int i = 0; i < kPosts; i++)
    EXPECT_EQ(0u, rawhttp::Body(replies[i]).find("retval=ok&rank[1]=")) << i << ": " << replies[i];

  EXPECT_EQ(0, m_server.Stop());
  sqlite3* db = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open_v2(m_dir.File("scores.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr));
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_prepare_v2(db, "SELECT COUNT(DISTINCT gameguid) FROM scores WHERE board = "
                                              "'casual_6_alltime'", -1, &stmt, nullptr));
  ASSERT_EQ(SQLITE_ROW, sqlite3_step(stmt));
  EXPECT_EQ(kPosts, sqlite3_column_int(stmt, 0));
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

TEST_F(ScoreServerLoadTest, BodiesPastTheLimitAreRefusedThereWithoutGrowingTheServer) {
  ASSERT_GE(HealthSeconds(), 0);
  const long before = PeakKb(m_server.Pid());
  ASSERT_GT(before, 0);

  // A length far past the limit: refused before a byte of the body is read
  // (a server that waited for the body would give no answer).
  const std::string big = rawhttp::Exchange(
      m_server.Port(), "POST " LEADERBOARD_PATH " HTTP/1.1\r\nHost: a\r\nContent-Length: 268435456\r\n\r\nname=", 5000);
  EXPECT_EQ(413, rawhttp::StatusOf(big)) << big;

  // Four chunked bodies of up to 256 MB each, sent at once: each refused
  // once its chunks pass the limit, the sender cut off soon after.
  std::vector<std::thread> senders;
  std::vector<std::string> replies(4);
  std::vector<size_t> sent(4, 0);
  for (int i = 0; i < 4; i++)
    senders.emplace_back([&, i] {
      int fd = rawhttp::Connect(m_server.Port());
      if (fd < 0) return;
      // A host of its own, so that its refusal is a line of its own (the
      // log sums up identical lines past a few).
      rawhttp::SendAll(fd, "POST " LEADERBOARD_PATH " HTTP/1.1\r\nHost: c" + std::to_string(i) +
                               "\r\nTransfer-Encoding: chunked\r\n\r\n");
      const std::string chunk = "10000\r\n" + std::string(0x10000, 'a') + "\r\n";
      while (sent[i] < (256u << 20) && rawhttp::SendAll(fd, chunk)) sent[i] += 0x10000;
      replies[i] = rawhttp::ReadAll(fd, 5000);
      close(fd);
    });
  for (std::thread& t : senders) t.join();
  for (int i = 0; i < 4; i++) {
    EXPECT_LT(sent[i], 64u << 20) << "the server read on past the limit";
    // The reply came before the connection was cut (when the sender saw it).
    if (!replies[i].empty()) {
      EXPECT_EQ(413, rawhttp::StatusOf(replies[i])) << replies[i];
    }
  }
  // The server says so for each of them.
  size_t refusals = 0;
  for (size_t at = m_server.Output().find(" 413\n"); at != std::string::npos;
       at = m_server.Output().find(" 413\n", at + 1))
    refusals++;
  EXPECT_EQ(5u, refusals) << m_server.Output();
  const long after = PeakKb(m_server.Pid());
  printf("peak memory %ld kB before, %ld kB after\n", before, after);
  EXPECT_LT(after - before, 16 * 1024);
  EXPECT_GE(HealthSeconds(), 0);
}

}  // namespace
