/*
 * Carries out the tell-a-friend exchange in two phases, both polled by UpdateComm. StartComm posts
 * a check body through the server post. A completed reply that begins with the check's ok text
 * names a server, which must lie under the host suffix. The form body, built from the static form
 * fields, is then posted by HTTP to that server in polled mode, and an ok reply gives the count of
 * mails sent. A failure, a cancel or a mismatch ends in the finished sub-state, with the count
 * left at 0 unless a completed form reply set it.
 */
#include "game/screens/WorkingTellAFriendState.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"

namespace {

const char kDefaultSuffix[] = "friends.vantorr.example";
const char kCheckOk[] = "retval=ok&check=ok";
const char kFormOk[] = "retval=ok";
const size_t kServerAt = 27;  // where the check reply names the server
const size_t kCountAt = 19;   // where the form reply gives the count
const int kCheckTimeOut = 60, kCheckTries = 3, kCheckSecsBetween = 5;
const int kFormTimeOut = 60;

// Set by SetServerSuffix; while empty, GetServerSuffix uses the game's setting.
char s_sSuffixOverride[256] = "";

// Appends text while it fits (the terminator included); false once not.
bool Append(char* sOut, size_t nSize, const char* sText) {
  const size_t nUsed = strlen(sOut), nAdd = strlen(sText);
  // A text that does not fit leaves sOut unchanged. Example: with 10 bytes used in 16, a 5-byte
  // text fits (10+5+1) but a 6-byte one does not.
  if (nUsed + nAdd + 1 > nSize) return false;
  memcpy(sOut + nUsed, sText, nAdd + 1);
  return true;
}

bool AppendGameInfo(char* sOut, size_t nSize) {
  // The chain stops at the first piece that does not fit, and the pieces before it stay in sOut.
  return Append(sOut, nSize, "&version=") && Append(sOut, nSize, g_sVersionStringWithTimeStamp) &&
         Append(sOut, nSize, "&installguid=") && Append(sOut, nSize, g_sAppGuid) &&
         Append(sOut, nSize, "&language=") && Append(sOut, nSize, g_sLanguage) &&
         Append(sOut, nSize, "&region=") && Append(sOut, nSize, g_sRegion);
}

}  // namespace

char CWorkingTellAFriendState::m_sFromName[256];
char CWorkingTellAFriendState::m_sFromEMail[256];
char CWorkingTellAFriendState::m_sToEMail1[256];
char CWorkingTellAFriendState::m_sToEMail2[256];
char CWorkingTellAFriendState::m_sToEMail3[256];
char CWorkingTellAFriendState::m_sToEMail4[256];
int CWorkingTellAFriendState::m_nNumEMailsSent = 0;
bool CWorkingTellAFriendState::m_bCanceled = false;

CWorkingTellAFriendState::CWorkingTellAFriendState() : m_pTracker(nullptr), m_bCheckPhase(false) { m_sServer[0] = 0; }

CWorkingTellAFriendState::~CWorkingTellAFriendState() {
  if (m_httpPost.GetInitialized()) m_httpPost.Term();
  if (m_serverPost.GetInitialized()) m_serverPost.Term();
}

void CWorkingTellAFriendState::SetServerSuffix(const char* sSuffix) {
  // A null suffix clears the override.
  snprintf(s_sSuffixOverride, sizeof(s_sSuffixOverride), "%s", sSuffix ? sSuffix : "");
}

const char* CWorkingTellAFriendState::GetServerSuffix() {
  if (s_sSuffixOverride[0]) return s_sSuffixOverride;
  return g_ZepInfo.GetValString("servers", nullptr, nullptr, "tellfriend", kDefaultSuffix);
}

bool CWorkingTellAFriendState::BuildCheckBody(char* sOut, size_t nSize) {
  // A null or zero-sized buffer gives false and is not written.
  if (!sOut || !nSize) return false;
  sOut[0] = 0;
  return Append(sOut, nSize, "action=check") && AppendGameInfo(sOut, nSize);
}

bool CWorkingTellAFriendState::BuildFormBody(char* sOut, size_t nSize) {
  if (!sOut || !nSize) return false;
  sOut[0] = 0;
  bool bOk = Append(sOut, nSize, "action=tellfriend&game=gwd2&name=") && Append(sOut, nSize, m_sFromName) &&
             Append(sOut, nSize, "&fromemail=") && Append(sOut, nSize, m_sFromEMail);
  // Empty addresses are skipped, but each kept address keeps its own number. With only the second
  // and fourth set, the body carries &toemail2= and &toemail4=.
  const char* const aryTo[4] = {m_sToEMail1, m_sToEMail2, m_sToEMail3, m_sToEMail4};
  for (int i = 0; i < 4 && bOk; i++) {
    if (!aryTo[i][0]) continue;
    char sKey[16];
    snprintf(sKey, sizeof(sKey), "&toemail%d=", i + 1);
    bOk = Append(sOut, nSize, sKey) && Append(sOut, nSize, aryTo[i]);
  }
  return bOk && AppendGameInfo(sOut, nSize);
}

