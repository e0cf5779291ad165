/*
 * Drives one on-screen character who speaks lines from the talk manager in a speech bubble.
 * StartTalking copies the next item of a topic, times the line and renders its text into the
 * bubble set's work image. Update runs each frame: it decides when the person appears and leaves,
 * follows the topic's mood, holds lines back while a sign is up, and hands finished lines to
 * OnTalkingDone, which chains topics. The sprites it adds carry this object in their logic's
 * m_pUser1, and Term removes them before clearing the state. Save and Load copy the state as a
 * record with fixed offsets.
 */
#include "game/hints/Person.h"

#include <cstring>

#include "engine/core/DynamicMgr.h"
#include "engine/core/Image.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/ImageSet.h"
#include "engine/core/Logic.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/app/SpriteUtils.h"
#include "game/hints/PersonLogics.h"
#include "game/hints/SignMgr.h"
#include "lib/font/ZepText.h"
#include "lib/std/ZepStringUtils.h"

CPerson g_Person;
CPerson g_Worker;
bool g_bRawLeftClick = false;
int g_nRawLeftClickControl = 0;

namespace {

// Indexed by person number - 1: eight numbered people, then the agent and the worker.
const char* const s_aryImageSets[] = {"GAME_PEOPLE_RUSH01",     "GAME_PEOPLE_HUDSON02",   "GAME_PEOPLE_OBRIEN03",
                                      "GAME_PEOPLE_BUCKLEY04",  "GAME_PEOPLE_CRAWFORD05", "GAME_PEOPLE_STANTON06",
                                      "GAME_PEOPLE_STALLMIRE07", "GAME_PEOPLE_DANNER08",   "GAME_PEOPLE_AGENT",
                                      "GAME_PEOPLE_WORKER"};

// Indexed by bubble size. rcText bounds the text within the bubble image; the last value is the
// font's nCharHeight64 before the item's own adjustment.
const PersonBubbleInfo s_aryBubbles[4] = {
    {"GAME_BAR_OPP_BUBBLES_SMALL", 764, 77, {12, 6, 245, 73}, 1100},
    {"GAME_BAR_OPP_BUBBLES_LARGE", 684, 115, {17, 5, 396, 147}, 1200},
    {"GAME_BAR_OPP_BUBBLES_WORKER", 712, 542, {12, 9, 346, 89}, 1200},
    {"GLOBE_BUBBLE", 661, 63, {16, 6, 425, 86}, 1200},
};

// Silence after which a person leaves the screen.
const DWORD kLeaveAfterMs = 1000;
// Used for the worker and the globe person.
const DWORD kLeaveAfterMsQuick = 300;
// The time a person takes to come on before its bubble shows.
const DWORD kAppearMs = 400;
// A line lasting longer than this was started to stay.
const DWORD kStayMark = 1899998;
// A line that is ended runs on this long.
const DWORD kEndTalkingMs = 250;
// The pause before the next line of a chained topic.
const DWORD kChainDelayMs = 250;
// Bubble text: the font, its width and colours (0xRRGGBB).
const char* const kBubbleFont = "Comic";
const int kBubbleCharWidth = 1300;
const unsigned int kBubbleColour = 0x0054A6;
const unsigned int kBubbleRed = 0xC8050A;
const int kBubbleCharSpacing = 25;

CImageMgr* Images() { return g_Trov.GetImageMgr(); }

}  // namespace

// Sizes outside 0..3 give null, which makes bubble drawing fail and makes Load refuse the record.
const PersonBubbleInfo* Person_GetBubbleInfo(int nSize) {
  return nSize >= 0 && nSize < 4 ? &s_aryBubbles[nSize] : nullptr;
}

// ---------------------------------------------------------------------------
// Lifecycle

void CPerson::Clear() {
  m_nNumber = 0;
  m_nMood = 0;
  m_dwMoodTime = 0;
  m_dwSilentTime = 0;
  m_nNumTalksStarted = 0;
  m_bTalking = false;
  memset(m_sTopic, 0, sizeof(m_sTopic));
  m_dwTalkStartTime = 0;
  m_dwTalkStopTime = 0;
  m_nTopicMood = 0;
  m_nBubbleSize = 0;
  m_nFontColor = 0;
  m_CurItem.Clear();
  m_bAppear = false;
  m_bAlwaysAppear = false;
  m_dwAppearTime = 0;
  m_bHeldBySign = false;
}

