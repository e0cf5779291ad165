#include "game/hints/TipLinks.h"

#include "game/app/GameUtils.h"

CTipLinks* g_pTipLinks = nullptr;
CTipScripts* g_pTipScripts = nullptr;

namespace {

// Says once that a part is missing; false, the answer of a missing part.
class CSayOnce {
 public:
  explicit CSayOnce(const char* sText) : m_sText(sText) {}
  bool Missing() {
    if (!m_bSaid) Utils_LogTrace("%s", m_sText);
    m_bSaid = true;
    return false;
  }

 private:
  const char* m_sText;
  bool m_bSaid = false;
};

// Tips with no play screen linked (a test of the hints alone): never in play,
// no bar, no goals; said once.
class CNoPlayScreen : public CTipLinks {
 public:
  int GetPlaySubState() override { return Missing(), 0; }
  DWORD GetLevelTimer() override { return Missing(), 0; }
  bool GetControlRect(int, RECT&) override { return Missing(); }
  int GetBarMenuType() override { return Missing(), 0; }
  int GetBarTabType() override { return Missing(), 0; }
  bool GetBarTabHeader(int, int&, int&) override { return Missing(); }
  int GetLastMenuCommand() override { return Missing(), 0; }
  void ClearLastMenuCommand() override { Missing(); }
  bool AreAllGoalsMet() override { return Missing(); }
  bool AreAllGoalsMetExceptRent() override { return Missing(); }
  bool ExistGoal(int) override { return Missing(); }
  int GetNumGoalsRemaining() override { return Missing(), 0; }
  int GetNumGoalsMet() override { return Missing(), 0; }

 private:
  bool Missing() { return m_Say.Missing(); }
  CSayOnce m_Say{"Tips: the play screen is not built in; no hint is given"};
};

// No level scripts linked (a test without the play screen): nothing to say,
// said once.
class CNoScripts : public CTipScripts {
 public:
  bool UpdateEndless(CTipMgr&) override { return Missing(); }
  bool UpdateLevel(CTipMgr&, int) override { return Missing(); }

 private:
  bool Missing() { return m_Say.Missing(); }
  CSayOnce m_Say{"Tips: the level scripts are not built in; they have nothing to say"};
};

}  // namespace

CTipLinks* TipLinks() {
  static CNoPlayScreen s_None;
  return g_pTipLinks ? g_pTipLinks : &s_None;
}

CTipScripts* TipScripts() {
  static CNoScripts s_None;
  return g_pTipScripts ? g_pTipScripts : &s_None;
}
