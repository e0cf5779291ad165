/*
 * Steps one sprite through the commands of a bound CAni. Each Update first spends the wait left
 * from the previous command. RunCommand then applies the current command's image action, position
 * change, sound and delay, and picks the next command by its state through AdvanceCommand,
 * SetCommand or ResetAni. m_nUser and m_nPrevUser carry the user values that Update reports.
 * Archive saves these fields in a fixed 160-byte record and binds the animation again by its
 * manager name on load.
 */
#include "engine/core/AniProg.h"

#include <cstring>

#include "engine/core/Ani.h"
#include "engine/core/AniMgr.h"
#include "engine/core/Archiver.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "platform/ByteOrder.h"

namespace {

// The saved record: seven little-endian words, the time factor's bits, then
// the animation's name in the rest (always ended by a 0).
BYTE* PutWord(BYTE* p, DWORD dw) {
  const DWORD v = swap4bytes(dw);
  memcpy(p, &v, 4);
  return p + 4;
}

BYTE* GetWord(BYTE* p, DWORD& dw) {
  dw = ReadLE32(p);
  return p + 4;
}

}  // namespace

CAniProg::CAniProg(CTrov* pTrov, DWORD dwID, DWORD dwFlags)
    : CTrovObj(pTrov, dwID, dwFlags),
      m_pSprite(nullptr),
      m_pAni(nullptr),
      m_pCmd(nullptr),
      m_nCommand(0),
      m_dwDelay(0),
      m_bDelayMs(1),
      m_bFinished(1),
      m_nReportOnce(0),
      m_nUser(0),
      m_nPrevUser(0),
      m_fTimeFactor(1.0f) {}

CAniProg::~CAniProg() {}

BOOL CAniProg::Init(CSprite* pSprite) {
  m_pSprite = pSprite;
  m_pAni = nullptr;
  m_pCmd = nullptr;
  m_nCommand = 0;
  m_bFinished = 1;
  m_dwDelay = 0;
  m_bDelayMs = 1;
  m_fTimeFactor = 1.0f;
  m_nReportOnce = m_pTrov ? int(m_pTrov->GetFlags() & TROV_FLAG_ANIUSERONCE) : 0;
  return 1;
}

void CAniProg::SetAni(CAni* pAni) {
  // The player needs a command 0: an animation without one is not bound.
  if (!pAni || !pAni->GetCommand(0)) {
    m_pAni = nullptr;
    m_pCmd = nullptr;
    return;
  }
  m_pAni = pAni;
  m_nCommand = 0;
  m_pCmd = pAni->GetCommand(0);
  m_dwDelay = 0;
  m_bFinished = 0;
  m_nUser = m_nPrevUser = m_pCmd->GetUser();
  // The animation's own time factor scales every delay; ResetAni later sets it back to 1.0.
  m_fTimeFactor = pAni->GetTimeDelayAdjust();
}

void CAniProg::ResetAni(BOOL bClearDelay) {
  if (!m_pAni || !m_pAni->GetCommand(0)) return;
  m_nCommand = 0;
  m_pCmd = m_pAni->GetCommand(0);
  m_bFinished = 0;
  m_nUser = m_nPrevUser = m_pCmd->GetUser();
  m_fTimeFactor = 1.0f;
  if (bClearDelay) m_dwDelay = 0;
}

void CAniProg::SetCommand(int nIndex) {
  if (!m_pAni) return;
  CAniCmd* pCmd = m_pAni->GetCommand(nIndex);
  if (!pCmd) {
    // An index without a command, e.g. 3 in a 3-command animation, falls back to command 0.
    nIndex = 0;
    pCmd = m_pAni->GetCommand(0);
    if (!pCmd) return;
  }
  m_nCommand = nIndex;
  m_pCmd = pCmd;
  m_bFinished = 0;
  m_dwDelay = 0;
  m_nPrevUser = m_nUser;
  m_nUser = pCmd->GetUser();
}

void CAniProg::AdvanceCommand() {
  // A stop command stays current; otherwise the index wraps, e.g. index 4 of 5 commands becomes 0.
  if (!m_pAni || !m_pCmd || WORD(m_pCmd->GetState()) == ANISTATE_STOP) return;
  m_nCommand++;
  if (m_nCommand >= m_pAni->GetNumCommands()) m_nCommand = 0;
  m_pCmd = m_pAni->GetCommand(m_nCommand);
  m_nPrevUser = m_nUser;
  m_nUser = m_pCmd->GetUser();
}

