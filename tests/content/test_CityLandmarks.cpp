// Each city is one place in words and pictures: the landmarks its words
// name (the mayor's lines, its levels' and bonus level's lines, the name
// of its gift) are landmarks its pictures show (every map of the city, its
// sign footer, its island on the globe), and the pictures show every
// landmark the table gives the city. Words every city hears (the common
// talk, the globe guide, the letters a level range can bring) name only
// landmarks all those cities share.
//
// The words come from the built pack; the pictures' landmarks are the
// marked parts of their drawings (id="sea", id="lighthouse"..., on the
// globe id="city3-lighthouse"...) in the content sources.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/rezmgr/RezMgr.h"
#include "game/sim/LevelMgr.h"

namespace {

// A landmark and the words that name it (whole words, any case).
struct Landmark {
  const char* sName;
  const char* sWords;
};
const Landmark kLandmarks[] = {
    {"sea", "seas?|seaside|ocean|tides?|ahoy|sailors?|ship\\w*|sail\\w*|harbor|beach|bay|shore|coast"},
    {"lighthouse", "lighthouses?"},
    {"windmill", "windmills?"},
    {"hills", "hills?|hillside"},
    {"river", "rivers?|riverbank"},
    {"bridge", "bridges?"},
    {"lake", "lakes?|lakeside|ponds?"},
    {"creek", "creeks?"},
    {"barn", "barns?"},
    {"forest", "forests?|woods"},
    {"mountains", "mountains?|peaks?|snowy?|summits?"},
    // Open water of any kind: the sea, a river, a lake or a creek shows it.
    {"water", "water\\w*|wharf|docks?|piers?|quays?"},
};

// What each city's pictures show.
const std::map<int, std::set<std::string>> kCities = {
    {1, {"hills", "windmill"}}, {2, {"river", "bridge"}}, {3, {"sea", "lighthouse"}}, {4, {"lake"}},
    {5, {"creek", "barn"}},     {6, {"forest"}},          {7, {"mountains"}},         {8, {}},
};

// The landmarks that show open water.
const char* const kWaters[] = {"sea", "river", "lake", "creek"};

// The cities' names, checked against their own pictures on their own: in
// every other text a name is a name ("Cedar Bay" said in Brookfield names
// no bay there).
const char* const kNames[] = {"Maple Hollow", "Brookfield", "Cedar Bay",   "Sunny Vale",
                              "Willow Creek", "Pine Ridge", "Summit Glen", "Golden Meadow"};

// The landmarks a text names, each with the word that names it; the
// cities' names count only when bNames is set.
std::map<std::string, std::string> Named(std::string s, bool bNames = false) {
  for (size_t p; (p = s.find("\\n")) != std::string::npos;) s.replace(p, 2, " ");
  for (const char* sName : kNames)
    for (size_t p; !bNames && (p = s.find(sName)) != std::string::npos;) s.replace(p, strlen(sName), " ");
  std::map<std::string, std::string> out;
  for (const Landmark& l : kLandmarks) {
    std::smatch m;
    if (std::regex_search(s, m, std::regex(std::string("\\b(") + l.sWords + ")\\b", std::regex::icase)))
      out[l.sName] = m.str(0);
  }
  return out;
}

std::string ReadFile(const std::string& sPath) {
  std::ifstream in(sPath, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A file's text without its comment lines.
std::string WithoutComments(const std::string& s) {
  std::istringstream in(s);
  std::string sLine, out;
  while (std::getline(in, sLine))
    if (sLine.empty() || sLine[0] != '#') out += sLine + "\n";
  return out;
}

class CityLandmarks : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string sRez = std::string(GW_CONTENT_DATA) + "/MAIN.REZ";
    ASSERT_TRUE(m_Rez.Open(sRez.c_str())) << sRez;
  }
  void TearDown() override { m_Rez.Close(); }

  std::string Talk(const std::string& sPath) {
    CRezItm* pItem = m_Rez.GetRezFromPath(sPath.c_str(), CRezMgr::StrToType("ZIF"));
    if (!pItem) return std::string();
    const BYTE* p = pItem->Load();
    std::string s = p ? std::string(reinterpret_cast<const char*>(p), pItem->GetSize()) : std::string();
    pItem->UnLoad();
    return WithoutComments(s);
  }
  // Fails for every landmark the text names that the pictures of the
  // shown set do not show (open water with any of its kinds).
  static void ExpectOnly(const std::string& sText, const std::set<std::string>& shown, const std::string& sWhat,
                         bool bNames = false) {
    std::set<std::string> allowed = shown;
    for (const char* sWater : kWaters)
      if (shown.count(sWater)) allowed.insert("water");
    for (const auto& kv : Named(sText, bNames))
      EXPECT_TRUE(allowed.count(kv.first)) << sWhat << " speaks of the " << kv.first << " (\"" << kv.second
                                           << "\"), which its pictures do not show";
  }
  static std::set<std::string> Shared(const std::set<int>& cities) {
    std::set<std::string> out;
    bool bFirst = true;
    for (int c : cities) {
      const std::set<std::string>& s = kCities.at(c);
      if (bFirst) {
        out = s;
        bFirst = false;
        continue;
      }
      std::set<std::string> both;
      for (const std::string& l : out)
        if (s.count(l)) both.insert(l);
      out = both;
    }
    return out;
  }

  CRezMgr m_Rez;
};

// Every level and casual map speaks only of its own city's landmarks, and
// its map shows all of them.
TEST_F(CityLandmarks, EveryLevelsWordsAndMapDescribeItsOwnCity) {
  struct Level {
    const LevelData_struct* p;
    std::string sLabel, sOwnTalk;
  };
  std::vector<Level> levels;
  for (int n = 1; n <= LEVEL_LAST_CAREER; n++)
    levels.push_back({&g_LevelCareerData[n], "level " + std::to_string(n), "TALKS\\LEVELS\\LEVEL" + std::to_string(n)});
  for (int n = 1; n <= LEVEL_LAST_ENDLESS; n++)
    levels.push_back({&g_LevelEndlessData[n], "casual map " + std::to_string(n), std::string()});
  for (const Level& l : levels) {
    const int nCity = l.p->nCityID;
    ASSERT_TRUE(kCities.count(nCity)) << l.sLabel << " belongs to no city";
    const std::set<std::string>& shown = kCities.at(nCity);
    if (!l.sOwnTalk.empty()) ExpectOnly(Talk(l.sOwnTalk), shown, l.sLabel + " (city " + std::to_string(nCity) + ")");
    std::string sMap = l.p->sMapImage;
    for (char& ch : sMap) ch = char(toupper(static_cast<unsigned char>(ch)));
    const std::string sSvg = ReadFile(std::string(GW_CONTENT_DIR) + "/art/override/MAPS/IMAGES/BKGNDS/" + sMap + ".svg");
    ASSERT_FALSE(sSvg.empty()) << l.sLabel << ": no map " << sMap;
    for (const std::string& sLandmark : shown)
      EXPECT_NE(sSvg.find("id=\"" + sLandmark + "\""), std::string::npos)
          << l.sLabel << ": its map " << sMap << " does not show the " << sLandmark << " of city " << nCity;
  }
}

// Each city's mayor and gift speak of what the city's pictures show; its
// sign footer and its island on the globe show every landmark of the city.
TEST_F(CityLandmarks, MayorsGiftsFootersAndIslandsShowTheirCity) {
  // The gift names, in city order, from the gift sign's recipe.
  const std::string sGifts = ReadFile(std::string(GW_CONTENT_DIR) + "/art/families/giftsign.tsv");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(sGifts, m, std::regex("GIFTNAME=\"\\{\\{=pick\\(N,''((,'[^']*'){8})\\)")));
  std::vector<std::string> gifts;
  const std::string sList = m[1].str();
  const std::regex quoted("'([^']*)'");
  for (std::sregex_iterator it(sList.begin(), sList.end(), quoted), end; it != end; ++it)
    gifts.push_back((*it)[1].str());
  ASSERT_EQ(8u, gifts.size());
  // The cities' names as the game and the gift sign write them: the names
  // this test knows, each naming only what its own city shows.
  ASSERT_TRUE(std::regex_search(sGifts, m, std::regex("CITYNAME=\"\\{\\{=pick\\(N,''((,'[^']*'){8})\\)")));
  const std::string sNames = m[1].str(), sTexts = Talk("INFO\\LANG-ENGLISH");
  std::vector<std::string> names;
  for (std::sregex_iterator it(sNames.begin(), sNames.end(), quoted), end; it != end; ++it)
    names.push_back((*it)[1].str());
  ASSERT_EQ(8u, names.size());
  for (int c = 1; c <= 8; c++) {
    const std::string sKey = "ID=ZPS_LEVELMGR_CITY_" + std::to_string(c) + "\nval=" + kNames[c - 1] + "\n";
    EXPECT_NE(sTexts.find(sKey), std::string::npos) << "the game names city " << c << " otherwise";
  }

