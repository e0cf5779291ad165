// The content pack checker: reads manifest.tsv and the built MAIN.REZ,
// prints per kind how many rows are present and which are missing, and lints
// what exists (names, markers, picture and sound formats, ORIGSIZE, equal-size
// pairs, animation files, information-file syntax, text formats and limits).
// It fails on a broken rule and on any missing required row of the whole
// manifest; optional rows are only counted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/rezmgr/RezMgr.h"
#include "platform/kitimage/KitImage.h"
#include "lib/info/ZepInfo.h"
#include "lib/oggvorbis/ZepDecodeOggFromMemToMem.h"
#include "tools/loudness/Loudness.h"

namespace {

struct Row {
  std::string sPath, sKind, sFrames, sFormat, sUsedBy, sNotes;
};

std::string ReadWhole(const std::string& sPath) {
  std::ifstream in(sPath, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<Row> ReadManifest(const std::string& sPath) {
  std::vector<Row> rows;
  std::istringstream in(ReadWhole(sPath));
  std::string sLine;
  bool bHeader = true;
  while (std::getline(in, sLine)) {
    if (bHeader) {
      bHeader = false;
      continue;
    }
    std::vector<std::string> c;
    std::istringstream cols(sLine);
    std::string s;
    while (std::getline(cols, s, '\t')) c.push_back(s);
    if (c.size() < 6) continue;
    rows.push_back(Row{c[0], c[1], c[2], c[3], c[4], c[5]});
  }
  return rows;
}

std::string Upper(std::string s) {
  for (char& c : s) c = char(toupper(static_cast<unsigned char>(c)));
  return s;
}

// The pack, read back through the archive manager: item path -> bytes.
struct Pack {
  std::map<std::string, std::string> items;  // "GAME/IMAGES/OK/1.PNG"
  std::set<std::string> dirs;                // "GAME/IMAGES/OK"
};

void Walk(CRezDir* pDir, const std::string& sPrefix, Pack& pack) {
  for (CRezTyp* pTyp = pDir->GetFirstType(); pTyp; pTyp = pDir->GetNextType(pTyp)) {
    char sType[8] = {0};
    CRezMgr::TypeToStr(pTyp->GetType(), sType);
    for (CRezItm* pItm = pDir->GetFirstItem(pTyp); pItm; pItm = pDir->GetNextItem(pItm)) {
      std::string sBytes;
      if (const BYTE* p = pItm->Load()) sBytes.assign(reinterpret_cast<const char*>(p), pItm->GetSize());
      pack.items[sPrefix + pItm->GetName() + "." + sType] = sBytes;
      pItm->UnLoad();
    }
  }
  for (CRezDir* pSub = pDir->GetFirstSubDir(); pSub; pSub = pDir->GetNextSubDir(pSub)) {
    std::string sPath = sPrefix + pSub->GetDirName();
    pack.dirs.insert(sPath);
    Walk(pSub, sPath + "/", pack);
  }
}

// The whole built pack, read back through the archive manager; empty when
// the archive cannot be opened.
Pack ReadPack() {
  std::string sRez = std::string(GW_CONTENT_DATA) + "/MAIN.REZ";
  CRezMgr mgr;
  Pack pack;
  if (mgr.Open(sRez.c_str())) Walk(mgr.GetRootDir(), "", pack);
  return pack;
}

uint32_t Le32(const std::string& s, size_t p) {
  return uint32_t(uint8_t(s[p])) | uint32_t(uint8_t(s[p + 1])) << 8 | uint32_t(uint8_t(s[p + 2])) << 16 |
         uint32_t(uint8_t(s[p + 3])) << 24;
}
uint32_t Be32(const std::string& s, size_t p) {
  return uint32_t(uint8_t(s[p])) << 24 | uint32_t(uint8_t(s[p + 1])) << 16 | uint32_t(uint8_t(s[p + 2])) << 8 |
         uint32_t(uint8_t(s[p + 3]));
}

// PNG header: size and colour type; false when no PNG.
bool PngInfo(const std::string& s, int& w, int& h, int& nDepth, int& nColour) {
  if (s.size() < 33 || s.compare(1, 3, "PNG") != 0 || s.compare(12, 4, "IHDR") != 0) return false;
  w = int(Be32(s, 16));
  h = int(Be32(s, 20));
  nDepth = uint8_t(s[24]);
  nColour = uint8_t(s[25]);
  return true;
}

// The conversions of a printf format, without flags and widths ("%-5.2li" -> "li").
std::vector<std::string> Conversions(const std::string& s) {
  std::vector<std::string> out;
  for (size_t i = 0; i < s.size(); i++) {
    if (s[i] != '%') continue;
    if (i + 1 < s.size() && s[i + 1] == '%') {
      i++;
      continue;
    }
    size_t j = i + 1;
    while (j < s.size() && strchr("-+ #0123456789.*", s[j])) j++;
    std::string sConv;
    while (j < s.size() && strchr("hlLqjzt", s[j])) sConv += s[j++];
    if (j < s.size()) sConv += s[j];
    out.push_back(sConv);
    i = j;
  }
  return out;
}

// Frame numbers of a manifest frame list; false for "first-last", "1-n", "any".
bool ParseFrames(std::string sSpec, std::vector<int>& frames) {
  size_t nCut = sSpec.find_first_of(" (");
  if (nCut != std::string::npos) sSpec = sSpec.substr(0, nCut);
  std::istringstream in(sSpec);
  std::string part;
  while (std::getline(in, part, ',')) {
    char* pEnd = nullptr;
    long a = strtol(part.c_str(), &pEnd, 10);
    if (pEnd == part.c_str()) return false;
    long b = a;
    if (*pEnd == '-') {
      const char* pB = pEnd + 1;
      b = strtol(pB, &pEnd, 10);
      if (pEnd == pB) return false;
    }
    if (*pEnd || b < a || b - a > 1000) return false;
    for (long n = a; n <= b; n++) frames.push_back(int(n));
  }
  return !frames.empty();
}

// The frame number of an item name: digits after the leading non-digits.
int FrameOf(const std::string& sName) {
  size_t i = 0;
  while (i < sName.size() && !isdigit(static_cast<unsigned char>(sName[i]))) i++;
  return i < sName.size() ? atoi(sName.c_str() + i) : 0;
}

class CChecker {
 public:
  CChecker(const std::vector<Row>& rows, const Pack& pack, const std::string& sDataDir)
      : m_Rows(rows), m_Pack(pack), m_sDataDir(sDataDir) {}

  void Run() {
    LoadTexts();
    LintItems();
    LintPairs();
    for (const Row& row : m_Rows) CheckRow(row);
  }

  std::vector<std::string> m_Lint;
  std::vector<std::string> m_MissingRequired;
  std::map<std::string, std::pair<int, int>> m_Counts;  // kind -> present, total
  std::map<std::string, std::vector<std::string>> m_Missing;
  int m_nPresent = 0;

 private:
  static std::string At(const Row& row) {
    static const std::regex at("at=([^;[:space:]]+)");
    std::smatch m;
    return std::regex_search(row.sNotes, m, at) ? m[1].str() : std::string();
  }

  bool Has(const std::string& sPath) const { return m_Pack.items.count(Upper(sPath)) > 0; }

  void LoadTexts() {
    auto it = m_Pack.items.find("INFO/LANG-ENGLISH.ZIF");
    if (it != m_Pack.items.end()) {
      CZepInfo info;
      info.LoadFromBuf(it->second.data(), int(it->second.size()));
      if (CZepInfoType* pType = info.GetType("string"))
        for (CZepInfoElem* e = pType->GetFirstElem(); e; e = e->Next()) {
          const char* sId = e->GetVal("ID", nullptr);
          const char* sVal = e->GetVal("val", nullptr);
          if (!sId) continue;
          if (m_Texts.count(sId)) m_Lint.push_back(std::string("text key given twice: ") + sId);
          m_Texts[sId] = sVal ? sVal : "";
        }
    }
    it = m_Pack.items.find("INFO/GAME.ZIF");
    if (it != m_Pack.items.end()) {
      CZepInfo info;
      info.LoadFromBuf(it->second.data(), int(it->second.size()));
      if (CZepInfoType* pType = info.GetType("font"))
        for (CZepInfoElem* e = pType->GetFirstElem(); e; e = e->Next()) {
          const char* sName = e->GetVal("name", nullptr);
          const char* sFile = e->GetVal("file", nullptr);
          if (sName && sFile) m_Fonts[Upper(sName)] = Upper(sFile);
        }
    }
    for (const auto& kv : m_Pack.items) {
      if (kv.first.compare(0, 6, "TALKS/") != 0) continue;
      CZepInfo info;
      info.LoadFromBuf(kv.second.data(), int(kv.second.size()));
      for (CZepInfoType* t = info.GetFirstType(); t; t = t->Next()) m_Topics.insert(Upper(t->GetTypeName()));
    }
  }

  void Lint(const std::string& sWhat) { m_Lint.push_back(sWhat); }

  void LintItems() {
    bool bHaveWav = false;
    std::string sWavFormat;
    for (const auto& kv : m_Pack.items) {
      const std::string& sPath = kv.first;
      const std::string& s = kv.second;
      // Names: no '_' and no load markers in any part.
      std::string sLower = sPath;
      for (char& c : sLower) c = char(tolower(static_cast<unsigned char>(c)));
      for (const char* sMark : {"-il", "-sm", "-nt", "_"})
        if (sLower.find(sMark) != std::string::npos) Lint(sPath + ": name holds '" + sMark + "'");
      if (s.empty()) {
        Lint(sPath + ": empty item");
        continue;
      }
      std::string sExt = sPath.substr(sPath.rfind('.') + 1);
      if (sExt == "PNG") {
        int w, h, nDepth, nColour;
        if (!PngInfo(s, w, h, nDepth, nColour))
          Lint(sPath + ": not a PNG");
        else if (nDepth != 8 || (nColour != 2 && nColour != 6))
          Lint(sPath + ": PNG must be 24-bit or 32-bit (depth " + std::to_string(nDepth) + ", colour type " +
               std::to_string(nColour) + ")");
        else if (sPath.find("/SCREENS/") != std::string::npos && (w != 1024 || h != 768 || nColour != 2))
          Lint(sPath + ": screens are opaque 1024 x 768");
      } else if (sExt == "WAV") {
        if (s.size() < 44 || s.compare(0, 4, "RIFF") != 0 || s.compare(8, 4, "WAVE") != 0 ||
            s.compare(12, 4, "fmt ") != 0 || uint8_t(s[20]) != 1) {
          Lint(sPath + ": WAV must be RIFF WAVE PCM with fmt first");
          continue;
        }
        std::string sFormat = s.substr(22, 14);
        if (Le32(s, 24) != 22050 || uint8_t(s[34]) != 16) Lint(sPath + ": WAV must be 16-bit 22050 Hz");
        if (bHaveWav && sFormat != sWavFormat) Lint(sPath + ": WAV format differs from the others");
        bHaveWav = true;
        sWavFormat = sFormat;
      } else if (sExt == "OGG") {
        size_t nId = s.find("\x01vorbis");
        size_t nComment = s.find("\x03vorbis");
        if (s.compare(0, 4, "OggS") != 0 || nId == std::string::npos || nComment == std::string::npos) {
          Lint(sPath + ": not an Ogg Vorbis stream");
          continue;
        }
        if (nId + 16 > s.size() || Le32(s, nId + 12) != 22050) Lint(sPath + ": Ogg must be 22050 Hz");
        if (s.find("ORIGSIZE=", nComment) == std::string::npos) Lint(sPath + ": Ogg without ORIGSIZE");
      } else if (sExt == "ANI") {
        LintAni(sPath, s);
      } else if (sExt == "ZIF") {
        LintZif(sPath, s);
        if (sPath.compare(0, 6, "TALKS/") == 0 || sPath.compare(0, 5, "MAIL/") == 0) LintTalkOrMail(sPath, s);
      }
    }
  }

  void LintAni(const std::string& sPath, const std::string& s) {
    if (s.size() < 32) return Lint(sPath + ": ANI shorter than its header");
    int32_t nCount = int32_t(Le32(s, 12));
    uint32_t nName = Le32(s, 16);
    if (nCount < 1) return Lint(sPath + ": ANI without commands");
    size_t p = 32 + size_t(nName);
    for (int32_t i = 0; i < nCount; i++) {
      if (p + 20 > s.size()) return Lint(sPath + ": ANI commands pass the end");
      uint16_t nFlags = uint16_t(uint8_t(s[p]) | uint8_t(s[p + 1]) << 8);
      p += 20;
      if (nFlags & 2) {
        size_t nEnd = s.find('\0', p);
        if (nEnd == std::string::npos) return Lint(sPath + ": ANI sound list without its NUL");
        p = nEnd + 1;
      }
    }
    if (p != s.size()) Lint(sPath + ": ANI has bytes after its commands");
  }

  void LintZif(const std::string& sPath, const std::string& s) {
    std::istringstream in(s);
    std::string sLine;
    int n = 0;
    while (std::getline(in, sLine)) {
      n++;
      std::string sWhere = sPath + ":" + std::to_string(n) + ": ";
      if (sLine.size() > 10239) Lint(sWhere + "line too long");
      if (!sLine.empty() && (sLine.back() == ' ' || sLine.back() == '\t' || sLine.back() == '\r'))
        Lint(sWhere + "trailing blank");
      size_t nStart = sLine.find_first_not_of(" \t");
      if (nStart == std::string::npos || sLine[nStart] == '#' || sLine[nStart] == '[') continue;
      size_t nEq = sLine.find('=');
      if (nEq == std::string::npos)
        Lint(sWhere + "neither [section] nor name=value");
      else if (nEq + 1 < sLine.size() && (sLine[nEq + 1] == ' ' || sLine[nEq + 1] == '\t'))
        Lint(sWhere + "blank after '='");
      // An inline comment would cut the value.
      size_t nHash = sLine.find('#', nEq);
      if (nEq != std::string::npos && nHash != std::string::npos && (nHash == 0 || sLine[nHash - 1] != '\\'))
        Lint(sWhere + "'#' inside a value (write \\#)");
    }
    CZepInfo info;
    if (!info.LoadFromBuf(s.data(), int(s.size()))) Lint(sPath + ": does not parse");
  }

  // Talk files: unique topics, at most 100; mail files: unique letters, at
  // most 200, MaxLevel not below MinLevel; lines at most 511 bytes.
  void LintTalkOrMail(const std::string& sPath, const std::string& s) {
    bool bMail = sPath.compare(0, 5, "MAIL/") == 0;
    std::set<std::string> names;
    std::istringstream in(s);
    std::string sLine;
    while (std::getline(in, sLine)) {
      if (sLine.size() > 511) Lint(sPath + ": line longer than 511 bytes");
      size_t nStart = sLine.find_first_not_of(" \t");
      if (nStart == std::string::npos || sLine[nStart] != '[' || sLine.compare(nStart, 2, "[[") == 0) continue;
      std::string sName = Upper(sLine.substr(nStart + 1, sLine.find(']') - nStart - 1));
      if (!names.insert(sName).second) Lint(sPath + ": element [" + sName + "] given twice");
    }
    if (names.size() > (bMail ? 200u : 100u)) Lint(sPath + ": too many elements");
    if (!bMail) return;
    CZepInfo info;
    info.LoadFromBuf(s.data(), int(s.size()));
    for (CZepInfoType* t = info.GetFirstType(); t; t = t->Next())
      for (CZepInfoElem* e = t->GetFirstElem(); e; e = e->Next()) {
        int nMin = e->GetValInt("MinLevel", 0), nMax = e->GetValInt("MaxLevel", 0);
        if (nMax != 0 && nMax < nMin) Lint(sPath + ": [" + t->GetTypeName() + "] MaxLevel below MinLevel");
      }
  }

  void LintPairs() {
    static const char* const pairs[] = {
        "GAME/IMAGES/BAR/OPP/BUBBLES/SMALL",      "GAME/IMAGES/BAR/OPP/BUBBLES/LARGE",
        "GAME/IMAGES/BAR/OPP/BUBBLES/WORKER",     "GAME/IMAGES/SIGNS/MAYORMESSAGE",
        "GAME/IMAGES/POPUPS/SIGN",                "GAME/IMAGES/HOUSES/ICONS/MAIL/COVER",
        "GAME/IMAGES/HOUSES/ICONS/ROYALTYCHECK/COVER", "GAME/IMAGES/TOPBAR/MAIN",
        "GAME/IMAGES/GOALS/MINI",                 "GAME/IMAGES/MAP/TITLE",
        "GAME/IMAGES/DUMMY/MAPS"};
    for (const char* sSet : pairs) {
      std::string a = std::string(sSet) + "/0.PNG", b = std::string(sSet) + "/1.PNG";
      auto ia = m_Pack.items.find(a), ib = m_Pack.items.find(b);
      if (ia == m_Pack.items.end() || ib == m_Pack.items.end()) continue;
      int w1, h1, w2, h2, d, c;
      if (PngInfo(ia->second, w1, h1, d, c) && PngInfo(ib->second, w2, h2, d, c) && (w1 != w2 || h1 != h2))
        Lint(std::string(sSet) + ": frames 0 and 1 differ in size");
    }
    // Map backgrounds, the dummy maps and the title screen share one size.
    for (const auto& kv : m_Pack.items)
      if (kv.first.compare(0, 20, "MAPS/IMAGES/BKGNDS/") == 0 || kv.first.compare(0, 21, "GAME/IMAGES/DUMMY/MAPS") == 0 ||
          kv.first == "TITLE/IMAGES/SCREENS/2.PNG") {
        int w, h, d, c;
        if (PngInfo(kv.second, w, h, d, c) && (w != 1024 || h != 768)) Lint(kv.first + ": must be 1024 x 768");
      }
  }

  bool SetPresent(const Row& row, const std::string& sAt) {
    size_t nSlash = sAt.rfind('/');
    if (nSlash == std::string::npos) return false;
    std::string sFolder = Upper(sAt.substr(0, nSlash)) + "/";
    std::set<int> have;
    for (auto it = m_Pack.items.lower_bound(sFolder); it != m_Pack.items.end() && it->first.compare(0, sFolder.size(), sFolder) == 0; ++it) {
      std::string sRest = it->first.substr(sFolder.size());
      if (sRest.find('/') != std::string::npos) continue;
      if (sRest.size() > 4 && sRest.compare(sRest.size() - 4, 4, ".PNG") == 0) have.insert(FrameOf(sRest));
    }
    std::vector<int> frames;
    if (!ParseFrames(row.sFrames, frames)) return !have.empty();
    for (int n : frames)
      if (!have.count(n)) return false;
    return true;
  }

  void CheckText(const Row& row, const std::string& sVal) {
    std::vector<std::string> want;
    if (row.sFrames != "-") want = Conversions(row.sFrames);
    if (Conversions(sVal) != want) Lint("text " + row.sPath + ": conversions differ from '" + row.sFrames + "'");
    static const std::regex limit("<=([0-9]+)");
    std::smatch m;
    if (std::regex_search(row.sNotes, m, limit) && sVal.size() > size_t(std::stoul(m[1].str())))
      Lint("text " + row.sPath + ": longer than " + m[1].str());
    bool bRaw = row.sPath == "ZPS_GOAL_UPGRADE_1" || row.sPath.compare(0, 14, "ZPS_GOAL_FULL_") == 0 ||
                row.sPath == "ZPS_GOAL_NONNEGAPPEAL_1" || row.sPath == "ZPS_GOAL_NONNEGAPPEAL_2" ||
                row.sPath == "ZPS_GOAL_MINAPPEAL_3";
    // Copied raw: no '%' at all; formatted twice: no '%' left after the first pass.
    if (bRaw && sVal.find(row.sFrames == "-" ? "%" : "%%") != std::string::npos)
      Lint("text " + row.sPath + ": must not leave a '%'");
    if (row.sPath.compare(0, 9, "ZPS_GOAL_") == 0 && sVal.find('#') != std::string::npos)
      Lint("text " + row.sPath + ": goal labels hold no '#'");
  }

  void CheckRow(const Row& row) {
    std::string sAt = At(row);
    bool bPresent = false;
    if (row.sKind == "imageset") {
      bPresent = SetPresent(row, sAt);
    } else if (row.sKind == "image" || row.sKind == "screen") {
      std::string sBase = Upper(sAt.substr(0, sAt.rfind('.')));
      bPresent = Has(sBase + ".PNG") || Has(sBase + ".JPG");
    } else if (row.sKind == "music") {
      std::string sBase = Upper(sAt.substr(0, sAt.rfind('.')));
      bPresent = Has(sBase + ".OGG") || Has(sBase + ".WAV");
    } else if (row.sKind == "sound" || row.sKind == "ani") {
      bPresent = Has(sAt);
    } else if (row.sKind == "zif") {
      if (row.sPath == "startup.zif")
        bPresent = !ReadWhole(m_sDataDir + "/startup.zif").empty();
      else
        bPresent = !sAt.empty() && Has(sAt);
    } else if (row.sKind == "font") {
      auto it = m_Fonts.find(Upper(row.sPath.substr(row.sPath.find(':') + 1)));
      bPresent = it != m_Fonts.end() && Has(it->second);
    } else if (row.sKind == "text-key") {
      auto it = m_Texts.find(row.sPath);
      bPresent = it != m_Texts.end();
      if (bPresent) CheckText(row, it->second);
    } else if (row.sKind == "talk-topic") {
      bPresent = m_Topics.count(Upper(row.sPath)) > 0;
    } else if (row.sKind == "dir") {
      std::string sDir = Upper(row.sPath);
      while (!sDir.empty() && sDir.back() == '/') sDir.pop_back();
      bPresent = m_Pack.dirs.count(sDir) > 0;
    } else if (row.sKind == "archive") {
      bPresent = row.sPath == "MAIN.REZ";
    }
    auto& count = m_Counts[row.sKind];
    count.second++;
    if (bPresent) {
      count.first++;
      m_nPresent++;
      return;
    }
    bool bRequired = row.sNotes.compare(0, 5, "[req]") == 0;
    m_Missing[row.sKind].push_back(row.sPath + (bRequired ? "" : " (opt)"));
    if (bRequired) m_MissingRequired.push_back(row.sKind + " " + row.sPath);
  }

  const std::vector<Row>& m_Rows;
  const Pack& m_Pack;
  std::string m_sDataDir;
  std::map<std::string, std::string> m_Texts;
  std::map<std::string, std::string> m_Fonts;  // upper-case name -> "FONTS/X.TTF"
  std::set<std::string> m_Topics;
};

TEST(ContentPack, ManifestRowsArePresentAndTheLintPasses) {
  std::vector<Row> rows = ReadManifest(GW_CONTENT_MANIFEST);
  ASSERT_GT(rows.size(), 2000u) << "manifest not read: " << GW_CONTENT_MANIFEST;
  std::string sRez = std::string(GW_CONTENT_DATA) + "/MAIN.REZ";
  CRezMgr mgr;
  ASSERT_TRUE(mgr.Open(sRez.c_str())) << "cannot open " << sRez;
  Pack pack;
  Walk(mgr.GetRootDir(), "", pack);
  ASSERT_FALSE(pack.items.empty());

  CChecker checker(rows, pack, GW_CONTENT_DATA);
  checker.Run();
  for (const auto& kv : checker.m_Counts) {
    printf("content: %-10s %4d of %4d present", kv.first.c_str(), kv.second.first, kv.second.second);
    const auto& missing = checker.m_Missing[kv.first];
    if (!missing.empty()) {
      printf("; missing:");
      for (const std::string& sName : missing) printf(" %s", sName.c_str());
    }
    printf("\n");
  }
  for (const std::string& s : checker.m_Lint) printf("content lint: %s\n", s.c_str());
  for (const std::string& s : checker.m_MissingRequired) printf("content missing (required): %s\n", s.c_str());
  printf("content: %d of %zu manifest rows present; %zu required rows missing; %zu lint problems\n",
         checker.m_nPresent, rows.size(), checker.m_MissingRequired.size(), checker.m_Lint.size());
  EXPECT_TRUE(checker.m_Lint.empty());
  EXPECT_TRUE(checker.m_MissingRequired.empty());
}

// The pack's own rules: every item's time stamp is the fixed one (so two
// builds give the same bytes) and the start-up file lies beside the archive.
TEST(ContentPack, PackIsReproducibleAndStartupFileIsLoose) {
  std::string sRez = ReadWhole(std::string(GW_CONTENT_DATA) + "/MAIN.REZ");
  ASSERT_GE(sRez.size(), 168u);
  EXPECT_EQ(Le32(sRez, 139), Le32(sRez, 147));
  EXPECT_EQ(1767225600u, Le32(sRez, 147));
  CZepInfo info;
  std::string sStartup = ReadWhole(std::string(GW_CONTENT_DATA) + "/startup.zif");
  ASSERT_TRUE(info.LoadFromBuf(sStartup.data(), int(sStartup.size())));
  EXPECT_TRUE(info.GetValBool("STARTUP", nullptr, nullptr, "nowindowmenu", false));
}

}  // namespace

namespace {

bool IsLooped(const std::string& sPath) {
  static const char* const loops[] = {"GAME/SOUNDS/GOALSCOMPLETED.WAV", "GAME/SOUNDS/BAR/TRAININGWORKERS.WAV",
                                      "GAME/SOUNDS/BAR/DELIVERINGMATERIALS.WAV", "GAME/SOUNDS/BAR/DRAFTINGBLUEPRINT.WAV",
                                      "TITLE/SOUNDS/CONSTRUCT.WAV"};
  for (const char* s : loops)
    if (sPath == s) return true;
  return sPath.compare(0, 18, "GAME/SOUNDS/HOUSE/") == 0 && sPath.find("COLLECT") == std::string::npos &&
         (sPath.find("/REPAIR.") != std::string::npos || sPath.find("/UPGRADE.") != std::string::npos ||
          sPath.find("/CONSTRUCT.") != std::string::npos || sPath.find("/DEMOLISH.") != std::string::npos ||
          sPath.find("/INSPECT.") != std::string::npos || sPath.find("/PAINT.") != std::string::npos ||
          sPath.find("/LANDSCAPE.") != std::string::npos || sPath.find("/ASSIGN.") != std::string::npos);
}

// The largest step from the last sample back to the first, against the
// largest step inside the sound: a seamless loop jumps no more than it moves.
bool LoopJoins(const int16_t* p, size_t n) {
  if (n < 2) return false;
  int nMaxStep = 1;
  for (size_t i = 1; i < n; i++) nMaxStep = std::max(nMaxStep, std::abs(int(p[i]) - int(p[i - 1])));
  return std::abs(int(p[0]) - int(p[n - 1])) <= nMaxStep;
}

}  // namespace

// The game's own decoders read every picture and every Ogg of the pack, and
// looping sounds join without a click.
TEST(ContentPack, GameDecodersReadPicturesAndMusicAndLoopsJoin) {
  Pack pack = ReadPack();
  ASSERT_FALSE(pack.items.empty()) << "cannot read " << GW_CONTENT_DATA << "/MAIN.REZ";
  int nPictures = 0, nOggs = 0, nLoops = 0;
  for (const auto& kv : pack.items) {
    const std::string& sPath = kv.first;
    const std::string& s = kv.second;
    std::string sExt = sPath.substr(sPath.rfind('.') + 1);
    if (sExt == "PNG") {
      CKitImage image;
      int w, h, nDepth, nColour;
      ASSERT_TRUE(PngInfo(s, w, h, nDepth, nColour)) << sPath;
      EXPECT_TRUE(image.Decode(reinterpret_cast<const BYTE*>(s.data()), DWORD(s.size()), 4))
          << sPath << ": " << image.GetLastErrorText();
      EXPECT_EQ(DWORD(w), image.GetWidth()) << sPath;
      EXPECT_EQ(DWORD(h), image.GetHeight()) << sPath;
      EXPECT_EQ(24u, image.GetBpp()) << sPath;
      EXPECT_EQ(nColour == 6, image.AlphaIsValid()) << sPath;
      nPictures++;
    } else if (sExt == "OGG") {
      WAVEFORMATEX* pFormat = nullptr;
      unsigned char* pPCM = nullptr;
      DWORD nSize = 0;
      ASSERT_EQ(ZEPOGG_OK, ZepDecodeOggFromMemToMem(reinterpret_cast<const unsigned char*>(s.data()),
                                                    DWORD(s.size()), &pFormat, &pPCM, &nSize, 0xFFFFFFFF, 0))
          << sPath;
      EXPECT_EQ(22050u, pFormat->nSamplesPerSec) << sPath;
      EXPECT_EQ(16, pFormat->wBitsPerSample) << sPath;
      double secs = double(nSize) / (2.0 * pFormat->nChannels * pFormat->nSamplesPerSec);
      EXPECT_GE(secs, 30.0) << sPath;
      EXPECT_LE(secs, 90.0) << sPath;
      // Vorbis smooths the edges of the stream a little: allow twice the step.
      const int16_t* p = reinterpret_cast<const int16_t*>(pPCM);
      size_t n = nSize / 2;
      int nMaxStep = 1;
      for (size_t i = 1; i < n; i++) nMaxStep = std::max(nMaxStep, std::abs(int(p[i]) - int(p[i - 1])));
      EXPECT_LE(std::abs(int(p[0]) - int(p[n - 1])), 2 * nMaxStep) << sPath;
      delete pFormat;
      delete[] pPCM;
      nOggs++;
    } else if (sExt == "WAV" && IsLooped(sPath)) {
      ASSERT_GT(s.size(), 44u);
      EXPECT_TRUE(LoopJoins(reinterpret_cast<const int16_t*>(s.data() + 44), (s.size() - 44) / 2)) << sPath;
      nLoops++;
    }
  }
  EXPECT_GT(nPictures, 0);
  EXPECT_EQ(13, nOggs);
  EXPECT_EQ(13, nLoops);
  printf("content: %d pictures and %d Ogg streams decoded, %d looping effects join\n", nPictures, nOggs, nLoops);
}

// Icons that mean different things look different, and the upgrade stars
// show as many stars as the level (none at 0).
TEST(ContentPack, IconsOfDifferentMeaningDifferAndUpgradeStarsShow) {
  Pack pack = ReadPack();
  ASSERT_FALSE(pack.items.empty()) << "cannot read " << GW_CONTENT_DATA << "/MAIN.REZ";
  const char* aryIcons[] = {"BUYOFFER", "TAXES", "ROYALTYCHECK", "COLLECTRENT", "COLLECTRENT/GOLD", "COMPOUND",
                            "DAMAGED", "MAIL", "HELPWANTED", "PARKDIRTY", "SOLD", "REJECTOFFER", "FORSALE/GOLD"};
  std::map<std::string, std::string> seen;  // picture bytes -> icon
  for (const char* sIcon : aryIcons) {
    std::string sPath = std::string("GAME/IMAGES/HOUSES/ICONS/") + sIcon + "/12.PNG";
    ASSERT_TRUE(pack.items.count(sPath)) << sPath;
    const std::string& s = pack.items[sPath];
    auto it = seen.find(s);
    EXPECT_TRUE(it == seen.end()) << sIcon << " looks exactly like " << (it == seen.end() ? "" : it->second);
    seen[s] = sIcon;
  }
  // Opaque pixels per star picture: none at level 0, more with every level.
  auto CountOpaque = [&](const std::string& sPath) {
    const std::string& s = pack.items[sPath];
    CKitImage image;
    if (!image.Decode(reinterpret_cast<const BYTE*>(s.data()), DWORD(s.size()), 4)) return -1;
    int n = 0;
    for (long y = 0; y < long(image.GetHeight()); y++)
      for (long x = 0; x < long(image.GetWidth()); x++)
        if (image.GetPixelColor(x, y, true).rgbReserved > 128) n++;
    return n;
  };
  for (const char* sSet : {"GAME/IMAGES/HOUSES/ICONS/UPGRADES/", "GAME/IMAGES/BAR/ICONS/UPGRADES/"}) {
    int nLast = 0;
    for (int nLevel = 1; nLevel <= 4; nLevel++) {
      std::string sPath = sSet + std::to_string(nLevel) + ".PNG";
      ASSERT_TRUE(pack.items.count(sPath)) << sPath;
      int n = CountOpaque(sPath);
      EXPECT_GT(n, nLast + 20) << sPath << " shows no more stars than the level below";
      nLast = n;
    }
  }
  EXPECT_EQ(0, CountOpaque("GAME/IMAGES/HOUSES/ICONS/UPGRADES/0.PNG"));
}

// The workers icon over a job shows frame n for n workers on it: frames 1
// to 10 were one picture, so the count never showed. Now every frame is
// its own picture (its number), frame 0 stays blank, and the picture keeps
// its size.
TEST(ContentPack, TheWorkersIconShowsEachCountAsItsOwnPicture) {
  Pack pack = ReadPack();
  ASSERT_FALSE(pack.items.empty()) << "cannot read " << GW_CONTENT_DATA << "/MAIN.REZ";
  for (const char* sSet : {"GAME/IMAGES/HOUSES/ICONS/WORKERS/", "GAME/IMAGES/HOUSES/ICONS/WORKERS/LIGHTNING/"}) {
    SCOPED_TRACE(sSet);
    std::map<std::string, int> seen;  // picture bytes -> frame
    for (int n = 0; n <= 10; n++) {
      const std::string sPath = sSet + std::to_string(n) + ".PNG";
      ASSERT_TRUE(pack.items.count(sPath)) << sPath;
      const std::string& s = pack.items[sPath];
      CKitImage image;
      ASSERT_TRUE(image.Decode(reinterpret_cast<const BYTE*>(s.data()), DWORD(s.size()), 4)) << sPath;
      EXPECT_EQ(36u, image.GetWidth());
      EXPECT_EQ(36u, image.GetHeight());
      int nOpaque = 0;
      for (long y = 0; y < long(image.GetHeight()); y++)
        for (long x = 0; x < long(image.GetWidth()); x++)
          if (image.GetPixelColor(x, y, true).rgbReserved > 128) nOpaque++;
      if (n == 0) {
        EXPECT_EQ(0, nOpaque) << "no workers: no icon";
        continue;
      }
      EXPECT_GT(nOpaque, 300) << sPath;
      auto it = seen.find(s);
      EXPECT_TRUE(it == seen.end()) << "frame " << n << " looks exactly like frame "
                                    << (it == seen.end() ? 0 : it->second);
      seen[s] = n;
    }
  }
}

// Clicks stay clicks, cash sounds are quick, and nothing that loops carries
// a constant offset (it would thump at every start and stop).
TEST(ContentPack, ShortSoundsStayShortAndLoopsCarryNoOffset) {
  Pack pack = ReadPack();
  ASSERT_FALSE(pack.items.empty()) << "cannot read " << GW_CONTENT_DATA << "/MAIN.REZ";
  auto Seconds = [&](const std::string& sPath) {
    const std::string& s = pack.items[sPath];
    return s.size() > 44 ? double(s.size() - 44) / (2.0 * 22050.0) : -1.0;
  };
  const struct {
    const char* sPath;
    double dMax;
  } aryShort[] = {{"GAME/SOUNDS/BUTTONCLICK.WAV", 0.15},       {"GAME/SOUNDS/BADCLICK.WAV", 0.15},
                  {"GAME/SOUNDS/TICK.WAV", 0.15},              {"GAME/SOUNDS/BAR/TABCLICK.WAV", 0.15},
                  {"GAME/SOUNDS/BADBARBUTTONCLICK.WAV", 0.15}, {"GAME/SOUNDS/NUMBERCOUNTERTICK.WAV", 0.15},
                  {"GAME/SOUNDS/RENTCOLLECT.WAV", 1.0},        {"GAME/SOUNDS/MONEYADD.WAV", 1.0},
                  {"GAME/SOUNDS/HOUSE/COLLECTRENT1.WAV", 1.0}, {"GAME/SOUNDS/HOUSE/COLLECTRENT2.WAV", 1.0}};
  for (const auto& row : aryShort) {
    ASSERT_TRUE(pack.items.count(row.sPath)) << row.sPath;
    double d = Seconds(row.sPath);
    EXPECT_GT(d, 0.0) << row.sPath;
    EXPECT_LE(d, row.dMax) << row.sPath;
  }
  int nLoops = 0;
  for (const auto& kv : pack.items) {
    if (!IsLooped(kv.first) || kv.second.size() <= 44) continue;
    const int16_t* p = reinterpret_cast<const int16_t*>(kv.second.data() + 44);
    size_t n = (kv.second.size() - 44) / 2;
    double dSum = 0;
    for (size_t i = 0; i < n; i++) dSum += p[i];
    EXPECT_LE(std::abs(dSum / double(n) / 32768.0), 0.005) << kv.first;
    nLoops++;
  }
  EXPECT_GT(nLoops, 0);
}

// The appeal radius is a circle of 170 pixels around the middle of its
// picture: its rim on the circle, nothing beyond it, and the good and bad
// reach told apart.
TEST(ContentPack, TheRadiusCircleHasTheReachOfTheAppeal) {
  Pack pack = ReadPack();
  ASSERT_FALSE(pack.items.empty()) << "cannot read " << GW_CONTENT_DATA << "/MAIN.REZ";
  std::string aryFrames[3];
  for (int n = 0; n < 3; n++) {
    std::string sPath = "GAME/IMAGES/RADIUS/CIRCLE/" + std::to_string(n) + ".PNG";
    ASSERT_TRUE(pack.items.count(sPath)) << sPath;
    aryFrames[n] = pack.items[sPath];
    CKitImage image;
    ASSERT_TRUE(image.Decode(reinterpret_cast<const BYTE*>(aryFrames[n].data()), DWORD(aryFrames[n].size()), 4));
    ASSERT_EQ(340u, image.GetWidth());
    ASSERT_EQ(340u, image.GetHeight());
    auto Alpha = [&](long x, long y) { return int(image.GetPixelColor(x, y, true).rgbReserved); };
    // On the rim (radius 165, inside the picture's edge) at every compass point.
    for (const auto& pt : {std::pair<long, long>{170, 5}, {170, 334}, {5, 170}, {334, 170}})
      EXPECT_GT(Alpha(pt.first, pt.second), 60) << n << " rim at " << pt.first << "," << pt.second;
    // Outside the circle: the corners are clear.
    for (const auto& pt : {std::pair<long, long>{10, 10}, {329, 10}, {10, 329}, {329, 329}})
      EXPECT_EQ(0, Alpha(pt.first, pt.second)) << n << " corner " << pt.first << "," << pt.second;
    // Inside, the ground shows through.
    EXPECT_LT(Alpha(170, 170), 80) << n;
  }
  EXPECT_NE(aryFrames[1], aryFrames[2]) << "good and bad reach look alike";
  EXPECT_NE(aryFrames[0], aryFrames[1]);
}

// A plot under the pointer, a plot within a good appeal radius and one within
// a bad radius are told apart at a glance, and none looks like the selection.
TEST(ContentPack, HoverAndRadiusTouchFramesDifferFromEachOtherAndFromTheSelection) {
  Pack pack = ReadPack();
  ASSERT_FALSE(pack.items.empty()) << "cannot read " << GW_CONTENT_DATA << "/MAIN.REZ";
  for (int nModel = 0; nModel <= 30; nModel++) {
    const std::string sHover = "GAME/IMAGES/HOUSES/MOUSE/HOVER/HOUSE" + std::to_string(nModel) + "/";
    const std::string sSelected = "GAME/IMAGES/HOUSES/MOUSE/SELECTED/HOUSE" + std::to_string(nModel) + "/";
    std::set<std::string> seen;
    for (const std::string& sPath : {sHover + "1.PNG", sHover + "2.PNG", sHover + "3.PNG", sSelected + "1.PNG"}) {
      ASSERT_TRUE(pack.items.count(sPath)) << sPath;
      EXPECT_TRUE(seen.insert(pack.items[sPath]).second) << sPath << " looks like another marker of its model";
    }
    int w1, h1, w2, h2, d, c;
    ASSERT_TRUE(PngInfo(pack.items[sHover + "2.PNG"], w1, h1, d, c));
    ASSERT_TRUE(PngInfo(pack.items[sSelected + "1.PNG"], w2, h2, d, c));
    EXPECT_EQ(w2, w1) << sHover;
    EXPECT_EQ(h2, h1) << sHover;
  }
}

// The bar menus write their header line at the top of the plate (y 2 to 18)
// and then copy the picture frame, centred at (64, 65), over the plate: the
// frame must end below the header, and the menus' own pictures fit in it.
TEST(ContentPack, TheMenuPictureFrameLeavesTheHeaderLineFree) {
  Pack pack = ReadPack();
  ASSERT_FALSE(pack.items.empty()) << "cannot read " << GW_CONTENT_DATA << "/MAIN.REZ";
  int w, h, d, c;
  ASSERT_TRUE(PngInfo(pack.items["GAME/IMAGES/BAR/MENUS/PLATES/2.PNG"], w, h, d, c));
  EXPECT_GE(65 - h / 2, 18) << "the picture frame covers the menu's header line";
  for (const char* sSet : {"MONEY", "WORKERS", "MATERIALS", "BLUEPRINTS"}) {
    int wPic, hPic;
    ASSERT_TRUE(PngInfo(pack.items[std::string("GAME/IMAGES/BAR/MENUS/") + sSet + "/1.PNG"], wPic, hPic, d, c)) << sSet;
    EXPECT_LE(hPic, h) << sSet << " is taller than its frame";
    EXPECT_LE(wPic, w) << sSet << " is wider than its frame";
  }
}

// The add-e-mail box lays its field, centred 16 pixels below (225, 167), over
// the box picture and writes up to 373 x 40 pixels of text into it: the field
// holds that text in both its frames and lies inside the box.
TEST(ContentPack, TheAddEmailFieldHoldsItsTextInsideItsBox) {
  Pack pack = ReadPack();
  ASSERT_FALSE(pack.items.empty()) << "cannot read " << GW_CONTENT_DATA << "/MAIN.REZ";
  int wBox, hBox, w1, h1, w2, h2, d, c;
  ASSERT_TRUE(PngInfo(pack.items["ADDEMAIL/IMAGES/DIALOG/1.PNG"], wBox, hBox, d, c));
  ASSERT_TRUE(PngInfo(pack.items["ADDEMAIL/IMAGES/EDIT/1.PNG"], w1, h1, d, c));
  ASSERT_TRUE(PngInfo(pack.items["ADDEMAIL/IMAGES/EDIT/2.PNG"], w2, h2, d, c));
  EXPECT_EQ(w1, w2);
  EXPECT_EQ(h1, h2);
  EXPECT_GE(w1, 373);
  EXPECT_GE(h1, 40);
  EXPECT_GE(225 - w1 / 2, 0);
  EXPECT_LE(225 + w1 / 2, wBox);
  EXPECT_GE(183 - h1 / 2, 0);
  EXPECT_LE(183 + h1 / 2, hBox);
}

namespace {

// A decoded picture: RGBA rows, top row first.
struct Picture {
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  const uint8_t* At(int x, int y) const { return &px[(size_t(y) * size_t(w) + size_t(x)) * 4]; }
};

class CPictureSink : public IKitImageRowSink {
 public:
  explicit CPictureSink(Picture& pic) : m_Pic(pic) {}
  bool Begin(DWORD nWidth, DWORD nHeight, bool) override {
    m_Pic.w = int(nWidth);
    m_Pic.h = int(nHeight);
    m_Pic.px.assign(size_t(nWidth) * nHeight * 4, 0);
    return true;
  }
  BYTE* Row(DWORD nRow) override { return &m_Pic.px[size_t(nRow) * size_t(m_Pic.w) * 4]; }

 private:
  Picture& m_Pic;
};

bool DecodePicture(const std::string& s, Picture& pic) {
  CKitImage image;
  CPictureSink sink(pic);
  return !s.empty() && image.DecodeRgbaRows(reinterpret_cast<const BYTE*>(s.data()), DWORD(s.size()),
                                            KITIMAGE_FORMAT_PNG, true, &sink);
}

// src laid over dst with its top left at (x, y), as the engine blends it.
void Paste(Picture& dst, const Picture& src, int x, int y) {
  for (int j = 0; j < src.h; j++)
    for (int i = 0; i < src.w; i++) {
      int dx = x + i, dy = y + j;
      if (dx < 0 || dy < 0 || dx >= dst.w || dy >= dst.h) continue;
      const uint8_t* s = src.At(i, j);
      uint8_t* d = &dst.px[(size_t(dy) * size_t(dst.w) + size_t(dx)) * 4];
      for (int c = 0; c < 3; c++) d[c] = uint8_t((s[c] * s[3] + d[c] * (255 - s[3]) + 127) / 255);
      d[3] = 255;
    }
}

// A picture's difference hash, 128 bits: its grey levels (over a mid grey
// where it is transparent) averaged into 17 x 8 cells, one bit per cell
// telling whether it is brighter than its right neighbour. Recolouring a
// drawing or scaling it leaves the hash as it is; another drawing changes
// many of its bits.
struct Hash128 {
  uint64_t a = 0, b = 0;
};

Hash128 DHash(const Picture& pic, int x0, int y0, int w, int h) {
  double cell[8][17] = {};
  double count[8][17] = {};
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      const uint8_t* p = pic.At(x0 + x, y0 + y);
      double grey = (0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]) * p[3] / 255.0 + 128.0 * (255 - p[3]) / 255.0;
      int cy = y * 8 / h, cx = x * 17 / w;
      cell[cy][cx] += grey;
      count[cy][cx] += 1;
    }
  Hash128 hash;
  for (int r = 0; r < 8; r++)
    for (int c = 0; c < 16; c++) {
      double left = cell[r][c] / std::max(1.0, count[r][c]), right = cell[r][c + 1] / std::max(1.0, count[r][c + 1]);
      uint64_t& word = r < 4 ? hash.a : hash.b;
      word = (word << 1) | (left > right ? 1 : 0);
    }
  return hash;
}

int Distance(const Hash128& x, const Hash128& y) {
  return __builtin_popcountll(x.a ^ y.a) + __builtin_popcountll(x.b ^ y.b);
}

// Pairs of manifest rows whose item the manifest declares the same on
// purpose ("same-as=OTHER" in the notes), either way round.
std::set<std::pair<std::string, std::string>> SameOnPurpose(const std::vector<Row>& rows) {
  static const std::regex same("same-as=([A-Za-z0-9_]+)");
  std::set<std::pair<std::string, std::string>> pairs;
  for (const Row& row : rows)
    for (std::sregex_iterator it(row.sNotes.begin(), row.sNotes.end(), same), end; it != end; ++it) {
      pairs.insert({row.sPath, (*it)[1].str()});
      pairs.insert({(*it)[1].str(), row.sPath});
    }
  return pairs;
}

// The archive path of frame n of a manifest row (its "at=" with <n>).
std::string ItemOf(const std::vector<Row>& rows, const std::string& sName, int n) {
  static const std::regex at("at=([^;[:space:]]+)");
  for (const Row& row : rows) {
    if (row.sPath != sName) continue;
    std::smatch m;
    if (!std::regex_search(row.sNotes, m, at)) return std::string();
    std::string s = m[1].str();
    size_t p = s.find("<n>");
    if (p != std::string::npos) s.replace(p, 3, std::to_string(n));
    return Upper(s);
  }
  return std::string();
}

// Two hashes this close are one drawing (recoloured, relabelled, scaled).
const int kNearIdentical = 10;

}  // namespace

