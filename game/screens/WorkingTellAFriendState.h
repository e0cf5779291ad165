// CWorkingTellAFriendState (state 44, "WORKINGTELLAFRIEND"): sends the
// tell-a-friend form while the working box is up. First a check request,
// enciphered, on the rotating server names of the tell-a-friend host
// suffix; its good reply names the server that takes the form. Then the
// form itself, in the clear, to that server. The count of mails the server
// reports sent and whether the player cancelled stay in class statics for
// the title to read after the box has closed.
//
// The server named by the check reply must lie under the configured host
// suffix, and the form post follows no redirect: the player's and the
// friends' addresses go nowhere else.
#pragma once

#include "game/screens/WorkingNetCommBaseState.h"
#include "lib/net/ZepHTTPPost.h"
#include "lib/net/ZepServerPost.h"

#define TELLFRIEND_SERVER_FILE "ZepTellAFriendServer/ZepTellAFriendServer"

class CWorkingTellAFriendState : public CWorkingNetCommBaseState {
 public:
  // The form's values, escaped, written by the form.
  static char m_sFromName[256];
  static char m_sFromEMail[256];
  static char m_sToEMail1[256];
  static char m_sToEMail2[256];
  static char m_sToEMail3[256];
  static char m_sToEMail4[256];
  // The outcome: mails sent (0 when the exchange did not complete) and
  // whether the player cancelled.
  static int m_nNumEMailsSent;
  static bool m_bCanceled;

  CWorkingTellAFriendState();
  ~CWorkingTellAFriendState() override;

  static bool GetCanceled() { return m_bCanceled; }
  // The host suffix of the tell-a-friend servers: the game's setting
  // ([servers] tellfriend), unless a test has set one.
  static void SetServerSuffix(const char* sSuffix);
  static const char* GetServerSuffix();
  // The bodies, as sent.
  static bool BuildCheckBody(char* sOut, size_t nSize);
  static bool BuildFormBody(char* sOut, size_t nSize);

  bool StartComm() override;
  bool CancelComm() override;
  void UpdateComm() override;

  bool IsCheckPhase() const { return m_bCheckPhase; }
  const char* GetServer() const { return m_sServer; }

 private:
  void EndCheck();

  CZepServerPost m_serverPost;
  CZepServerPostTracker* m_pTracker;
  CZepHTTPPost m_httpPost;
  bool m_bCheckPhase;
  char m_sServer[256];
};
