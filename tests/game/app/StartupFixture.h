// Shared by the start-up tests: fresh game folders with preferences, a small
// main archive packed from files the test names, and states that only record
// that they were entered.
#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/GameOptions.h"
#include "lib/framework/ZepGameState.h"
#include "lib/info/ZepInfo.h"
#include "platform/Profile.h"
#include "tests/support/TestEnv.h"
#include "tools/rezwriter/RezPack.h"

namespace gwtest {

// Makes every folder of path (a file path) below root.
inline void MakeFoldersFor(const std::string& root, const std::string& relative) {
  size_t pos = 0;
  while ((pos = relative.find('/', pos)) != std::string::npos) {
    mkdir((root + "/" + relative.substr(0, pos)).c_str(), 0755);
    pos++;
  }
}

// Packs the files (archive path with '/' -> content) into folder/name.
inline bool PackArchive(const std::string& folder, const std::string& name,
                        const std::map<std::string, std::string>& files) {
  TempDir source;
  for (const auto& f : files) {
    MakeFoldersFor(source.Path(), f.first);
    if (!WriteFile(source.File(f.first), f.second)) return false;
  }
  std::string sError;
  return CRezPack::PackFolder(source.Path(), folder + "/" + name, "", sError);
}

// Reads the preferences as lines ("section:key=value").
inline std::string ReadPreferences() {
  std::string text;
  ReadFile(Profile_GetPreferencesPath(), text);
  return text;
}

// Empties the information store, which lives for the process, so that each
// test starts from what it loads itself.
inline void ClearInfoStore(CZepInfo& info) {
  while (CZepBaseListElem* p = info.GetFirst()) {
    info.Delete(p);
    delete p;
  }
}

// The process-wide values the game's start-up fills from the archives and
// the information files (the archive interface texts are read through, the
// language and its meta file, the region and servers, the version texts and
// suffixes, the channel), put back as they were when it ends, and the
// information store emptied: what one start leaves does not reach the next
// test of the program.
class ScopedStartupValues {
 public:
  ScopedStartupValues() {
    for (Text& t : m_Texts) t.sKept = t.pValue;
    m_bMetaOutside = g_bZepMetaFileOutsideRez;
    m_bEnglish = g_bLanguageIsEnglish;
    m_pRez = g_pZepRez;
  }
  ~ScopedStartupValues() {
    for (Text& t : m_Texts) snprintf(t.pValue, t.nSize, "%s", t.sKept.c_str());
    g_bZepMetaFileOutsideRez = m_bMetaOutside;
    g_bLanguageIsEnglish = m_bEnglish;
    g_pZepRez = m_pRez;
    ClearInfoStore(g_ZepInfo);
  }
  ScopedStartupValues(const ScopedStartupValues&) = delete;
  ScopedStartupValues& operator=(const ScopedStartupValues&) = delete;

 private:
  struct Text {
    char* pValue;
    size_t nSize;
    std::string sKept;
  };
  template <size_t N>
  static Text Of(char (&value)[N]) {
    return Text{value, N, std::string()};
  }
  Text m_Texts[14] = {Of(g_sZepMetaFile),      Of(g_sMetaSectionPrefix),        Of(g_sLanguage),
                      Of(g_sRegion),           Of(g_sHighScoreServerBase),      Of(g_sImageGridServerBase),
                      Of(g_sVersionString),    Of(g_sVersionStringWithTimeStamp), Of(g_sVersionSuffix),
                      Of(g_sPartnerVersionSuffix), Of(g_sLocalizeVersionSuffix), Of(g_sLastVersionSuffix),
                      Of(g_sChannelID),        Of(g_sRegistryFolder)};
  bool m_bMetaOutside;
  bool m_bEnglish;
  CZepRez* m_pRez;
};

// A state that records the ids of the states entered, in order.
class CRecordingState : public CZepGameState {
 public:
  static std::vector<DWORD>& Entered() {
    static std::vector<DWORD> s_entered;
    return s_entered;
  }
  static std::vector<int>& Commands() {
    static std::vector<int> s_commands;
    return s_commands;
  }
  BOOL OnEnter(DWORD dwPrevID) override {
    Entered().push_back(GetID());
    return CZepGameState::OnEnter(dwPrevID);
  }
  BOOL OnCommand(int nNotifyCode, int nID, LPARAM lParam) override {
    Commands().push_back(nID);
    return CZepGameState::OnCommand(nNotifyCode, nID, lParam);
  }
};

inline CZepGameState* MakeRecordingState() { return new CRecordingState; }

// Whether the lines appear in text in this order (each as a substring after
// the previous one); the first missing line goes to missing.
inline bool HasLinesInOrder(const std::string& text, const std::vector<std::string>& lines, std::string& missing) {
  size_t pos = 0;
  for (const std::string& line : lines) {
    size_t at = text.find(line, pos);
    if (at == std::string::npos) {
      missing = line;
      return false;
    }
    pos = at + line.size();
  }
  return true;
}

}  // namespace gwtest
