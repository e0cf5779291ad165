// Reading a 1 MB information file with one element of 18,000 keys: our
// store against a plain tree of standard containers (section name to a
// list of elements, each a map of first-seen names to values) fed by the
// same line rules (trimmed, case-folded names; the first of a name wins).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/BenchPair.h"
#include "lib/info/ZepInfo.h"

namespace {

std::string BigElementFile() {
  std::string text = "[Everything]\n";
  char sLine[128];
  // 18,000 lines of 59 bytes: 1.01 MB.
  for (int i = 0; i < 18000; i++) {
    snprintf(sLine, sizeof(sLine), "bld_part_%05d = model/part_%05d.zim, 0x%08X, %3d, %2d\n", i, i,
             unsigned(i) * 2654435761u, i % 977, i % 31);
    text += sLine;
  }
  return text;
}

std::string FoldName(const char* p, size_t n) {
  while (n && (unsigned char)*p <= 32) p++, n--;
  while (n && (unsigned char)p[n - 1] <= 32) n--;
  std::string s(p, n);
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

typedef std::map<std::string, std::vector<std::map<std::string, std::string>>> StdTree;

void LoadStdTree(const std::string& text, StdTree& tree) {
  std::map<std::string, std::string>* pElem = nullptr;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    const char* line = text.data() + pos;
    size_t len = end - pos;
    pos = end + 1;
    if (!len || line[0] == '#') continue;
    if (line[0] == '[') {
      size_t close = std::string(line, len).find(']');
      if (close == std::string::npos) continue;
      auto& list = tree[FoldName(line + 1, close - 1)];
      list.emplace_back();
      pElem = &list.back();
      continue;
    }
    size_t eq = std::string(line, len).find('=');
    if (!pElem || eq == std::string::npos || eq == 0) continue;
    pElem->emplace(FoldName(line, eq), std::string(line + eq + 1, len - eq - 1));
  }
}

void BM_InfoFile_OneElement18kKeys(benchmark::State& state) {
  const std::string text = BigElementFile();
  size_t nKeys = 0;
  gwbench::RunPair(
      state, 7,
      [&] {
        CZepInfo info;
        info.LoadFromBuf(text.data(), int(text.size()));
        nKeys = 0;
        for (CZepInfoElemParam* p = info.GetFirstType()->GetFirstElem()->GetFirstParam(); p; p = p->Next()) nKeys++;
      },
      [&] {
        StdTree tree;
        LoadStdTree(text, tree);
        benchmark::DoNotOptimize(tree);
      });
  state.counters["keys"] = double(nKeys);
  state.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_InfoFile_OneElement18kKeys)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
