#include <gtest/gtest.h>

#include <cairo.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/rezmgr/RezMgr.h"
#include "tests/support/TestEnv.h"
#include "tools/contentbuilder/ArtRenderer.h"
#include "tools/contentbuilder/ContentBuilder.h"
#include "tools/contentbuilder/Synth.h"
#include "tools/loudness/Loudness.h"
#include "tools/contentbuilder/Template.h"

namespace {

namespace fs = std::filesystem;

std::string Fill(const std::string& sText, const CTemplate::Vars& vars) {
  std::string sOut, sError;
  EXPECT_TRUE(CTemplate::Fill(sText, vars, sOut, sError)) << sText << ": " << sError;
  return sOut;
}

TEST(Template, FillsVariablesExpressionsAndColours) {
  CTemplate::Vars vars = {{"W", "120"}, {"H", "48"}, {"N", "3"},          {"LABEL", "Fish & <Chips>"},
                          {"FACE", "#F2B13C"}, {"TWICE", "{{=W*2}}"}, {"SVGX", "<g/>"}, {"T", "0.5"}};
  const struct {
    const char* sIn;
    const char* sOut;
  } cases[] = {
      {"w={{W}} h={{ H }}", "w=120 h=48"},
      {"{{=W/2+H*0.5}}", "84"},
      {"{{=W/7}}", "17.1429"},
      {"{{=N>2?'big':'small'}}", "big"},
      {"{{=pick(N,'a','b','c')}}", "a"},  // index 3 wraps to the first choice
      {"{{=shade(FACE,0.6)}}", "#916A24"},
      {"{{=tint(FACE,1)}}", "#FFFFFF"},
      {"{{=mix('#000000','#FFFFFF',0.5)}}", "#808080"},
      {"{{=len(LABEL)}}", "14"},
      {"{{=at('0123456789$',10)}}", "$"},
      {"{{=upper('ab')+'c'}}", "ABc"},
      {"{{LABEL}}", "Fish &amp; &lt;Chips&gt;"},  // text is escaped for XML
      {"{{SVGX}}", "<g/>"},                        // markup variables are not
      {"{{TWICE}}", "240"},
      {"{{=TWICE+1}}", "241"},
      {"{{=clamp(-5,0,10)}} {{=min(3,1,2)}} {{=floor(2.7)}}", "0 1 2"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.sOut, Fill(c.sIn, vars)) << c.sIn;
  // The same seed gives the same number, another seed another.
  EXPECT_EQ(Fill("{{=rand('a')}}", vars), Fill("{{=rand('a')}}", vars));
  EXPECT_NE(Fill("{{=rand('a')}}", vars), Fill("{{=rand('b')}}", vars));
}

TEST(Template, ReportsErrorsInsteadOfGuessing) {
  CTemplate::Vars vars = {{"A", "{{B}}"}, {"B", "{{A}}"}, {"W", "1"}};
  const char* const bad[] = {"{{NOPE}}", "{{=W+}}", "{{=W/0}}", "{{=nosuch(1)}}", "{{A}}", "{{W", "{{=shade('red',1)}}"};
  for (const char* s : bad) {
    std::string sOut, sError;
    EXPECT_FALSE(CTemplate::Fill(s, vars, sOut, sError)) << s;
    EXPECT_FALSE(sError.empty()) << s;
  }
  CTemplate::Vars parsed;
  std::string sError;
  ASSERT_TRUE(CTemplate::ParseVars("A=1 LABEL=\"Two words\" B=x=y", parsed, sError)) << sError;
  EXPECT_EQ("Two words", parsed["LABEL"]);
  EXPECT_EQ("x=y", parsed["B"]);
  EXPECT_FALSE(CTemplate::ParseVars("A=\"open", parsed, sError));
  EXPECT_FALSE(CTemplate::ParseVars("bad-name=1", parsed, sError));
}

// A section keeps its text only when its test holds, so a drawing that is
// not wanted never reaches the renderer; a nested template brings its own
// defaults and its ids renamed apart from the page's.
TEST(Template, SectionsChooseTheirTextAndNestedTemplatesKeepTheirIdsApart) {
  CTemplate::Vars vars = {{"KIND", "shop"}, {"N", "2"}};
  const struct {
    const char* sIn;
    const char* sOut;
  } cases[] = {
      {"a{{?KIND=='shop'}}<awning/>{{/?}}b", "a<awning/>b"},
      {"a{{?KIND=='house'}}<gable/>{{/?}}b", "ab"},
      {"{{?N>2}}many{{:}}few {{N}}{{/?}}", "few 2"},
      {"{{?N>1}}[{{?KIND=='house'}}h{{:}}{{?N==2}}two{{/?}}{{/?}}]{{:}}none{{/?}}", "[two]"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.sOut, Fill(c.sIn, vars)) << c.sIn;

  CTemplate::Includer includer = [](const std::string& sName, std::string& sText, CTemplate::Vars& defaults) {
    if (sName == "frame") {
      sText = "{{N}}/{{SEED}}";
      return true;
    }
    if (sName != "dot") return false;
    sText = "<?xml version=\"1.0\"?><svg width=\"{{W}}\"><defs><g id=\"d\"/></defs>"
            "<use href=\"#d\" fill=\"url(#d)\" stroke=\"{{C}}\"/></svg>";
    defaults = {{"C", "#000000"}, {"W", "10"}};
    return true;
  };
  std::string sOut, sError;
  ASSERT_TRUE(CTemplate::Fill("<g id=\"d\"/>{{>dot W=N*20}}|{{>dot C='#FF0000'}}", vars, sOut, sError, includer))
      << sError;
  EXPECT_EQ("<g id=\"d\"/><svg width=\"40\"><defs><g id=\"e1-d\"/></defs>"
            "<use href=\"#e1-d\" fill=\"url(#e1-d)\" stroke=\"#000000\"/></svg>|"
            "<svg width=\"10\"><defs><g id=\"e2-d\"/></defs>"
            "<use href=\"#e2-d\" fill=\"url(#e2-d)\" stroke=\"#FF0000\"/></svg>",
            sOut);
  // What picture is being made holds for what it nests.
  CTemplate::Vars frame = {{"N", "3"}, {"SEED", "GAME/IMAGES/X/3"}};
  ASSERT_TRUE(CTemplate::Fill("{{>frame}}", frame, sOut, sError, includer)) << sError;
  EXPECT_EQ("3/GAME/IMAGES/X/3", sOut);
  const char* const bad[] = {"{{?N>1}}open", "x{{/?}}", "{{:}}", "{{?N>}}a{{/?}}", "{{>nosuch}}",
                             "{{>dot C}}"};
  for (const char* s : bad) {
    EXPECT_FALSE(CTemplate::Fill(s, vars, sOut, sError, includer)) << s;
    EXPECT_FALSE(sError.empty()) << s;
  }
  EXPECT_FALSE(CTemplate::Fill("{{>dot}}", vars, sOut, sError)) << "an include needs an includer";
}

TEST(Synth, EffectsAreWavAndLoopsJoin) {
  CTemplate::Vars recipe;
  std::string sError;
  ASSERT_TRUE(CTemplate::ParseVars("voice=marimba notes=\"C5/0.25 E5/0.25\" loop=1 length=1.0 gain=0.5", recipe, sError));
  std::vector<float> samples;
  ASSERT_TRUE(CSynth::Render(recipe, samples, sError)) << sError;
  ASSERT_EQ(size_t(CSynth::kRate), samples.size());
  float peak = 0, step = 0;
  for (size_t i = 0; i < samples.size(); i++) {
    peak = std::max(peak, std::fabs(samples[i]));
    if (i) step = std::max(step, std::fabs(samples[i] - samples[i - 1]));
  }
  EXPECT_NEAR(0.5, peak, 0.01);
  // The last sample leads into the first like any two neighbours.
  EXPECT_LE(std::fabs(samples.front() - samples.back()), step);

  std::string sWav = CSynth::WriteWav(samples);
  ASSERT_EQ(44 + 2 * samples.size(), sWav.size());
  EXPECT_EQ("RIFF", sWav.substr(0, 4));
  EXPECT_EQ("WAVEfmt ", sWav.substr(8, 8));
  EXPECT_EQ(1, sWav[20]);  // PCM
  EXPECT_EQ("data", sWav.substr(36, 4));

  for (const char* s : {"voice=kazoo", "voice=marimba notes=\"H9/0.1\"", "voice=marimba notes=C5",
                        "voice=chime notes=\"C5/0.1\" loop=1"}) {
    CTemplate::Vars r;
    ASSERT_TRUE(CTemplate::ParseVars(s, r, sError));
    EXPECT_FALSE(CSynth::Render(r, samples, sError)) << s;
  }
}

// lufs= sets a sound's loudness by the meter: what repeats by its
// integrated loudness, a one-shot by its loudest 400 ms; drive= packs a
// spiky sound into its peak so that it reaches a loudness its bare peak
// would not allow, and a loudness out of the peak's reach is refused with
// the reason rather than made quieter.
TEST(Synth, SoundsReachTheLoudnessTheyAskFor) {
  const struct {
    const char* sRecipe;
    bool bRepeats, bMade;
  } cases[] = {
      {"voice=marimba notes=\"C5/0.25 E5/0.25\" loop=1 length=1.0 gain=0.9 lufs=-22", true, true},
      {"voice=click f1=1400 gain=0.9 length=0.09 lufs=-26", false, true},
      {"voice=explosion f1=70 length=1.1 gain=0.75 drive=3 lufs=-14", false, true},
      {"voice=explosion f1=70 length=1.1 gain=0.75 lufs=-14", false, false},
      {"voice=birds scene=park seed=park length=4 density=0.5 gain=0.6 lufs=-30", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sRecipe);
    CTemplate::Vars recipe;
    std::string sError;
    ASSERT_TRUE(CTemplate::ParseVars(c.sRecipe, recipe, sError));
    std::vector<float> samples;
    const bool bMade = CSynth::Render(recipe, samples, sError);
    ASSERT_EQ(c.bMade, bMade) << sError;
    if (!bMade) {
      EXPECT_NE(std::string::npos, sError.find("drive=")) << sError;
      continue;
    }
    float peak = 0;
    for (float x : samples) peak = std::max(peak, std::fabs(x));
    EXPECT_LE(peak, float(std::stod(recipe["gain"])) + 0.005f);
    CLoudness meter;
    ASSERT_EQ(1, meter.Measure(samples, CSynth::kRate, c.bRepeats));
    EXPECT_NEAR(std::stod(recipe["lufs"]), c.bRepeats ? meter.GetIntegrated() : meter.GetMaxMomentary(), 0.3);
  }
}

// The ambiences loop without a seam, carry no rumble under 80 Hz and no
// offset, and are quick to make.
// The building jobs' foley: each kind of work is its own sound, every one
// fills its loop, starts and joins it quietly and reaches the loudness it
// asks for; a foley that does not loop, an unknown kind, an event its kind
// does not know or an empty pattern is refused.
TEST(Synth, JobFoleyLoopsJoinAndEachWorkSoundsItsOwn) {
  std::vector<std::vector<float>> sounds;
  const struct {
    const char* sKind;
    const char* sPattern;
  } kinds[] = {{"hammer", ".x.o.xx.o."},  {"carpentry", ".h.hs..h.."}, {"wrecking", ".b..c....."},
               {"roller", ".u..d..t.."}, {"garden", ".d..r.r..."},  {"drill", ".d..rr...."},
               {"clipboard", ".wwtk.w..."}, {"shopdoor", ".f.f.b..f."}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.sKind);
    CTemplate::Vars recipe;
    std::string sError;
    ASSERT_TRUE(CTemplate::ParseVars(std::string("voice=foley kind=") + k.sKind + " pattern=\"" + k.sPattern +
                                         "\" step=0.2 loop=1 length=2.0 gain=0.9 lufs=-26",
                                     recipe, sError));
    std::vector<float> samples;
    ASSERT_TRUE(CSynth::Render(recipe, samples, sError)) << sError;
    ASSERT_EQ(size_t(2.0 * CSynth::kRate), samples.size());
    float peak = 0, step = 0, edge = 0;
    for (size_t i = 0; i < samples.size(); i++) {
      peak = std::max(peak, std::fabs(samples[i]));
      if (i) step = std::max(step, std::fabs(samples[i] - samples[i - 1]));
      if (i < 200 || i + 200 >= samples.size()) edge = std::max(edge, std::fabs(samples[i]));
    }
    EXPECT_LE(peak, 0.905f);  // the gain, give or take the offset taken out
    CLoudness meter;
    ASSERT_EQ(1, meter.Measure(samples, CSynth::kRate, true));
    EXPECT_NEAR(-26.0, meter.GetIntegrated(), 0.2) << "not at the loudness asked for";
    EXPECT_LE(std::fabs(samples.front() - samples.back()), step);
    EXPECT_LT(edge, peak * 0.05f) << "the loop starts or joins where the work is loud";
    sounds.push_back(samples);
  }
  for (size_t i = 0; i < sounds.size(); i++)
    for (size_t j = i + 1; j < sounds.size(); j++) EXPECT_NE(sounds[i], sounds[j]);
  for (const char* s : {"voice=foley kind=hammer pattern=x. step=0.2 length=1", "voice=foley kind=kazoo loop=1 length=1",
                        "voice=foley kind=roller pattern=\".x.\" loop=1 length=1",
                        "voice=foley kind=drill pattern=\"\" loop=1 length=1"}) {
    CTemplate::Vars r;
    std::string sError;
    std::vector<float> samples;
    ASSERT_TRUE(CTemplate::ParseVars(s, r, sError));
    EXPECT_FALSE(CSynth::Render(r, samples, sError)) << s;
  }
}

TEST(Synth, AmbiencesJoinWithoutRumbleOrOffset) {
  // The mean power of the DFT bins from lo to hi Hz, every 5 Hz.
  auto Power = [](const std::vector<float>& v, double lo, double hi) {
    double sum = 0;
    int nBins = 0;
    for (double hz = lo; hz <= hi; hz += 5, nBins++) {
      double re = 0, im = 0;
      for (size_t i = 0; i < v.size(); i++) {
        const double w = 2 * 3.14159265358979 * hz * double(i) / CSynth::kRate;
        re += v[i] * std::cos(w);
        im -= v[i] * std::sin(w);
      }
      sum += re * re + im * im;
    }
    return sum / nBins;
  };
  for (const char* sScene : {"park", "town", "country"}) {
    SCOPED_TRACE(sScene);
    CTemplate::Vars recipe;
    std::string sError;
    ASSERT_TRUE(CTemplate::ParseVars(std::string("voice=birds seed=x length=8 density=0.6 gain=0.6 scene=") + sScene,
                                     recipe, sError));
    std::vector<float> v;
    ASSERT_TRUE(CSynth::Render(recipe, v, sError)) << sError;
    ASSERT_EQ(size_t(8 * CSynth::kRate), v.size());
    double mean = 0, steps = 0;
    float peak = 0;
    for (size_t i = 0; i < v.size(); i++) {
      mean += v[i];
      peak = std::max(peak, std::fabs(v[i]));
      if (i) steps += std::fabs(v[i] - v[i - 1]);
    }
    EXPECT_NEAR(0.6, peak, 0.01);
    EXPECT_LT(std::fabs(mean / double(v.size())), 1e-4) << "no offset";
    // The join is no larger a step than the sound's ordinary ones.
    EXPECT_LT(std::fabs(v.front() - v.back()), 4 * steps / double(v.size()));
    // Below 80 Hz at least 20 dB under the breeze's band.
    EXPECT_LT(Power(v, 20, 75), 0.01 * Power(v, 400, 800));
  }
}

TEST(Synth, OggCarriesOrigSizeAndTheRate) {
  std::vector<float> samples(CSynth::kRate / 2);
  for (size_t i = 0; i < samples.size(); i++) samples[i] = float(0.3 * std::sin(i * 0.05));
  std::string sOgg, sError;
  ASSERT_TRUE(CSynth::WriteOgg(samples, 1234, sOgg, sError)) << sError;
  EXPECT_EQ("OggS", sOgg.substr(0, 4));
  EXPECT_NE(std::string::npos, sOgg.find("ORIGSIZE=" + std::to_string(samples.size() * 2)));
  std::string sAgain;
  ASSERT_TRUE(CSynth::WriteOgg(samples, 1234, sAgain, sError));
  EXPECT_EQ(sOgg, sAgain);  // the same bytes every time
}

void Write(const std::string& sPath, const std::string& sText) {
  fs::create_directories(fs::path(sPath).parent_path());
  std::ofstream(sPath, std::ios::binary) << sText;
}

std::string Read(const std::string& sPath) {
  std::ifstream in(sPath, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A small content folder with one family, two recipes, a sound, an
// animation, an information file, a font and the start-up file.
class ContentBuilderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_sContent = m_dir.File("content");
    const std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{{W}}\" height=\"{{H}}\">"
        "<rect width=\"{{W}}\" height=\"{{H}}\" rx=\"4\" fill=\"{{FACE}}\"/></svg>";
    Write(m_sContent + "/art/families/tile.svg", svg);
    Write(m_sContent + "/art/families/tile.tsv", "*\tFACE=#F2B13C\n2\tFACE=#E39A1F\n");
    Write(m_sContent + "/art/recipes/a.tsv",
          "# set\tfamily\tframes\tsize\tvariables\n"
          "GAME/IMAGES/TILES\ttile\t1-3\t20x10\n"
          "LOGO/SCREENS/LOGO\ttile\t-\t32x24\tOPAQUE=1 FACE=#9ED8F5\n");
    Write(m_sContent + "/audio/sounds.tsv", "GAME/SOUNDS/TICK.WAV\tvoice=click gain=0.5\n");
    Write(m_sContent + "/anis/GAME/ANIS/CYCLE100.txt", "action=next delay=100 state=repeat\n");
    Write(m_sContent + "/tree/INFO/GAME.ZIF", "[servers]\nhighscore=localhost\n");
    Write(m_sContent + "/lang/english/a.zif", "[string]\nID=GAME_TITLE\nval=Gablewood 2: Valley Pride\n");
    Write(m_sContent + "/folders.txt", "TITLE\n");
    Write(m_sContent + "/startup.zif", "[STARTUP]\nnowindowmenu=true\n");
    Write(m_dir.File("font.ttf"), "not really a font");
    Write(m_sContent + "/fonts.txt", "Primary\tPRIMARY\t" + m_dir.File("font.ttf") + "\tdefault=true\n");
    m_opt.sContentDir = m_sContent;
    m_opt.sWorkDir = m_dir.File("work");
    m_opt.sDataDir = m_dir.File("data");
    m_opt.nJobs = 2;
    setenv("SOURCE_DATE_EPOCH", "1767225600", 1);
  }

  bool Build(int& nMade) {
    CContentBuilder builder(m_opt);
    bool bOk = builder.Run();
    nMade = builder.GetMade();
    return bOk;
  }

  gwtest::TempDir m_dir;
  std::string m_sContent;
  CContentBuilder::Options m_opt;
};

TEST_F(ContentBuilderTest, BuildsTheTreeAndPacksItAgainOnlyWhatChanged) {
  int nMade = 0;
  ASSERT_TRUE(Build(nMade));
  // 3 tiles + screen + sound + ani + GAME.ZIF + language file + font + 2 sheets
  EXPECT_EQ(11, nMade);
  std::string sTree = m_opt.sWorkDir + "/tree/";
  int w = 0, h = 0;
  ASSERT_TRUE(CArtRenderer::PngSize(Read(sTree + "GAME/IMAGES/TILES/2.PNG"), w, h));
  EXPECT_EQ(20, w);
  EXPECT_EQ(10, h);
  std::string sScreen = Read(sTree + "LOGO/SCREENS/LOGO.PNG");
  EXPECT_EQ(2, sScreen[25]);  // opaque 24-bit
  EXPECT_NE(std::string::npos, Read(sTree + "INFO/GAME.ZIF").find("[font]\nname=Primary\nfile=fonts/PRIMARY.ttf\ndefault=true\n"));
  EXPECT_TRUE(fs::is_directory(sTree + "TITLE"));
  EXPECT_TRUE(fs::exists(m_opt.sWorkDir + "/sheets/GAME_IMAGES_TILES.png"));
  std::string sRez = Read(m_opt.sDataDir + "/MAIN.REZ");
  EXPECT_EQ("[STARTUP]\nnowindowmenu=true\n", Read(m_opt.sDataDir + "/startup.zif"));

  CRezMgr mgr;
  ASSERT_TRUE(mgr.Open((m_opt.sDataDir + "/MAIN.REZ").c_str()));
  EXPECT_NE(nullptr, mgr.GetRezFromPath("GAME_IMAGES_TILES_3", CRezMgr::StrToType("PNG")));
  EXPECT_NE(nullptr, mgr.GetRezFromPath("GAME_ANIS_CYCLE100", CRezMgr::StrToType("ANI")));
  EXPECT_NE(nullptr, mgr.GetRezFromPath("FONTS_PRIMARY", CRezMgr::StrToType("TTF")));
  mgr.Close();

  // Nothing changed: nothing is made, and the archive has the same bytes.
  ASSERT_TRUE(Build(nMade));
  EXPECT_EQ(0, nMade);
  EXPECT_EQ(sRez, Read(m_opt.sDataDir + "/MAIN.REZ"));

  // A changed information file is copied again, and only it.
  Write(m_sContent + "/tree/INFO/GAME.ZIF", "[servers]\nhighscore=127.0.0.1\n");
  ASSERT_TRUE(Build(nMade));
  EXPECT_EQ(1, nMade);
  EXPECT_NE(std::string::npos, Read(m_opt.sWorkDir + "/tree/INFO/GAME.ZIF").find("127.0.0.1"));
  // A changed sound recipe remakes the sound only.
  Write(m_sContent + "/audio/sounds.tsv", "GAME/SOUNDS/TICK.WAV\tvoice=click gain=0.4\n");
  ASSERT_TRUE(Build(nMade));
  EXPECT_EQ(1, nMade);
  // A changed family remakes the family's four pictures and the two sheets.
  Write(m_sContent + "/art/families/tile.tsv", "*\tFACE=#F2B13C\n2\tFACE=#E39A1F\n3\tFACE=#FFD36B\n");
  ASSERT_TRUE(Build(nMade));
  EXPECT_EQ(6, nMade);
  // A changed recipe row remakes its own pictures and sheet.
  Write(m_sContent + "/art/recipes/a.tsv",
        "GAME/IMAGES/TILES\ttile\t1-3\t20x10\n"
        "LOGO/SCREENS/LOGO\ttile\t-\t32x24\tOPAQUE=1 FACE=#7CC35A\n");
  ASSERT_TRUE(Build(nMade));
  EXPECT_EQ(2, nMade);
}

// A picture that nests another family or a finished picture is made again
// when what it nests changes, and a nested name that does not exist fails
// the build.
TEST_F(ContentBuilderTest, NestedTemplatesAreRemadeWhenWhatTheyNestChanges) {
  Write(m_sContent + "/art/families/frame.svg",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{{W}}\" height=\"{{H}}\">"
        "{{>tile W=W/2; H=H/2}}<g transform=\"translate(4 4)\">{{>@MAPS/IMAGES/BKGNDS/LEVEL01}}</g></svg>");
  Write(m_sContent + "/art/override/MAPS/IMAGES/BKGNDS/LEVEL01.svg",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"><rect id=\"a\" width=\"8\" height=\"8\" fill=\"#4E9A5B\"/></svg>");
  Write(m_sContent + "/art/recipes/b.tsv", "GAME/IMAGES/FRAMES\tframe\t1,2\t24x16\n");
  int nMade = 0;
  ASSERT_TRUE(Build(nMade));
  std::string sFrame = Read(m_opt.sWorkDir + "/tree/GAME/IMAGES/FRAMES/1.PNG");
  ASSERT_FALSE(sFrame.empty());
  ASSERT_TRUE(Build(nMade));
  EXPECT_EQ(0, nMade);
  // The nested family changes: its own four pictures, the two frames that
  // nest it and the three sheets.
  Write(m_sContent + "/art/families/tile.tsv", "*\tFACE=#4C74B9\n");
  ASSERT_TRUE(Build(nMade));
  EXPECT_EQ(9, nMade);
  EXPECT_NE(sFrame, Read(m_opt.sWorkDir + "/tree/GAME/IMAGES/FRAMES/1.PNG"));
  // The nested picture changes: the frames and their sheet.
  Write(m_sContent + "/art/override/MAPS/IMAGES/BKGNDS/LEVEL01.svg",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"><rect width=\"8\" height=\"8\" fill=\"#D9534F\"/></svg>");
  ASSERT_TRUE(Build(nMade));
  EXPECT_EQ(3, nMade);
  Write(m_sContent + "/art/families/frame.svg", "<svg>{{>nosuch W=1}}</svg>");
  EXPECT_FALSE(Build(nMade));
}

TEST_F(ContentBuilderTest, HandMadePictureReplacesTheGeneratedOneAndStaleFilesGo) {
  int nMade = 0;
  ASSERT_TRUE(Build(nMade));
  std::string sMine, sError;
  ASSERT_TRUE(CArtRenderer::RenderSvg("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"7\" height=\"5\"/>", 7, 5,
                                      false, sMine, sError));
  Write(m_sContent + "/art/override/GAME/IMAGES/TILES/1.png", sMine);
  ASSERT_TRUE(Build(nMade));
  EXPECT_EQ(2, nMade);  // the picture and its sheet
  EXPECT_EQ(sMine, Read(m_opt.sWorkDir + "/tree/GAME/IMAGES/TILES/1.PNG"));
  // A recipe row taken out takes its pictures out of the tree.
  Write(m_sContent + "/art/recipes/a.tsv", "GAME/IMAGES/TILES\ttile\t1-2\t20x10\n");
  ASSERT_TRUE(Build(nMade));
  EXPECT_FALSE(fs::exists(m_opt.sWorkDir + "/tree/GAME/IMAGES/TILES/3.PNG"));
  EXPECT_FALSE(fs::exists(m_opt.sWorkDir + "/tree/LOGO/SCREENS/LOGO.PNG"));
}

TEST_F(ContentBuilderTest, BrokenSourcesFailAndWriteNoArchive) {
  Write(m_sContent + "/art/recipes/b.tsv", "GAME/IMAGES/BAD\tnosuchfamily\t1\t10x10\nGAME/IMAGES/BAD2\ttile\t1-\t10x10\n");
  int nMade = 0;
  EXPECT_FALSE(Build(nMade));
  EXPECT_FALSE(fs::exists(m_opt.sDataDir + "/MAIN.REZ"));
}

// The colour (0xRRGGBB) of a pixel of a PNG, or -1.
long PixelOf(const std::string& sPng, int x, int y) {
  struct Reader {
    const std::string* p;
    size_t n;
  } r{&sPng, 0};
  cairo_surface_t* pSurf = cairo_image_surface_create_from_png_stream(
      [](void* pClosure, unsigned char* pData, unsigned int nLen) {
        Reader* pR = static_cast<Reader*>(pClosure);
        if (pR->n + nLen > pR->p->size()) return CAIRO_STATUS_READ_ERROR;
        memcpy(pData, pR->p->data() + pR->n, nLen);
        pR->n += nLen;
        return CAIRO_STATUS_SUCCESS;
      },
      &r);
  long c = -1;
  if (cairo_surface_status(pSurf) == CAIRO_STATUS_SUCCESS && x < cairo_image_surface_get_width(pSurf) &&
      y < cairo_image_surface_get_height(pSurf)) {
    cairo_surface_flush(pSurf);
    const unsigned char* pRow = cairo_image_surface_get_data(pSurf) + y * cairo_image_surface_get_stride(pSurf);
    uint32_t v;
    memcpy(&v, pRow + 4 * x, 4);
    c = long(v & 0xFFFFFF);
  }
  cairo_surface_destroy(pSurf);
  return c;
}

// A picture can show other finished pictures of the pack where its recipe
// places them; it follows them when they change, and a missing one fails.
TEST_F(ContentBuilderTest, PicturesShowTheFinishedPiecesTheyName) {
  Write(m_sContent + "/art/families/board.svg",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{{W}}\" height=\"{{H}}\">"
        "<rect width=\"{{W}}\" height=\"{{H}}\" fill=\"#FFFFFF\"/>{{SVGPIECES}}</svg>");
  Write(m_sContent + "/art/families/board.tsv", "*\tPIECES=\"\" SVGPIECES=\"\"\n");
  Write(m_sContent + "/art/recipes/b.tsv",
        "GAME/IMAGES/BOARD\tboard\t-\t40x20\tOPAQUE=1 PIECES=\"GAME/IMAGES/TILES/2 20 0 20 10; LOGO/SCREENS/LOGO 0 10 16\"\n");
  int nMade = 0;
  ASSERT_TRUE(Build(nMade));
  const std::string sBoard = m_opt.sWorkDir + "/tree/GAME/IMAGES/BOARD.PNG";
  EXPECT_EQ(0xFFFFFF, PixelOf(Read(sBoard), 5, 5));
  EXPECT_EQ(0xE39A1F, PixelOf(Read(sBoard), 30, 5));  // the tile, frame 2
  EXPECT_EQ(0x9ED8F5, PixelOf(Read(sBoard), 8, 15));  // the screen, 16 px wide
  EXPECT_EQ(0xFFFFFF, PixelOf(Read(sBoard), 30, 15));

  // The tile's frame changes colour: the board is made again with it.
  Write(m_sContent + "/art/families/tile.tsv", "*\tFACE=#F2B13C\n2\tFACE=#4CAF50\n");
  ASSERT_TRUE(Build(nMade));
  EXPECT_EQ(0x4CAF50, PixelOf(Read(sBoard), 30, 5));
  ASSERT_TRUE(Build(nMade));
  EXPECT_EQ(0, nMade);

  // A piece that is not a finished picture fails the build.
  Write(m_sContent + "/art/recipes/b.tsv", "GAME/IMAGES/BOARD\tboard\t-\t40x20\tPIECES=\"GAME/IMAGES/NONE/1 0 0 10\"\n");
  EXPECT_FALSE(Build(nMade));
}

}  // namespace
