#include "engine/core/PageMgr.h"

#include "engine/core/Trov.h"
#include "engine/ddraw/DirectDrawMgr.h"

CPageMgr::CPageMgr(CTrov* pTrov, DWORD dwID, DWORD dwFlags)
    : CTrovObj(pTrov, dwID, dwFlags), m_pViewPage(nullptr), m_pWorkPage(nullptr), m_pBackPage(nullptr) {}

CPageMgr::~CPageMgr() { CPageMgr::Term(); }

void CPageMgr::Term() {
  delete m_pViewPage;
  m_pViewPage = nullptr;
  delete m_pWorkPage;
  m_pWorkPage = nullptr;
  delete m_pBackPage;
  m_pBackPage = nullptr;
}

// Skeleton: the page objects without surfaces.
BOOL CPageMgr::Init(int nWidth, int nHeight, int nDepth, DWORD dwFlags) {
  Term();
  m_pViewPage = new CViewPage(m_pTrov, 0, 0);
  m_pWorkPage = new CVirtPage(m_pTrov, 1, 0);
  m_pBackPage = new CVirtPage(m_pTrov, 2, 0);
  if (!m_pViewPage->Init(nWidth, nHeight, nDepth)) return 0;
  if (!m_pWorkPage->Init(nWidth, nHeight, nDepth, 0)) return 0;
  if (!(dwFlags & TROV_FLAG_NOBACKPAGE) && !m_pBackPage->Init(nWidth, nHeight, nDepth, 0)) return 0;
  return 1;
}

BOOL CPageMgr::SetWindowed() {
  if (!m_pViewPage || !m_pTrov || !m_pTrov->GetDirectDrawMgr()) return 0;
  const int nWidth = m_pViewPage->GetWidth();
  const int nHeight = m_pViewPage->GetHeight();
  const int nDepth = m_pViewPage->GetDepth();
  Term();
  m_pTrov->GetDirectDrawMgr()->Term(1);
  return Init(nWidth, nHeight, nDepth, 0);
}
