// worldpack: writes sample world files and engine saves, the seeds of the
// fuzz targets and a quick check of the readers.
//   worldpack worlds <folder>   sample world files
//   worldpack saves <folder>    sample engine saves
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/Sprite.h"
#include "engine/world/BaseTrop.h"
#include "tools/worldwriter/BareTrov.h"
#include "tools/worldwriter/WorldWriter.h"

namespace {

// The logic registered as "Idle" in the saves; it leaves the object untouched and returns 0.
int Idle(CDynamic*) { return 0; }

// A back plane of 4x4 tiles and a main plane of 8x6, both 32 pixels square; the main plane gets a
// floor of tile 1 on its last row, a tile 2 at column 3 row 4, a filler at the corner, one object
// and three trops.
CWorldWriter SampleWorld() {
  CWorldWriter world;
  world.m_sName = "sample";
  WorldWriterPlane& back = world.AddPlane("back", 4, 4, 32, 32);
  back.nXPercent = 50;
  back.nYPercent = 50;
  back.dwFlags = PLANE_FLAG_WRAPX;
  back.sSetNames = "SKY";
  back.dwNumSetNames = 1;
  WorldWriterPlane& main = world.AddPlane("main", 8, 6, 32, 32);
  main.dwFlags = PLANE_FLAG_MAIN;
  main.sSetNames = "TILES, ROCKS  WATER";
  main.dwNumSetNames = 3;
  for (int col = 0; col < 8; col++) main.SetTile(col, 5, 1);
  main.SetTile(3, 4, 2);
  main.SetTile(0, 0, PLANE_TILE_FILLER);
  WorldWriterObject obj;
  obj.rec.nID = 7;
  obj.rec.nX = 40;
  obj.rec.nY = 100;
  obj.rec.nZ = 5;
  obj.sLogic = "Idle";
  obj.sName = "walker";
  main.aObjects.push_back(obj);
  // The trops are appended in order, so they are numbered 0, 1 and 2.
  world.m_aTrops.push_back(CWorldWriter::MakeDoubleTrop(32, 32, TROP_EMPTY, TROP_EMPTY, 0, 0, -1, -1));
  world.m_aTrops.push_back(CWorldWriter::MakeDoubleTrop(32, 32, TROP_EMPTY, TROP_SOLID, 0, 0, 31, 31));
  world.m_aTrops.push_back(CWorldWriter::MakeDoubleTrop(32, 32, TROP_EMPTY, TROP_GROUND, 0, 16, 31, 31));
  return world;
}

bool WriteWorlds(const std::string& folder) {
  CWorldWriter plain = SampleWorld();
  CWorldWriter packed = SampleWorld();
  // The same world is written twice, the second with the compressed flag so Build deflates its
  // body.
  packed.m_dwFlags |= WORLD_FLAG_COMPRESSED;
  // A world with no planes and no trops, giving a file of the header alone.
  CWorldWriter empty;
  empty.m_sName = "empty";
  return plain.WriteFile(folder + "/plain.wld") && packed.WriteFile(folder + "/compressed.wld") &&
         empty.WriteFile(folder + "/empty.wld");
}

// Save's callback; it does nothing and answers 1.
int App(CTrov*, CArchiver*, int, unsigned long, long) { return 1; }

bool WriteSaves(const std::string& folder) {
  CBareTrov trov;
  trov.GetLogicMgr()->AddLogic(Idle, "Idle", 0);
  // Only the sprite's result is checked; AddProg's result is not.
  CSprite* pSprite = trov.GetDynamicMgr()->AddSprite(3, 10, 20, 5, "Idle", 0);
  trov.GetDynamicMgr()->AddProg(4, 1, "Idle", 0);
  if (!pSprite) return false;
  pSprite->SetName("hero");
  // A nonzero logic variable for the save to carry.
  pSprite->GetLogic()->m_aryVars[9] = 99;
  return trov.Save(App, (folder + "/objects.sav").c_str(), "sample", 0);
}

}  // namespace

int main(int argc, char** argv) {
  // Exactly two arguments, the mode then the folder.
  if (argc != 3 || (strcmp(argv[1], "worlds") != 0 && strcmp(argv[1], "saves") != 0)) {
    fprintf(stderr, "usage: worldpack worlds|saves <folder>\n");
    return 2;
  }
  const bool bOK = strcmp(argv[1], "worlds") == 0 ? WriteWorlds(argv[2]) : WriteSaves(argv[2]);
  if (!bOK) {
    fprintf(stderr, "worldpack: could not write into %s\n", argv[2]);
    return 1;
  }
  return 0;
}
