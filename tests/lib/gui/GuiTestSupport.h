// Helpers of the GUI tests: a window handle that only has to be non-null
// (posted messages go to the platform queue and are read back from there),
// the posted commands, and a control that records what reaches it.
#pragma once

#include <string>
#include <vector>

#include "lib/gui/ZepGuiCtrl.h"
#include "platform/WinMessages.h"

namespace gwtest {

inline HWND FakeWindow() {
  static int s_nWindow;
  return reinterpret_cast<HWND>(&s_nWindow);
}

inline RECT MakeRect(int l, int t, int r, int b) {
  RECT rc;
  rc.left = l;
  rc.top = t;
  rc.right = r;
  rc.bottom = b;
  return rc;
}

// Takes every queued message; returns the ids of the WM_COMMANDs (others
// are counted in *pOthers when given).
inline std::vector<int> TakeCommands(int* pOthers = nullptr) {
  std::vector<int> ids;
  MSG msg;
  while (TakePostedMessage(&msg)) {
    if (msg.message == WM_COMMAND && msg.lParam == 0)
      ids.push_back(static_cast<int>(msg.wParam));
    else if (pOthers)
      ++*pOthers;
  }
  return ids;
}

// A button that records the events it receives and the sounds it is asked
// for.
class RecordingButton : public CZepGuiButtonCtrl {
 public:
  struct Event {
    std::string what;
    int x, y;
  };
  bool OnMouseMove(unsigned short k, int x, int y) override {
    m_aEvents.push_back({"move", x, y});
    return CZepGuiButtonCtrl::OnMouseMove(k, x, y);
  }
  bool OnLButtonDown(unsigned short k, int x, int y) override {
    m_aEvents.push_back({"ldown", x, y});
    return CZepGuiButtonCtrl::OnLButtonDown(k, x, y);
  }
  bool OnLButtonUp(unsigned short k, int x, int y) override {
    m_aEvents.push_back({"lup", x, y});
    return CZepGuiButtonCtrl::OnLButtonUp(k, x, y);
  }
  bool OnRButtonDown(unsigned short, int x, int y) override {
    m_aEvents.push_back({"rdown", x, y});
    return m_bRightAnswer;
  }
  bool OnRButtonUp(unsigned short, int x, int y) override {
    m_aEvents.push_back({"rup", x, y});
    return m_bRightAnswer;
  }
  void ChangeFocus(bool f) override {
    m_aEvents.push_back({f ? "focus" : "unfocus", 0, 0});
    CZepGuiButtonCtrl::ChangeFocus(f);
  }
  bool PlayGuiSound(int nType) override {
    m_aSounds.push_back(nType);
    return true;
  }
  bool Update() override {
    m_nUpdates++;
    CZepGuiButtonCtrl::Update();
    return m_bUpdateAnswer;
  }
  bool Draw() override {
    m_nDraws++;
    return true;
  }
  ~RecordingButton() override {
    if (m_pnDeleted) ++*m_pnDeleted;
  }
  std::string Log() const {
    std::string s;
    for (const Event& e : m_aEvents) s += e.what + " ";
    return s;
  }

  std::vector<Event> m_aEvents;
  std::vector<int> m_aSounds;
  int m_nUpdates = 0;
  int m_nDraws = 0;
  bool m_bUpdateAnswer = true;
  bool m_bRightAnswer = true;
  int* m_pnDeleted = nullptr;
};

}  // namespace gwtest