// Different buildings, blueprints, upgrades, building buttons, icons, sign
// footers, the cities' gifts and casual map cards are different drawings: no
// two of a family hash within a few bits of each other unless the manifest
// says that they are the same picture on purpose.
TEST(ContentPack, PicturesOfDifferentThingsAreDifferentDrawings) {
  std::vector<Row> rows = ReadManifest(GW_CONTENT_MANIFEST);
  Pack pack = ReadPack();
  ASSERT_FALSE(pack.items.empty()) << "cannot read " << GW_CONTENT_DATA << "/MAIN.REZ";
  auto same = SameOnPurpose(rows);
  struct Item {
    std::string sRow;    // the manifest row
    std::string sLabel;  // what the message calls it
    Hash128 hash;
  };
  auto Load = [&](const std::string& sName, int n, Picture& pic) {
    std::string sPath = ItemOf(rows, sName, n);
    EXPECT_FALSE(sPath.empty()) << sName << " is not in the manifest";
    EXPECT_TRUE(DecodePicture(pack.items[sPath], pic)) << sName << " " << n << " (" << sPath << ")";
    return pic.w > 0;
  };
  auto Check = [&](const char* sFamily, const std::vector<Item>& items) {
    int nMin = 128;
    for (size_t i = 0; i < items.size(); i++)
      for (size_t j = i + 1; j < items.size(); j++) {
        if (same.count({items[i].sRow, items[j].sRow})) continue;
        int d = Distance(items[i].hash, items[j].hash);
        nMin = std::min(nMin, d);
        EXPECT_GT(d, kNearIdentical) << sFamily << ": " << items[i].sLabel << " and " << items[j].sLabel
                                     << " are one drawing (" << d << " of 128 bits apart)";
      }
    printf("content: %-10s %2zu pictures, the closest two %d of 128 bits apart\n", sFamily, items.size(), nMin);
  };
  auto Family = [&](const char* sFamily, const std::vector<std::pair<std::string, int>>& names) {
    std::vector<Item> items;
    for (const auto& nm : names) {
      Picture pic;
      if (Load(nm.first, nm.second, pic))
        items.push_back({nm.first, nm.first + " " + std::to_string(nm.second), DHash(pic, 0, 0, pic.w, pic.h)});
    }
    Check(sFamily, items);
  };
  // Frames 1..8 of a set, each hashed over the part of the picture (left,
  // top, right, bottom as shares of its size) where the thing is drawn.
  auto Cities = [&](const char* sFamily, const char* sSet, double l, double t, double r, double b) {
    std::vector<Item> items;
    for (int c = 1; c <= 8; c++) {
      Picture pic;
      if (!Load(sSet, c, pic)) continue;
      const int x0 = int(l * pic.w), y0 = int(t * pic.h);
      items.push_back({"", std::string(sSet) + " " + std::to_string(c),
                       DHash(pic, x0, y0, int(r * pic.w) - x0, int(b * pic.h) - y0)});
    }
    Check(sFamily, items);
  };
  const char* const aryModels[] = {"BUNGALOW", "FARMHOUSE", "TOWNHOME", "MODERN", "VILLA", "PALACE", "KIDPARK",
                                   "PICNICPARK", "ZENPARK", "FORMALPARK", "COFFEE", "FLORIST", "BOOKSTORE", "CAFE",
                                   "WORKSHOP", "RECYCLING", "GARDEN", "REFINERY", "BUSINESS"};
  std::vector<std::pair<std::string, int>> buildings, blueprints, buttons, upgrades, footers;
  for (int m = 0; m <= 30; m++) buildings.push_back({"GAME_HOUSES_MODELS_NORMAL_HOUSE" + std::to_string(m), 1});
  for (const char* s : aryModels) {
    blueprints.push_back({std::string("GAME_BAR_RES_BUTTONS_BLUEPRINTS_") + s, 1});
    buttons.push_back({std::string("GAME_BAR_BUTTONS_") + s, 1});
  }
  for (int u = 1; u <= 24; u++) upgrades.push_back({"GAME_BAR_MENUS_PICTURES_UPGRADES", u});
  // One level of each city, the Valley Pride level and a bonus level.
  for (int n : {1, 4, 7, 11, 16, 21, 26, 31, 50, 51}) footers.push_back({"GAME_SIGNS_GOALS", n});
  Family("buildings", buildings);
  Family("blueprints", blueprints);
  Family("buttons", buttons);
  Family("upgrades", upgrades);
  Family("footers", footers);
  Family("icons", {{"GAME_BAR_ICONS_MATERIALS", 2}, {"GAME_BAR_ICONS_WORKSHOP", 2}, {"GAME_BAR_ICONS_GARDENCENTER", 2},
                   {"GAME_BAR_ICONS_WORKERS", 2}, {"GAME_BAR_ICONS_MONEY", 2}, {"GAME_BAR_ICONS_BLUEPRINTS", 2}});
  Family("icons", {{"GAME_HOUSES_ICONS_HELPWANTED", 12}, {"GAME_HOUSES_ICONS_WORKERS", 1},
                   {"GAME_HOUSES_ICONS_PERMIT_BAR", 1}, {"GAME_HOUSES_ICONS_INSPECTED_BAR", 1},
                   {"GAME_HOUSES_ICONS_DONATE_BAR", 1}, {"GAME_HOUSES_ICONS_PRIME_BAR", 1},
                   {"GAME_BAR_BUTTONS_LANDSCAPE", 1}, {"GAME_BAR_BUTTONS_FLORIST", 1}, {"GAME_BAR_BUTTONS_GARDEN", 1}});

  // Each city gives a present of its own: the gift sign's picture strip
  // (the present on its left) and the globe's gift (the present in the
  // lower rows, under the city's name board).
  Cities("gift signs", "GAME_SIGNS_GIFTS", 0, 0, 0.4, 1);
  Cities("gifts", "GLOBE_GIFTS", 0, 0.55, 1, 0.97);
  // And the sign shows the very present the globe then shows: laid on the
  // sign's light ground, each city's globe gift is nearer its own city's
  // sign than any other city's.
  std::vector<Hash128> signs, globes;
  for (int c = 1; c <= 8; c++) {
    Picture sign, gift;
    ASSERT_TRUE(Load("GAME_SIGNS_GIFTS", c, sign));
    ASSERT_TRUE(Load("GLOBE_GIFTS", c, gift));
    signs.push_back(DHash(sign, sign.w * 40 / 354, sign.h * 6 / 96, sign.w * 86 / 354, sign.h * 86 / 96));
    Picture ground;
    ground.w = gift.w;
    ground.h = gift.h;
    ground.px.assign(gift.px.size(), 0);
    for (size_t i = 0; i < ground.px.size(); i += 4) {
      const uint8_t aryLight[4] = {251, 227, 166, 255};
      std::copy(aryLight, aryLight + 4, &ground.px[i]);
    }
    Paste(ground, gift, 0, 0);
    globes.push_back(DHash(ground, gift.w * 9 / 70, gift.h * 80 / 140, gift.w * 52 / 70, gift.h * 52 / 140));
  }
  for (int c = 0; c < 8; c++)
    for (int o = 0; o < 8; o++)
      if (o != c) {
        EXPECT_LT(Distance(globes[c], signs[c]), Distance(globes[c], signs[o]))
            << "the globe's gift of city " << c + 1 << " is nearer the sign of city " << o + 1;
      }

  // The casual map cards as the player sees them: each map's card laid on
  // the screen at its place (maps 1 and 2, 3 and 4, 5 and 6 share a card).
  Picture screen;
  ASSERT_TRUE(Load("ENDLESS_SCREENS", 1, screen));
  const struct {
    const char* sCard;
    int x, y;
  } aryCards[] = {{"ENDLESS_BUTTONS_PLAYGREEN", 384, 270}, {"ENDLESS_BUTTONS_PLAYGREEN", 900, 270},
                  {"ENDLESS_BUTTONS_PLAYGOLD", 384, 442},  {"ENDLESS_BUTTONS_PLAYGOLD", 900, 442},
                  {"ENDLESS_BUTTONS_PLAYRED", 384, 614},   {"ENDLESS_BUTTONS_PLAYRED", 900, 614}};
  std::vector<Item> cards;
  for (const auto& c : aryCards) {
    Picture card, seen = screen;
    ASSERT_TRUE(Load(c.sCard, 1, card));
    int x0 = c.x - card.w / 2, y0 = c.y - card.h / 2;
    Paste(seen, card, x0, y0);
    cards.push_back({"", "casual map " + std::to_string(cards.size() + 1), DHash(seen, x0, y0, card.w, card.h)});
  }
  Check("cards", cards);
}