  const std::string sFooter = ReadFile(std::string(GW_CONTENT_DIR) + "/art/families/footer.svg");
  const std::string sGlobe = ReadFile(std::string(GW_CONTENT_DIR) + "/art/override/GLOBE/IMAGES/SCREENS/1.svg");
  ASSERT_FALSE(sFooter.empty());
  ASSERT_FALSE(sGlobe.empty());
  for (const auto& kv : kCities) {
    const int c = kv.first;
    const std::string sCity = "city " + std::to_string(c);
    ExpectOnly(Talk("TALKS\\PEOPLE\\PERSON" + std::to_string(c)), kv.second, "the mayor of " + sCity);
    ExpectOnly(gifts[size_t(c - 1)], kv.second, "the gift of " + sCity);
    EXPECT_EQ(kNames[c - 1], names[size_t(c - 1)]);
    ExpectOnly(names[size_t(c - 1)], kv.second, "the name of " + sCity, true);
    // The footer's drawing of the city: its block of the template.
    const std::string sOpen = "{{?CITY==" + std::to_string(c) + "}}";
    const size_t nOpen = sFooter.find(sOpen);
    ASSERT_NE(nOpen, std::string::npos) << "the footer draws nothing for " << sCity;
    const std::string sBlock = sFooter.substr(nOpen, sFooter.find("{{/?}}", nOpen) - nOpen);
    for (const std::string& sLandmark : kv.second) {
      EXPECT_NE(sBlock.find("id=\"" + sLandmark + "\""), std::string::npos)
          << "the footer of " << sCity << " does not show its " << sLandmark;
      EXPECT_NE(sGlobe.find("id=\"city" + std::to_string(c) + "-" + sLandmark), std::string::npos)
          << "the globe's island of " << sCity << " does not show its " << sLandmark;
    }
  }
}

