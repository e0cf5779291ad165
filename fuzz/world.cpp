// Loads arbitrary bytes as a world image, then moves, draws the numbers of
// and activates what loaded, and validates its maps.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Sprite.h"
#include "engine/world/Plane.h"
#include "tools/worldwriter/BareTrov.h"

namespace {

int Idle(CDynamic*) { return 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  if (nSize > 1 << 20) return 0;
  // A copy of exactly the input, so any read past it is caught.
  std::vector<uint8_t> image(pData, pData + nSize);
  CBareTrov trov;
  trov.GetLogicMgr()->AddLogic(Idle, "Idle", 0);
  CWorldMgr* pWorld = trov.GetWorldMgr();
  if (!pWorld->Load(image.data(), DWORD(image.size()))) return 0;
  pWorld->SetPosition(100, 100);
  pWorld->SetPosition(-5000, 7000);
  for (int i = 0; i < pWorld->GetNumPlanes(); i++) {
    CPlane* pPlane = pWorld->GetPlane(i);
    int x = 10, y = 10;
    pPlane->WorldToLocal(&x, &y);
    pPlane->GetValue(pPlane->GetNumTilesWide() - 1, pPlane->GetNumTilesHigh() - 1);
    pPlane->ActivateAlwaysObjects();
    pPlane->ActivateObjects();
    pPlane->DeactivateObjects();
  }
  // Top-down and platform moves over whatever trops loaded.
  if (CSprite* pObj = trov.GetDynamicMgr()->AddSprite(1, 50, 50, 0, "Idle", DYN_WORLDCOORDS)) {
    pObj->SetBumpRect(0, 0, 15, 15);
    pObj->SetMoveState(1);
    pWorld->SetFlag(4);
    pWorld->MoveObject(pObj, 400, 300, 0);
    pWorld->MoveObject(pObj, -100, -100, 0);
    // Platform moves in every moving state, with ladders and elevators.
    pWorld->ClearFlag(4);
    if (CSprite* pLift = trov.GetDynamicMgr()->AddSprite(2, 40, 120, 0, "Idle", DYN_WORLDCOORDS)) {
      pLift->SetHitType(128);
      pLift->SetHitRect(0, 0, 63, 3);
    }
    for (DWORD dwState : {1u, 3u, 4u, 6u, 8u}) {
      pObj->SetMoveState(dwState);
      pWorld->MoveObject(pObj, 300, 200, 0x1B);
      pObj->SetMoveState(dwState);
      pWorld->MoveObject(pObj, 20, 20, 0x1A);
    }
    pWorld->MoveObjectToGround(pObj, 0);
  }
  static char s_sReport[1 << 16];
  if (pWorld->GetNumPlanes() < 4 && pWorld->GetPlane(0) &&
      int64_t(pWorld->GetPlane(0)->GetNumTilesWide()) * pWorld->GetPlane(0)->GetNumTilesHigh() < 256)
    pWorld->ValidateMapTiles(s_sReport);
  return 0;
}