BOOL CAniProg::ImageReached(int nState) const {
  int nFirst = 0, nLast = 0;
  const int nImage = m_pSprite->GetImageIndex();
  // Reaching a given image needs no image range, unlike the first and last tests below.
  if (nState == ANISTATE_UNTILIMAGE) return nImage == m_pCmd->GetImage();
  // Without an image set there is no first or last image to reach.
  if (!m_pSprite->GetImageRange(nFirst, nLast)) return 0;
  switch (nState) {
    case ANISTATE_UNTILFIRST:
      return nImage == nFirst;
    case ANISTATE_UNTILLAST:
      return nImage == nLast;
    case ANISTATE_UNTILFIRSTPLUS1:
      return nImage == nFirst + 1;
    default:
      return nImage == nLast - 1;
  }
}

void CAniProg::RunCommand() {
  CAniCmd* pCmd = m_pCmd;
  CSprite* pSprite = m_pSprite;
  switch (pCmd->GetAction()) {
    case ANIACT_INC:
      pSprite->IncImage();
      break;
    case ANIACT_DEC:
      pSprite->DecImage();
      break;
    case ANIACT_SET:
      pSprite->SetImage(pCmd->GetImage());
      break;
    case ANIACT_FIRST:
      pSprite->SetFirstImage();
      break;
    case ANIACT_LAST:
      pSprite->SetLastImage();
      break;
    case ANIACT_ADD:
      pSprite->AddImage(pCmd->GetImage());
      break;
    case ANIACT_SUB:
      pSprite->SubImage(pCmd->GetImage());
      break;
    default:
      break;
  }

  // The earlier adjustment is cleared before the coordinate step, so an adjust holds only until
  // the next command runs.
  pSprite->ClearAdj();
  switch (pCmd->GetCoord()) {
    case ANICOORD_ADJUST:
      pSprite->SetAdj(pCmd->GetX(), pCmd->GetY());
      break;
    case ANICOORD_MOVE:
      // A mirrored sprite moves the other way horizontally; the vertical move is unchanged.
      pSprite->AddPos(pSprite->IsDrawFlagSet(VISUAL_MIRROR) ? -pCmd->GetX() : pCmd->GetX(), pCmd->GetY());
      break;
    case ANICOORD_SET:
      pSprite->SetX(pCmd->GetX());
      pSprite->SetY(pCmd->GetY());
      break;
    default:
      break;
  }

  if (pCmd->HasSounds()) {
    // Sounds play only for a visible sprite when either the command or the sprite asks for that.
    const BOOL bOnlyVisible = pCmd->IsVisibleSound() || pSprite->IsFlagSet(DYN_SOUNDSWHENVISIBLE);
    if (!bOnlyVisible || pSprite->IsVisible()) {
      if (pCmd->IsDirectionalSound())
        pCmd->PlayDirectionalSound(pSprite->GetX());
      else
        pCmd->PlaySound();
    }
  }

  m_dwDelay = DWORD(pCmd->GetDelay());
  m_bDelayMs = pCmd->IsTimeDelay();
  // The factor scales the raw delay and truncates, e.g. 1.5 × 10 gives 15; a product of 0 or less
  // gives no wait.
  if (m_fTimeFactor != 1.0f) {
    const float fDelay = m_fTimeFactor * float(pCmd->GetDelay());
    m_dwDelay = fDelay > 0.0f ? DWORD(fDelay) : 0;
  }

  const WORD wState = WORD(pCmd->GetState());
  switch (wState) {
    case ANISTATE_NEXT:
      AdvanceCommand();
      break;
    case ANISTATE_UNTILIMAGE:
    case ANISTATE_UNTILFIRST:
    case ANISTATE_UNTILLAST:
    case ANISTATE_UNTILFIRSTPLUS1:
    case ANISTATE_UNTILLASTMINUS1:
      if (ImageReached(wState)) AdvanceCommand();
      break;
    case ANISTATE_JUMPTO1:
      SetCommand(1);
      break;
    case ANISTATE_RESTART:
      ResetAni(0);
      break;
    // Stop only marks the program finished; IsFinished still waits for this command's delay.
    case ANISTATE_STOP:
      m_bFinished = 1;
      break;
    // Repeat (6) and unknown states keep the command, so it runs again after its delay.
    default:
      break;
  }
}

