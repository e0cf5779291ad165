// The boxes around a web link: before the player's browser is sent to an
// address, the net-check box (state 12, "NETCHECK") checks that the address
// can be reached while it shows its picture (at least 750 ms, at most the
// check's 15 s). Reached: the address opens and the check counts as passed
// for the rest of the run. Not reached (or Esc): the no-net box (state 13,
// "NONET") asks whether to open it anyway and offers "always connected",
// which skips the check from then on. The no-comm box (state 19, "NOCOMM")
// belongs to the same family; it offers to switch the online records off.
#pragma once

#include <cstdint>

#include "game/screens/MessageBoxState.h"
#include "lib/net/ZepCheckINetConn.h"

enum {
  NETCMD_CHECKOFF = 42099,
  NETCMD_CHECKON = 42100,
  NOCOMMCMD_EXIT = 42166,
};

extern char g_sNetCheckUrl[256];
extern bool g_bAlreadyCheckedAndPassed;

// A link request: opens the address at once when the check was passed in
// this run or the player is always connected, else runs the check box.
void Dlg_DoNetCheck(const char* sUrl);
// The net-check box's result (42032 connected, else not).
void Dlg_OnNetCheckExit(LPARAM nResult);
void Dlg_DoNoNet();
// The no-net box's result (42036 Yes or 42032 opens the address).
void Dlg_OnNoNetExit(LPARAM nResult);

class CNetCheckState : public CMessageBoxState {
 public:
  static const int kMinShowMs = 750;
  static const int kTimeOutSecs = 15;

  static void Do(bool bDarken);

  BOOL Init(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) override;
  BOOL OnUpdate() override;
  BOOL OnKeyDown(UINT nKey, LPARAM lParam) override;
  using CMessageBoxState::OnKeyDown;
  BOOL BuildBox(bool bFromWorkPage) override;
  // Ends the box once 750 ms have passed and the check has an answer, or
  // at once with force (Esc).
  void DoUpdateCheck(bool bForce);

 private:
  CZepCheckINetConn m_checkINetConn;
  DWORD m_dwCheckStartTime = 0;
};

class CNoNetState : public CMessageBoxState {
 public:
  static void Do(bool bDarken);

  BOOL Init(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) override;
  BOOL OnUpdate() override;
  BOOL OnCommand(int nNotifyCode, int nID, LPARAM lParam) override;
  BOOL OnKeyDown(UINT nKey, LPARAM lParam) override;
  using CMessageBoxState::OnKeyDown;
  BOOL AddGuiControls() override;
  BOOL BuildBox(bool bFromWorkPage) override;
};

class CNoCommState : public CMessageBoxState {
 public:
  static void Do(bool bDarken);

  BOOL Init(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) override;
  BOOL OnUpdate() override;
  BOOL OnCommand(int nNotifyCode, int nID, LPARAM lParam) override;
  BOOL OnKeyDown(UINT nKey, LPARAM lParam) override;
  using CMessageBoxState::OnKeyDown;
  BOOL AddGuiControls() override;
  BOOL BuildBox(bool bFromWorkPage) override;
};
