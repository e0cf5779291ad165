// The screens' share of a fresh process: no links of the title, the globe
// or the scores to the parts that show them, and the screens' values as at
// load (the title music that a game ended on the title left playing, the
// tips seen, the forms typed, the internet check passed), and the boxes'
// setup and the button last pressed in one (which play reads as the answer
// to its own questions) as at load.

// A window test before this file in its batch may have included X's
// headers, whose Success macro would rename the net headers' Success
// members.
#pragma push_macro("Success")
#undef Success
#include "game/screens/AddEmailState.h"
#include "game/screens/EmailCaptureState.h"
#include "game/screens/GameplayState.h"
#include "game/screens/GlobeState.h"
#include "game/screens/MessageBoxState.h"
#include "game/screens/NetCheckState.h"
#include "game/screens/QuitState.h"
#include "game/screens/ScoresState.h"
#include "game/screens/TellFriendState.h"
#include "game/screens/TitleLinks.h"
#include "game/screens/TitleState.h"
#include "game/screens/WorkingTellAFriendState.h"
#pragma pop_macro("Success")
#include "tests/support/TestResets.h"

namespace {
[[maybe_unused]] const bool s_bScreensResetAdded =
    gwtest::KeepAsLoaded(g_pTitleLinks) && gwtest::KeepAsLoaded(g_pGlobeShowLinks) &&
    gwtest::KeepAsLoaded(g_pScoresShowLinks) && gwtest::KeepAsLoaded(g_bIsPlayingTitleMusic) &&
    gwtest::KeepAsLoaded(g_bTitleShakeLogo) && gwtest::KeepAsLoaded(g_sAddEmail) &&
    gwtest::KeepAsLoaded(g_bDidEmailDlg) && gwtest::KeepAsLoaded(g_bEmailPosted) && gwtest::KeepAsLoaded(g_sEmail) &&
    gwtest::KeepAsLoaded(g_nHighestTipFrame) && gwtest::KeepAsLoaded(g_nTipFrame) &&
    gwtest::KeepAsLoaded(g_bAlreadyCheckedAndPassed) && gwtest::KeepAsLoaded(g_sNetCheckUrl) &&
    gwtest::KeepAsLoaded(g_bJustFinishedPartyGame) && gwtest::KeepAsLoaded(g_bTellFriendBadParams) &&
    gwtest::KeepAsLoaded(g_bTellFriendReadyToSend) && gwtest::KeepAsLoaded(g_sTellFriendFriendEmail) &&
    gwtest::KeepAsLoaded(g_sTellFriendYourEmail) && gwtest::KeepAsLoaded(g_sTellFriendYourName) &&
    gwtest::KeepAsLoaded(CMessageBoxState::m_nID) && gwtest::KeepAsLoaded(CMessageBoxState::m_sTitleText) &&
    gwtest::KeepAsLoaded(CMessageBoxState::m_bTitleTextIsImageName) &&
    gwtest::KeepAsLoaded(CMessageBoxState::m_sBodyText) && gwtest::KeepAsLoaded(CMessageBoxState::m_nButton1) &&
    gwtest::KeepAsLoaded(CMessageBoxState::m_nButton2) && gwtest::KeepAsLoaded(CMessageBoxState::m_nButton3) &&
    gwtest::KeepAsLoaded(CMessageBoxState::m_nButton4) && gwtest::KeepAsLoaded(CMessageBoxState::m_nBoxID) &&
    gwtest::KeepAsLoaded(CMessageBoxState::m_nTitleFontSize) &&
    gwtest::KeepAsLoaded(CMessageBoxState::m_nBodyFontSize) && gwtest::KeepAsLoaded(CMessageBoxState::m_nTextYAdjust) &&
    gwtest::KeepAsLoaded(CMessageBoxState::m_nBoxXAdjust) && gwtest::KeepAsLoaded(CMessageBoxState::m_nBoxYAdjust) &&
    gwtest::KeepAsLoaded(CMessageBoxState::m_bDoDarken) && gwtest::KeepAsLoaded(CMessageBoxState::m_nButtonPressed) &&
    gwtest::KeepAsLoaded(CQuitState::m_bExitApp) && gwtest::KeepAsLoaded(CQuitState::m_bEscDialog) &&
    gwtest::KeepAsLoaded(CWorkingTellAFriendState::m_nNumEMailsSent) &&
    gwtest::KeepAsLoaded(CWorkingTellAFriendState::m_bCanceled);
}  // namespace
