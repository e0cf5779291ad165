// The game's start-up, loading and frame cost against the floor (a minimal
// SDL2 + OpenGL program, bench_floor) and against libpng, in one run with
// the measurements interleaved, printed as one table of medians and ratios
// with the peak resident memory (VmHWM) at the logo and in play.
//
//   gw_bench [--rounds N] [--frames N] [--bursts N] [--quick]
//
// Start-up: each round starts the floor program and the game as new
// processes and takes the time from the start to the first frame on the
// screen (for the game, the logo's first frame), then decodes the pictures
// the loading screen loads (the non-deferred PNG items of GAME_IMAGES in
// MAIN.REZ) with libpng, each into a buffer of its own, all kept until the
// round ends. Frames: one floor and one game process run bursts of frames in
// turns at the 25 ms tick, on the logo and then on a busy level.
//
// Needs a display (scripts/with-display) and the content pack: the folder
// named by GABLEWOOD2_RESOURCES, else the one the build made.
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/BenchWorker.h"
#include "engine/core/ImageSet.h"
#include "engine/rezmgr/RezMgr.h"

namespace {

struct Options {
  int nRounds = 5;
  int nFrames = 40;
  int nBursts = 6;
};

std::string s_sDir;  // the folder of this program and its workers

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double Field(const std::string& sLine, const char* sKey) {
  const std::string sFind = std::string(sKey) + "=";
  const size_t n = sLine.find(sFind);
  return n == std::string::npos ? 0 : std::atof(sLine.c_str() + n + sFind.size());
}

// A worker process with its standard input and output on pipes.
class Worker {
 public:
  ~Worker() { Stop(); }
  bool Start(const char* sName) {
    int aIn[2], aOut[2];
    if (pipe(aIn) != 0) return false;
    if (pipe(aOut) != 0) {
      close(aIn[0]);
      close(aIn[1]);
      return false;
    }
    const std::string sPath = s_sDir + "/" + sName;
    m_dStart = gwbench::MonotonicMs();
    m_nPid = fork();
    if (m_nPid == 0) {
      dup2(aIn[0], 0);
      dup2(aOut[1], 1);
      close(aIn[0]);
      close(aIn[1]);
      close(aOut[0]);
      close(aOut[1]);
      execl(sPath.c_str(), sPath.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(aIn[0]);
    close(aOut[1]);
    m_pIn = fdopen(aIn[1], "w");
    m_pOut = fdopen(aOut[0], "r");
    return m_nPid > 0 && m_pIn && m_pOut;
  }
  // The next answer line ("" when the worker ended).
  std::string Read() {
    char line[512];
    if (!m_pOut || !std::fgets(line, sizeof(line), m_pOut)) return "";
    std::string s(line);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
  }
  std::string Ask(const std::string& sCommand) {
    if (!m_pIn) return "";
    std::fprintf(m_pIn, "%s\n", sCommand.c_str());
    std::fflush(m_pIn);
    return Read();
  }
  double Elapsed() const { return gwbench::MonotonicMs() - m_dStart; }
  void Stop() {
    if (m_pIn) {
      std::fputs("quit\n", m_pIn);
      std::fclose(m_pIn);
      m_pIn = nullptr;
    }
    if (m_pOut) {
      std::fclose(m_pOut);
      m_pOut = nullptr;
    }
    if (m_nPid > 0) waitpid(m_nPid, nullptr, 0);
    m_nPid = -1;
  }

 private:
  pid_t m_nPid = -1;
  FILE* m_pIn = nullptr;
  FILE* m_pOut = nullptr;
  double m_dStart = 0;
};

// Starts a worker and waits for its first frame: the time from the start,
// and the ready line in *pLine. -1 when it failed.
double TimeToFirstFrame(Worker& w, const char* sName, std::string* pLine) {
  if (!w.Start(sName)) return -1;
  *pLine = w.Read();
  const double dMs = w.Elapsed();
  if (pLine->compare(0, 5, "ready") != 0) {
    std::fprintf(stderr, "%s: %s\n", sName, pLine->c_str());
    return -1;
  }
  return dMs;
}

// The encoded pictures the loading screen decodes.
void CollectPictures(CRezDir* pDir, std::vector<std::string>* pOut) {
  if (!pDir) return;
  if (CRezTyp* pTyp = pDir->GetRezTyp(CRezMgr::StrToType("PNG")))
    for (CRezItm* p = pDir->GetFirstItem(pTyp); p; p = pDir->GetNextItem(p)) {
      if (CImageSet::NameIsDeferred(p->GetName())) continue;
      const BYTE* pData = p->Load();
      if (pData) pOut->emplace_back(reinterpret_cast<const char*>(pData), p->GetSize());
      p->UnLoad();
    }
  for (CRezDir* pSub = pDir->GetFirstSubDir(); pSub; pSub = pDir->GetNextSubDir(pSub))
    CollectPictures(pSub, pOut);
}

// libpng decodes every picture into a buffer of its own; all are kept until
// the end. Milliseconds, -1 when a picture did not decode.
double DecodeWithLibpng(const std::vector<std::string>& aPictures) {
  std::vector<png_bytep> aKept;
  aKept.reserve(aPictures.size());
  bool bOk = true;
  const double dStart = gwbench::MonotonicMs();
  for (const std::string& s : aPictures) {
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, s.data(), s.size())) {
      bOk = false;
      continue;
    }
    image.format = PNG_FORMAT_RGBA;
    png_bytep pBuffer = static_cast<png_bytep>(std::malloc(PNG_IMAGE_SIZE(image)));
    if (!pBuffer || !png_image_finish_read(&image, nullptr, pBuffer, 0, nullptr)) {
      png_image_free(&image);
      std::free(pBuffer);
      bOk = false;
      continue;
    }
    aKept.push_back(pBuffer);
  }
  const double dMs = gwbench::MonotonicMs() - dStart;
  for (png_bytep p : aKept) std::free(p);
  return bOk ? dMs : -1;
}

// Bursts of frames in turns; the medians of CPU per frame of each, and the
// game's last peak resident size.
bool Frames(Worker& floor, Worker& game, const Options& opt, double* pFloor, double* pGame, long* pHwmKb) {
  std::vector<double> aFloor, aGame;
  for (int i = 0; i < opt.nBursts; i++) {
    const std::string sFloor = floor.Ask("frames " + std::to_string(opt.nFrames));
    const std::string sGame = game.Ask("frames " + std::to_string(opt.nFrames));
    if (sFloor.compare(0, 6, "frames") || sGame.compare(0, 6, "frames")) {
      std::fprintf(stderr, "frames: floor \"%s\", game \"%s\"\n", sFloor.c_str(), sGame.c_str());
      return false;
    }
    aFloor.push_back(Field(sFloor, "cpu_ms"));
    aGame.push_back(Field(sGame, "cpu_ms"));
    *pHwmKb = long(Field(sGame, "hwm_kb"));
  }
  *pFloor = Median(aFloor);
  *pGame = Median(aGame);
  return true;
}

void Row(const char* sWhat, double dOurs, const char* sPeer, double dPeer) {
  char sRatio[32] = "";
  if (dPeer > 0) std::snprintf(sRatio, sizeof(sRatio), "%.2fx", dOurs / dPeer);
  std::printf("%-36s %10.2f   %-22s %10.2f   %7s\n", sWhat, dOurs, sPeer, dPeer, sRatio);
}

void FreshFolders() {
  char sData[] = "/tmp/gw2-bench-data-XXXXXX";
  char sConfig[] = "/tmp/gw2-bench-config-XXXXXX";
  if (mkdtemp(sData)) setenv("XDG_DATA_HOME", sData, 1);
  if (mkdtemp(sConfig)) setenv("XDG_CONFIG_HOME", sConfig, 1);
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  for (int i = 1; i < argc; i++) {
    const std::string s = argv[i];
    if (s == "--quick") {
      opt = Options{1, 4, 1};
    } else if ((s == "--rounds" || s == "--frames" || s == "--bursts") && i + 1 < argc) {
      const int n = std::max(1, std::atoi(argv[++i]));
      (s == "--rounds" ? opt.nRounds : s == "--frames" ? opt.nFrames : opt.nBursts) = n;
    } else {
      std::fprintf(stderr, "usage: gw_bench [--rounds N] [--frames N] [--bursts N] [--quick]\n");
      return 2;
    }
  }
  char sSelf[PATH_MAX] = {0};
  if (readlink("/proc/self/exe", sSelf, sizeof(sSelf) - 1) <= 0) return 1;
  s_sDir = sSelf;
  s_sDir.erase(s_sDir.rfind('/'));
#ifdef GW_GAME_DATA
  setenv("GABLEWOOD2_RESOURCES", GW_GAME_DATA, 0);
#endif
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("GABLEWOOD2_NO_DIALOGS", "1", 1);
  const char* sData = std::getenv("GABLEWOOD2_RESOURCES");
  if (!std::getenv("DISPLAY") || !sData) {
    std::fprintf(stderr, "gw_bench: needs DISPLAY and the content pack (GABLEWOOD2_RESOURCES)\n");
    return 1;
  }

  std::vector<std::string> aPictures;
  {
    CRezMgr rez;
    const std::string sRez = std::string(sData) + "/MAIN.REZ";
    if (!rez.Open(sRez.c_str())) {
      std::fprintf(stderr, "gw_bench: cannot open %s\n", sRez.c_str());
      return 1;
    }
    CollectPictures(rez.GetDirFromPath("GAME_IMAGES"), &aPictures);
  }

  // The last round's workers stay for the frames.
  Worker floor, game;
  std::vector<double> aFloorStart, aGameStart, aLoading, aPictureLoad, aPeer, aFaults;
  long nStartHwmKb = 0;
  for (int r = 0; r < opt.nRounds; r++) {
    floor.Stop();
    game.Stop();
    std::string sLine;
    const double dFloor = TimeToFirstFrame(floor, "bench_floor", &sLine);
    FreshFolders();
    const double dGame = TimeToFirstFrame(game, "bench_game", &sLine);
    const double dPeer = DecodeWithLibpng(aPictures);
    if (dFloor < 0 || dGame < 0 || dPeer < 0) {
      std::fprintf(stderr, "gw_bench: start-up round %d failed\n", r + 1);
      return 1;
    }
    aFloorStart.push_back(dFloor);
    aGameStart.push_back(dGame);
    aLoading.push_back(Field(sLine, "loading_ms"));
    aPictureLoad.push_back(Field(sLine, "pictures_ms"));
    aFaults.push_back(Field(sLine, "faults"));
    nStartHwmKb = std::max(nStartHwmKb, long(Field(sLine, "hwm_kb")));
    aPeer.push_back(dPeer);
  }

  double dFloorLogo = 0, dGameLogo = 0, dFloorPlay = 0, dGamePlay = 0;
  long nLogoHwmKb = 0, nPlayHwmKb = 0;
  if (!Frames(floor, game, opt, &dFloorLogo, &dGameLogo, &nLogoHwmKb)) return 1;
  const std::string sPlay = game.Ask("play");
  if (sPlay.compare(0, 4, "play")) {
    std::fprintf(stderr, "gw_bench: no busy level: %s\n", sPlay.c_str());
    return 1;
  }
  if (!Frames(floor, game, opt, &dFloorPlay, &dGamePlay, &nPlayHwmKb)) return 1;
  game.Stop();
  floor.Stop();

  std::printf("Gablewood 2 against the floor: medians of %d start-up rounds and %d bursts of %d frames\n",
              opt.nRounds, opt.nBursts, opt.nFrames);
  std::printf("%-36s %10s   %-22s %10s   %7s\n", "measure", "game", "against", "", "ratio");
  Row("start to first frame (ms)", Median(aGameStart), "floor's first frame", Median(aFloorStart));
  Row("loading screen (ms)", Median(aLoading), "libpng, kept buffers", Median(aPeer));
  Row("  its pictures (ms)", Median(aPictureLoad), "libpng, kept buffers", Median(aPeer));
  Row("CPU per frame, logo (ms)", dGameLogo, "floor", dFloorLogo);
  Row("CPU per frame, busy play (ms)", dGamePlay, "floor", dFloorPlay);
  std::printf("%-36s %10.1f\n", "VmHWM at the logo (MB)", double(std::max(nStartHwmKb, nLogoHwmKb)) / 1024);
  std::printf("%-36s %10.1f\n", "VmHWM in play (MB)", double(nPlayHwmKb) / 1024);
  std::printf("%-36s %10.0f\n", "page faults by the logo", Median(aFaults));
  std::printf("%-36s %10.1f\n", "play screen's start (ms)", Field(sPlay, "start_ms"));
  std::printf("%-36s %10.1f\n", "longest frame, town built (ms)", Field(sPlay, "longest_ms"));
  std::printf("pictures decoded: %zu; busy level: %s\n", aPictures.size(), sPlay.c_str());
  return 0;
}