// The maps of one city are towns of their own, not one town with a few
// lots more: any two differ in a fair share of their pixels.
TEST(ContentPack, TheMapsOfACityAreNotOnePicture) {
  Pack pack = ReadPack();
  ASSERT_FALSE(pack.items.empty()) << "cannot read " << GW_CONTENT_DATA << "/MAIN.REZ";
  const std::vector<std::vector<int>> cities = {{1, 2, 3},           {4, 5, 6},           {7, 8, 9, 10},
                                                {11, 12, 13, 14, 15}, {16, 17, 18, 19, 20}, {21, 22, 23, 24, 25},
                                                {26, 27, 28, 29, 30}, {31, 32, 33, 34, 35}};
  double dMin = 1;
  for (const auto& city : cities) {
    std::vector<Picture> maps(city.size());
    for (size_t i = 0; i < city.size(); i++) {
      char sPath[64];
      snprintf(sPath, sizeof(sPath), "MAPS/IMAGES/BKGNDS/LEVEL%02d.PNG", city[i]);
      ASSERT_TRUE(DecodePicture(pack.items[sPath], maps[i])) << sPath;
      ASSERT_EQ(1024, maps[i].w);
      ASSERT_EQ(768, maps[i].h);
    }
    for (size_t i = 0; i < city.size(); i++)
      for (size_t j = i + 1; j < city.size(); j++) {
        size_t nDiffer = 0;
        for (size_t p = 0; p < maps[i].px.size(); p += 4) {
          int d = 0;
          for (int c = 0; c < 3; c++) d = std::max(d, std::abs(int(maps[i].px[p + c]) - int(maps[j].px[p + c])));
          if (d > 20) nDiffer++;
        }
        double dShare = double(nDiffer) / (1024.0 * 768.0);
        dMin = std::min(dMin, dShare);
        EXPECT_GE(dShare, 0.065) << "maps " << city[i] << " and " << city[j] << " are nearly one picture";
      }
  }
  printf("content: the closest two maps of a city differ in %.1f %% of their pixels\n", dMin * 100);
}

