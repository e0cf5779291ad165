// The score server's cost of a post against the size of its board: for
// boards of 1,000, 10,000 and 100,000 rows (filled straight into a new
// database), the real server binary on 127.0.0.1 takes 25-entry posts at
// the bottom of the board and at its top, and a player's 1-entry post
// while eight other clients post 25 entries each without pause. Prints the
// median and the slowest time of each, the server's CPU time a post (which
// a busy machine disturbs least), and beside them what ranking the
// same 25 entries costs with one counting query per entry over the board
// (the way the server ranked before its counts).
//   score_post SCORESERVER_BINARY [posts per measure]
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ScoreServerProcess.h"
#include "tests/tools/scoreserver/RawHttp.h"
#include "tools/scoreserver/LeaderBoard.h"
#include "tools/scoreserver/ScoreBoardRows.h"

namespace {

using Clock = std::chrono::steady_clock;
const char kBoard[] = "casual_1_alltime";
const char kHead[] = "&game=gwd2&version=v1.2.unl.mac&region=northamerica&language=english";

// The CPU time the process has used so far, in milliseconds.
double CpuMs(int pid) {
  FILE* f = fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
  if (!f) return 0;
  char text[1024] = "";
  const size_t n = fread(text, 1, sizeof(text) - 1, f);
  fclose(f);
  text[n] = 0;
  const char* p = strrchr(text, ')');
  unsigned long utime = 0, stime = 0;
  if (p) sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime);
  return 1000.0 * (double)(utime + stime) / (double)sysconf(_SC_CLK_TCK);
}

double Ms(Clock::time_point since) { return std::chrono::duration<double, std::milli>(Clock::now() - since).count(); }

// A board of rows entries with times from 1 to 2 hours.
bool Fill(const std::string& file, int rows) {
  sqlite3* db = nullptr;
  std::string error;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK || !CScoreBoardRows::CreateTables(db, &error)) return false;
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  {
    CScoreBoardRows board(db, "gwd2", kBoard);
    std::mt19937 random(1);
    for (int i = 0; i < rows; i++) {
      ScoreBoardEntry e;
      e.sName = "Filler";
      e.sGameGuid = "{F" + std::to_string(i) + "}";
      e.sInstallGuid = "{I" + std::to_string(i % 997) + "}";
      e.nTime = 3600000 + (int64_t)(random() % 3600000);
      e.nWorkers = random() % 8;
      e.nMaterials = random() % 500;
      if (board.Store(e, "g:" + e.sGameGuid, time(nullptr)) < 0) return false;
    }
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return true;
}

// A post of count entries with times around base, new games each time.
std::string PostBody(int count, int base, int serial) {
  std::string body;
  for (int k = 1; k <= count; k++) {
    const std::string i = "[" + std::to_string(k) + "]=";
    const std::string id = std::to_string(serial) + "-" + std::to_string(k);
    body += "name" + i + "Bench&completiontime" + i + std::to_string(base + k) + "&workersemployed" + i +
            "3&materialsused" + i + "40&gameguid" + i + "{B" + id + "}&installguid" + i + "{J" + id + "}&";
  }
  return rawhttp::PostText(LEADERBOARD_PATH, body + "action=addscores&board=" + kBoard + kHead);
}

struct Figures {
  double median, slowest;
};

Figures Summary(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return Figures{times[times.size() / 2], times.back()};
}

// One post, timed; aborts the run on a reply that is not a good one.
double TimedPost(int port, const std::string& request) {
  const auto start = Clock::now();
  const std::string reply = rawhttp::Exchange(port, request, 60000);
  const double ms = Ms(start);
  if (rawhttp::Body(reply).compare(0, 9, "retval=ok") != 0) {
    fprintf(stderr, "score_post: bad reply: %s\n", reply.substr(0, 200).c_str());
    exit(1);
  }
  return ms;
}

