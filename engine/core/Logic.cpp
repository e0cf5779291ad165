/*
 * Keeps one dynamic object's logic state. Init binds the function and clears the per-run data,
 * Term frees the owned user data and class, and UpdateDelays is asked each pass whether the
 * function is skipped.
 */
#include "engine/core/Logic.h"

#include <cstring>

#include "engine/core/Trov.h"

CLogic::CLogic(CTrov* pTrov, DWORD dwID, DWORD dwFlags)
    : CTrovObj(pTrov, dwID, dwFlags),
      m_pUser1(nullptr),
      m_pUser2(nullptr),
      m_pFunc(nullptr),
      m_pUserData(nullptr),
      m_pUserClass(nullptr),
      m_dwState(0),
      m_dwTimeDelay(0),
      m_dwFrameDelay(0),
      m_pLinked(nullptr),
      m_dwLinkedBrand(0),
      m_dwUserDataSize(0) {
  memset(m_aryVars, 0, sizeof(m_aryVars));
}

CLogic::~CLogic() { Term(); }

BOOL CLogic::Init(LOGICFUNC pFunc, DWORD dwFlags) {
  if (!pFunc) return 0;
  m_pFunc = pFunc;
  m_dwFlags = dwFlags;
  // The logic owns its user data and class: a second Init frees them
  // instead of dropping them on the floor.
  delete[] m_pUserData;
  m_pUserData = nullptr;
  m_dwUserDataSize = 0;
  delete m_pUserClass;
  m_pUserClass = nullptr;
  m_dwTimeDelay = 0;
  m_dwFrameDelay = 0;
  for (int i = 0; i < 5; i++) m_aryVars[i] = 0;
  m_pUser1 = nullptr;
  m_pUser2 = nullptr;
  return 1;
}

void CLogic::Term() {
  m_pFunc = nullptr;
  delete[] m_pUserData;
  m_pUserData = nullptr;
  m_dwUserDataSize = 0;
  delete m_pUserClass;
  m_pUserClass = nullptr;
  m_pLinked = nullptr;
  CTrovObj::Term();
}

// The time delay counts first; the frame delay only counts down once the time delay is over, which
// can be in the same pass.
BOOL CLogic::UpdateDelays(DWORD dwStep) {
  if (DecTimeDelay(dwStep)) return 1;
  return DecFrameDelay();
}

BOOL CLogic::DecTimeDelay(DWORD dwStep) {
  if (m_dwTimeDelay == 0) return 0;
  // With the clamp flag a long step counts as 100: a step of 500 against a delay of 250 leaves
  // 150, and the pass is skipped.
  if (dwStep > 100 && m_pTrov && m_pTrov->IsFlagSet(TROV_FLAG_CLAMPDELAY)) dwStep = 100;
  if (dwStep < m_dwTimeDelay) {
    m_dwTimeDelay -= dwStep;
    return 1;
  }
  m_dwTimeDelay = 0;
  return 0;
}

BOOL CLogic::DecFrameDelay() {
  if (m_dwFrameDelay == 0) return 0;
  m_dwFrameDelay--;
  return 1;
}
