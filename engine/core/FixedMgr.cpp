#include "engine/core/FixedMgr.h"

CFixedMgr::CFixedMgr(CTrov* pTrov, DWORD dwID, DWORD dwFlags) : CTrovObj(pTrov, dwID, dwFlags) {}

CFixedMgr::~CFixedMgr() {}

void CFixedMgr::Draw(CPage*, CVirtPage*) {}