// Where a map's palace stands: the bounds of the walls, towers and steps of
// its drawing (the group marked id="palace" in the map's source) through the
// group's move and scale. False for a map without a palace.
bool PalaceWalls(const std::string& sSvg, double& x0, double& y0, double& x1, double& y1) {
  const size_t nAt = sSvg.find("<g id=\"palace\"");
  if (nAt == std::string::npos) return false;
  const size_t nEnd = sSvg.find("</g>", nAt);
  const std::string sGroup = sSvg.substr(nAt, nEnd == std::string::npos ? std::string::npos : nEnd - nAt);
  double dx = 0, dy = 0, k = 1;
  std::smatch m;
  const std::string sHead = sGroup.substr(0, sGroup.find('>'));
  if (std::regex_search(sHead, m, std::regex("translate\\(([-0-9.]+) ([-0-9.]+)\\)"))) {
    dx = std::stod(m[1].str());
    dy = std::stod(m[2].str());
  }
  if (std::regex_search(sHead, m, std::regex("scale\\(([-0-9.]+)\\)"))) k = std::stod(m[1].str());
  const std::regex rect("<rect x=\"([-0-9.]+)\" y=\"([-0-9.]+)\" width=\"([0-9.]+)\" height=\"([0-9.]+)\"");
  bool bAny = false;
  for (std::sregex_iterator it(sGroup.begin(), sGroup.end(), rect), end; it != end; ++it) {
    const double x = dx + k * std::stod((*it)[1].str()), y = dy + k * std::stod((*it)[2].str());
    const double r = x + k * std::stod((*it)[3].str()), b = y + k * std::stod((*it)[4].str());
    x0 = bAny ? std::min(x0, x) : x;
    y0 = bAny ? std::min(y0, y) : y;
    x1 = bAny ? std::max(x1, r) : r;
    y1 = bAny ? std::max(y1, b) : b;
    bAny = true;
  }
  return bAny;
}