bool CWorkingTellAFriendState::StartComm() {
  // The outcome and phase are reset before posting, so a reopened box does not report the previous
  // run. The reply buffer is zeroed, so a partial reply still reads as a terminated string.
  m_nNumEMailsSent = 0;
  m_bCanceled = false;
  m_bCheckPhase = true;
  m_pTracker = nullptr;
  m_sServer[0] = 0;
  memset(m_sResponse, 0, sizeof(m_sResponse));
  if (m_serverPost.Init() && BuildCheckBody(m_sBuf, sizeof(m_sBuf)) &&
      m_serverPost.Post(GetServerSuffix(), TELLFRIEND_SERVER_FILE, m_sBuf, 0, m_sResponse, sizeof(m_sResponse),
                        &m_pTracker, 0, kCheckTimeOut, kCheckTries, kCheckSecsBetween, nullptr)) {
    SetSubState(WORKING_BUSY);
    return true;
  }
  // When Init, the body build or the post fails, whatever was initialised is torn down. The box is
  // then finished and OnUpdate pops it on the next frame.
  EndCheck();
  SetSubState(WORKING_FINISHED);
  return false;
}

void CWorkingTellAFriendState::EndCheck() {
  if (m_serverPost.GetInitialized()) m_serverPost.Term();
  // The server post's end frees its requests.
  m_pTracker = nullptr;
}

void CWorkingTellAFriendState::UpdateComm() {
  if (m_bCheckPhase) {
    const int nState = m_serverPost.GetState(m_pTracker);
    // Any state other than working or done ends the exchange without sending the form.
    if (nState == ZEPSERVERPOST_WORKING) return;
    if (nState != ZEPSERVERPOST_DONE) {
      EndCheck();
      SetSubState(WORKING_FINISHED);
      return;
    }
    // A forced terminator, since the reply may fill the whole buffer.
    m_sResponse[sizeof(m_sResponse) - 1] = 0;
    const bool bMatch = strlen(m_sResponse) >= sizeof(kCheckOk) - 1 &&
                        memcmp(m_sResponse, kCheckOk, sizeof(kCheckOk) - 1) == 0;
    m_sResponse[sizeof(kCheckOk) - 1] = 0;
    if (bMatch) Utils_CopyUTF8(m_sServer, m_sResponse + kServerAt, sizeof(m_sServer));
    // The players' addresses go only to a server of our own family.
    if (!bMatch || !m_sServer[0] || !CZepHTTPPost::IsNameUnder(m_sServer, GetServerSuffix())) {
      if (bMatch && m_sServer[0])
        Utils_LogTrace("Tell a friend: the check named a server outside %s; nothing sent\n", GetServerSuffix());
      m_sServer[0] = 0;
      EndCheck();
      SetSubState(WORKING_FINISHED);
      return;
    }
    // The check phase is left even when Init or the body build fails. From then on the form post
    // is polled whatever Init returned.
    m_bCheckPhase = false;
    EndCheck();
    // Redirects are followed, but only within our own family of servers.
    m_httpPost.SetRedirectSuffix(GetServerSuffix());
    // The form reply is read into an emptied, terminated buffer.
    memset(m_sResponse, 0, sizeof(m_sResponse));
    if (m_httpPost.Init(m_sServer, TELLFRIEND_SERVER_FILE, ZEPHTTPPOST_MODE_POLLED, kFormTimeOut) ==
            ZEPHTTPPOST_INITIALIZED &&
        BuildFormBody(m_sEncrypt, sizeof(m_sEncrypt)))
      m_httpPost.Post(m_sEncrypt, m_sResponse, sizeof(m_sResponse));
    return;
  }
  m_httpPost.Update();
  const int nState = m_httpPost.GetState();
  // Waiting states and the start of the post keep the box busy. Every other state, completed or
  // not, terminates the post and finishes.
  if (CZepHTTPPost::IsStateWaiting(nState) || nState == ZEPHTTPPOST_STARTING_POST) return;
  if (nState == ZEPHTTPPOST_COMPLETED) {
    m_sResponse[sizeof(m_sResponse) - 1] = 0;
    const bool bMatch = strlen(m_sResponse) >= sizeof(kFormOk) - 1 &&
                        memcmp(m_sResponse, kFormOk, sizeof(kFormOk) - 1) == 0;
    // The count is read after kFormOk at kCountAt. atoi takes its leading digits, and a reply of
    // 19 characters or fewer leaves the count at 0.
    if (bMatch && strlen(m_sResponse) > kCountAt) {
      char sCount[64];
      Utils_CopyUTF8(sCount, m_sResponse + kCountAt, sizeof(sCount));
      m_nNumEMailsSent = atoi(sCount);
    }
  }
  m_httpPost.Term();
  SetSubState(WORKING_FINISHED);
}

bool CWorkingTellAFriendState::CancelComm() {
  // Ends whichever post is running and records the cancel. DoExit then finds the box no longer
  // busy and marks it finished again, so OnUpdate pops it on its next frame.
  if (m_bCheckPhase)
    EndCheck();
  else if (m_httpPost.GetInitialized())
    m_httpPost.Term();
  SetSubState(WORKING_FINISHED);
  m_bCanceled = true;
  DoExit();
  return true;
}
