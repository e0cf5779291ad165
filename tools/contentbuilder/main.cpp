// contentbuilder: builds the content pack.
//   contentbuilder --content DIR --work DIR --data DIR [--jobs N] [--verbose]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tools/contentbuilder/ContentBuilder.h"

// Arguments are read left to right, and a later repeat of an option overrides an earlier one.
int main(int argc, char** argv) {
  CContentBuilder::Options opt;
  for (int i = 1; i < argc; i++) {
    const char* a = argv[i];
    // An option that takes a value matches only when another argument follows it, so a trailing
    // "--jobs" falls through to the usage branch and exits with 2.
    bool bHasValue = i + 1 < argc;
    if (!strcmp(a, "--content") && bHasValue)
      opt.sContentDir = argv[++i];
    else if (!strcmp(a, "--work") && bHasValue)
      opt.sWorkDir = argv[++i];
    else if (!strcmp(a, "--data") && bHasValue)
      opt.sDataDir = argv[++i];
    else if (!strcmp(a, "--jobs") && bHasValue)
      opt.nJobs = atoi(argv[++i]);
    else if (!strcmp(a, "--verbose"))
      opt.bVerbose = true;
    else {
      // Any unknown argument, including a bare path, stops parsing here before anything is built.
      fprintf(stderr, "usage: contentbuilder --content DIR --work DIR --data DIR [--jobs N] [--verbose]\n");
      return 2;
    }
  }
  // All three folders are required. Jobs and verbosity keep whatever defaults Options gives them.
  if (opt.sContentDir.empty() || opt.sWorkDir.empty() || opt.sDataDir.empty()) {
    fprintf(stderr, "contentbuilder: --content, --work and --data are needed\n");
    return 2;
  }
  // The timing covers building the CContentBuilder and its Run, not argument parsing.
  auto start = std::chrono::steady_clock::now();
  CContentBuilder builder(opt);
  bool bOk = builder.Run();
  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  printf("contentbuilder: %d made, %d kept, %.1f s%s\n", builder.GetMade(), builder.GetKept(), secs,
         bOk ? "" : ", FAILED");
  // The exit code is 0 on success and 1 when Run reports failure; usage errors above return 2. The
  // counts are printed in both cases.
  return bOk ? 0 : 1;
}