// Open water as the maps paint it (the light blues of the water's gradient,
// in or out of a shadow), told from the palace's pale windows and its slate
// blue roofs.
bool IsWater(const uint8_t* p) { return p[1] > p[0] + 55 && p[2] > p[0] + 80; }

// No water runs over the palace on any map that shows one: inside its walls
// (and a few pixels about them) the built picture shows no open water.
TEST(ContentPack, NoMapsWaterRunsOverItsPalace) {
  Pack pack = ReadPack();
  ASSERT_FALSE(pack.items.empty()) << "cannot read " << GW_CONTENT_DATA << "/MAIN.REZ";
  int nPalaces = 0;
  for (int nMap = 1; nMap <= 35; nMap++) {
    char sName[32];
    snprintf(sName, sizeof(sName), "LEVEL%02d", nMap);
    SCOPED_TRACE(sName);
    const std::string sSvg =
        ReadWhole(std::string(GW_CONTENT_DIR) + "/art/override/MAPS/IMAGES/BKGNDS/" + sName + ".svg");
    ASSERT_FALSE(sSvg.empty());
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!PalaceWalls(sSvg, x0, y0, x1, y1)) continue;
    nPalaces++;
    Picture map;
    ASSERT_TRUE(DecodePicture(pack.items[std::string("MAPS/IMAGES/BKGNDS/") + sName + ".PNG"], map));
    ASSERT_EQ(1024, map.w);
    int nWet = 0, xWet = -1, yWet = -1;
    for (int y = std::max(0, int(y0) - 4); y < std::min(map.h, int(y1) + 6); y++)
      for (int x = std::max(0, int(x0) - 4); x < std::min(map.w, int(x1) + 4); x++)
        if (IsWater(map.At(x, y))) {
          if (!nWet++) xWet = x, yWet = y;
        }
    EXPECT_EQ(0, nWet) << "water over the palace (" << x0 << "," << y0 << "-" << x1 << "," << y1 << "), first at "
                       << xWet << "," << yWet;
  }
  // The capital's five maps each show it, in a corner or along the top.
  EXPECT_EQ(5, nPalaces);
}

// --- what a map's source draws over its ground --------------------------------

typedef std::pair<double, double> Pt;

void AddLine(std::vector<Pt>& pts, Pt a, Pt b) {
  const int n = std::max(1, int(std::hypot(b.first - a.first, b.second - a.second) / 2));
  for (int i = 0; i <= n; i++)
    pts.push_back({a.first + (b.first - a.first) * i / n, a.second + (b.second - a.second) * i / n});
}

// A number attribute of a tag (dDefault when it has none).
double Attr(const std::string& sTag, const char* sName, double dDefault = 0) {
  const std::string sKey = std::string(" ") + sName + "=\"";
  const size_t n = sTag.find(sKey);
  return n == std::string::npos ? dDefault : std::strtod(sTag.c_str() + n + sKey.size(), nullptr);
}

// A text attribute of a tag (empty when it has none).
std::string TextAttr(const std::string& sTag, const char* sName) {
  const std::string sKey = std::string(" ") + sName + "=\"";
  const size_t n = sTag.find(sKey);
  if (n == std::string::npos) return std::string();
  const size_t nFrom = n + sKey.size();
  return sTag.substr(nFrom, sTag.find('"', nFrom) - nFrom);
}

// Points every 2 pixels or so along a path's lines (a curve or an arc by the
// lines through its points).
void AddPath(std::vector<Pt>& pts, const std::string& sPath) {
  std::vector<double> nums;
  char cmd = 0;
  Pt cur{0, 0}, start{0, 0};
  auto run = [&]() {
    const bool rel = std::islower((unsigned char)cmd) != 0;
    const char c = char(std::toupper((unsigned char)cmd));
    const size_t arity = c == 'H' || c == 'V' ? 1 : c == 'C' ? 6 : c == 'Q' || c == 'S' ? 4 : c == 'A' ? 7 : 2;
    if (c == 'Z') {
      AddLine(pts, cur, start);
      cur = start;
      return;
    }
    for (size_t i = 0; i + arity <= nums.size(); i += arity) {
      const double* v = &nums[i];
      const double ox = rel ? cur.first : 0, oy = rel ? cur.second : 0;
      Pt end = c == 'H'   ? Pt{ox + v[0], cur.second}
               : c == 'V' ? Pt{cur.first, oy + v[0]}
                          : Pt{ox + v[arity - 2], oy + v[arity - 1]};
      if (c == 'M' && i == 0) {
        start = end;
      } else {
        Pt from = cur;
        // Through the control points of a curve.
        for (size_t k = 0; c != 'A' && k + 2 < arity; k += 2) {
          const Pt ctl{ox + v[k], oy + v[k + 1]};
          AddLine(pts, from, ctl);
          from = ctl;
        }
        AddLine(pts, from, end);
      }
      cur = end;
    }
  };
  const char* p = sPath.c_str();
  while (*p) {
    if (std::isalpha((unsigned char)*p)) {
      if (cmd) run();
      cmd = *p++;
      nums.clear();
    } else if (*p == '-' || *p == '.' || std::isdigit((unsigned char)*p)) {
      char* pEnd = nullptr;
      nums.push_back(std::strtod(p, &pEnd));
      p = pEnd;
    } else {
      p++;
    }
  }
  if (cmd) run();
}