// Words that every city hears name no landmark, and a letter names only
// landmarks of every city whose levels it can come after.
TEST_F(CityLandmarks, CommonWordsAndLettersFitEveryCityTheyReach) {
  std::set<int> all;
  for (const auto& kv : kCities) all.insert(kv.first);
  std::vector<std::string> common = {"TALKS\\GENERAL", "TALKS\\GLOBER", "TALKS\\WORKER", "TALKS\\PEOPLE\\PERSON9"};
  for (int n = 1; n <= 6; n++) common.push_back("TALKS\\HOODS\\HOOD" + std::to_string(n));
  for (const std::string& sPath : common) {
    const std::string s = Talk(sPath);
    EXPECT_FALSE(s.empty()) << sPath;
    ExpectOnly(s, Shared(all), sPath);
  }

  struct Mail {
    const char* sPath;
    bool bCasual;
  };
  for (const Mail& mail : {Mail{"MAIL\\CAREERMAIL", false}, Mail{"MAIL\\ENDLESSMAIL", true}}) {
    const std::string s = Talk(mail.sPath);
    ASSERT_FALSE(s.empty()) << mail.sPath;
    std::istringstream in(s);
    std::string sLine, sName, sText;
    int nMin = 0, nMax = 0, nLetters = 0;
    auto Check = [&]() {
      if (sName.empty()) return;
      nLetters++;
      std::set<int> cities;
      if (mail.bCasual) {
        for (int n = 1; n <= LEVEL_LAST_ENDLESS; n++) cities.insert(g_LevelEndlessData[n].nCityID);
      } else {
        const int nLast = nMax <= 0 ? LEVEL_LAST_CAREER : std::min(nMax, int(LEVEL_LAST_CAREER));
        for (int n = std::max(1, nMin); n <= nLast; n++) cities.insert(g_LevelCareerData[n].nCityID);
      }
      ExpectOnly(sText, Shared(cities), std::string(mail.sPath) + " letter " + sName);
    };
    while (std::getline(in, sLine)) {
      if (!sLine.empty() && sLine.back() == '\r') sLine.pop_back();
      if (!sLine.empty() && sLine[0] == '[') {
        Check();
        sName = sLine.substr(1, sLine.find(']') - 1);
        sText.clear();
        nMin = nMax = 0;
      } else if (sLine.rfind("Text=", 0) == 0) {
        sText = sLine.substr(5);
      } else if (sLine.rfind("MinLevel=", 0) == 0) {
        nMin = atoi(sLine.c_str() + 9);
      } else if (sLine.rfind("MaxLevel=", 0) == 0) {
        nMax = atoi(sLine.c_str() + 9);
      }
    }
    Check();
    EXPECT_GT(nLetters, 0) << mail.sPath;
  }
}

}  // namespace
