// The score server's cost of a request that arrives a byte at a time: a
// 16 KiB header sent byte by byte, against a short header followed by the
// same bytes sent byte by byte as a body, to the real server binary on
// 127.0.0.1. Both cost the server a wakeup and its reads for each byte; a
// server that read the header again from its start at each byte would pay
// half the header's length in comparisons per byte on top. The two are
// sent in turns, round after round, so that a busy machine weighs on both
// alike. Prints each round's server CPU time for each (its threads'
// run time from /proc) and how often its threads were put on a CPU, then
// the median of the rounds' ratios.
//   score_trickle SCORESERVER_BINARY [rounds]
#include <dirent.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/ScoreServerProcess.h"
#include "tests/tools/scoreserver/RawHttp.h"

namespace {

using Clock = std::chrono::steady_clock;

// The run time and the number of times on a CPU of the server's threads so
// far (from each thread's schedstat).
struct Cpu {
  int64_t ns = 0, runs = 0;
};
Cpu CpuOf(int pid) {
  Cpu cpu;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* dir = opendir(tasks.c_str());
  if (!dir) return cpu;
  while (dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream stat(tasks + "/" + entry->d_name + "/schedstat");
    int64_t run = 0, wait = 0, runs = 0;
    if (stat >> run >> wait >> runs) {
      cpu.ns += run;
      cpu.runs += runs;
    }
  }
  closedir(dir);
  return cpu;
}

// Sends a request's bytes from at on one at a time, some microseconds
// apart (the part before at in one write); the status of the reply.
int Trickle(int port, const std::string& request, size_t at) {
  const int fd = rawhttp::Connect(port);
  if (fd < 0) return 0;
  int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
  bool ok = rawhttp::SendAll(fd, request.substr(0, at));
  for (size_t i = at; ok && i < request.size(); i++) {
    ok = rawhttp::SendAll(fd, request.substr(i, 1));
    for (const auto next = Clock::now() + std::chrono::microseconds(30); Clock::now() < next;) {
    }
  }
  const std::string reply = ok ? rawhttp::ReadAll(fd, 10000) : "";
  close(fd);
  return rawhttp::StatusOf(reply);
}

// The server's CPU for one trickle, or a run time of -1 when the reply was
// not the one expected.
Cpu Measure(int pid, int port, const std::string& request, size_t at, int status) {
  const Cpu before = CpuOf(pid);
  const bool ok = Trickle(port, request, at) == status;
  const Cpu after = CpuOf(pid);
  Cpu cost;
  cost.ns = ok ? after.ns - before.ns : -1;
  cost.runs = after.runs - before.runs;
  return cost;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: score_trickle SCORESERVER_BINARY [rounds]\n");
    return 2;
  }
  const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 7;
  char dir[] = "/tmp/score-trickle-XXXXXX";
  if (!mkdtemp(dir)) return 1;
  const std::string database = std::string(dir) + "/scores.db";
  CScoreServerProcess server;
  if (!server.Start(argv[1], database)) {
    fprintf(stderr, "score_trickle: the server did not start: %s\n", server.Output().c_str());
    return 1;
  }
  const rawhttp::PaddedRequests padded = rawhttp::Padded();
  printf("| round | header a byte at a time (server CPU, times on a CPU) | body so sent | ratio |\n|---|---|---|---|\n");
  std::vector<double> ratios;
  int result = 0;
  for (int round = 1; round <= rounds; round++) {
    const Cpu header = Measure(server.Pid(), server.Port(), padded.sHeader, 0, 200);
    const Cpu body = Measure(server.Pid(), server.Port(), padded.sBody, padded.nBodyAt, 404);
    if (header.ns < 0 || body.ns <= 0) {
      fprintf(stderr, "score_trickle: round %d was not answered as expected\n", round);
      result = 1;
      break;
    }
    const double ratio = (double)header.ns / (double)body.ns;
    ratios.push_back(ratio);
    printf("| %d | %.1f ms, %lld | %.1f ms, %lld | %.2fx |\n", round, header.ns / 1e6, (long long)header.runs,
           body.ns / 1e6, (long long)body.runs, ratio);
    fflush(stdout);
  }
  server.Stop();
  if (!ratios.empty()) {
    std::sort(ratios.begin(), ratios.end());
    printf("median ratio of %zu rounds: %.2fx\n", ratios.size(), ratios[ratios.size() / 2]);
  }
  unlink(database.c_str());
  unlink((database + "-wal").c_str());
  unlink((database + "-shm").c_str());
  rmdir(dir);
  return result;
}
