/*
 * Implements the base screen state, whose resources are tied to the archive folder named like the
 * state. Init clears the state, finds that folder through g_pStateRezMgr, and loads images, sounds
 * and animations into the engine behind g_pTrov under the state's name. Term removes them by that
 * same name and "_", so loading and removal must agree on the name. Each step checks the engine
 * and its managers for null, and skips or answers 0 when one is missing.
 */
#include "game/app/BaseState.h"

#include <cstdio>
#include <cstring>

#include "engine/core/AniMgr.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/Page.h"
#include "engine/core/PageMgr.h"
#include "engine/core/SoundMgr.h"
#include "engine/core/Trov.h"
#include "engine/rezmgr/RezMgr.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/GameTrace.h"
#include "game/app/StateMgr.h"
#include "lib/font/ZepDrawTextZepFontDirSurf.h"
#include "platform/WinInput.h"

// Both start at the game's own engine and archive manager; every use below copes with either one
// being null.
CTrov* g_pTrov = &g_Trov;
CRezMgr* g_pStateRezMgr = &g_RezMgr;

bool CBaseState::s_bInScreenChange = false;

namespace {

bool StateEngineValid() { return g_pTrov && g_pTrov->IsValid(); }

}  // namespace

CBaseState::CBaseState() { CBaseState::Clear(); }

// The state manager runs Term before it deletes a state; the framework's
// destructor clears what is left.
CBaseState::~CBaseState() {}

void CBaseState::Clear() {
  m_pRezDir = nullptr;
  m_sScreenName[0] = 0;
  CZepGameState::Clear();
}

// A missing folder only logs a warning: the state still starts, and every Load call and
// FindScreenItem then find nothing.
BOOL CBaseState::Init(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) {
  Clear();
  if (!CZepGameState::Init(dwID, nParam, pParam, dwFlags)) return 0;
  m_pRezDir = g_pStateRezMgr ? g_pStateRezMgr->GetDirFromPath(GetStateName()) : nullptr;
  if (!m_pRezDir) Zep_Trace("WARNING - Can't get rez dir for %s state!\n", GetStateName());
  if (!(dwFlags & STATE_FLAG_NOLOAD)) {
    LoadImages();
    LoadSounds();
    LoadAnis();
  }
  return 1;
}

void CBaseState::Term() {
  // Removes by the state's name and "_", the same prefix the Load calls added under, so everything
  // they loaded goes together.
  if (m_dwID != 0xFFFFFFFF && StateEngineValid() && !(m_dwFlags & STATE_FLAG_NOREMOVE)) {
    const char* sName = GetStateName();
    if (g_pTrov->GetImageMgr()) g_pTrov->GetImageMgr()->RemoveImageSets(sName, "_");
    if (g_pTrov->GetSoundMgr()) g_pTrov->GetSoundMgr()->RemoveSounds(sName, "_");
    if (g_pTrov->GetAniMgr()) g_pTrov->GetAniMgr()->RemoveAnis(sName, "_");
  }
  CZepGameState::Term();
}

const char* CBaseState::GetStateName() const { return CStateMgr::GetStateName(m_dwID); }

int CBaseState::LoadImages() {
  if (!m_pRezDir) return 0;
  CRezDir* pDir = m_pRezDir->GetDir("IMAGES");
  if (!pDir) {
    Zep_Trace("Images sub-folder not found for %s state. 0 image sets added\n", GetStateName());
    return 0;
  }
  if (!g_pTrov || !g_pTrov->GetImageMgr()) return 0;
  return g_pTrov->GetImageMgr()->AddImageSets(pDir, GetStateName(), "_");
}

int CBaseState::LoadSounds() {
  if (!m_pRezDir) return 0;
  CRezDir* pDir = m_pRezDir->GetDir("SOUNDS");
  if (!pDir) {
    Zep_Trace("Sounds sub-folder not found for %s state. 0 sounds added\n", GetStateName());
    return 0;
  }
  if (!g_pTrov || !g_pTrov->GetSoundMgr()) return 0;
  return g_pTrov->GetSoundMgr()->AddSounds(pDir, GetStateName(), "_");
}

int CBaseState::LoadAnis() {
  if (!m_pRezDir) return 0;
  CRezDir* pDir = m_pRezDir->GetDir("ANIS");
  if (!pDir) {
    Zep_Trace("Anis sub-folder not found for %s state. 0 anis added\n", GetStateName());
    return 0;
  }
  if (!g_pTrov || !g_pTrov->GetAniMgr()) return 0;
  return g_pTrov->GetAniMgr()->AddAnis(pDir, GetStateName(), "_");
}