int CPerson::Init(int nNumber, bool bAddSprites) {
  // An invalid number returns 0 and leaves the current person and sprites untouched.
  if (!IsValidPersonID(nNumber)) return 0;
  // Term removes the sprites under the old number before the new one is taken.
  Term();
  m_nNumber = nNumber;
  if (bAddSprites) AddPersonSprites();
  return 1;
}

void CPerson::Term() {
  RemovePersonSprites();
  Clear();
}

// ---------------------------------------------------------------------------
// Talking

int CPerson::StartTalking(const char* sTopic, DWORD dwDelay, bool bStay) {
  // A person already talking refuses a new line; a chain clears m_bTalking before calling back in.
  if (m_bTalking || !sTopic) return 0;
  CTalkTopic* pTopic = g_TalkMgr.FindTopic(sTopic);
  if (!pTopic) return 0;
  CTalkItem* pItem = pTopic->GetNextItem();
  if (!pItem) return 0;
  m_CurItem.Copy(*pItem);
  // OnTalkingDone passes m_sTopic itself; the copy is skipped then, rather than copying a buffer
  // onto itself.
  if (sTopic != m_sTopic) zep_strncpy(m_sTopic, sTopic, TALK_NAME_SIZE);
  const DWORD dwNow = g_dwGameTime;
  if (!m_bAlwaysAppear) {
    // Unless the person always stays on screen, it comes on after dwDelay and the line starts
    // kAppearMs later. With dwDelay 0 and the clock at 10000, it appears at 10000 and speaks from
    // 10400.
    m_dwAppearTime = dwNow + dwDelay;
    dwDelay += kAppearMs;
  }
  m_bTalking = true;
  m_nTopicMood = pTopic->GetMood();
  m_nBubbleSize = pTopic->GetBubbleSize();
  m_nFontColor = pTopic->GetFontColor();
  m_dwTalkStartTime = dwNow + dwDelay;
  // A staying line runs for PERSON_STAY_TIME, which IsNoStopTalking tells apart through kStayMark;
  // other lines take the item's duration from the talk manager.
  m_dwTalkStopTime = m_dwTalkStartTime + (bStay ? PERSON_STAY_TIME : CTalkMgr::GetDurationForItem(&m_CurItem));
  if (!DrawTalkTextToBubbleImage()) return 0;
  // A line is counted only once its bubble has been drawn.
  m_nNumTalksStarted++;
  Utils_LogTrace("CPerson: character %i talks on %s at %u ms of the level\n", m_nNumber, m_sTopic,
                 (unsigned)g_dwLevelTime);
  return 1;
}

// The times stay as they were, which DoLastTalk needs to replay the line.
void CPerson::StopTalking() { m_bTalking = false; }

void CPerson::EndTalking() { EndTalkingDelay(0); }

void CPerson::EndTalkingDelay(DWORD dwMs) {
  if (!m_bTalking) return;
  // This only ever shortens the line. With the clock at 10000 and the stop at 15000, the stop
  // becomes 10250; a stop already at 10100 stays.
  const DWORD dwStop = g_dwGameTime + kEndTalkingMs + dwMs;
  if (dwStop < m_dwTalkStopTime) m_dwTalkStopTime = dwStop;
}

int CPerson::DoLastTalk() {
  // Needs a line that was started before and has since stopped.
  if (m_bTalking || m_dwTalkStartTime == 0 || m_dwTalkStopTime == 0) return 0;
  // Replays the line from now with its old length; the bubble text is redrawn from the kept item.
  const DWORD dwLength = m_dwTalkStopTime - m_dwTalkStartTime;
  m_dwTalkStartTime = g_dwGameTime;
  m_dwTalkStopTime = g_dwGameTime + dwLength;
  m_bTalking = true;
  return DrawTalkTextToBubbleImage();
}

// Between StartTalking and the start time (the appear delay or a chain pause), the person is
// talking but not yet really talking.
bool CPerson::IsReallyTalking() const { return m_bTalking && m_dwTalkStartTime <= g_dwGameTime; }

