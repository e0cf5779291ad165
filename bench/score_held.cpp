// The score server while another program holds its database: the real
// server binary on 127.0.0.1 (each loopback address a client), its
// database held by another connection (a write transaction, as the sqlite3
// shell's BEGIN IMMEDIATE holds it) while one client has 40 score posts
// queued. Another client then asks for /health, reads a board and posts,
// each at once on a connection of its own. The hold lasts until the 40
// posts are answered, or 60 s. Prints, for each round, how long each of
// the other client's requests took and how, when the queued posts were
// answered (first, median, last, counted from the hold) and how, and how
// long a post takes once the hold has ended.
//   score_held SCORESERVER_BINARY [rounds]
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ScoreServerProcess.h"
#include "tests/tools/scoreserver/RawHttp.h"
#include "tools/scoreserver/LeaderBoard.h"

namespace {

using Clock = std::chrono::steady_clock;
const char kHead[] = "&game=gwd2&version=v1.2.unl.mac&region=northamerica&language=english";
const int kQueued = 40;
const int kHoldMs = 60000;

double Ms(Clock::time_point since) { return std::chrono::duration<double, std::milli>(Clock::now() - since).count(); }

std::string PostOf(const std::string& board, const std::string& id, int time) {
  const std::string i = "[1]=";
  return rawhttp::PostText(LEADERBOARD_PATH, "name" + i + "Held&completiontime" + i + std::to_string(time) +
                                                 "&workersemployed" + i + "3&materialsused" + i + "40&gameguid" + i +
                                                 "{H" + id + "}&installguid" + i + "{J" + id +
                                                 "}&action=addscores&board=" + board + kHead);
}

// A request from the loopback address from: how long its answer took
// (from now), and its status (0: none within the limit).
struct Timed {
  double ms = -1;
  int status = 0;
};

Timed Exchange(int port, const std::string& request, const char* from) {
  const auto start = Clock::now();
  Timed timed;
  timed.status = rawhttp::StatusOf(rawhttp::Exchange(port, request, 90000, from));
  timed.ms = Ms(start);
  return timed;
}

std::string Text(const Timed& t) {
  char text[64];
  if (t.status == 0) return "no answer";
  snprintf(text, sizeof(text), "%.0f ms (%d)", t.ms, t.status);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: score_held SCORESERVER_BINARY [rounds]\n");
    return 2;
  }
  const std::string binary = argv[1];
  const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
  printf(
      "| round | other's /health | other's read | other's post | 40 queued posts: first / median / last answer |"
      " answered within 60 s: refused 503 / stored | post after the hold |\n|---|---|---|---|---|---|---|\n");
  for (int round = 1; round <= rounds; round++) {
    char dir[] = "/tmp/score-held-XXXXXX";
    if (!mkdtemp(dir)) return 1;
    const std::string file = std::string(dir) + "/scores.db";
    CScoreServerProcess server;
    if (!server.Start(binary, file, {"--loopback-apart", "1"})) {
      fprintf(stderr, "score_held: the server did not start: %s\n", server.Output().c_str());
      return 1;
    }
    const int port = server.Port();
    Exchange(port, PostOf("casual_1_alltime", "seed", 100000), "127.0.0.4");

    sqlite3* held = nullptr;
    if (sqlite3_open(file.c_str(), &held) != SQLITE_OK ||
        sqlite3_exec(held, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
      fprintf(stderr, "score_held: cannot hold the database\n");
      return 1;
    }
    const auto hold = Clock::now();
    std::mutex lock;
    std::vector<double> answers(kQueued, -1);
    std::vector<int> statuses(kQueued, 0);
    std::atomic<int> answered{0};
    std::vector<std::thread> queued;
    for (int i = 0; i < kQueued; i++)
      queued.emplace_back([&, i] {
        const std::string id = std::to_string(round) + "-" + std::to_string(i);
        const int status = Exchange(port, PostOf("casual_1_alltime", id, 200000 + i), "127.0.0.2").status;
        std::lock_guard<std::mutex> guard(lock);
        statuses[i] = status;
        answers[i] = Ms(hold);
        answered++;
      });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Timed health, read, post;
    std::thread other[] = {
        std::thread([&] { health = Exchange(port, "GET /health HTTP/1.1\r\nHost: b\r\n\r\n", "127.0.0.3"); }),
        std::thread([&] {
          read = Exchange(port,
                          rawhttp::PostText(LEADERBOARD_PATH, std::string("action=getscores&board=casual_1_alltime") +
                                                                  kHead + "&start=1&end=20"),
                          "127.0.0.3");
        }),
        std::thread([&] { post = Exchange(port, PostOf("casual_2_alltime", "other", 150000), "127.0.0.3"); }),
    };
    while (answered < kQueued && Ms(hold) < kHoldMs) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // What was answered while it was held.
    std::vector<double> within;
    int refused = 0, stored = 0;
    std::unique_lock<std::mutex> guard(lock);
    for (int i = 0; i < kQueued; i++) {
      if (answers[i] < 0) continue;
      within.push_back(answers[i]);
      (statuses[i] == 503 ? refused : stored)++;
    }
    guard.unlock();
    sqlite3_exec(held, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(held);
    for (std::thread& t : other) t.join();
    for (std::thread& t : queued) t.join();
    const Timed after = Exchange(port, PostOf("casual_3_alltime", "after", 150000), "127.0.0.2");
    server.Stop();
    std::sort(within.begin(), within.end());
    char spread[96] = "none";
    if (!within.empty())
      snprintf(spread, sizeof(spread), "%.1f / %.1f / %.1f s", within.front() / 1000, within[within.size() / 2] / 1000,
               within.back() / 1000);
    printf("| %d | %s | %s | %s | %s | %d of 40: %d / %d | %s |\n", round, Text(health).c_str(), Text(read).c_str(),
           Text(post).c_str(), spread, (int)within.size(), refused, stored, Text(after).c_str());
    fflush(stdout);
    for (const char* tail : {"", "-wal", "-shm"}) unlink((file + tail).c_str());
    rmdir(dir);
  }
  return 0;
}