// Ranking 25 rows at the bottom with one counting query each over the
// board's rows (the server's earlier way), in milliseconds.
double CountingRanks(const std::string& file) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return -1;
  const char* sql =
      "SELECT COUNT(*) FROM scores AS o, scores AS me WHERE me.id = ?1 AND me.received >= ?2"
      " AND o.game = me.game AND o.board = me.board AND o.received >= ?2"
      " AND (o.completiontime, o.workersemployed, o.materialsused, o.id)"
      " <= (me.completiontime, me.workersemployed, me.materialsused, me.id)";
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  std::vector<int64_t> ids;
  sqlite3_stmt* worst = nullptr;
  sqlite3_prepare_v2(db, "SELECT id FROM scores ORDER BY completiontime DESC LIMIT 25", -1, &worst, nullptr);
  while (sqlite3_step(worst) == SQLITE_ROW) ids.push_back(sqlite3_column_int64(worst, 0));
  sqlite3_finalize(worst);
  const auto start = Clock::now();
  for (int64_t id : ids) {
    sqlite3_reset(stmt);
    sqlite3_bind_int64(stmt, 1, id);
    sqlite3_bind_int64(stmt, 2, INT64_MIN);
    sqlite3_step(stmt);
  }
  const double ms = Ms(start);
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: score_post SCORESERVER_BINARY [posts per measure]\n");
    return 2;
  }
  const std::string binary = argv[1];
  const int posts = argc > 2 ? std::max(3, atoi(argv[2])) : 20;
  char dir[] = "/tmp/score-post-XXXXXX";
  if (!mkdtemp(dir)) return 1;
  printf(
      "| board rows | 25 at the bottom (median / slowest, server CPU a post) | 25 at the top |"
      " 1 entry beside 8 posters |"
      " counting ranks, 25 at the bottom |\n|---|---|---|---|---|\n");
  int serial = 0;
  for (int rows : {1000, 10000, 100000}) {
    const std::string file = std::string(dir) + "/board-" + std::to_string(rows) + ".db";
    if (!Fill(file, rows)) {
      fprintf(stderr, "score_post: cannot fill %s\n", file.c_str());
      return 1;
    }
    const double counting = CountingRanks(file);
    CScoreServerProcess server;
    if (!server.Start(binary, file,
                      {"--board-rows", "1000000", "--posts-per-minute", "0", "--posts-per-install", "0"})) {
      fprintf(stderr, "score_post: the server did not start: %s\n", server.Output().c_str());
      return 1;
    }
    std::vector<double> bottom, top, beside;
    const double cpu0 = CpuMs(server.Pid());
    for (int i = 0; i < posts; i++) bottom.push_back(TimedPost(server.Port(), PostBody(25, 7300000, ++serial)));
    const double cpu1 = CpuMs(server.Pid());
    for (int i = 0; i < posts; i++) top.push_back(TimedPost(server.Port(), PostBody(25, 60000 + i * 100, ++serial)));
    const double cpu2 = CpuMs(server.Pid());
    // Eight clients post without pause; a player's one entry meanwhile.
    std::atomic<bool> stop{false};
    std::atomic<int> next{1000000};
    std::vector<std::thread> posters;
    for (int p = 0; p < 8; p++)
      posters.emplace_back([&] {
        while (!stop) TimedPost(server.Port(), PostBody(25, 7300000, next++));
      });
    for (int i = 0; i < posts; i++) {
      beside.push_back(TimedPost(server.Port(), PostBody(1, 5000000, ++serial)));
      usleep(20000);
    }
    stop = true;
    for (std::thread& t : posters) t.join();
    server.Stop();
    const Figures b = Summary(bottom), t = Summary(top), s = Summary(beside);
    printf("| %d | %.1f / %.1f ms, CPU %.1f ms | %.1f / %.1f ms, CPU %.1f ms | %.1f / %.1f ms | %.1f ms |\n", rows,
           b.median, b.slowest, (cpu1 - cpu0) / posts, t.median, t.slowest, (cpu2 - cpu1) / posts, s.median, s.slowest,
           counting);
    fflush(stdout);
    unlink(file.c_str());
    unlink((file + "-wal").c_str());
    unlink((file + "-shm").c_str());
  }
  rmdir(dir);
  return 0;
}