bool CPerson::IsNoStopTalking() const {
  return m_bTalking && m_dwTalkStopTime - m_dwTalkStartTime > kStayMark;
}

DWORD CPerson::GetTalkCurTime() const { return IsReallyTalking() ? g_dwGameTime - m_dwTalkStartTime : 0; }

int CPerson::SetMood(int nMood) {
  // Mood time restarts only on a real change; invalid moods are refused.
  if (nMood == m_nMood) return 1;
  if (!IsValidMood(nMood)) return 0;
  m_nMood = nMood;
  m_dwMoodTime = 0;
  return 1;
}

void CPerson::HoldForSign() {
  const DWORD dwNow = g_dwGameTime, dwStep = g_dwDeltaTime;
  if (m_bTalking) {
    if (m_dwTalkStartTime <= dwNow) {
      // A line on show steps back: it shows again, with the time it had
      // left, once the sign has gone.
      const DWORD dwLeft = m_dwTalkStopTime > dwNow ? m_dwTalkStopTime - dwNow : 0;
      m_dwTalkStartTime = dwNow + dwStep;
      m_dwTalkStopTime = m_dwTalkStartTime + dwLeft;
    } else {
      // A line that has not started yet, and the appear time, simply shift by the frame step.
      m_dwTalkStartTime += dwStep;
      m_dwTalkStopTime += dwStep;
    }
  }
  if (m_dwAppearTime != 0) m_dwAppearTime += dwStep;
}

void CPerson::Update() {
  const DWORD dwNow = g_dwGameTime;
  // A speech bubble and a sign never share the screen: while a sign of
  // the level is up (from its start to its fade), the line waits.
  m_bHeldBySign = !IsGlober() && g_SignMgr.GetCurSign() != nullptr;
  // The hold runs first so the checks below see the shifted times.
  if (m_bHeldBySign) HoldForSign();
  m_dwMoodTime += g_dwDeltaTime;
  if (IsReallyTalking())
    m_dwSilentTime = 0;
  else
    m_dwSilentTime += g_dwDeltaTime;

  if (!m_bAppear) {
    // The person comes on once the line really starts or the appear time is reached.
    if (IsReallyTalking() || (m_dwAppearTime != 0 && dwNow >= m_dwAppearTime)) {
      m_bAppear = true;
      m_dwAppearTime = 0;
    }
  } else if (!m_bTalking && !m_bAlwaysAppear) {
    // The person leaves once its silence passes the limit, unless it always appears or is still
    // talking.
    const DWORD dwLimit = (IsWorker() || IsGlober()) ? kLeaveAfterMsQuick : kLeaveAfterMs;
    if (m_dwSilentTime > dwLimit) m_bAppear = false;
  }
  // The topic's mood is shown only while the line is really being spoken.
  if (IsReallyTalking() && m_nMood != m_nTopicMood) SetMood(m_nTopicMood);
  // OnTalkingDone may return with m_bTalking still set; this check then runs again next frame.
  if (m_bTalking && dwNow >= m_dwTalkStopTime) OnTalkingDone();
}

void CPerson::OnTalkingDone() {
  // The line ends only once its bubble has faded out.
  CDynamicMgr* pDyn = g_Trov.GetDynamicMgr();
  if (CSprite* pBubble = pDyn ? pDyn->GetSpriteFromID(GetBubbleSpriteID()) : nullptr) {
    const DWORD dwState = pBubble->GetLogic() ? pBubble->GetLogic()->GetState() : 0;
    // While the bubble fades, the line stays on and Update retries next frame.
    if (dwState == PERSON_LOGIC_FADEOUT_START || dwState == PERSON_LOGIC_FADEOUT) return;
  }
  CTalkTopic* pTopic = g_TalkMgr.FindTopic(m_sTopic);
  if (pTopic && pTopic->IsChain()) {
    // Cleared first because StartTalking refuses while talking; the next item comes after
    // kChainDelayMs.
    m_bTalking = false;
    if (StartTalking(m_sTopic, kChainDelayMs, false)) return;
  }
  // Reached for a plain topic, or for a chain that has no next item.
  StopTalking();
}

// ---------------------------------------------------------------------------
// Pictures and sprites

