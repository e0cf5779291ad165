#include "engine/core/TrovObj.h"

DWORD CTrovObj::s_timeCur = 0;
DWORD CTrovObj::s_timeDelta = 0;

CTrovObj::~CTrovObj() {
  // A deleted object fails IsValid.
  m_dwID = 0xFFFFFFFFu;
  m_dwFlags = 0;
  m_pTrov = nullptr;
}
