// Helpers of the animation tests: ANI bytes from the writer, a fake sound
// lookup that answers sounds by name and records what plays, and an archive
// built in memory.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AniCmd.h"
#include "engine/core/Sound.h"
#include "tools/aniwriter/AniWriter.h"

namespace anitest {

inline std::string Bytes(const CAniWriter& writer) {
  std::string sError;
  std::string s = writer.Write(sError);
  EXPECT_FALSE(s.empty()) << sError;
  return s;
}

inline CAniWriter::Command Cmd(int16_t action, int16_t state, int16_t delay, int16_t user = 0, int16_t image = 0) {
  CAniWriter::Command c;
  c.nAction = action;
  c.nState = state;
  c.nDelay = delay;
  c.nUser = user;
  c.nImage = image;
  return c;
}

inline std::string AniOf(const std::vector<CAniWriter::Command>& cmds, const std::string& sName = "TEST") {
  CAniWriter writer;
  writer.SetName(sName);
  for (const auto& c : cmds) writer.AddCommand(c);
  return Bytes(writer);
}

// Sounds by name for the loader, and a record of what played. Installed for
// the life of the object.
class FakeSounds {
 public:
  explicit FakeSounds(std::vector<std::string> names) {
    for (size_t i = 0; i < names.size(); i++) {
      m_Sounds[names[i]] = std::make_unique<CSound>(nullptr, DWORD(i), 0);
      m_Names[m_Sounds[names[i]].get()] = names[i];
    }
    s_pThis = this;
    m_pOldFind = CAniCmd::s_pfnFindSound;
    m_pOldPlay = CAniCmd::s_pfnPlaySound;
    CAniCmd::s_pfnFindSound = Find;
    CAniCmd::s_pfnPlaySound = Play;
  }
  ~FakeSounds() {
    CAniCmd::s_pfnFindSound = m_pOldFind;
    CAniCmd::s_pfnPlaySound = m_pOldPlay;
    s_pThis = nullptr;
  }
  CSound* Get(const std::string& s) { return m_Sounds.count(s) ? m_Sounds[s].get() : nullptr; }
  std::string NameOf(CSound* p) { return p && m_Names.count(p) ? m_Names[p] : std::string(); }

  struct Played {
    std::string sName;
    int bDirectional;
    int x;
  };
  std::vector<Played> m_Played;

 private:
  static CSound* Find(CSoundMgr*, const char* pName) { return s_pThis ? s_pThis->Get(pName) : nullptr; }
  static void Play(CSound* p, int bDirectional, int x) {
    if (s_pThis) s_pThis->m_Played.push_back({s_pThis->NameOf(p), bDirectional, x});
  }
  std::map<std::string, std::unique_ptr<CSound>> m_Sounds;
  std::map<CSound*, std::string> m_Names;
  CAniCmd::FindSoundFunc m_pOldFind;
  CAniCmd::PlaySoundFunc m_pOldPlay;
  static inline FakeSounds* s_pThis = nullptr;
};

}  // namespace anitest
