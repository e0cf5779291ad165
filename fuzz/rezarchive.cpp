// Opens arbitrary bytes as a resource archive from memory, lays them over
// themselves as a second archive, and walks and reads every item.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/rezmgr/RezMgr.h"

namespace {

void Walk(CRezDir* pDir, int nDepth) {
  if (!pDir || nDepth > 100) return;
  for (CRezTyp* pTyp = pDir->GetFirstType(); pTyp; pTyp = pDir->GetNextType(pTyp)) {
    for (CRezItm* pItm = pDir->GetFirstItem(pTyp); pItm; pItm = pDir->GetNextItem(pItm)) {
      BYTE buf[256];
      pItm->Load();
      pItm->Read(buf, sizeof(buf), 0);
      pItm->Seek(pItm->GetSize() / 2);
      pItm->Read(buf, 16);
      pItm->Get(buf, 0, pItm->GetSize() < sizeof(buf) ? pItm->GetSize() : DWORD(sizeof(buf)));
      char path[64];
      pItm->GetPath(path, sizeof(path));
      pItm->UnLoad();
    }
  }
  for (CRezDir* pSub = pDir->GetFirstSubDir(); pSub; pSub = pDir->GetNextSubDir(pSub)) Walk(pSub, nDepth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  if (nSize > 1 << 20) return 0;
  // A copy of exactly the input, so any read past it is caught.
  std::vector<uint8_t> image(pData, pData + nSize);
  CRezMgr mgr;
  if (!mgr.OpenFromMemory(image.data(), DWORD(image.size()))) return 0;
  CRezDir* pRoot = mgr.GetRootDir();
  pRoot->Load(1);
  Walk(pRoot, 0);
  pRoot->UnLoad(1);
  mgr.GetRezFromPath("GAME\\IMAGES\\TREE", CRezMgr::StrToType("PNG"));
  mgr.GetRezFromDosPath("info\\recolor.zif");
  mgr.OpenAdditionalFromMemory(image.data(), DWORD(image.size()), 1);
  Walk(mgr.GetRootDir(), 0);
  mgr.Close();
  return 0;
}
