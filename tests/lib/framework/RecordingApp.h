// An application, window and manager that write every call they receive to
// one shared log, so tests can check what reached whom and in which order.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "lib/framework/ZepGameApp.h"
#include "lib/framework/ZepGameMgr.h"
#include "lib/framework/ZepGameWnd.h"

namespace gwtest {

// Lines are kept in the order they arrive; Add formats printf-style into a 256-byte buffer, so
// vsnprintf cuts a longer line to 255 characters.
struct CallLog {
  std::vector<std::string> lines;
  void Add(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    char buffer[256];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    lines.push_back(buffer);
  }
  bool Has(const std::string& line) const {
    for (const auto& l : lines)
      if (l == line) return true;
    return false;
  }
  // Count matches by prefix, not whole line: Count("app command 0 40101 0") also counts "app
  // command 0 40101 07", while Has needs an exact match.
  int Count(const std::string& prefix) const {
    int n = 0;
    for (const auto& l : lines)
      if (l.compare(0, prefix.size(), prefix) == 0) n++;
    return n;
  }
};

// Which receiver answers a command as handled (0: none).
struct CommandTakers {
  UINT app = 0, wnd = 0, mgr = 0;
};

class CRecordingMgr : public CZepGameMgr {
 public:
  // The log and the takers are held by pointer and not owned; both must outlive the manager, whose
  // destructor still writes to the log.
  CRecordingMgr(CallLog* log, const CommandTakers* takers) : m_pLog(log), m_pTakers(takers) {}
  ~CRecordingMgr() override { m_pLog->Add("mgr destroyed"); }

  // The path is logged before the failure flag is checked, so a forced failure still shows as an
  // "mgr init" line.
  BOOL Init(CZepGameWnd* pWnd, const char* path) override {
    m_pLog->Add("mgr init %s", path);
    if (m_bFailInit) return 0;
    return CZepGameMgr::Init(pWnd, path);
  }
  BOOL OnUpdate() override {
    m_nUpdates++;
    if (m_onUpdate) m_onUpdate();
    return CZepGameMgr::OnUpdate();
  }
  // Inactive updates are only counted; the base class is not called and 0 is returned.
  BOOL OnInactiveUpdate() override {
    m_nInactiveUpdates++;
    return 0;
  }
  // The hook runs after logging and its result is ignored; the command counts as handled only when
  // id equals the manager's taker id.
  BOOL OnCommand(UINT notify, UINT id, LPARAM lParam) override {
    m_pLog->Add("mgr command %u %u %ld", notify, id, static_cast<long>(lParam));
    if (m_onCommand) m_onCommand(id);
    return id == m_pTakers->mgr;
  }
  // The key and character handlers only log and return 0, without calling the base class.
  BOOL OnKeyDown(UINT key, LPARAM lParam) override {
    m_pLog->Add("keydown %u %ld", key, static_cast<long>(lParam));
    return 0;
  }
  BOOL OnKeyUp(UINT key, LPARAM lParam) override {
    m_pLog->Add("keyup %u %ld", key, static_cast<long>(lParam));
    return 0;
  }
  BOOL OnChar(UINT character, LPARAM) override {
    m_pLog->Add("char %u", character);
    return 0;
  }
  BOOL OnUniChar(UINT character, LPARAM) override {
    m_pLog->Add("unichar %u", character);
    return 0;
  }
  // The composition calls log the composed text as the window holds it.
  BOOL OnImeStartComposition(HWND wnd, WPARAM, LPARAM) override {
    m_pLog->Add("ime start %s", wnd == GetGameWnd() ? "own window" : "other window");
    return 0;
  }
  BOOL OnImeComposition(HWND wnd, WPARAM wParam, LPARAM lParam) override {
    // wParam is printed as unsigned and lParam in hex, followed by the window's current
    // composition text and cursor.
    m_pLog->Add("ime compose %u 0x%lX \"%s\" %d", static_cast<unsigned>(wParam), static_cast<long>(lParam),
                wnd->GetImeComposition(), wnd->GetImeCursor());
    return 0;
  }
  BOOL OnImeEndComposition(HWND wnd, WPARAM, LPARAM) override {
    m_pLog->Add("ime end \"%s\"", wnd->GetImeComposition());
    return 0;
  }
  BOOL OnSysCommand(UINT command) override {
    m_pLog->Add("syscommand 0x%X", command);
    return 0;
  }

  // Pacing state for the pacing tests.
  DWORD PrevFrameEnd() const { return m_dwPrevFrameEnd; }
  // These expose the base manager's frame-end time and minimum period so tests can read the pacing
  // state.
  DWORD MinFramePeriod() const { return m_dwMinFramePeriod; }