// Points along the outline of every shape of one element (one line) of a
// map's source: its circles, ellipses, rectangles and paths (strokes left
// to the caller), through the element's own move and scale.
std::vector<Pt> Outline(const std::string& sElement) {
  std::vector<Pt> pts;
  for (size_t n = sElement.find('<'); n != std::string::npos; n = sElement.find('<', n + 1)) {
    const std::string sTag = sElement.substr(n, sElement.find('>', n) - n);
    if (sTag.rfind("<circle ", 0) == 0 || sTag.rfind("<ellipse ", 0) == 0) {
      const bool bCircle = sTag[1] == 'c';
      const double cx = Attr(sTag, "cx"), cy = Attr(sTag, "cy");
      const double rx = bCircle ? Attr(sTag, "r") : Attr(sTag, "rx"), ry = bCircle ? rx : Attr(sTag, "ry");
      for (int i = 0; i < 48; i++)
        pts.push_back({cx + rx * std::cos(i * M_PI / 24), cy + ry * std::sin(i * M_PI / 24)});
    } else if (sTag.rfind("<rect ", 0) == 0) {
      const double x = Attr(sTag, "x"), y = Attr(sTag, "y"), w = Attr(sTag, "width"), h = Attr(sTag, "height");
      AddLine(pts, {x, y}, {x + w, y});
      AddLine(pts, {x + w, y}, {x + w, y + h});
      AddLine(pts, {x + w, y + h}, {x, y + h});
      AddLine(pts, {x, y + h}, {x, y});
    } else if (sTag.rfind("<path ", 0) == 0) {
      AddPath(pts, TextAttr(sTag, "d"));
    }
  }
  const std::string sHead = sElement.substr(0, sElement.find('>'));
  double dx = 0, dy = 0, k = 1;
  const size_t nMove = sHead.find("translate("), nScale = sHead.find("scale(");
  if (nMove != std::string::npos) {
    char* pEnd = nullptr;
    dx = std::strtod(sHead.c_str() + nMove + 10, &pEnd);
    dy = std::strtod(pEnd, nullptr);
  }
  if (nScale != std::string::npos) k = std::strtod(sHead.c_str() + nScale + 6, nullptr);
  for (Pt& p : pts) p = {dx + k * p.first, dy + k * p.second};
  return pts;
}

double SegmentDistance(Pt p, Pt a, Pt b) {
  const double dx = b.first - a.first, dy = b.second - a.second, ll = dx * dx + dy * dy;
  const double t =
      ll == 0 ? 0 : std::max(0.0, std::min(1.0, ((p.first - a.first) * dx + (p.second - a.second) * dy) / ll));
  return std::hypot(p.first - (a.first + t * dx), p.second - (a.second + t * dy));
}

// A map's source read as the game's map shows it: its roads (their widest
// stroke, their round ends and the capital's fountains where they meet),
// its palace with the paving it stands on, and what is drawn over them all
// (each line after the lots: the trees, bushes, rocks, reeds and the
// landmarks, whose id names them), with the crowns that hang over the
// truck's route on purpose (cut out as cover sprites) told apart.
struct MapArt {
  struct Road {
    Pt a, b;
    double dHalf;
  };
  struct End {
    Pt c;
    double r;
  };
  struct Thing {
    std::string sLine;
    std::vector<Pt> outline;
    bool bLandmark = false, bCoverCrown = false, bPalace = false;
  };
  // A lot as the map draws it (its rectangle, stroke left to the caller).
  struct Lot {
    double x0, y0, x1, y1;
  };
  std::vector<Road> roads;
  std::vector<End> ends;
  std::vector<Lot> lots;
  bool bPalace = false;
  double px0 = 1e9, py0 = 1e9, px1 = -1e9, py1 = -1e9;
  std::vector<Thing> things;

  bool OnRoad(Pt p, double dMargin) const {
    for (const Road& r : roads)
      if (SegmentDistance(p, r.a, r.b) < r.dHalf + dMargin) return true;
    for (const End& e : ends)
      if (std::hypot(p.first - e.c.first, p.second - e.c.second) < e.r + dMargin) return true;
    return false;
  }
  bool OnLot(Pt p, double dMargin) const {
    for (const Lot& l : lots)
      if (p.first > l.x0 - dMargin && p.first < l.x1 + dMargin && p.second > l.y0 - dMargin &&
          p.second < l.y1 + dMargin)
        return true;
    return false;
  }
  bool OnPalace(Pt p, double dMargin) const {
    return bPalace && p.first > px0 - dMargin && p.first < px1 + dMargin && p.second > py0 - dMargin &&
           p.second < py1 + dMargin;
  }
};

MapArt ReadMapArt(int nMap) {
  char sName[32];
  snprintf(sName, sizeof(sName), "LEVEL%02d", nMap);
  MapArt art;
  std::istringstream in(ReadWhole(std::string(GW_CONTENT_DIR) + "/art/override/MAPS/IMAGES/BKGNDS/" + sName + ".svg"));
  std::vector<std::string> lines;
  for (std::string s; std::getline(in, s);) lines.push_back(s.substr(std::min(s.size(), s.find_first_not_of(' '))));
  static const std::regex road(
      "^<path d=\"([^\"]*)\" fill=\"none\" stroke=\"(#[0-9A-F]{6})\" stroke-width=\"([0-9]+)\" "
      "stroke-linecap=\"round\" stroke-linejoin=\"round\"/>$");
  std::set<std::string> roadColours;
  size_t nLastLot = 0;
  for (size_t i = 0; i < lines.size(); i++) {
    std::smatch m;
    if (lines[i].rfind("<path d=", 0) == 0 && std::regex_match(lines[i], m, road)) {
      // A road runs straight from point to point ("Mx y Lx y ...").
      std::vector<double> v;
      const std::string sPath = m[1].str();
      for (const char* p = sPath.c_str(); *p;) {
        char* pEnd = nullptr;
        const double d = std::strtod(p, &pEnd);
        if (pEnd == p) {
          p++;
        } else {
          v.push_back(d);
          p = pEnd;
        }
      }
      for (size_t k = 3; k < v.size(); k += 2)
        art.roads.push_back({{v[k - 3], v[k - 2]}, {v[k - 1], v[k]}, std::stod(m[3].str()) / 2});
      roadColours.insert(m[2].str());
    }
    const size_t nLot = lines[i].find("fill=\"url(#lot)\"");
    if (nLot != std::string::npos) {
      const std::string sTag = lines[i].substr(lines[i].rfind("<rect ", nLot));
      const double x = Attr(sTag, "x"), y = Attr(sTag, "y");
      art.lots.push_back({x, y, x + Attr(sTag, "width"), y + Attr(sTag, "height")});
      nLastLot = i;
    }
    if (lines[i].find("id=\"palace") != std::string::npos) {
      for (const Pt& p : Outline(lines[i])) {
        art.px0 = std::min(art.px0, p.first), art.py0 = std::min(art.py0, p.second);
        art.px1 = std::max(art.px1, p.first), art.py1 = std::max(art.py1, p.second);
      }
      art.bPalace = true;
    }
  }
  // The round ends of the roads and the fountains where they meet: circles
  // in the roads' colours.
  for (const std::string& s : lines)
    for (size_t n = s.rfind("<circle ", 0) == 0 ? 0 : std::string::npos; n != std::string::npos;
         n = s.find("<circle ", n + 1)) {
      const std::string sTag = s.substr(n, s.find('>', n) - n);
      if (roadColours.count(TextAttr(sTag, "fill")))
        art.ends.push_back({{Attr(sTag, "cx"), Attr(sTag, "cy")}, Attr(sTag, "r") + Attr(sTag, "stroke-width") / 2});
    }
  // The crowns over the truck's route: the centres of the map's cut-outs.
  std::vector<Pt> covers;
  {
    std::istringstream list(ReadWhole(std::string(GW_CONTENT_DIR) + "/tree/MAPS/IMAGES/CUTOUTS/" + sName + ".ZIF"));
    double x = 0;
    for (std::string s; std::getline(list, s);) {
      if (s.rfind("xstart=", 0) == 0) x = std::stod(s.substr(7));
      if (s.rfind("ystart=", 0) == 0) covers.push_back({x, std::stod(s.substr(7))});
    }
  }
  static const std::regex hedge("^<path d=\"M[0-9]+ [0-9]+ h-?[0-9]+ M[0-9]+ [0-9]+ v[0-9]+\" stroke=.*");
  for (size_t i = nLastLot + 1; i < lines.size(); i++) {
    const std::string& s = lines[i];
    if (s.empty() || s[0] != '<' || s.rfind("</", 0) == 0 ||
        (s.rfind("<path d=\"M", 0) == 0 && std::regex_match(s, hedge)))
      continue;
    MapArt::Thing t;
    t.bPalace = s.find("id=\"palace") != std::string::npos;
    t.sLine = s.substr(0, 90);
    t.outline = Outline(s);
    t.bLandmark = s.substr(0, s.find('>')).find(" id=") != std::string::npos;
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (const Pt& p : t.outline) {
      x0 = std::min(x0, p.first), y0 = std::min(y0, p.second), x1 = std::max(x1, p.first), y1 = std::max(y1, p.second);
    }
    for (const Pt& c : covers)
      if (c.first > x0 && c.first < x1 && c.second > y0 && c.second < y1) t.bCoverCrown = true;
    if (!t.outline.empty()) art.things.push_back(t);
  }
  return art;
}

// Nothing a map draws over its ground stands on a palace or a road, on any
// map of a level or a casual map (they all show these 35 pictures): no tree,
// bush, rock, reed or landmark over the palace or its paving, and no
// decoration over a road, but for the crowns that hang over the truck's
// route on purpose (the truck drives under them). A pixel of each outline's
// stroke is counted.
TEST(ContentPack, NoMapArtStandsOnAPalaceOrARoad) {
  int nPalaces = 0, nCovers = 0;
  for (int nMap = 1; nMap <= 35; nMap++) {
    SCOPED_TRACE("map " + std::to_string(nMap));
    const MapArt art = ReadMapArt(nMap);
    ASSERT_GT(art.roads.size(), 10u);
    ASSERT_GT(art.things.size(), 40u);
    nPalaces += art.bPalace;
    for (const MapArt::Thing& t : art.things) {
      if (t.bPalace) continue;
      nCovers += t.bCoverCrown;
      int nOnPalace = 0, nOnRoad = 0;
      for (const Pt& p : t.outline) {
        nOnPalace += art.OnPalace(p, 2);
        nOnRoad += art.OnRoad(p, 1);
      }
      EXPECT_EQ(0, nOnPalace) << "over the palace: " << t.sLine;
      if (!t.bLandmark && !t.bCoverCrown) {
        EXPECT_EQ(0, nOnRoad) << "over a road: " << t.sLine;
      }
    }
  }
  EXPECT_EQ(5, nPalaces) << "the capital's five maps each show it";
  EXPECT_GT(nCovers, 30) << "crowns over the truck's route";
}

// No map draws anything over one of its lots, on any map of a level or a
// casual map: the buildings of its landscape (a barn, a windmill, the
// palace), its trees, bushes, rocks, reeds and willows, and the crowns over
// the truck's route all stand off every lot, so that a lot shows whole,
// corners and all, and a house built there stands in front of nothing. The
// lots drawn are the lots of the map's plot file, one on each map point. A
// pixel of each outline's stroke is counted.
TEST(ContentPack, NoMapArtCoversALot) {
  size_t nLots = 0, nThings = 0;
  for (int nMap = 1; nMap <= 35; nMap++) {
    SCOPED_TRACE("map " + std::to_string(nMap));
    const MapArt art = ReadMapArt(nMap);
    char sName[32];
    snprintf(sName, sizeof(sName), "LEVEL%02d", nMap);
    std::istringstream plots(ReadWhole(std::string(GW_CONTENT_DIR) + "/tree/MAPS/PLOTS/" + sName + ".ZIF"));
    std::vector<Pt> points;
    double x = 0;
    for (std::string s; std::getline(plots, s);) {
      if (s.rfind("xMap=", 0) == 0) x = std::stod(s.substr(5));
      if (s.rfind("yMap=", 0) == 0) points.push_back({x, std::stod(s.substr(5))});
    }
    ASSERT_GT(points.size(), 5u);
    ASSERT_EQ(points.size(), art.lots.size()) << "a lot for each plot";
    for (const Pt& p : points)
      EXPECT_TRUE(std::any_of(art.lots.begin(), art.lots.end(),
                              [&p](const MapArt::Lot& l) {
                                return l.x0 + l.x1 == 2 * p.first && l.y0 + l.y1 == 2 * p.second &&
                                       l.x1 - l.x0 >= 100 && l.y1 - l.y0 >= 80;
                              }))
          << "no lot drawn on the map point " << p.first << "," << p.second;
    nLots += art.lots.size();
    for (const MapArt::Thing& t : art.things) {
      nThings++;
      int nOnLot = 0;
      for (const Pt& p : t.outline) nOnLot += art.OnLot(p, 2);
      EXPECT_EQ(0, nOnLot) << "over a lot: " << t.sLine;
    }
  }
  EXPECT_GT(nLots, 500u);
  EXPECT_GT(nThings, 35u * 40u);
}