const char* CPerson::GetImageSetDirStringForID(int nNumber) {
  // An invalid number falls back to the first set.
  return IsValidPersonID(nNumber) ? s_aryImageSets[nNumber - 1] : s_aryImageSets[0];
}

CImageSet* CPerson::GetMoodImageSet() const {
  return Images() ? Images()->GetImageSet(GetImageSetDirString()) : nullptr;
}

int CPerson::SetImageForSprite(CSprite* pSprite) const {
  CImageSet* pSet = GetMoodImageSet();
  if (!pSprite || !pSet) return 0;
  // The mood is the image index in the person's set, and likewise in the blink set.
  pSprite->SetImage(pSet, m_nMood);
  return 1;
}

int CPerson::SetBlinkImageForSprite(CSprite* pSprite) const {
  if (!pSprite || !Images()) return 0;
  char sName[96];
  // The blink set's name is the person's set name with _BLINKS appended.
  snprintf(sName, sizeof(sName), "%s_BLINKS", GetImageSetDirString());
  CImageSet* pSet = Images()->GetImageSet(sName);
  if (!pSet) return 0;
  pSprite->SetImage(pSet, m_nMood);
  return 1;
}

void CPerson::GetPersonCoord(int& x, int& y) const {
  x = 960;
  y = IsWorker() ? 572 : (IsGlober() ? 66 : 112);
}

void CPerson::AddPersonSprites() {
  RemovePersonSprites();
  CDynamicMgr* pDyn = g_Trov.GetDynamicMgr();
  if (!pDyn) return;
  int x = 0, y = 0;
  GetPersonCoord(x, y);
  CSprite* pSprite = pDyn->AddSprite(GetPersonSpriteID(), x, y, PERSON_Z, "PersonLogic", 0);
  // The logic holds a raw pointer to this person, so the person must outlive the sprite; Term and
  // Load remove the sprites before the object changes.
  if (pSprite && pSprite->GetLogic()) pSprite->GetLogic()->m_pUser1 = this;
}

void CPerson::RemovePersonSprites() {
  // Number 0 means the sprite IDs are not known, so nothing is removed.
  if (!m_nNumber) return;
  Utils_RemoveSpriteID(GetPersonSpriteID(), true);
  Utils_RemoveSpriteID(GetBlinkSpriteID(), true);
  Utils_RemoveSpriteID(GetBubbleSpriteID(), true);
}

int CPerson::DrawTalkTextToBubbleImage() {
  const PersonBubbleInfo* pInfo = Person_GetBubbleInfo(m_nBubbleSize);
  if (!pInfo || !Images()) return 0;
  CImage* pEmpty = Images()->GetImage(pInfo->sImageSet, 0);
  CImage* pWork = Images()->GetImage(pInfo->sImageSet, 1);
  if (!pEmpty || !pWork) return 0;
  // Image 0 is the blank bubble and image 1 the working copy; copying first wipes the previous
  // line.
  Utils_CopyImage(pWork, pEmpty, true, true);

  ZepFontInfo_struct font;
  memset(&font, 0, sizeof(font));
  zep_strncpy(font.name, kBubbleFont, sizeof(font.name));
  font.nCharWidth64 = kBubbleCharWidth;
  font.nCharHeight64 = pInfo->nCharHeight + m_CurItem.GetFontAdj();
  // Font colour 1 is red and any other value blue; the globe bubble overrides both with white text
  // and a close shadow.
  font.dwColor = m_nFontColor == 1 ? kBubbleRed : kBubbleColour;
  font.dwAlpha = 255;
  font.dwShadowAlpha = 128;
  font.nFlags = ZEPTEXT_CLIP;
  if (m_nBubbleSize == TALK_BUBBLE_GLOBER) {
    font.dwColor = 0xFFFFFF;
    font.nShadowDx = 1;
    font.nShadowDy = 1;
    font.dwShadowColor = 0;
    font.dwShadowAlpha = 228;
  }
  RECT rcText = pInfo->rcText;
  return Utils_DrawZepTextToImage(pWork, m_CurItem.GetString(), &rcText, &font, kBubbleCharSpacing) ? 1 : 0;
}

// ---------------------------------------------------------------------------
// The record