  bool m_bFailInit = false;
  int m_nUpdates = 0;
  int m_nInactiveUpdates = 0;
  std::function<void()> m_onUpdate;
  std::function<void(UINT)> m_onCommand;

 private:
  CallLog* m_pLog;
  const CommandTakers* m_pTakers;
};

class CRecordingWnd : public CZepGameWnd {
 public:
  CRecordingWnd(CallLog* log, const CommandTakers* takers) : m_pLog(log), m_pTakers(takers) {}
  ~CRecordingWnd() override { m_pLog->Add("wnd destroyed"); }

  BOOL OnCommand(UINT notify, UINT id, LPARAM lParam) override {
    m_pLog->Add("wnd command %u %u %ld", notify, id, static_cast<long>(lParam));
    return id == m_pTakers->wnd;
  }
  BOOL OnLButtonDown(UINT flags, int x, int y) override { return Mouse("lbuttondown", flags, x, y); }
  BOOL OnLButtonUp(UINT flags, int x, int y) override { return Mouse("lbuttonup", flags, x, y); }
  BOOL OnRButtonDown(UINT flags, int x, int y) override { return Mouse("rbuttondown", flags, x, y); }
  BOOL OnRButtonUp(UINT flags, int x, int y) override { return Mouse("rbuttonup", flags, x, y); }
  BOOL OnLButtonDblClick(UINT flags, int x, int y) override { return Mouse("lbuttondblclick", flags, x, y); }
  BOOL OnMouseMove(UINT flags, int x, int y) override { return Mouse("mousemove", flags, x, y); }
  // Only the message number and wParam in hex are logged; lParam is dropped.
  BOOL OnMessage(UINT msg, WPARAM wParam, LPARAM) override {
    m_pLog->Add("message %u 0x%lX", msg, static_cast<unsigned long>(wParam));
    return 0;
  }
  BOOL OnClose() override {
    m_pLog->Add("wnd close");
    return CZepGameWnd::OnClose();
  }

 private:
  // Every mouse handler shares the format "name flags x y", for example "mousemove 0 10 20", and
  // returns 0.
  BOOL Mouse(const char* name, UINT flags, int x, int y) {
    m_pLog->Add("%s %u %d %d", name, flags, x, y);
    return 0;
  }
  CallLog* m_pLog;
  const CommandTakers* m_pTakers;
};

class CRecordingApp : public CZepGameApp {
 public:
  explicit CRecordingApp(CallLog* log) : m_pLog(log) {}
  // The destructor calls Term so a test that forgets it still shuts the app down.
  ~CRecordingApp() override { Term(); }

  CZepGameWnd* OnCreateGameWindow() override {
    m_pLog->Add("create wnd");
    // With m_bNullWindow set, creation is logged and then fails with no window.
    if (m_bNullWindow) return nullptr;
    return new CRecordingWnd(m_pLog, &m_takers);
  }
  CZepGameMgr* OnCreateGameManager() override {
    m_pLog->Add("create mgr");
    CRecordingMgr* mgr = new CRecordingMgr(m_pLog, &m_takers);
    // The flag is copied when the manager is made, so a test must set m_bFailMgrInit before Init.
    mgr->m_bFailInit = m_bFailMgrInit;
    return mgr;
  }
  BOOL OnCommand(UINT notify, UINT id, LPARAM lParam) override {
    m_pLog->Add("app command %u %u %ld", notify, id, static_cast<long>(lParam));
    // The hook is asked first; when it returns true the app answers handled without looking at
    // m_takers.app.
    if (m_onCommand && m_onCommand(id)) return 1;
    return id == m_takers.app;
  }
  void DisplayAbortMessage() override {
    m_pLog->Add("abort message %d %d", m_nAbortCode1, m_nAbortCode2);
  }
  void OnDestroy() override {
    m_pLog->Add("app destroy");
    CZepGameApp::OnDestroy();
  }

  // These casts hold because the factory methods above make only the recording types.
  CRecordingMgr* Mgr() const { return static_cast<CRecordingMgr*>(m_pGameMgr); }
  CRecordingWnd* Wnd() const { return static_cast<CRecordingWnd*>(m_pGameWnd); }

  // The window and manager keep a pointer to this member, so changing it later affects commands
  // they receive afterwards.
  CommandTakers m_takers;
  bool m_bFailMgrInit = false;
  bool m_bNullWindow = false;
  std::function<bool(UINT)> m_onCommand;

 private:
  CallLog* m_pLog;
};

}  // namespace gwtest
