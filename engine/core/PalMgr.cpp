#include "engine/core/PalMgr.h"

CPalMgr::CPalMgr(CTrov* pTrov, DWORD dwID, DWORD dwFlags) : CTrovObj(pTrov, dwID, dwFlags), m_pActive(nullptr) {}

CPalMgr::~CPalMgr() {}