CRezItm* CBaseState::FindScreenItem(const char* sName) const {
  if (!m_pRezDir || !sName || !sName[0]) return nullptr;
  char sPath[300];
  // A name too long for the 300-byte path finds nothing rather than a cut-short path: "SCREENS\"
  // is 8 characters, so a 292-character name makes snprintf return 300.
  if (snprintf(sPath, sizeof(sPath), "SCREENS\\%s", sName) >= (int)sizeof(sPath)) return nullptr;
  static const char* const s_aryTypes[] = {"PCX", "JPG", "PNG", "JP2", "ZIM"};
  // Types are tried in order and the first hit wins, so a PCX of a name hides a PNG of the same
  // name.
  for (const char* sType : s_aryTypes) {
    CRezItm* pItem = m_pRezDir->GetRezFromPath(sPath, CRezMgr::StrToType(sType));
    if (pItem) return pItem;
  }
  return nullptr;
}

BOOL CBaseState::LoadScreen(const char* sName, int nPage, bool bUpdate) {
  CRezItm* pItem = FindScreenItem(sName);
  if (!pItem || !g_pTrov || !g_pTrov->GetPageMgr()) return 0;
  CPageMgr* pPageMgr = g_pTrov->GetPageMgr();
  if (!pPageMgr->AddPage(pItem, nPage)) return 0;
  if (bUpdate && pPageMgr->GetViewPage()) pPageMgr->GetViewPage()->Update();
  // The name is recorded only after the page was added, so a failed load keeps the previous screen
  // name.
  snprintf(m_sScreenName, sizeof(m_sScreenName), "%s", sName);
  return 1;
}

BOOL CBaseState::OnUpdate() {
  if (g_bDevMode && macIsKeyDown(56)) DrawStatusInfo("");
  UpdateTrov32();
  return 1;
}

void CBaseState::UpdateTrov32() {
  if (!StateEngineValid() || !g_pTrov->IsDrawOK()) return;
  g_pTrov->UpdateObjects(1);
  g_pTrov->DrawFixedObjects();
  g_pTrov->DrawDynamicObjects();
  g_pTrov->FullSwap();
}

void CBaseState::FormatStatusInfo(char* sOut, size_t nSize, DWORD dwFps, const char* sText) {
  snprintf(sOut, nSize, "Fps = %i%s      ", (int)dwFps, sText ? sText : "");
}

BOOL CBaseState::DrawStatusInfo(const char* sText) {
  if (!g_pTrov || !g_pTrov->GetPageMgr()) return 0;
  CPageMgr* pPageMgr = g_pTrov->GetPageMgr();
  // Writes the line to the work page and then the back page; if the back page or its surface is
  // missing, it answers 0 after the work page was already written.
  CVirtPage* pWork = dynamic_cast<CVirtPage*>(pPageMgr->GetWorkPage());
  if (!pWork || !pWork->GetSurface()) return 0;
  char sLine[512];
  FormatStatusInfo(sLine, sizeof(sLine), g_GameMgr.GetFps(), sText);
  const int nWidth = pWork->GetWidth(), nHeight = pWork->GetHeight();
  CVirtPage* aryPages[2] = {pWork, pPageMgr->GetBackPage()};
  for (CVirtPage* pPage : aryPages) {
    if (!pPage || !pPage->GetSurface()) return 0;
    ZepDrawText(pPage->GetSurface(), sLine, 20, nHeight - 22, nWidth - 20, nHeight - 2, "ARIAL", 0, 800, 0x0FFFFFFF,
                255, 1, 1, 0x222222, 180, 0, 3092, 75);
  }
  return 1;
}

BOOL CBaseState::OnScreenChange() {
  // s_bInScreenChange is static, so a screen change reached again from inside one, by this or any
  // other state, returns 1 at once; every path that sets the flag clears it again.
  if (s_bInScreenChange) return 1;
  if (!m_pRezDir || (m_dwFlags & STATE_FLAG_NOLOAD)) return 1;
  s_bInScreenChange = true;
  BOOL bResult = 1;
  CRezDir* pDir = m_pRezDir->GetDir("IMAGES");
  if (pDir) {
    CImageMgr* pImages = g_pTrov ? g_pTrov->GetImageMgr() : nullptr;
    int n = pImages ? pImages->ReCreateImageSets(pDir, GetStateName(), "_") : -1;
    // n is -1 when there is no image manager, so that case also answers 0; a missing IMAGES folder
    // is only logged and answers 1.
    if (n < 0) {
      Zep_Trace("Unable to recreate %s image sets after screen change\n", GetStateName());
      bResult = 0;
    } else {
      Zep_Trace("%i %s image sets recreated due to screen change\n", n, GetStateName());
    }
  } else {
    Zep_Trace("Image folder does not exist for %s state\n", GetStateName());
  }
  s_bInScreenChange = false;
  return bResult;
}

// Unlike OnScreenChange, this ignores STATE_FLAG_NOLOAD and reports no failure.
BOOL CBaseState::OnRestore() {
  if (m_pRezDir && g_pTrov && g_pTrov->GetImageMgr()) {
    CRezDir* pDir = m_pRezDir->GetDir("IMAGES");
    if (pDir) g_pTrov->GetImageMgr()->RestoreImageSets(pDir, GetStateName(), "_");
  }
  return 1;
}

BOOL CBaseState::OnRePaint(bool) { return 1; }