// Paint changes what a house looks like, in every colour the paint menu
// offers, the house's own colour being none of them.
TEST(ContentPack, EveryPaintColourChangesTheHouse) {
  Pack pack = ReadPack();
  ASSERT_FALSE(pack.items.empty()) << "cannot read " << GW_CONTENT_DATA << "/MAIN.REZ";
  for (int nModel = 1; nModel <= 6; nModel++) {
    std::string sHouse = "GAME/IMAGES/HOUSES/MODELS/NORMAL/HOUSE" + std::to_string(nModel);
    Picture house;
    ASSERT_TRUE(DecodePicture(pack.items[sHouse + "/1.PNG"], house)) << sHouse;
    for (int nColour = 1; nColour <= 5; nColour++) {
      Picture painted;
      std::string sPainted = sHouse + "/PAINT/" + std::to_string(nColour) + ".PNG";
      ASSERT_TRUE(DecodePicture(pack.items[sPainted], painted)) << sPainted;
      ASSERT_EQ(house.w, painted.w);
      ASSERT_EQ(house.h, painted.h);
      // Over the building itself (opaque in both, above the ground patch).
      double dSum = 0;
      int n = 0;
      for (int y = 0; y < house.h - 24; y++)
        for (int x = 0; x < house.w; x++) {
          const uint8_t *a = house.At(x, y), *b = painted.At(x, y);
          if (a[3] < 250 || b[3] < 250) continue;
          dSum += (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2])) / 3.0;
          n++;
        }
      ASSERT_GT(n, 0) << sPainted;
      EXPECT_GT(dSum / n, 4.0) << sPainted << " looks like the unpainted house";
    }
  }
}

// A picture with alpha is drawn whole inside its frame: no solid pixel
// (alpha 128 or more) on an edge, where the drawing would be cut off
// (a demolition cloud through the bottom, a pennant through the side, a
// badge's tick through the corner). Named below are the pictures meant to
// reach their edges, and which edges they reach.
TEST(ContentPack, WholePicturesStayInsideTheirFrames) {
  enum { kTop = 1, kBottom = 2, kLeft = 4, kRight = 8, kAll = 15 };
  const struct {
    const char* sPrefix;
    int nEdges;
    const char* sWhy;
  } meant[] = {
      {"GAME/IMAGES/BAR/TABS/", kAll, "the bar's tabs and trays join the bar and the screen's edge"},
      {"SCORES/IMAGES/LARGETAB", kBottom, "the score screen's tabs stand on the table"},
      {"SCORES/IMAGES/SMALLTAB", kBottom, "the score screen's tabs stand on the table"},
      {"GAME/IMAGES/BAR/METERS/", kAll, "a meter's bar fills its frame"},
      {"GAME/IMAGES/BAR/OPP/METER/", kAll, "a meter's bar fills its frame"},
      {"GAME/IMAGES/POPUPTIPS/DIALOGS/", kAll, "the pieces of a box, laid edge to edge"},
      {"GAME/IMAGES/PEOPLE/", kBottom, "a portrait is cut at the chest"},
      {"GAME/IMAGES/FIREWORKS/", kAll, "sparks the size of their little frame"},
      {"GAME/IMAGES/BUTTONS/PLAYCLOSE/", kAll, "a 10-pixel glyph fills its frame"},
      {"GAME/IMAGES/BUTTONS/PLAYMINIMIZE/", kAll, "a 10-pixel glyph fills its frame"},
  };
  Pack pack = ReadPack();
  ASSERT_FALSE(pack.items.empty()) << "cannot read " << GW_CONTENT_DATA << "/MAIN.REZ";
  int nChecked = 0, nCut = 0;
  std::string sCut;
  for (const auto& kv : pack.items) {
    int w, h, nDepth, nColour;
    if (!PngInfo(kv.second, w, h, nDepth, nColour) || nColour != 6) continue;
    int nAllowed = 0;
    for (const auto& m : meant)
      if (kv.first.compare(0, strlen(m.sPrefix), m.sPrefix) == 0) nAllowed |= m.nEdges;
    if (nAllowed == kAll) continue;
    Picture pic;
    ASSERT_TRUE(DecodePicture(kv.second, pic)) << kv.first;
    nChecked++;
    int nEdges = 0;
    for (int x = 0; x < pic.w; x++) {
      if (pic.At(x, 0)[3] >= 128) nEdges |= kTop;
      if (pic.At(x, pic.h - 1)[3] >= 128) nEdges |= kBottom;
    }
    for (int y = 0; y < pic.h; y++) {
      if (pic.At(0, y)[3] >= 128) nEdges |= kLeft;
      if (pic.At(pic.w - 1, y)[3] >= 128) nEdges |= kRight;
    }
    nEdges &= ~nAllowed;
    if (!nEdges) continue;
    if (++nCut <= 40)
      sCut += "\n  " + kv.first + " cut at" + (nEdges & kTop ? " top" : "") + (nEdges & kBottom ? " bottom" : "") +
              (nEdges & kLeft ? " left" : "") + (nEdges & kRight ? " right" : "");
  }
  printf("content: %d pictures with alpha checked for drawings cut at their edges\n", nChecked);
  EXPECT_GT(nChecked, 2000);
  EXPECT_EQ(0, nCut) << nCut << " pictures are cut at their frame's edge (the first 40):" << sCut;
}

namespace {

// A WAV item's samples (16-bit mono after its 44-byte header).
std::vector<int16_t> WavSamples(const std::string& s) {
  std::vector<int16_t> v;
  if (s.size() <= 44) return v;
  v.resize((s.size() - 44) / 2);
  memcpy(v.data(), s.data() + 44, v.size() * 2);
  return v;
}

double RmsDb(const int16_t* p, size_t n) {
  double dSum = 0;
  for (size_t i = 0; i < n; i++) dSum += double(p[i]) * p[i];
  return n ? 10 * std::log10(std::max(1e-12, dSum / double(n)) / (32768.0 * 32768.0)) : -200;
}

// The sound recipes: archive path -> voice, and whether it loops.
std::map<std::string, std::pair<std::string, bool>> ReadRecipes() {
  std::map<std::string, std::pair<std::string, bool>> recipes;
  std::istringstream in(ReadWhole(std::string(GW_CONTENT_DIR) + "/audio/sounds.tsv"));
  std::string sLine;
  static const std::regex voice("(^|\\s)voice=([a-z]+)"), loop("(^|\\s)loop=1");
  while (std::getline(in, sLine)) {
    size_t nTab = sLine.find('\t');
    if (sLine.empty() || sLine[0] == '#' || nTab == std::string::npos) continue;
    std::string sRecipe = sLine.substr(nTab + 1);
    std::smatch m;
    recipes[Upper(sLine.substr(0, nTab))] = {std::regex_search(sRecipe, m, voice) ? m[2].str() : std::string(),
                                             std::regex_search(sRecipe, loop)};
  }
  return recipes;
}

}  // namespace

// What a player hears fits its use: a click or a hover is over in a
// moment, a chime rings for about a second (their levels:
// SoundsHeardSideBySideSitAtTheirLevels).
TEST(ContentPack, CuesFitTheirUseInLengthAndLevel) {
  Pack pack = ReadPack();
  ASSERT_FALSE(pack.items.empty()) << "cannot read " << GW_CONTENT_DATA << "/MAIN.REZ";
  auto Seconds = [&](const std::string& sPath) { return double(WavSamples(pack.items[sPath]).size()) / 22050.0; };
  // Clicks and hovers, the lot click and the letter's buttons among them.
  for (const char* sPath : {"GAME/SOUNDS/BUTTONCLICK.WAV", "GAME/SOUNDS/BUTTONGROW.WAV", "GAME/SOUNDS/BADCLICK.WAV",
                            "GAME/SOUNDS/TICK.WAV", "GAME/SOUNDS/BAR/TABCLICK.WAV", "GAME/SOUNDS/BADBARBUTTONCLICK.WAV",
                            "GAME/SOUNDS/NUMBERCOUNTERTICK.WAV", "GAME/SOUNDS/BUBBLEDISMISS.WAV",
                            "GAME/SOUNDS/HOUSE/PLOTSELECTED.WAV", "GAME/SOUNDS/HOUSE/MAILBUTTONAPPEAR.WAV",
                            "GAME/SOUNDS/HOUSE/ROYALTYCHECKBUTTONAPPEAR.WAV"}) {
    ASSERT_TRUE(pack.items.count(sPath)) << sPath;
    EXPECT_GT(Seconds(sPath), 0.02) << sPath;
    EXPECT_LE(Seconds(sPath), 0.3) << sPath << " is a click that rings on";
  }
  // Every chime that does not loop.
  int nChimes = 0;
  for (const auto& kv : ReadRecipes()) {
    if (kv.second.first != "chime" || kv.second.second) continue;
    ASSERT_TRUE(pack.items.count(kv.first)) << kv.first;
    EXPECT_LE(Seconds(kv.first), 1.5) << kv.first << " rings too long for a cue";
    nChimes++;
  }
  EXPECT_GE(nChimes, 19);
}

namespace {

// Samples in -1..1: a WAV item's, or an Ogg item's decoded as the game
// decodes it; none when it cannot be read.
std::vector<float> SoundSamples(const std::string& sPath, const std::string& s) {
  std::vector<float> v;
  if (sPath.size() > 4 && sPath.compare(sPath.size() - 4, 4, ".WAV") == 0) {
    for (int16_t x : WavSamples(s)) v.push_back(float(x / 32768.0));
    return v;
  }
  WAVEFORMATEX* pFormat = nullptr;
  unsigned char* pPCM = nullptr;
  DWORD nSize = 0;
  if (ZepDecodeOggFromMemToMem(reinterpret_cast<const unsigned char*>(s.data()), DWORD(s.size()), &pFormat, &pPCM,
                               &nSize, 0xFFFFFFFF, 0) != ZEPOGG_OK)
    return v;
  const int16_t* p = reinterpret_cast<const int16_t*>(pPCM);
  for (size_t i = 0; i < nSize / 2; i++) v.push_back(float(p[i] / 32768.0));
  delete pFormat;
  delete[] pPCM;
  return v;
}

}  // namespace

// Sounds a player hears side by side sit at their levels, by the loudness
// meter: the building jobs' loops within 1 LU of each other (one job does
// not shout over the next), the blast of a demolition plainly (6 LU)
// louder than the click that set it off, and the ambience about 10 LU under the music it
// plays beside. The figures are kept in content/audio/LOUDNESS.md.
TEST(ContentPack, SoundsHeardSideBySideSitAtTheirLevels) {
  Pack pack = ReadPack();
  ASSERT_FALSE(pack.items.empty()) << "cannot read " << GW_CONTENT_DATA << "/MAIN.REZ";
  struct Measured {
    double dIntegrated, dMomentary;
  };
  auto Measure = [&](const std::string& sPath, bool bLoop) {
    const std::vector<float> v = SoundSamples(sPath, pack.items[sPath]);
    CLoudness meter;
    EXPECT_EQ(1, meter.Measure(v, 22050, bLoop)) << sPath << " cannot be read";
    printf("content: %-34s %6.1f LUFS integrated, %6.1f LUFS at its loudest 400 ms\n", sPath.c_str(),
           meter.GetIntegrated(), meter.GetMaxMomentary());
    return Measured{meter.GetIntegrated(), meter.GetMaxMomentary()};
  };
  double dLoudest = -200, dQuietest = 0;
  for (const char* sPath : {"GAME/SOUNDS/HOUSE/REPAIR.WAV", "GAME/SOUNDS/HOUSE/UPGRADE.WAV",
                            "GAME/SOUNDS/HOUSE/CONSTRUCT.WAV", "GAME/SOUNDS/HOUSE/DEMOLISH.WAV",
                            "GAME/SOUNDS/HOUSE/INSPECT.WAV", "GAME/SOUNDS/HOUSE/PAINT.WAV",
                            "GAME/SOUNDS/HOUSE/LANDSCAPE.WAV", "GAME/SOUNDS/HOUSE/ASSIGN.WAV",
                            "TITLE/SOUNDS/CONSTRUCT.WAV"}) {
    const double d = Measure(sPath, true).dIntegrated;
    dLoudest = std::max(dLoudest, d);
    dQuietest = std::min(dQuietest, d);
  }
  EXPECT_LE(dLoudest - dQuietest, 1.0) << "the job loops are not at one loudness";
  // The click that demolishes and the blast that follows it: a click is
  // over in 90 ms, so both are taken at their loudest 400 ms.
  const double dClick = Measure("GAME/SOUNDS/BUTTONCLICK.WAV", false).dMomentary;
  for (const char* sPath : {"GAME/SOUNDS/HOUSE/DEMOLISHEXPLO.WAV", "TITLE/SOUNDS/DEMOLISHEXPLO.WAV"})
    EXPECT_GE(Measure(sPath, false).dMomentary - dClick, 6.0) << sPath << " is not plainly louder than a click";
  double dMusic = 0;
  int nTracks = 0;
  for (const auto& kv : pack.items)
    if (kv.first.compare(0, 10, "MUSIC/PLAY") == 0) {
      dMusic += Measure(kv.first, true).dIntegrated;
      nTracks++;
    }
  ASSERT_EQ(8, nTracks);
  dMusic /= nTracks;
  for (const char* sPath : {"AMBIENTS/BIRDSINPARK.OGG", "AMBIENTS/BURBBIRDS.OGG", "AMBIENTS/COUNTRYBIRDS.OGG"}) {
    const double dUnder = dMusic - Measure(sPath, true).dIntegrated;
    EXPECT_GE(dUnder, 7.0) << sPath << " is nearly as loud as the music";
    EXPECT_LE(dUnder, 13.0) << sPath << " is lost under the music";
  }
}

