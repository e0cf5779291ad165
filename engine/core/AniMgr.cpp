#include "engine/core/AniMgr.h"

CAniMgr::CAniMgr(CTrov* pTrov, DWORD dwID, DWORD dwFlags) : CTrovObj(pTrov, dwID, dwFlags) {}

CAniMgr::~CAniMgr() {}
