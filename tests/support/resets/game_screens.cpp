// The screens' share of a fresh process: no links of the title, the globe
// or the scores to the parts that show them, and the screens' values as at
// load (the title music that a game ended on the title left playing, the
// tips seen, the forms typed, the internet check passed), and the boxes'
// setup and the button last pressed in one (which play reads as the answer
// to its own questions) as at load.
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
#include "tests/support/TestResets.h"

namespace {
using gwtest::KeepAsLoaded;
[[maybe_unused]] const bool s_bAdded =
    KeepAsLoaded(g_pTitleLinks) && KeepAsLoaded(g_pGlobeShowLinks) && KeepAsLoaded(g_pScoresShowLinks) &&
    KeepAsLoaded(g_bIsPlayingTitleMusic) && KeepAsLoaded(g_bTitleShakeLogo) && KeepAsLoaded(g_sAddEmail) &&
    KeepAsLoaded(g_bDidEmailDlg) && KeepAsLoaded(g_bEmailPosted) && KeepAsLoaded(g_sEmail) &&
    KeepAsLoaded(g_nHighestTipFrame) && KeepAsLoaded(g_nTipFrame) && KeepAsLoaded(g_bAlreadyCheckedAndPassed) &&
    KeepAsLoaded(g_sNetCheckUrl) && KeepAsLoaded(g_bJustFinishedPartyGame) && KeepAsLoaded(g_bTellFriendBadParams) &&
    KeepAsLoaded(g_bTellFriendReadyToSend) && KeepAsLoaded(g_sTellFriendFriendEmail) &&
    KeepAsLoaded(g_sTellFriendYourEmail) && KeepAsLoaded(g_sTellFriendYourName) &&
    KeepAsLoaded(CMessageBoxState::m_nID) && KeepAsLoaded(CMessageBoxState::m_sTitleText) &&
    KeepAsLoaded(CMessageBoxState::m_bTitleTextIsImageName) && KeepAsLoaded(CMessageBoxState::m_sBodyText) &&
    KeepAsLoaded(CMessageBoxState::m_nButton1) && KeepAsLoaded(CMessageBoxState::m_nButton2) &&
    KeepAsLoaded(CMessageBoxState::m_nButton3) && KeepAsLoaded(CMessageBoxState::m_nButton4) &&
    KeepAsLoaded(CMessageBoxState::m_nBoxID) && KeepAsLoaded(CMessageBoxState::m_nTitleFontSize) &&
    KeepAsLoaded(CMessageBoxState::m_nBodyFontSize) && KeepAsLoaded(CMessageBoxState::m_nTextYAdjust) &&
    KeepAsLoaded(CMessageBoxState::m_nBoxXAdjust) && KeepAsLoaded(CMessageBoxState::m_nBoxYAdjust) &&
    KeepAsLoaded(CMessageBoxState::m_bDoDarken) && KeepAsLoaded(CMessageBoxState::m_nButtonPressed) &&
    KeepAsLoaded(CQuitState::m_bExitApp) && KeepAsLoaded(CQuitState::m_bEscDialog) &&
    KeepAsLoaded(CWorkingTellAFriendState::m_nNumEMailsSent) && KeepAsLoaded(CWorkingTellAFriendState::m_bCanceled);
}  // namespace
