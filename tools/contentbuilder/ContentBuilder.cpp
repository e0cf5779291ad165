/*
 * Builds the game's content from source files into a work folder, then packs that folder into one
 * archive. Each Add*Jobs pass reads its sources and registers jobs, each with an output path, a
 * key hashed from everything the output depends on, and a function that makes the bytes; AddJob
 * refuses a path registered twice. RunJobs runs the jobs on threads and skips any job whose key
 * equals last build's stamp and whose file exists. Run orders the rounds: plain jobs, then
 * pictures made from finished pictures, then review sheets. It then saves the stamps, removes
 * stale outputs and packs the tree.
 */
#include "tools/contentbuilder/ContentBuilder.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

#include "tools/aniwriter/AniWriter.h"
#include "tools/contentbuilder/ArtRenderer.h"
#include "tools/contentbuilder/Synth.h"
#include "tools/rezwriter/RezPack.h"

namespace fs = std::filesystem;

namespace {

// Raise when the builder's output for unchanged sources changes.
const char* const kBuilderVersion = "contentbuilder 1";
// The pack's fixed time stamp, so that two builds give the same bytes.
const char* const kPackEpoch = "1767225600";
const char* const kPackTitle = "Gablewood 2: Valley Pride";

// A 64-bit multiply-xor hash of the bytes, printed as 16 hex digits, so keys and stamps compare
// short strings instead of whole sources.
std::string Hash(const std::string& s) {
  uint64_t h = 1469598103934665603ULL;
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ULL;
  char buf[20];
  snprintf(buf, sizeof(buf), "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

// Empty fields are kept: "a;;b" gives "a", "" and "b", and an empty line gives one empty field, so
// column positions stay fixed.
std::vector<std::string> SplitOn(const std::string& sLine, char c) {
  std::vector<std::string> parts;
  size_t b = 0;
  for (;;) {
    size_t e = sLine.find(c, b);
    parts.push_back(sLine.substr(b, e == std::string::npos ? std::string::npos : e - b));
    if (e == std::string::npos) break;
    b = e + 1;
  }
  return parts;
}

std::vector<std::string> SplitTabs(const std::string& sLine) { return SplitOn(sLine, '\t'); }

std::vector<std::string> Lines(const std::string& sText) {
  std::vector<std::string> lines;
  std::istringstream in(sText);
  std::string s;
  while (std::getline(in, s)) {
    // A line ending in CR LF loses the CR, so sources parse the same whichever line ending they
    // were saved with.
    if (!s.empty() && s.back() == '\r') s.pop_back();
    lines.push_back(s);
  }
  return lines;
}

// A line of only blanks and tabs, or whose first other character is '#', is skipped by every table
// reader here.
bool IsBlankOrComment(const std::string& s) {
  size_t i = s.find_first_not_of(" \t");
  return i == std::string::npos || s[i] == '#';
}

// "1-4", "0,1", "1-43,50,51"; false for a bad list.
bool ParseFrames(const std::string& sSpec, std::vector<int>& frames) {
  std::istringstream in(sSpec);
  std::string part;
  while (std::getline(in, part, ',')) {
    // A part is a number or a range A-B: "1-4" gives 1, 2, 3, 4, and "1-43,50,51" gives 1 to 43,
    // then 50 and 51.
    size_t nDash = part.find('-', 1);
    char* pEnd = nullptr;
    long a = strtol(part.c_str(), &pEnd, 10);
    if (pEnd == part.c_str()) return false;
    long b = a;
    if (nDash != std::string::npos) {
      b = strtol(part.c_str() + nDash + 1, &pEnd, 10);
      if (*pEnd) return false;
    } else if (*pEnd) {
      return false;
    }
    // A negative start, a reversed range or a range of more than 1000 frames fails; an empty spec
    // yields no frames and fails at the end.
    if (a < 0 || b < a || b - a > 999) return false;
    for (long n = a; n <= b; n++) frames.push_back(int(n));
  }
  return !frames.empty();
}

std::string Upper(std::string s) {
  for (char& c : s) c = char(toupper(static_cast<unsigned char>(c)));
  return s;
}

// Returns paths relative to sDir with '/' separators, sorted, so job order and keys do not depend
// on directory order. Files whose name starts with '.' are skipped, and a missing folder gives an
// empty list.
std::vector<std::string> FilesUnder(const std::string& sDir) {
  std::vector<std::string> files;
  std::error_code ec;
  if (!fs::is_directory(sDir, ec)) return files;
  for (fs::recursive_directory_iterator it(sDir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    std::string sName = it->path().filename().string();
    if (sName.empty() || sName[0] == '.') continue;
    files.push_back(fs::relative(it->path(), sDir).generic_string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The bytes go to a .tmp file first and are renamed over the target, so the target only ever holds
// a complete file; the parent folder is created as needed.
bool WriteIfChanged(const std::string& sPath, const std::string& sBytes) {
  std::error_code ec;
  fs::create_directories(fs::path(sPath).parent_path(), ec);
  std::string sTmp = sPath + ".tmp";
  {
    std::ofstream out(sTmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(sBytes.data(), std::streamsize(sBytes.size()));
    if (!out) return false;
  }
  return rename(sTmp.c_str(), sPath.c_str()) == 0;
}

}  // namespace

// Reads the whole file as binary; it returns false only when the file cannot be opened.
bool CContentBuilder::ReadFile(const std::string& sPath, std::string& sOut) const {
  std::ifstream in(sPath, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  sOut = ss.str();
  return true;
}

// Records the error for Run to print and returns false, so callers can write return Fail(...).
bool CContentBuilder::Fail(const std::string& sWhy) {
  m_Errors.push_back(sWhy);
  return false;
}

void CContentBuilder::AddJob(const std::string& sPath, const std::string& sKey,
                             std::function<bool(std::string&, std::string&)> make) {
  // m_Outputs also tells RemoveStale which files are still wanted.
  if (!m_Outputs.insert(sPath).second) {
    Fail(sPath + " is made twice");
    return;
  }
  // The builder version is hashed into every key, so changing it remakes every output.
  m_Jobs.push_back(Job{sPath, Hash(std::string(kBuilderVersion) + "\n" + sKey), std::move(make)});
}

// Art: every recipe row instantiates its family's template once per frame.
bool CContentBuilder::AddArtJobs() {
  struct Family {
    std::string sSvg;
    CTemplate::Vars defaults;
    std::map<int, CTemplate::Vars> frames;
    std::string sKey;
  };
  // Shared with the jobs, which run after this returns: nested templates
  // are looked up in it while they render.
  auto pFamilies = std::make_shared<std::map<std::string, Family>>();
  std::map<std::string, Family>& families = *pFamilies;
  // Override pictures nested with '@' are shared the same way, so the includer finds them while
  // the jobs render.
  auto pPictures = std::make_shared<std::map<std::string, std::string>>();
  // A std::function so that the lambda can call itself for nested families; it captures by
  // reference and is only called while AddArtJobs runs.
  std::function<bool(const std::string&, Family*&)> getFamily = [&](const std::string& sName, Family*& pFamily) {
    auto it = families.find(sName);
    if (it != families.end()) {
      pFamily = &it->second;
      return true;
    }
    Family fam;
    if (!ReadFile(Content("art/families/" + sName + ".svg"), fam.sSvg))
      return Fail("art family '" + sName + "' has no template art/families/" + sName + ".svg");
    std::string sTable;
    // The variable table is optional. A row "*" sets defaults for every frame, and any other row
    // sets variables for the frame numbered in its first column; a later row overrides an earlier
    // one.
    if (ReadFile(Content("art/families/" + sName + ".tsv"), sTable)) {
      for (const std::string& sLine : Lines(sTable)) {
        if (IsBlankOrComment(sLine)) continue;
        std::vector<std::string> cols = SplitTabs(sLine);
        CTemplate::Vars vars;
        std::string sErr;
        if (cols.size() < 2 || !CTemplate::ParseVars(cols[1], vars, sErr))
          return Fail("art/families/" + sName + ".tsv: bad row '" + sLine + "' " + sErr);
        if (cols[0] == "*")
          for (auto& kv : vars) fam.defaults[kv.first] = kv.second;
        else
          for (auto& kv : vars) fam.frames[atoi(cols[0].c_str())][kv.first] = kv.second;
      }
    }
    // The key holds the template text and the table text, so editing either remakes every picture
    // of the family.
    fam.sKey = fam.sSvg + "\n" + sTable;
    // The families it nests ({{>NAME ...}}) are read now, so that the jobs
    // only look them up, and their sources are part of its key.
    std::vector<std::string> nested;
    // Each "{{>" start yields the name up to the next blank, tab or '}', and a name nested several
    // times is read only once.
    for (size_t p = fam.sSvg.find("{{>"); p != std::string::npos; p = fam.sSvg.find("{{>", p + 3)) {
      size_t e = fam.sSvg.find_first_of(" \t}", p + 3);
      std::string sNested = fam.sSvg.substr(p + 3, e == std::string::npos ? std::string::npos : e - p - 3);
      if (std::find(nested.begin(), nested.end(), sNested) == nested.end()) nested.push_back(sNested);
    }
    // The family is stored before its nests are read. std::map keeps the pointer valid through
    // later inserts, and a chain of nests that leads back here finds the family already present
    // instead of recursing again.
    pFamily = &families.emplace(sName, std::move(fam)).first->second;
    for (const std::string& sNested : nested) {
      if (sNested == sName) return Fail("art family '" + sName + "' nests itself");
      // A name starting with '@' is read as an override picture, not as a family, and its text
      // joins the key.
      if (sNested[0] == '@') {
        // A finished picture of the pack's own: "@MAPS/IMAGES/BKGNDS/LEVEL07"
        // is the hand-made art/override/MAPS/IMAGES/BKGNDS/LEVEL07.svg.
        std::string sPicture;
        if (!ReadFile(Content("art/override/" + sNested.substr(1) + ".svg"), sPicture))
          return Fail("art family '" + sName + "' nests " + sNested + ", which is no art/override/" +
                      sNested.substr(1) + ".svg");
        (*pPictures)[sNested] = sPicture;
        pFamily->sKey += "\n" + sPicture;
        continue;
      }
      Family* pNested = nullptr;
      if (!getFamily(sNested, pNested)) return false;
      // The nested family's key joins this one, so editing a nested family remakes this family's
      // pictures too.
      pFamily->sKey += "\n" + pNested->sKey;
    }
    return true;
  };
  // Nested templates are filled with their family's defaults; nested
  // pictures have none.
  CTemplate::Includer includer = [pFamilies, pPictures](const std::string& sName, std::string& sText,
                                                        CTemplate::Vars& defaults) {
    // Override pictures are looked up first; a name found in neither map makes the includer return
    // false.
    auto itPicture = pPictures->find(sName);
    if (itPicture != pPictures->end()) {
      sText = itPicture->second;
      defaults.clear();
      return true;
    }
    auto it = pFamilies->find(sName);
    if (it == pFamilies->end()) return false;
    sText = it->second.sSvg;
    defaults = it->second.defaults;
    return true;
  };

  std::vector<std::string> recipeFiles;
  // Only the .tsv files under art/recipes are recipes.
  for (const std::string& f : FilesUnder(Content("art/recipes")))
    if (f.size() > 4 && f.compare(f.size() - 4, 4, ".tsv") == 0) recipeFiles.push_back(f);
  bool bOk = true;
  for (const std::string& sFile : recipeFiles) {
    std::string sText;
    if (!ReadFile(Content("art/recipes/" + sFile), sText)) return Fail("cannot read art/recipes/" + sFile);
    int nLine = 0;
    for (const std::string& sLine : Lines(sText)) {
      nLine++;
      if (IsBlankOrComment(sLine)) continue;
      std::string sWhere = "art/recipes/" + sFile + ":" + std::to_string(nLine) + ": ";
      std::vector<std::string> cols = SplitTabs(sLine);
      // The columns are set path, family, frame list or '-', size WxH, and optional variables.
      if (cols.size() < 4) {
        bOk = Fail(sWhere + "needs set, family, frames, size");
        continue;
      }
      // The set is upper-cased and loses its trailing slashes: "game/images/tree/" becomes
      // "GAME/IMAGES/TREE".
      std::string sSet = Upper(cols[0]);
      while (!sSet.empty() && sSet.back() == '/') sSet.pop_back();
      Family* pFamily = nullptr;
      if (!getFamily(cols[1], pFamily)) {
        bOk = false;
        continue;
      }
      int w = 0, h = 0;
      // Sizes are written like "64x48", and each side must be 1 to 4096.
      if (sscanf(cols[3].c_str(), "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0 || w > 4096 || h > 4096) {
        bOk = Fail(sWhere + "bad size '" + cols[3] + "'");
        continue;
      }
      CTemplate::Vars recipeVars;
      std::string sErr;
      if (cols.size() > 4 && !CTemplate::ParseVars(cols[4], recipeVars, sErr)) {
        bOk = Fail(sWhere + sErr);
        continue;
      }
      // A '-' makes a single picture named by the set itself, with frame number 0.
      bool bSingle = cols[2] == "-";
      std::vector<int> frames;
      if (bSingle)
        frames.push_back(0);
      else if (!ParseFrames(cols[2], frames)) {
        bOk = Fail(sWhere + "bad frame list '" + cols[2] + "'");
        continue;
      }
      // A single picture belongs to its set's parent folder, and a frame set to the set's own
      // folder. "MAPS/IMAGES/BKGNDS/LEVEL07" with '-' is filed under "MAPS/IMAGES/BKGNDS", while
      // "GAME/IMAGES/TREE" with frames 1-4 is filed under "GAME/IMAGES/TREE".
      std::string sFolder = bSingle ? sSet.substr(0, sSet.rfind('/') == std::string::npos ? 0 : sSet.rfind('/'))
                                    : sSet;
      // Each folder recorded here later gets one review sheet.
      if (std::find(m_PictureFolders.begin(), m_PictureFolders.end(), sFolder) == m_PictureFolders.end())
        m_PictureFolders.push_back(sFolder);
      for (size_t i = 0; i < frames.size(); i++) {
        int n = frames[i];
        // Variables layer from weakest to strongest: family defaults, then the frame's row, then
        // the recipe's variables, then the built-ins below, which no source can override.
        CTemplate::Vars vars = pFamily->defaults;
        auto fr = pFamily->frames.find(n);
        if (fr != pFamily->frames.end())
          for (auto& kv : fr->second) vars[kv.first] = kv.second;
        for (auto& kv : recipeVars) vars[kv.first] = kv.second;
        vars["W"] = std::to_string(w);
        vars["H"] = std::to_string(h);
        vars["N"] = std::to_string(n);
        vars["I"] = std::to_string(i);
        vars["COUNT"] = std::to_string(frames.size());
        char sT[32];
        // T runs from 0 to 1 across the frames: with 5 frames, index 2 gives 0.5000, and a single
        // frame gives 0.
        snprintf(sT, sizeof(sT), "%.4f", frames.size() > 1 ? double(i) / double(frames.size() - 1) : 0.0);
        vars["T"] = sT;
        vars["SET"] = sSet;
        // SEED is distinct for each frame of each set, for example "GAME/IMAGES/TREE/3".
        vars["SEED"] = sSet + "/" + std::to_string(n);
        // Frames become numbered items in the set's folder, such as tree/GAME/IMAGES/TREE/3.PNG,
        // while a single picture becomes tree/<set>.PNG.
        std::string sItem = bSingle ? sSet : sSet + "/" + std::to_string(n);
        std::string sOut = "tree/" + sItem + ".PNG";
        bool bOpaque = vars.count("OPAQUE") && vars["OPAQUE"] == "1";
        // A hand-made picture for this frame replaces the generated one.
        std::string sOverride, sOverrideKind;
        // Of the four extensions, the first one found wins, in this order.
        for (const char* sExt : {".png", ".PNG", ".svg", ".SVG"}) {
          if (ReadFile(Content("art/override/" + sItem + sExt), sOverride)) {
            sOverrideKind = Upper(std::string(sExt + 1));
            break;
          }
        }
        // The key covers the family with its nested sources, the recipe line, the frame, every
        // variable, and the override's kind and hash, so a change to any of them remakes this
        // picture.
        std::string sKey = "art\n" + pFamily->sKey + "\n" + sLine + "\n" + std::to_string(n) + "\n";
        for (auto& kv : vars) sKey += kv.first + "=" + kv.second + "\n";
        sKey += sOverrideKind + Hash(sOverride);
        std::string sSvg = pFamily->sSvg;
        // Pictures that place other pictures wait for AddPieceJobs, because their pieces must be
        // finished first; an override takes precedence over pieces.
        if (sOverrideKind.empty() && vars.count("PIECES") && !vars["PIECES"].empty()) {
          m_PieceJobs.push_back(PieceJob{sOut, sKey, sSvg, sWhere, vars, w, h, bOpaque});
          continue;
        }
        // The lambda captures by value because the job runs after this loop, when its locals are
        // gone.
        AddJob(sOut, sKey, [=](std::string& sBytes, std::string& sError) {
          // A PNG override is copied as it stands, and an SVG override is rendered without any
          // template filling.
          if (sOverrideKind == "PNG") {
            sBytes = sOverride;
            return true;
          }
          std::string sFilled;
          if (sOverrideKind == "SVG")
            sFilled = sOverride;
          else if (!CTemplate::Fill(sSvg, vars, sFilled, sError, includer))
            return false;
          return CArtRenderer::RenderSvg(sFilled, w, h, bOpaque, sBytes, sError);
        });
      }
    }
  }
  return bOk;
}

namespace {

// Each 3 bytes become 4 digits of 6 bits each. A tail of 1 byte gives 2 digits and "==", and a
// tail of 2 bytes gives 3 digits and "=".
std::string Base64(const std::string& s) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  for (; i + 2 < s.size(); i += 3) {
    // The bytes "Man" form 0x4D616E, which is read as 6-bit groups from bit 18 down and gives
    // "TWFu".
    const unsigned n = (unsigned char)s[i] << 16 | (unsigned char)s[i + 1] << 8 | (unsigned char)s[i + 2];
    for (int k = 18; k >= 0; k -= 6) out += kDigits[(n >> k) & 63];
  }
  if (i < s.size()) {
    const bool bTwo = i + 1 < s.size();
    const unsigned n = (unsigned char)s[i] << 16 | (bTwo ? (unsigned char)s[i + 1] << 8 : 0);
    out += kDigits[(n >> 18) & 63];
    out += kDigits[(n >> 12) & 63];
    out += bTwo ? kDigits[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

}  // namespace

// PIECES="ITEM x y w [h]; ..." names finished pictures of the tree (without
// .PNG) and where they stand in the picture, in its pixels; without a height
// a piece keeps its proportions. They reach the template as SVGPIECES, one
// image element each.
bool CContentBuilder::AddPieceJobs() {
  bool bOk = true;
  for (const PieceJob& job : m_PieceJobs) {
    std::string sKey = job.sKey, sImages;
    bool bJobOk = true;
    // Pieces are separated by ';', and each reads ITEM x y w [h].
    for (const std::string& sPiece : SplitOn(job.vars.at("PIECES"), ';')) {
      char sItem[256] = {};
      double x = 0, y = 0, w = 0, h = 0;
      // nRead counts the fields read: 4 means no height was given. An empty piece, such as one
      // after a trailing ';', reads fewer than 4 and is refused.
      const int nRead = sscanf(sPiece.c_str(), " %255s %lf %lf %lf %lf", sItem, &x, &y, &w, &h);
      std::string sPng;
      int pw = 0, ph = 0;
      if (nRead < 4 || w <= 0) {
        bJobOk = Fail(job.sWhere + "a piece is 'ITEM x y w [h]': '" + sPiece + "'");
        break;
      }
      // Items name finished outputs in the work tree: "game/images/tree/1" reads
      // tree/GAME/IMAGES/TREE/1.PNG, which the first round must already have made.
      const std::string sItemPath = "tree/" + Upper(sItem) + ".PNG";
      if (!ReadFile(Work(sItemPath), sPng) || !CArtRenderer::PngSize(sPng, pw, ph) || pw <= 0 || ph <= 0) {
        bJobOk = Fail(job.sWhere + "the piece " + sItemPath + " is not a finished picture");
        break;
      }
      // Without a height the piece keeps its proportions: a 200 x 100 piece placed 50 wide gets a
      // height of 25.
      if (nRead < 5 || h <= 0) h = w * ph / pw;
      char sPlace[160];
      snprintf(sPlace, sizeof(sPlace), "<image x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" "
               "preserveAspectRatio=\"xMidYMid meet\" href=\"data:image/png;base64,", x, y, w, h);
      // Each piece is embedded as a base64 data URI, so the filled SVG refers to no outside files.
      sImages += std::string(sPlace) + Base64(sPng) + "\"/>\n";
      // Each piece's hash joins the key, so a remade piece remakes this picture.
      sKey += "piece " + sItemPath + " " + Hash(sPng) + "\n";
    }
    if (!bJobOk) {
      bOk = false;
      continue;
    }
    CTemplate::Vars vars = job.vars;
    vars["SVGPIECES"] = sImages;
    // The values are copied out of the job so that the lambda owns them.
    const std::string sSvg = job.sSvg;
    const int w = job.w, h = job.h;
    const bool bOpaque = job.bOpaque;
    AddJob(job.sPath, sKey, [=](std::string& sBytes, std::string& sError) {
      std::string sFilled;
      if (!CTemplate::Fill(sSvg, vars, sFilled, sError)) return false;
      return CArtRenderer::RenderSvg(sFilled, w, h, bOpaque, sBytes, sError);
    });
  }
  return bOk;
}

bool CContentBuilder::AddSoundJobs() {
  std::string sText;
  if (!ReadFile(Content("audio/sounds.tsv"), sText)) return Fail("cannot read audio/sounds.tsv");
  int nLine = 0;
  bool bOk = true;
  for (const std::string& sLine : Lines(sText)) {
    nLine++;
    if (IsBlankOrComment(sLine)) continue;
    std::vector<std::string> cols = SplitTabs(sLine);
    std::string sWhere = "audio/sounds.tsv:" + std::to_string(nLine) + ": ";
    CTemplate::Vars vars;
    std::string sErr;
    // Each row holds an output path and the synth variables.
    if (cols.size() < 2 || !CTemplate::ParseVars(cols[1], vars, sErr)) {
      bOk = Fail(sWhere + "needs path and recipe " + sErr);
      continue;
    }
    std::string sPath = Upper(cols[0]);
    // The extension picks the encoder, and any other ending is refused.
    bool bOgg = sPath.size() > 4 && sPath.compare(sPath.size() - 4, 4, ".OGG") == 0;
    bool bWav = sPath.size() > 4 && sPath.compare(sPath.size() - 4, 4, ".WAV") == 0;
    if (!bOgg && !bWav) {
      bOk = Fail(sWhere + "a sound ends in .WAV or .OGG");
      continue;
    }
    // Without an explicit seed, the path serves as the seed.
    if (!vars.count("seed")) vars["seed"] = sPath;
    // Seven hex digits are 28 bits, so the serial is a non-negative int that comes from the path
    // and is the same in every build.
    int nSerial = int(strtoul(Hash(sPath).substr(0, 7).c_str(), nullptr, 16));
    // The key is the whole row with a format tag, so a changed recipe remakes only that sound.
    AddJob("tree/" + sPath, "sound 4\n" + sLine, [=](std::string& sBytes, std::string& sError) {
      std::vector<float> samples;
      if (!CSynth::Render(vars, samples, sError)) return false;
      if (bWav) {
        sBytes = CSynth::WriteWav(samples);
        return true;
      }
      return CSynth::WriteOgg(samples, nSerial, sBytes, sError);
    });
  }
  return bOk;
}

bool CContentBuilder::AddAniJobs() {
  bool bOk = true;
  for (const std::string& sFile : FilesUnder(Content("anis"))) {
    // Only .txt files that have a name before the extension count.
    if (sFile.size() < 5 || sFile.compare(sFile.size() - 4, 4, ".txt") != 0) continue;
    std::string sText;
    if (!ReadFile(Content("anis/" + sFile), sText)) return Fail("cannot read anis/" + sFile);
    std::string sPath = Upper(sFile.substr(0, sFile.size() - 4));
    // The manager files an animation under its path without the ANIS folder.
    std::string sName;
    std::istringstream parts(sPath);
    std::string sPart;
    // Any path part named ANIS is dropped and the rest are joined with '_': "GAME/ANIS/CYCLE100"
    // gives "GAME_CYCLE100".
    while (std::getline(parts, sPart, '/')) {
      if (sPart == "ANIS") continue;
      sName += (sName.empty() ? "" : "_") + sPart;
    }
    CAniWriter writer;
    writer.SetName(sName);
    int nLine = 0;
    for (const std::string& sLine : Lines(sText)) {
      nLine++;
      if (IsBlankOrComment(sLine)) continue;
      CAniWriter::Command cmd;
      std::string sErr;
      // A bad line is reported with its file and line and then skipped; the file still gets a job,
      // and Run fails on the recorded error anyway.
      if (!CAniWriter::ParseCommand(sLine, cmd, sErr)) {
        bOk = Fail("anis/" + sFile + ":" + std::to_string(nLine) + ": " + sErr);
        continue;
      }
      writer.AddCommand(cmd);
    }
    // An animation without a single valid command writes nothing, which fails the job.
    AddJob("tree/" + sPath + ".ANI", "ani\n" + sName + "\n" + sText, [=](std::string& sBytes, std::string& sError) {
      sBytes = writer.Write(sError);
      return !sBytes.empty();
    });
  }
  return bOk;
}

bool CContentBuilder::AddInfoJobs() {
  // Hand-written files, copied as they stand (GAME.ZIF gets the font list).
  std::string sFonts;
  // fonts.txt is optional here, while AddFontJobs requires it.
  ReadFile(Content("fonts.txt"), sFonts);
  for (const std::string& sFile : FilesUnder(Content("tree"))) {
    std::string sSource = Content("tree/" + sFile);
    std::string sOut = "tree/" + Upper(sFile);
    bool bGame = Upper(sFile) == "INFO/GAME.ZIF";
    std::string sFontList = sFonts;
    std::string sText;
    if (!ReadFile(sSource, sText)) return Fail("cannot read tree/" + sFile);
    // The key holds the source text, plus the font list for GAME.ZIF only, so a font edit remakes
    // just that file. The job reads the source again when it runs.
    AddJob(sOut, "copy\n" + sFile + "\n" + sText + "\n" + (bGame ? sFonts : ""), [=](std::string& sBytes, std::string& sError) {
      if (!ReadFile(sSource, sBytes)) {
        sError = "cannot read " + sSource;
        return false;
      }
      if (bGame) {
        // [font] elements from the font list: name, item, source, options.
        std::string sAdd = "\n# Fonts, from content/fonts.txt\n";
        for (const std::string& sLine : Lines(sFontList)) {
          if (IsBlankOrComment(sLine)) continue;
          std::vector<std::string> cols = SplitTabs(sLine);
          // Rows need a name, an item and a source. Licence rows name a text file rather than a
          // font and are skipped, and the blank-separated options in the fourth column each get a
          // line of their own.
          if (cols.size() < 3 || cols[0] == "licence") continue;
          sAdd += "[font]\nname=" + cols[0] + "\nfile=fonts/" + cols[1] + ".ttf\n";
          if (cols.size() > 3) {
            std::istringstream opts(cols[3]);
            std::string sOpt;
            while (opts >> sOpt) sAdd += sOpt + "\n";
          }
        }
        // Makes sure the appended block starts on a line of its own.
        if (!sBytes.empty() && sBytes.back() != '\n') sBytes += "\n";
        sBytes += sAdd;
      }
      // An empty result is refused here with a message naming the source.
      if (sBytes.empty()) {
        sError = sSource + " is empty";
        return false;
      }
      return true;
    });
  }
  // The English texts, joined from the files by area.
  std::vector<std::string> langFiles;
  std::string sKey = "lang\n";
  // Sorted file order keeps both the joined text and its key stable.
  for (const std::string& sFile : FilesUnder(Content("lang/english"))) {
    std::string sText;
    if (!ReadFile(Content("lang/english/" + sFile), sText)) return Fail("cannot read lang/english/" + sFile);
    langFiles.push_back(Content("lang/english/" + sFile));
    sKey += sFile + "\n" + sText + "\n";
  }
  // Without English files, no LANG-ENGLISH.ZIF is made.
  if (!langFiles.empty())
    AddJob("tree/INFO/LANG-ENGLISH.ZIF", sKey, [=](std::string& sBytes, std::string& sError) {
      sBytes = "# English texts, joined from content/lang/english/\n";
      for (const std::string& sPath : langFiles) {
        std::string sText;
        if (!ReadFile(sPath, sText)) {
          sError = "cannot read " + sPath;
          return false;
        }
        sBytes += "\n" + sText;
        if (!sBytes.empty() && sBytes.back() != '\n') sBytes += "\n";
      }
      return true;
    });
  // Folders that must exist even while empty.
  std::string sFolders;
  // Folder names are upper-cased like every output path, and RemoveStale creates them.
  if (ReadFile(Content("folders.txt"), sFolders))
    for (const std::string& sLine : Lines(sFolders))
      if (!IsBlankOrComment(sLine)) m_Folders.insert("tree/" + Upper(sLine));
  return true;
}

bool CContentBuilder::AddFontJobs() {
  std::string sText;
  if (!ReadFile(Content("fonts.txt"), sText)) return Fail("cannot read fonts.txt");
  std::set<std::string> items;
  for (const std::string& sLine : Lines(sText)) {
    if (IsBlankOrComment(sLine)) continue;
    std::vector<std::string> cols = SplitTabs(sLine);
    if (cols.size() < 3) return Fail("fonts.txt: bad row '" + sLine + "'");
    bool bLicence = cols[0] == "licence";
    // Licence rows become .TXT files and font rows .TTF files, both under tree/FONTS.
    std::string sOut = "tree/FONTS/" + Upper(cols[1]) + (bLicence ? ".TXT" : ".TTF");
    if (!items.insert(sOut).second) continue;  // several names share one file
    std::string sSource = cols[2];
    std::string sBytes;
    // The font bytes are read now, and their hash in the key remakes the output only when the file
    // changes.
    if (!ReadFile(sSource, sBytes)) return Fail("fonts.txt: cannot read " + sSource + " (run scripts/setup)");
    AddJob(sOut, "font\n" + sSource + "\n" + Hash(sBytes), [sBytes](std::string& sOutBytes, std::string&) {
      sOutBytes = sBytes;
      return true;
    });
  }
  return true;
}

namespace {

// The sections of an information file: section name (upper case) -> key
// (upper case) -> value; the first value of a key wins, as in the game.
using InfoSections = std::vector<std::pair<std::string, std::map<std::string, std::string>>>;

// Leading blanks are dropped. "[Plot 1]" opens section "PLOT 1", and "xMap=200" inside it maps
// XMAP to "200"; pairs before the first section are ignored.
InfoSections ParseInfo(const std::string& sText) {
  InfoSections sections;
  for (const std::string& sRaw : Lines(sText)) {
    size_t b = sRaw.find_first_not_of(" \t");
    if (b == std::string::npos || sRaw[b] == '#') continue;
    std::string sLine = sRaw.substr(b);
    if (sLine[0] == '[') {
      size_t e = sLine.find(']');
      sections.push_back({Upper(sLine.substr(1, e == std::string::npos ? std::string::npos : e - 1)), {}});
      continue;
    }
    size_t nEq = sLine.find('=');
    if (nEq == std::string::npos || sections.empty()) continue;
    // emplace leaves an existing key untouched, which is how the first value wins.
    sections.back().second.emplace(Upper(sLine.substr(0, nEq)), sLine.substr(nEq + 1));
  }
  return sections;
}

// Only the first section with this name is searched, and a missing section or key gives 0, as does
// a value that is not a number.
int InfoInt(const InfoSections& info, const std::string& sSection, const std::string& sKey) {
  for (auto& sec : info)
    if (sec.first == Upper(sSection)) {
      auto it = sec.second.find(Upper(sKey));
      return it == sec.second.end() ? 0 : atoi(it->second.c_str());
    }
  return 0;
}

}  // namespace

bool CContentBuilder::AddTownSheetJob() {
  // The towns of every level on one sheet (content/maps/towns.tsv lists them).
  std::string sList;
  // Without towns.tsv there is simply no town sheet, which is not an error.
  if (!ReadFile(Content("maps/towns.tsv"), sList)) return true;
  std::string sKey = "towns 1\n" + sList;
  for (const Job& job : m_Jobs)
    if (job.sPath.rfind("tree/MAPS/IMAGES/BKGNDS/", 0) == 0) sKey += job.sPath + "=" + job.sKey + "\n";
  for (const std::string& sLine : Lines(sList)) {
    if (IsBlankOrComment(sLine)) continue;
    std::vector<std::string> cols = SplitTabs(sLine);
    // The columns are label, background picture, plots file and layout file, each named without
    // folder or extension.
    if (cols.size() < 4) return Fail("maps/towns.tsv: needs label, picture, plots and layout: " + sLine);
    std::string sText;
    for (const std::string& sFile : {"tree/MAPS/PLOTS/" + Upper(cols[2]) + ".ZIF",
                                     "tree/MAPS/LAYOUTS/" + Upper(cols[3]) + ".ZIF"}) {
      if (!ReadFile(Content(sFile), sText)) return Fail("maps/towns.tsv: no " + sFile);
      sKey += sFile + "\n" + sText + "\n";
    }
  }
  // Copied into locals because the job captures by value and runs later.
  std::string sContent = m_Opt.sContentDir, sTree = Work("tree");
  AddJob("sheets/TOWNS.png", sKey, [=](std::string& sBytes, std::string& sError) {
    std::vector<CArtRenderer::TownEntry> towns;
    for (const std::string& sLine : Lines(sList)) {
      if (IsBlankOrComment(sLine)) continue;
      std::vector<std::string> cols = SplitTabs(sLine);
      CArtRenderer::TownEntry t;
      std::string sPlots, sLayout;
      // These reads are not checked: a missing background draws as the red cell, and a missing
      // file parses as empty, giving no plots.
      ReadFile(sTree + "/MAPS/IMAGES/BKGNDS/" + Upper(cols[1]) + ".PNG", t.sPng);
      ReadFile(sContent + "/tree/MAPS/PLOTS/" + Upper(cols[2]) + ".ZIF", sPlots);
      ReadFile(sContent + "/tree/MAPS/LAYOUTS/" + Upper(cols[3]) + ".ZIF", sLayout);
      InfoSections plots = ParseInfo(sPlots), layout = ParseInfo(sLayout);
      // NumPlots is capped at 24, and a missing value gives no plots.
      int nPlots = std::min(24, InfoInt(plots, "Plots", "NumPlots"));
      for (int n = 1; n <= nPlots; n++) {
        std::string sSec = "Plot " + std::to_string(n);
        CArtRenderer::TownPlot p;
        p.x = InfoInt(plots, sSec, "xMap");
        p.y = InfoInt(plots, sSec, "yMap");
        // Route points come from xPath1/yPath1 up to 32, and a point with either coordinate 0 is
        // left out.
        for (int k = 1; k <= 32; k++) {
          int px = InfoInt(plots, sSec, "xPath" + std::to_string(k));
          int py = InfoInt(plots, sSec, "yPath" + std::to_string(k));
          if (px && py) p.route.push_back({px, py});
        }
        // Each route ends 40 units below the plot's map point.
        p.route.push_back({p.x, p.y + 40});
        t.plots.push_back(p);
      }
      int nPlayer = 0, nTown = 0;
      // House models 0 to 30 are summed separately for the player's plots and the town's.
      for (int m = 0; m <= 30; m++) {
        nPlayer += InfoInt(layout, "Player Plots", "HouseModel" + std::to_string(m));
        nTown += InfoInt(layout, "Game Plots", "HouseModel" + std::to_string(m));
      }
      t.sLabel = cols[0] + ": " + cols[1] + " / " + cols[3];
      t.sDetail = std::to_string(nPlots) + " plots, player " + std::to_string(nPlayer) + ", town " +
                  std::to_string(nTown);
      towns.push_back(t);
    }
    return CArtRenderer::TownSheet(towns, sBytes, sError);
  });
  return true;
}

bool CContentBuilder::AddOverviewSheetJob() {
  // One sheet of what shapes the game's look: every building model, every
  // map and every person.
  std::vector<std::string> items;
  // Models 0 to 30 and levels 01 to 35, with the level number zero-padded to two digits.
  for (int n = 0; n <= 30; n++) items.push_back("GAME/IMAGES/HOUSES/MODELS/NORMAL/HOUSE" + std::to_string(n) + "/0.PNG");
  for (int n = 1; n <= 35; n++) {
    char s[48];
    snprintf(s, sizeof(s), "MAPS/IMAGES/BKGNDS/LEVEL%02d.PNG", n);
    items.push_back(s);
  }
  std::error_code ec;
  std::vector<std::string> people;
  // People folders are listed from the work tree, which the earlier rounds have already filled.
  for (fs::directory_iterator d(Work("tree/GAME/IMAGES/PEOPLE"), ec), end; !ec && d != end; d.increment(ec))
    if (d->is_directory()) people.push_back(d->path().filename().string());
  std::sort(people.begin(), people.end());
  for (const std::string& sName : people) items.push_back("GAME/IMAGES/PEOPLE/" + sName + "/1.PNG");
  std::map<std::string, const Job*> byPath;
  // Jobs are indexed by path so that each candidate's key can be looked up.
  for (const Job& job : m_Jobs) byPath[job.sPath] = &job;
  std::string sKey = "overview 2\n";
  int nFound = 0;
  for (const std::string& sItem : items) {
    auto it = byPath.find("tree/" + sItem);
    if (it != byPath.end()) nFound++;
    // An item with no job writes '-', so an item that appears later still changes the key.
    sKey += sItem + "=" + (it == byPath.end() ? std::string("-") : it->second->sKey) + "\n";
  }
  if (nFound == 0) return true;  // a pack without models, maps or people
  std::string sTree = Work("tree/");
  AddJob("sheets/OVERVIEW.png", sKey, [=](std::string& sBytes, std::string& sError) {
    std::vector<CArtRenderer::SheetEntry> entries;
    for (const std::string& sItem : items) {
      CArtRenderer::SheetEntry e;
      // The model, map or person: the folder of a frame, the name of a picture.
      std::string sName = sItem.substr(0, sItem.size() - 4);
      if (isdigit(static_cast<unsigned char>(sName.back()))) sName = sName.substr(0, sName.rfind('/'));
      e.sLabel = sName.substr(sName.rfind('/') + 1);
      // Items that were not made are left off the sheet.
      if (!ReadFile(sTree + sItem, e.sPng)) continue;
      entries.push_back(e);
    }
    return CArtRenderer::ContactSheet("Every building model, map and person", entries, sBytes, sError);
  });
  return true;
}

bool CContentBuilder::AddSheetJobs() {
  // One sheet per picture folder, made from the folder's finished pictures.
  if (!AddTownSheetJob()) return false;
  if (!AddOverviewSheetJob()) return false;
  std::map<std::string, std::string> keys;
  for (const Job& job : m_Jobs) {
    // Only .PNG outputs group by folder. substr(5) strips "tree/", so tree/GAME/IMAGES/TREE/3.PNG
    // falls in "GAME/IMAGES/TREE"; the sheets end in lower-case .png and are skipped.
    if (job.sPath.size() < 4 || job.sPath.compare(job.sPath.size() - 4, 4, ".PNG") != 0) continue;
    std::string sFolder = job.sPath.substr(5, job.sPath.rfind('/') - 5);
    // A folder's key lists every member's path and key, so remaking any member remakes its sheet.
    keys[sFolder] += job.sPath + "=" + job.sKey + "\n";
  }
  for (const std::string& sFolder : m_PictureFolders) {
    auto it = keys.find(sFolder);
    if (it == keys.end()) continue;
    std::string sName = sFolder;
    // "GAME/IMAGES/TREE" becomes sheets/GAME_IMAGES_TREE.png.
    std::replace(sName.begin(), sName.end(), '/', '_');
    std::string sTreeFolder = Work("tree/" + sFolder);
    std::string sMembers = it->second;
    AddJob("sheets/" + sName + ".png", "sheet\n" + sMembers, [=](std::string& sBytes, std::string& sError) {
      std::vector<CArtRenderer::SheetEntry> entries;
      std::vector<std::string> names;
      std::error_code ec;
      // Lists whatever .PNG files the folder holds when the job runs.
      for (fs::directory_iterator d(sTreeFolder, ec), end; !ec && d != end; d.increment(ec))
        if (d->is_regular_file() && d->path().extension() == ".PNG") names.push_back(d->path().filename().string());
      // Frames in number order.
      std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        // atoi stops at the dot, so "2.PNG" sorts before "10.PNG"; names without leading digits
        // count as 0 and then sort by name.
        int na = atoi(a.c_str()), nb = atoi(b.c_str());
        return na != nb ? na < nb : a < b;
      });
      for (const std::string& n : names) {
        CArtRenderer::SheetEntry e;
        e.sLabel = n;
        if (!ReadFile(sTreeFolder + "/" + n, e.sPng)) continue;
        entries.push_back(e);
      }
      return CArtRenderer::ContactSheet(sFolder, entries, sBytes, sError);
    });
  }
  return true;
}

bool CContentBuilder::RunJobs(std::vector<Job>& jobs) {
  // Workers take the next index atomically, so each job is run once, by one thread.
  std::atomic<size_t> nNext(0);
  std::mutex lock;
  bool bOk = true;
  auto worker = [&]() {
    for (;;) {
      size_t i = nNext++;
      if (i >= jobs.size()) return;
      Job& job = jobs[i];
      std::string sFull = Work(job.sPath);
      bool bKeep;
      {
        // m_Stamps, m_Errors and the counters are only touched under the lock, while make runs
        // outside it so jobs run in parallel.
        std::lock_guard<std::mutex> guard(lock);
        auto it = m_Stamps.find(job.sPath);
        struct stat st;
        // A job is kept only when last build's stamp equals this key and the file still exists, so
        // a deleted output is remade.
        bKeep = it != m_Stamps.end() && it->second == job.sKey && stat(sFull.c_str(), &st) == 0;
      }
      if (bKeep) {
        std::lock_guard<std::mutex> guard(lock);
        m_nKept++;
        continue;
      }
      std::string sBytes, sError;
      bool bMade = job.make(sBytes, sError);
      // An empty output counts as a failure, so a zero-byte file is never stamped.
      if (bMade && sBytes.empty()) {
        bMade = false;
        sError = "made an empty file";
      }
      if (bMade && !WriteIfChanged(sFull, sBytes)) {
        bMade = false;
        sError = "cannot write " + sFull;
      }
      std::lock_guard<std::mutex> guard(lock);
      if (!bMade) {
        m_Errors.push_back(job.sPath + ": " + sError);
        // The stamp is erased on failure so that the next build retries even if an older file is
        // still present.
        m_Stamps.erase(job.sPath);
        bOk = false;
        continue;
      }
      m_Stamps[job.sPath] = job.sKey;
      m_nMade++;
      if (m_Opt.bVerbose) fprintf(stderr, "made %s\n", job.sPath.c_str());
    }
  };
  std::vector<std::thread> threads;
  // At least one thread runs even when nJobs is zero or negative.
  for (int t = 0; t < std::max(1, m_Opt.nJobs); t++) threads.emplace_back(worker);
  for (std::thread& t : threads) t.join();
  return bOk;
}

bool CContentBuilder::RemoveStale() {
  // Files under tree and sheets that no job registered are deleted along with their stamps.
  for (const char* sRoot : {"tree", "sheets"}) {
    std::string sDir = Work(sRoot);
    for (const std::string& sFile : FilesUnder(sDir)) {
      std::string sRel = std::string(sRoot) + "/" + sFile;
      if (!m_Outputs.count(sRel)) {
        std::error_code ec;
        fs::remove(Work(sRel), ec);
        m_Stamps.erase(sRel);
      }
    }
    // Folders: create the wanted ones, drop the empty unwanted ones (deepest first).
    std::vector<std::string> dirs;
    std::error_code ec;
    if (fs::is_directory(sDir, ec))
      for (fs::recursive_directory_iterator it(sDir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory()) dirs.push_back(it->path().string());
    // The reverse sort puts a folder after its subfolders, since "A/B" sorts after "A", so a
    // parent emptied by removing its children can go too.
    std::sort(dirs.rbegin(), dirs.rend());
    for (const std::string& d : dirs) {
      std::string sRel = std::string(sRoot) + "/" + fs::relative(d, sDir).generic_string();
      // Only empty folders that folders.txt does not list are removed.
      if (!m_Folders.count(sRel) && fs::is_empty(d, ec)) fs::remove(d, ec);
    }
  }
  // The wanted folders are then created, so they exist in the tree even without files.
  for (const std::string& sFolder : m_Folders) {
    std::error_code ec;
    fs::create_directories(Work(sFolder), ec);
  }
  return true;
}

bool CContentBuilder::Pack() {
  // An epoch set by the caller is kept, and the fixed one is used only when none is set.
  if (!getenv("SOURCE_DATE_EPOCH")) setenv("SOURCE_DATE_EPOCH", kPackEpoch, 1);
  std::error_code ec;
  fs::create_directories(m_Opt.sDataDir, ec);
  std::string sError;
  if (!CRezPack::PackFolder(Work("tree"), m_Opt.sDataDir + "/MAIN.REZ", kPackTitle, sError))
    return Fail("packing MAIN.REZ: " + sError);
  // The start-up file lies loose beside the archive.
  std::string sStartup;
  if (!ReadFile(Content("startup.zif"), sStartup) || sStartup.empty()) return Fail("cannot read startup.zif");
  std::string sOld;
  // The file is written only when it is missing or different, and is otherwise left untouched.
  if ((!ReadFile(m_Opt.sDataDir + "/startup.zif", sOld) || sOld != sStartup) &&
      !WriteIfChanged(m_Opt.sDataDir + "/startup.zif", sStartup))
    return Fail("cannot write startup.zif");
  return true;
}

bool CContentBuilder::Run() {
  // The keys of the last build.
  std::string sStamps;
  // Rows of stamps.tsv are path TAB key, and any other row is ignored.
  if (ReadFile(Work("stamps.tsv"), sStamps))
    for (const std::string& sLine : Lines(sStamps)) {
      std::vector<std::string> cols = SplitTabs(sLine);
      if (cols.size() == 2) m_Stamps[cols[0]] = cols[1];
    }
  // Each pass runs before bOk is tested, so every pass reports its errors in the same run.
  bool bOk = AddArtJobs();
  bOk = AddSoundJobs() && bOk;
  bOk = AddAniJobs() && bOk;
  bOk = AddInfoJobs() && bOk;
  bOk = AddFontJobs() && bOk;
  if (bOk) {
    // The first round runs everything registered so far.
    bOk = RunJobs(m_Jobs);
    // Pictures made of other pictures read them finished, so they come next.
    size_t nFirst = m_Jobs.size();
    if (bOk) bOk = AddPieceJobs();
    // Only the jobs added after nFirst run in the next round, so earlier jobs are not run again.
    std::vector<Job> pieces(m_Jobs.begin() + long(nFirst), m_Jobs.end());
    if (bOk) bOk = RunJobs(pieces);
    // Sheets read the finished pictures, so they come last.
    nFirst = m_Jobs.size();
    AddSheetJobs();
    std::vector<Job> sheets(m_Jobs.begin() + long(nFirst), m_Jobs.end());
    if (bOk) bOk = RunJobs(sheets);
  }
  // Keep what was made even when a later step failed.
  std::string sOut;
  // Only stamps of outputs registered in this run are saved, so an output whose source is gone
  // loses its stamp.
  for (auto& kv : m_Stamps)
    if (m_Outputs.count(kv.first)) sOut += kv.first + "\t" + kv.second + "\n";
  std::error_code ec;
  fs::create_directories(m_Opt.sWorkDir, ec);
  WriteIfChanged(Work("stamps.tsv"), sOut);
  // Stale files are removed and the archive packed only after a clean run.
  if (bOk) bOk = RemoveStale() && Pack();
  for (const std::string& s : m_Errors) fprintf(stderr, "contentbuilder: %s\n", s.c_str());
  // Any recorded error fails the run, including one that did not clear bOk.
  return bOk && m_Errors.empty();
}