int CAniProg::Update(DWORD dwMs) {
  if (!m_pAni || !m_pCmd || !m_pSprite) return -1;
  // Frame delays lose one per call whatever dwMs is, and millisecond delays lose dwMs. E.g. 50 ms
  // spent in 16 ms calls goes 34, 18, 2; the fourth call clears it and runs the next command, and
  // the 14 ms overrun is dropped.
  if (m_dwDelay) {
    if (!m_bDelayMs) {
      m_dwDelay--;
      return m_nPrevUser;
    }
    if (m_dwDelay > dwMs) {
      m_dwDelay -= dwMs;
      return m_nPrevUser;
    }
    m_dwDelay = 0;
  }
  m_nPrevUser = m_nUser;
  if (m_bFinished) return m_nUser;
  RunCommand();
  int nAnswer;
  if (m_nReportOnce) {
    // With a wait pending the answer is m_nPrevUser, otherwise m_nUser. Report-once zeroes the one
    // answered, so the calls that spend the wait answer 0.
    int& nReported = m_dwDelay ? m_nPrevUser : m_nUser;
    nAnswer = nReported;
    nReported = 0;
  } else {
    nAnswer = m_dwDelay ? m_nPrevUser : m_nUser;
  }
  return nAnswer;
}

int CAniProg::Archive(CArchiver* pArchiver, int nPhase, DWORD, long) {
  if (!pArchiver) return 0;
  BYTE record[ANIPROG_RECORD_SIZE];
  switch (nPhase) {
    case 4: {
      // Seven words take 28 bytes and the factor 4, leaving 128 bytes for the name; strncpy copies
      // at most 127, so the zeroed last byte ends it.
      memset(record, 0, sizeof(record));
      BYTE* p = PutWord(record, DWORD(m_nCommand));
      p = PutWord(p, m_dwDelay);
      p = PutWord(p, DWORD(m_bDelayMs));
      p = PutWord(p, DWORD(m_bFinished));
      p = PutWord(p, DWORD(m_nReportOnce));
      p = PutWord(p, DWORD(m_nUser));
      p = PutWord(p, DWORD(m_nPrevUser));
      DWORD dwFactor;
      memcpy(&dwFactor, &m_fTimeFactor, 4);
      char* sRecordName = reinterpret_cast<char*>(PutWord(p, dwFactor));
      const size_t nNameRoom = size_t(record + sizeof(record) - reinterpret_cast<BYTE*>(sRecordName));
      CAniMgr* pMgr = m_pTrov ? m_pTrov->GetAniMgr() : nullptr;
      if (pMgr && m_pAni) {
        const CString sName = pMgr->GetAniName(m_pAni);
        strncpy(sRecordName, sName, nNameRoom - 1);
      }
      return pArchiver->Write(record, sizeof(record));
    }
    case 7: {
      if (!pArchiver->Read(record, sizeof(record))) return 0;
      DWORD dw = 0;
      BYTE* p = GetWord(record, dw);
      m_nCommand = int(dw);
      p = GetWord(p, m_dwDelay);
      p = GetWord(p, dw);
      m_bDelayMs = int(dw);
      p = GetWord(p, dw);
      m_bFinished = int(dw);
      p = GetWord(p, dw);
      m_nReportOnce = int(dw);
      p = GetWord(p, dw);
      m_nUser = int(dw);
      p = GetWord(p, dw);
      m_nPrevUser = int(dw);
      const char* sRecordName = reinterpret_cast<const char*>(GetWord(p, dw));
      memcpy(&m_fTimeFactor, &dw, 4);
      // Forces a terminating zero in case the stored name filled all 128 bytes.
      record[sizeof(record) - 1] = 0;
      CAniMgr* pMgr = m_pTrov ? m_pTrov->GetAniMgr() : nullptr;
      // An empty name, no manager or a name the manager lacks leaves the program unbound, so
      // Update answers -1.
      CAni* pAni = pMgr && sRecordName[0] ? pMgr->GetAni(sRecordName) : nullptr;
      m_pAni = nullptr;
      m_pCmd = nullptr;
      if (pAni && pAni->GetCommand(0)) {
        m_pAni = pAni;
        SetCommand(m_nCommand);
      }
      return 1;
    }
    default:
      return 1;
  }
}
