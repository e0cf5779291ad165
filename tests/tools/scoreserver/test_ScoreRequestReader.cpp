// The score server's request reader on its own, where the cost of its
// reading is not hidden behind a socket's: however the bytes come, each is
// looked at once. (What the server's CPU pays for a header that arrives
// a byte at a time, socket and all, bench/score_trickle measures.)
#include <gtest/gtest.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "tests/tools/scoreserver/RawHttp.h"
#include "tools/scoreserver/ScoreRequestReader.h"

namespace {

int64_t ThreadCpuNs() {
  timespec now = {};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return (int64_t)now.tv_sec * 1000000000 + now.tv_nsec;
}

// Hands the reader the request as it would arrive from at on, a byte at a
// time; the reader's verdict at the end and the thread's CPU time it took.
CScoreRequestReader::Verdict ByteAtATime(const std::string& request, size_t at, int64_t* ns) {
  CScoreRequestReader reader(16384, 65536);
  std::string in = request.substr(0, at);
  in.reserve(request.size());
  const int64_t start = ThreadCpuNs();
  CScoreRequestReader::Verdict verdict = reader.Scan(in);
  for (size_t i = at; i < request.size() && verdict == CScoreRequestReader::INCOMPLETE; i++) {
    in += request[i];
    verdict = reader.Scan(in);
  }
  *ns += ThreadCpuNs() - start;
  return verdict;
}

// The fastest of ten rounds of each, so that a busy machine's pauses do not
// count; a reader that read the head again at each byte took two thousand
// times as long for the head.
TEST(ScoreRequestReader, AHeaderReadAByteAtATimeCostsNoMoreThanABodySoRead) {
  const rawhttp::PaddedRequests padded = rawhttp::Padded();
  int64_t headerNs = INT64_MAX, bodyNs = INT64_MAX;
  for (int round = 0; round < 10; round++) {
    int64_t header = 0, body = 0;
    ASSERT_EQ(CScoreRequestReader::COMPLETE, ByteAtATime(padded.sHeader, 0, &header));
    ASSERT_EQ(CScoreRequestReader::COMPLETE, ByteAtATime(padded.sBody, padded.nBodyAt, &body));
    headerNs = std::min(headerNs, header);
    bodyNs = std::min(bodyNs, body);
  }
  printf("reader CPU: %.3f ms for the head, %.3f ms for the body (the fastest rounds)\n", headerNs / 1e6,
         bodyNs / 1e6);
  ASSERT_GT(bodyNs, 0);
  EXPECT_LT((double)headerNs / (double)bodyNs, 16.0);
}

}  // namespace