BYTE* CPerson::Save(BYTE* p, const BYTE* pEnd) const {
  // Every field sits at a fixed offset; the block is zeroed first so spare bytes and the word at
  // 121 are 0.
  if (!p || !pEnd || pEnd - p < PERSON_SAVE_SIZE) return nullptr;
  memset(p, 0, PERSON_SAVE_SIZE);
  Talk_PutInt(p + 0, m_nNumber);
  Talk_PutInt(p + 4, m_nMood);
  Talk_PutInt(p + 8, (int32_t)m_dwMoodTime);
  Talk_PutInt(p + 12, (int32_t)m_dwSilentTime);
  Talk_PutInt(p + 16, m_nNumTalksStarted);
  Talk_PutInt(p + 20, m_bTalking ? 1 : 0);
  Talk_PutInt(p + 24, (int32_t)m_dwTalkStartTime);
  Talk_PutInt(p + 28, (int32_t)m_dwTalkStopTime);
  Talk_PutInt(p + 32, m_nTopicMood);
  memcpy(p + 36, m_sTopic, sizeof(m_sTopic));
  Talk_PutInt(p + 101, m_nBubbleSize);
  Talk_PutInt(p + 105, m_nFontColor);
  Talk_PutInt(p + 109, m_bAppear ? 1 : 0);
  Talk_PutInt(p + 113, m_bAlwaysAppear ? 1 : 0);
  Talk_PutInt(p + 117, (int32_t)m_dwAppearTime);
  Talk_PutInt(p + 121, 0);
  // The current item follows from offset 125 and must also fit before pEnd.
  if (!m_CurItem.Save(p + 125, pEnd)) return nullptr;
  return p + PERSON_SAVE_SIZE;
}

const BYTE* CPerson::Load(const BYTE* p, const BYTE* pEnd) {
  if (!p || !pEnd || pEnd - p < PERSON_SAVE_SIZE) return nullptr;
  const int nMood = Talk_GetInt(p + 4), nTopicMood = Talk_GetInt(p + 32);
  int nBubbleSize = Talk_GetInt(p + 101);
  const int nNumber = Talk_GetInt(p + 0);
  // The worker and the globe person always get their own bubble, whatever size the record holds.
  if (nNumber == PERSON_GLOBER) nBubbleSize = TALK_BUBBLE_GLOBER;
  if (nNumber == PERSON_WORKER) nBubbleSize = TALK_BUBBLE_WORKER;
  // The record is checked before anything changes, so a refused record leaves the person as it
  // was.
  if (!IsValidMood(nMood) || !IsValidMood(nTopicMood) || !Person_GetBubbleInfo(nBubbleSize)) {
    Utils_LogTrace("CPerson::Load() - bad mood or bubble in the record\n");
    return nullptr;
  }
  // Removes the sprites under the old number before m_nNumber is replaced, since the sprite IDs
  // come from it.
  RemovePersonSprites();
  m_nNumber = nNumber;
  m_nMood = nMood;
  m_dwMoodTime = (DWORD)Talk_GetInt(p + 8);
  m_dwSilentTime = (DWORD)Talk_GetInt(p + 12);
  m_nNumTalksStarted = Talk_GetInt(p + 16);
  m_bTalking = Talk_GetInt(p + 20) != 0;
  m_dwTalkStartTime = (DWORD)Talk_GetInt(p + 24);
  m_dwTalkStopTime = (DWORD)Talk_GetInt(p + 28);
  m_nTopicMood = nTopicMood;
  memcpy(m_sTopic, p + 36, sizeof(m_sTopic));
  // Terminated in case the record's topic fills the whole buffer.
  m_sTopic[sizeof(m_sTopic) - 1] = 0;
  m_nBubbleSize = nBubbleSize;
  m_nFontColor = Talk_GetInt(p + 105);
  m_bAppear = Talk_GetInt(p + 109) != 0;
  m_bAlwaysAppear = Talk_GetInt(p + 113) != 0;
  m_dwAppearTime = (DWORD)Talk_GetInt(p + 117);
  m_CurItem.Load(p + 125, pEnd);
  // The bubble image is not in the record, so a talking person's text is drawn again.
  if (m_bTalking) DrawTalkTextToBubbleImage();
  AddPersonSprites();
  return p + PERSON_SAVE_SIZE;
}