namespace {

// The measures of a looping job sound that tell work from noise.
struct LoopShape {
  double dFlatness = 1;   // mean spectral flatness (60 Hz..8 kHz) of its sounding frames
  double dSilence = 1;    // share of 10 ms frames 40 dB or more under its loudest
  int nOnsets = 0;        // events: 10 ms frames 9 dB over the one 20 ms before, 50 ms apart
  int nFastestFallMs = 0; // the quickest fall by 30 dB of its 12 ms peak envelope
  double dHeadDb = 0, dTailDb = 0;  // its first and last 10 ms against its peak
};

// An in-place radix-2 transform (the size a power of two).
void Fft(std::vector<std::complex<double>>& a) {
  const size_t n = a.size();
  for (size_t i = 1, j = 0; i < n; i++) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> w = std::polar(1.0, -2 * 3.14159265358979 / double(len));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> u(1);
      for (size_t k = 0; k < len / 2; k++, u *= w) {
        const std::complex<double> x = a[i + k], y = a[i + k + len / 2] * u;
        a[i + k] = x + y;
        a[i + k + len / 2] = x - y;
      }
    }
  }
}

LoopShape MeasureLoop(const std::vector<int16_t>& s) {
  LoopShape shape;
  std::vector<double> v(s.size());
  for (size_t i = 0; i < s.size(); i++) v[i] = s[i] / 32768.0;
  auto FrameDb = [&](size_t at, size_t n) {
    double e = 0;
    for (size_t i = at; i < at + n; i++) e += v[i] * v[i];
    return 10 * std::log10(std::max(1e-20, e / double(n)));
  };
  // Silence and events over 10 ms frames.
  const size_t n10 = 220;
  std::vector<double> frames;
  for (size_t at = 0; at + n10 <= v.size(); at += n10) frames.push_back(FrameDb(at, n10));
  if (frames.size() < 10) return shape;
  const double dPeak = *std::max_element(frames.begin(), frames.end());
  int nQuiet = 0, nLast = -100;
  for (size_t i = 0; i < frames.size(); i++) {
    if (frames[i] < dPeak - 40) nQuiet++;
    if (i >= 2 && frames[i] > dPeak - 25 && frames[i] - frames[i - 2] >= 9 && int(i) - nLast >= 5) {
      shape.nOnsets++;
      nLast = int(i);
    }
  }
  shape.dSilence = double(nQuiet) / double(frames.size());
  // Falls: the peak envelope over 12 ms windows, every millisecond.
  const size_t nWin = 265, nHop = 22;
  std::vector<double> env;
  for (size_t at = 0; at + nWin <= v.size(); at += nHop) {
    double m = 0;
    for (size_t i = at; i < at + nWin; i++) m = std::max(m, std::fabs(v[i]));
    env.push_back(m);
  }
  const double dTop = *std::max_element(env.begin(), env.end());
  shape.nFastestFallMs = 1000;
  for (size_t i = 0; i < env.size(); i++) {
    if (env[i] < dTop * 0.03) continue;
    for (size_t d = 1; d < 60 && i + d < env.size(); d++)
      if (env[i + d] < env[i] * 0.0316) {
        shape.nFastestFallMs = std::min(shape.nFastestFallMs, int(d));
        break;
      }
  }
  auto EdgeDb = [&](size_t at) {
    double m = 0;
    for (size_t i = at; i < at + n10; i++) m = std::max(m, std::fabs(v[i]));
    return 20 * std::log10(std::max(1e-9, m / dTop));
  };
  shape.dHeadDb = EdgeDb(0);
  shape.dTailDb = EdgeDb(v.size() - n10);
  // Flatness of the frames that sound (within 30 dB of the loudest).
  const size_t nFft = 1024;
  const size_t lo = 60 * nFft / 22050, hi = 8000 * nFft / 22050;
  double dSum = 0;
  int nFrames = 0;
  for (size_t at = 0; at + nFft <= v.size(); at += nFft / 2) {
    if (FrameDb(at, nFft) < dPeak - 30) continue;
    std::vector<std::complex<double>> a(nFft);
    for (size_t i = 0; i < nFft; i++) a[i] = v[at + i] * (0.5 - 0.5 * std::cos(2 * 3.14159265358979 * double(i) / nFft));
    Fft(a);
    double dLog = 0, dMean = 0;
    for (size_t k = lo; k < hi; k++) {
      const double p = std::norm(a[k]) + 1e-12;
      dLog += std::log(p);
      dMean += p;
    }
    dSum += std::exp(dLog / double(hi - lo)) / (dMean / double(hi - lo));
    nFrames++;
  }
  shape.dFlatness = nFrames ? dSum / nFrames : 1;
  return shape;
}

}  // namespace

// Each building job's loop sounds like its work: built of struck, sawn,
// rolled or spun sounds with a pitch, not bursts of noise (white and pink
// noise measure 0.5 and more, the bursts these loops replaced about 0.2);
// a run of events with little dead air; every sound dying away rather than
// cut off (a cut falls 30 dB within a millisecond); the loop starting and
// joining in a quiet moment, so that neither its start nor its seam
// clicks (their loudness: SoundsHeardSideBySideSitAtTheirLevels).
TEST(ContentPack, JobLoopsSoundLikeTheirWorkAndJoinQuietly) {
  Pack pack = ReadPack();
  ASSERT_FALSE(pack.items.empty()) << "cannot read " << GW_CONTENT_DATA << "/MAIN.REZ";
  for (const char* sPath : {"GAME/SOUNDS/HOUSE/REPAIR.WAV", "GAME/SOUNDS/HOUSE/UPGRADE.WAV",
                            "GAME/SOUNDS/HOUSE/CONSTRUCT.WAV", "GAME/SOUNDS/HOUSE/DEMOLISH.WAV",
                            "GAME/SOUNDS/HOUSE/INSPECT.WAV", "GAME/SOUNDS/HOUSE/PAINT.WAV",
                            "GAME/SOUNDS/HOUSE/LANDSCAPE.WAV", "GAME/SOUNDS/HOUSE/ASSIGN.WAV",
                            "TITLE/SOUNDS/CONSTRUCT.WAV"}) {
    SCOPED_TRACE(sPath);
    const std::vector<int16_t> v = WavSamples(pack.items[sPath]);
    ASSERT_GT(v.size(), 22050u) << "a loop of a second or more";
    const LoopShape s = MeasureLoop(v);
    const double dRms = RmsDb(v.data(), v.size());
    printf("content: %-32s flatness %.3f, silence %2.0f %%, %2d events, fastest fall %2d ms, ends %3.0f/%3.0f dB, %5.1f dB\n",
           sPath, s.dFlatness, 100 * s.dSilence, s.nOnsets, s.nFastestFallMs, s.dHeadDb, s.dTailDb, dRms);
    EXPECT_LT(s.dFlatness, 0.16) << "sounds like noise";
    EXPECT_LT(s.dSilence, 0.3) << "more pause than work";
    EXPECT_GE(s.nOnsets, 3) << "one held sound, not a run of work";
    EXPECT_GE(s.nFastestFallMs, 3) << "a sound is cut off, not let die away";
    EXPECT_LT(s.dHeadDb, -26) << "starts loud: starting the loop clicks";
    EXPECT_LT(s.dTailDb, -26) << "ends loud: the loop's seam clicks";
  }
}

// A sound made for one use is not the very recording of another use,
// unless the manifest says the two are the same on purpose.
TEST(ContentPack, DifferentCuesAreDifferentRecordings) {
  std::vector<Row> rows = ReadManifest(GW_CONTENT_MANIFEST);
  Pack pack = ReadPack();
  ASSERT_FALSE(pack.items.empty()) << "cannot read " << GW_CONTENT_DATA << "/MAIN.REZ";
  auto same = SameOnPurpose(rows);
  std::map<std::string, std::string> rowOf;  // archive path -> manifest row
  for (const Row& row : rows)
    if (row.sKind == "sound") rowOf[Upper(ItemOf(rows, row.sPath, 0))] = row.sPath;
  std::map<std::string, std::string> seen;  // bytes -> first archive path
  int nSounds = 0;
  for (const auto& kv : pack.items) {
    if (kv.first.size() < 4 || kv.first.compare(kv.first.size() - 4, 4, ".WAV") != 0) continue;
    nSounds++;
    auto it = seen.find(kv.second);
    if (it == seen.end()) {
      seen[kv.second] = kv.first;
      continue;
    }
    EXPECT_TRUE(same.count({rowOf[it->second], rowOf[kv.first]}))
        << kv.first << " is the very recording of " << it->second;
  }
  EXPECT_GT(nSounds, 100);
}

// Where the game picks among pictures, the pictures differ in what the
// pick means: the landscaping flowers (one of four sets at random, so that
// a garden blooms in several kinds) are four different flowers, and a
// home's paint glow (the frame is the house's paint colour: 1 red, 2 green,
// 3 blue, 4 yellow, 5 pink) shows the colour just put on, in every model.
TEST(ContentPack, FramesTheGamePicksAmongShowWhatThePickMeans) {
  std::vector<Row> rows = ReadManifest(GW_CONTENT_MANIFEST);
  Pack pack = ReadPack();
  ASSERT_FALSE(pack.items.empty()) << "cannot read " << GW_CONTENT_DATA << "/MAIN.REZ";
  auto Load = [&](const std::string& sName, int n, Picture& pic) {
    const std::string sPath = ItemOf(rows, sName, n);
    return !sPath.empty() && DecodePicture(pack.items[sPath], pic) && pic.w > 0;
  };
  // The share of pixels of two pictures of one size that differ plainly in
  // colour or cover.
  auto Differ = [](const Picture& a, const Picture& b) {
    size_t nDiffer = 0;
    for (size_t p = 0; p + 3 < a.px.size() && p + 3 < b.px.size(); p += 4) {
      int d = 0;
      for (int c = 0; c < 4; c++) d = std::max(d, std::abs(int(a.px[p + c]) - int(b.px[p + c])));
      if (d > 40) nDiffer++;
    }
    return double(nDiffer) / std::max<size_t>(1, a.px.size() / 4);
  };
  // The flowers in full bloom (the last frame of each set).
  std::vector<Picture> flowers(4);
  for (int f = 0; f < 4; f++) ASSERT_TRUE(Load("GAME_PARTICLES_FLOWERS_FLOWER" + std::to_string(f + 1), 8, flowers[f]));
  for (int f = 0; f < 4; f++)
    for (int g = f + 1; g < 4; g++)
      EXPECT_GE(Differ(flowers[f], flowers[g]), 0.15) << "flowers " << f + 1 << " and " << g + 1 << " are one picture";

  // The paint glow: each frame's covered pixels, averaged, are nearer its
  // own paint colour in hue than any other paint colour.
  const int aryPaint[5][3] = {{217, 83, 79}, {95, 184, 90}, {76, 143, 217}, {246, 208, 77}, {242, 141, 160}};
  auto Hue = [](double r, double g, double b) {
    const double mx = std::max(r, std::max(g, b)), mn = std::min(r, std::min(g, b));
    if (mx - mn < 1e-9) return 0.0;
    double h = mx == r ? (g - b) / (mx - mn) : mx == g ? 2 + (b - r) / (mx - mn) : 4 + (r - g) / (mx - mn);
    h *= 60;
    return h < 0 ? h + 360 : h;
  };
  for (int m = 1; m <= 6; m++) {
    const std::string sSet = "GAME_HOUSES_MODELS_NORMAL_HOUSE" + std::to_string(m) + "_PAINTGLOW";
    for (int f = 1; f <= 5; f++) {
      Picture pic;
      ASSERT_TRUE(Load(sSet, f, pic)) << sSet << " " << f;
      double sum[3] = {0, 0, 0}, w = 0;
      for (size_t p = 0; p + 3 < pic.px.size(); p += 4) {
        const double a = pic.px[p + 3] / 255.0;
        for (int c = 0; c < 3; c++) sum[c] += pic.px[p + c] * a;
        w += a;
      }
      ASSERT_GT(w, 0) << sSet << " " << f << " is empty";
      const double h = Hue(sum[0] / w, sum[1] / w, sum[2] / w);
      int nNearest = 0;
      double dBest = 1e18;
      for (int k = 0; k < 5; k++) {
        double d = std::fabs(h - Hue(aryPaint[k][0], aryPaint[k][1], aryPaint[k][2]));
        d = std::min(d, 360 - d);
        if (d < dBest) dBest = d, nNearest = k + 1;
      }
      EXPECT_EQ(f, nNearest) << sSet << " frame " << f << " looks like paint colour " << nNearest;
    }
  }
}
