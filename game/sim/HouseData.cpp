/*
 * Holds the table of the 31 building models and answers lookups on it: names, the type of a model,
 * value and rent, the drawn rectangle, and the workers, materials and seconds of each job.
 * HD_Setup runs over the table once, replacing each English name with its localised text when the
 * language file has one; until then the English names are what the getters return. Every lookup
 * goes through HD_GetDataStructFromModel, so an invalid model gives 0, null or the default
 * rectangle instead of reading past the table. Most job lookups share HD_ApplyJobSpeedUps, and
 * repair jobs also grow with compound damage.
 */
#include "game/sim/HouseData.h"

#include <cstdio>
#include <cstring>

#include "game/app/GameUtils.h"

namespace {

// The 31 models in model order. Fields: name keys, English names, value and
// rent by upgrade level, permit, upgrade steps, minor and major repair,
// demolish, returned materials, construct, inspect, paint, landscape.
HouseData_struct g_HouseData[HOUSE_NUM_MODELS] = {
    // 0
    {"ZPS_HOUSE_NAME_LOT", "ZPS_HOUSE_NAME_PLURAL_LOT", "Empty Lot", "Empty Lots", {25000}, {}, 0, {}, {}, {0, 0}, 0, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {}},
    // 1
    {"ZPS_HOUSE_NAME_1BR", "ZPS_HOUSE_NAME_PLURAL_1BR", "Bungalow", "Bungalows", {50000, 55000, 60000, 65000, 70000}, {750, 900, 1200, 1650, 2250}, 2000,
     {{1, 5, 15}, {1, 7, 30}, {1, 10, 45}, {2, 12, 60}},
     {{1, 5, 40}, {1, 10, 25}}, {2, 10}, 25, {1, 12, 75}, {1, 10, 0}, {1, 8, 10}, {1, 9, 15}, {}},
    // 2
    {"ZPS_HOUSE_NAME_2BR", "ZPS_HOUSE_NAME_PLURAL_2BR", "Farmhouse", "Farmhouses", {75000, 82500, 90000, 97500, 105000}, {1500, 1800, 2400, 3300, 4500}, 4000,
     {{1, 5, 30}, {1, 7, 60}, {2, 10, 90}, {3, 12, 120}},
     {{1, 5, 15}, {2, 10, 45}}, {2, 10}, 50, {2, 15, 150}, {1, 12, 0}, {1, 9, 20}, {2, 10, 25}, {}},
    // 3
    {"ZPS_HOUSE_NAME_3BR", "ZPS_HOUSE_NAME_PLURAL_3BR", "Townhome", "Townhomes", {150000, 165000, 180000, 195000, 211000}, {3000, 3600, 4800, 6600, 9000}, 7500,
     {{2, 5, 60}, {2, 10, 120}, {2, 12, 180}, {3, 15, 240}},
     {{2, 5, 30}, {3, 10, 90}}, {3, 10}, 100, {3, 15, 300}, {2, 12, 0}, {2, 12, 50}, {2, 14, 60}, {}},
    // 4
    {"ZPS_HOUSE_NAME_4BR", "ZPS_HOUSE_NAME_PLURAL_4BR", "Modern", "Moderns", {300000, 330000, 360000, 390000, 420000}, {6000, 7200, 9600, 13200, 18000}, 15000,
     {{2, 7, 120}, {2, 12, 240}, {3, 15, 360}, {4, 18, 480}},
     {{3, 7, 60}, {5, 12, 180}}, {5, 10}, 200, {5, 15, 600}, {3, 12, 0}, {3, 12, 75}, {4, 12, 95}, {}},
    // 5
    {"ZPS_HOUSE_NAME_5BR", "ZPS_HOUSE_NAME_PLURAL_5BR", "Villa", "Villas", {600000, 660000, 720000, 780000, 840000}, {12000, 14400, 19200, 26400, 36000}, 30000,
     {{2, 7, 240}, {3, 12, 480}, {3, 15, 720}, {4, 18, 960}},
     {{4, 7, 120}, {6, 12, 360}}, {7, 10}, 400, {7, 15, 1200}, {4, 12, 0}, {4, 10, 120}, {4, 12, 125}, {}},
    // 6
    {"ZPS_HOUSE_NAME_6BR", "ZPS_HOUSE_NAME_PLURAL_6BR", "Palace", "Palaces", {1200000, 1320000, 1440000, 1560000, 1680000}, {25000, 30000, 40000, 50000, 60000}, 60000,
     {{3, 7, 500}, {3, 12, 1000}, {4, 15, 1500}, {5, 18, 2000}},
     {{6, 7, 250}, {8, 12, 750}}, {9, 10}, 500, {9, 15, 2500}, {6, 12, 0}, {5, 12, 220}, {5, 15, 225}, {}},
    // 7
    {"ZPS_HOUSE_NAME_BANK", "ZPS_HOUSE_NAME_PLURAL_BANK", "Bank", "Banks", {1000000}, {}, 0, {}, {}, {5, 20}, 100, {5, 20, 750}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {}},
    // 8
    {"ZPS_HOUSE_NAME_WORKSHOP", "ZPS_HOUSE_NAME_PLURAL_WORKSHOP", "Workshop", "Workshops", {1000000}, {}, 0, {}, {}, {3, 20}, 150, {3, 20, 900}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {}},
    // 9
    {"ZPS_HOUSE_NAME_SAWMILL", "ZPS_HOUSE_NAME_PLURAL_SAWMILL", "Sawmill", "Sawmills", {1000000}, {}, 0, {}, {}, {5, 20}, 200, {5, 20, 900}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {}},
    // 10
    {"ZPS_HOUSE_NAME_POSTOFFICE", "ZPS_HOUSE_NAME_PLURAL_POSTOFFICE", "Post Office", "Post Offices", {1125000}, {}, 0, {}, {}, {4, 20}, 250, {4, 20, 350}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {}},
    // 11
    {"ZPS_HOUSE_NAME_LIBRARY", "ZPS_HOUSE_NAME_PLURAL_LIBRARY", "Library", "Libraries", {1250000}, {}, 0, {}, {}, {5, 20}, 250, {5, 20, 1500}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {}},
    // 12
    {"ZPS_HOUSE_NAME_FIRESTATION", "ZPS_HOUSE_NAME_PLURAL_FIRESTATION", "Fire Station", "Fire Stations", {1500000}, {}, 0, {}, {}, {9, 20}, 250, {9, 20, 2000}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {}},
    // 13
    {"ZPS_HOUSE_NAME_MUSEUM", "ZPS_HOUSE_NAME_PLURAL_MUSEUM", "Museum", "Museums", {1500000}, {}, 0, {}, {}, {9, 20}, 250, {9, 20, 2000}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {}},
    // 14
    {"ZPS_HOUSE_NAME_ICERINK", "ZPS_HOUSE_NAME_PLURAL_ICERINK", "Ice Rink", "Ice Rinks", {1750000}, {}, 0, {}, {}, {9, 20}, 250, {9, 20, 2000}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {}},
    // 15
    {"ZPS_HOUSE_NAME_SURFSHOP", "ZPS_HOUSE_NAME_PLURAL_SURFSHOP", "Surf Shop", "Surf Shops", {2000000}, {}, 0, {}, {}, {9, 20}, 250, {9, 20, 2000}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {}},
    // 16
    {"ZPS_HOUSE_NAME_CINEMA", "ZPS_HOUSE_NAME_PLURAL_CINEMA", "Cinema", "Cinemas", {2500000}, {}, 0, {}, {}, {9, 20}, 250, {9, 20, 2000}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {}},
    // 17
    {"ZPS_HOUSE_NAME_MARINA", "ZPS_HOUSE_NAME_PLURAL_MARINA", "Marina", "Marinas", {3000000}, {}, 0, {}, {}, {9, 20}, 250, {9, 20, 2500}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {}},
    // 18
    {"ZPS_HOUSE_NAME_COSTMART", "ZPS_HOUSE_NAME_PLURAL_COSTMART", "Cost-Mart", "Cost-Marts", {2500000}, {}, 0, {}, {}, {5, 20}, 150, {5, 20, 1000}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {}},
    // 19
    {"ZPS_HOUSE_NAME_RECYCLING", "ZPS_HOUSE_NAME_PLURAL_RECYCLING", "Recycling Center", "Recycling Centers", {800000}, {}, 0, {}, {}, {5, 20}, 150, {5, 20, 600}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {}},
    // 20
    {"ZPS_HOUSE_NAME_GARDEN", "ZPS_HOUSE_NAME_PLURAL_GARDEN", "Garden Center", "Garden Centers", {1600000}, {}, 0, {}, {}, {5, 20}, 250, {5, 20, 1200}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {}},
    // 21
    {"ZPS_HOUSE_NAME_REFINERY", "ZPS_HOUSE_NAME_PLURAL_REFINERY", "Refinery", "Refineries", {3000000}, {}, 0, {}, {}, {5, 20}, 500, {5, 20, 2400}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {}},
    // 22
    {"ZPS_HOUSE_NAME_BUSINESS", "ZPS_HOUSE_NAME_PLURAL_BUSINESS", "Business Center", "Business Centers", {2400000}, {}, 0, {}, {}, {5, 20}, 350, {5, 20, 1800}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {}},
    // 23
    {"ZPS_HOUSE_NAME_KIDPARK", "ZPS_HOUSE_NAME_PLURAL_KIDPARK", "Play Park", "Play Parks", {125000}, {}, 0, {}, {{0, 0, 0}, {1, 7, 0}}, {4, 10}, 250, {4, 10, 350}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {}},
    // 24
    {"ZPS_HOUSE_NAME_PICNICPARK", "ZPS_HOUSE_NAME_PLURAL_PICNICPARK", "Picnic Park", "Picnic Parks", {250000}, {}, 0, {}, {{0, 0, 0}, {2, 8, 0}}, {5, 11}, 150, {5, 11, 700}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {}},
    // 25
    {"ZPS_HOUSE_NAME_ZENPARK", "ZPS_HOUSE_NAME_PLURAL_ZENPARK", "Zen Park", "Zen Parks", {500000}, {}, 0, {}, {{0, 0, 0}, {3, 9, 0}}, {5, 12}, 150, {5, 12, 1400}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {}},
    // 26
    {"ZPS_HOUSE_NAME_FORMALPARK", "ZPS_HOUSE_NAME_PLURAL_FORMALPARK", "Formal Park", "Formal Parks", {750000}, {}, 0, {}, {{0, 0, 0}, {4, 10, 0}}, {5, 13}, 150, {5, 13, 2100}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {}},
    // 27
    {"ZPS_HOUSE_NAME_COFFEE", "ZPS_HOUSE_NAME_PLURAL_COFFEE", "Coffee Shop", "Coffee Shops", {1000000}, {}, 0, {}, {}, {4, 10}, 150, {4, 10, 750}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {}},
    // 28
    {"ZPS_HOUSE_NAME_FLORIST", "ZPS_HOUSE_NAME_PLURAL_FLORIST", "Florist", "Florists", {1500000}, {}, 0, {}, {}, {5, 11}, 200, {5, 11, 1000}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {}},
    // 29
    {"ZPS_HOUSE_NAME_BOOKSTORE", "ZPS_HOUSE_NAME_PLURAL_BOOKSTORE", "Bookstore", "Bookstores", {2000000}, {}, 0, {}, {}, {5, 14}, 250, {5, 14, 1250}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {}},
    // 30
    {"ZPS_HOUSE_NAME_CAFE", "ZPS_HOUSE_NAME_PLURAL_CAFE", "Cafe", "Cafes", {2500000}, {}, 0, {}, {}, {5, 15}, 300, {5, 15, 1500}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {}},
};

// Drawing size of a model's picture, kept apart from the model table and indexed by the same model
// number.
struct ModelRect {
  int nWidth, nHeight, nAdjust;
};
// One entry per model, in model order, so entry n belongs to model n; adding a model means adding
// a row here as well as in g_HouseData.
const ModelRect kModelRects[HOUSE_NUM_MODELS] = {
    // clang-format off
    {108, 78, 34}, {84, 84, 26}, {98, 104, 15}, {90, 120, 17}, {134, 110, 17},
    {142, 124, 6}, {144, 142, 5}, {132, 112, 15}, {140, 100, 20}, {132, 112, 15},
    {132, 112, 15}, {132, 112, 15}, {132, 112, 15}, {132, 112, 15}, {132, 112, 15},
    {132, 112, 15}, {132, 112, 15}, {132, 112, 15}, {132, 112, 15}, {144, 106, 17},
    {144, 114, 15}, {140, 116, 15}, {144, 131, 5}, {122, 118, 3}, {126, 132, 10},
    {136, 104, 10}, {144, 110, 15}, {130, 110, 16}, {132, 112, 15}, {133, 111, 18},
    {144, 132, 15}
    // clang-format on
};
// Used by HD_GetModelRectInfo for any model outside the table, so callers always get a usable
// size.
const ModelRect kDefaultRect = {132, 112, 15};

// Indexed by house type; HD_GetHouseTypeName appends "_PLURAL" to these keys for the plural form.
const char* const kTypeKeys[HOUSE_NUM_TYPES] = {"ZPS_TYPE_NAME_LOT", "ZPS_TYPE_NAME_HOUSE", "ZPS_TYPE_NAME_BUILDING",
                                                "ZPS_TYPE_NAME_SHOP", "ZPS_TYPE_NAME_PARK"};

// Copies a non-empty language text over a name, bounded to the name's size.
void SetupName(char* sName, const char* sKey) {
  // The text is loaded into a local buffer first, so an empty or missing language entry leaves the
  // English name in place.
  char sText[HOUSE_NAME_LENGTH];
  ZepInfoLoadString(sKey, sText, sizeof(sText), "");
  // Forces termination even if the loader filled the buffer to its end without a terminator.
  sText[sizeof(sText) - 1] = 0;
  if (sText[0]) Utils_CopyUTF8(sName, sText, HOUSE_NAME_LENGTH);
}

}  // namespace

// Writes localised names into the table in place, which is why the table is not const; later calls
// simply load the language strings again.
int HD_Setup() {
  for (HouseData_struct& d : g_HouseData) HD_SetupStruct(&d);
  return 1;
}

// A null entry fails with 0; otherwise both the singular and the plural name are localised.
int HD_SetupStruct(HouseData_struct* pData) {
  if (!pData) return 0;
  SetupName(pData->sName, pData->sNameKey);
  SetupName(pData->sPluralName, pData->sPluralNameKey);
  return 1;
}

// The one bounds check that every model lookup below relies on; null for a model outside
// 0..HOUSE_NUM_MODELS-1.
const HouseData_struct* HD_GetDataStructFromModel(int nModel) {
  return HD_IsValidModel(nModel) ? &g_HouseData[nModel] : nullptr;
}

bool HD_IsValidModel(int nModel) { return nModel >= 0 && nModel < HOUSE_NUM_MODELS; }

bool HD_IsValidType(int nType) { return nType >= 0 && nType < HOUSE_NUM_TYPES; }

// Checks the model ranges in order; the empty plot, any model between the ranges and any invalid
// model fall through to the lot type.
int HD_GetTypeFromModel(int nModel) {
  if (nModel >= HOUSE_MODEL_1BR && nModel <= HOUSE_MODEL_6BR) return HOUSE_TYPE_HOUSE;
  if (nModel >= HOUSE_MODEL_BANK && nModel <= HOUSE_MODEL_BUSINESS) return HOUSE_TYPE_BUILDING;
  if (nModel >= HOUSE_MODEL_KIDPARK && nModel <= HOUSE_MODEL_FORMALPARK) return HOUSE_TYPE_PARK;
  if (nModel >= HOUSE_MODEL_COFFEE && nModel <= HOUSE_MODEL_CAFE) return HOUSE_TYPE_SHOP;
  return HOUSE_TYPE_LOT;
}

// Only the level-0 value is used; a prime plot raises it to 120 percent, so the empty plot's 25000
// becomes 30000.
int HD_GetValueForModelEx(int nModel, bool bPrime) {
  const HouseData_struct* p = HD_GetDataStructFromModel(nModel);
  if (!p) return 0;
  return bPrime ? Utils_GetPercentageInMultiple(p->nValue[0], 120, 100) : p->nValue[0];
}

// Level-0 rent, raised to 120 percent on a prime plot, then scaled by 100 + appeal percent. Rows
// with an empty rent list, the lot and every non-house model, have a level-0 rent of 0.
int HD_GetRentForModelEx(int nModel, bool bPrime, int nAppeal) {
  const HouseData_struct* p = HD_GetDataStructFromModel(nModel);
  if (!p) return 0;
  int nRent = bPrime ? Utils_GetPercentageInMultiple(p->nRent[0], 120, 100) : p->nRent[0];
  // Appeal is clamped to -95..95 before use, so 150 gives 195 percent and -200 gives 5 percent;
  // the rent is never scaled to zero or below by appeal alone.
  if (nAppeal > 95) nAppeal = 95;
  if (nAppeal < -95) nAppeal = -95;
  // Zero appeal skips the second scaling, so the rent stays exactly at the base or prime amount.
  if (nAppeal != 0) nRent = Utils_GetPercentageInMultiple(nRent, 100 + nAppeal, 25);
  return nRent;
}

// Returns the table's own buffer, localised once HD_Setup has run; null for an invalid model.
const char* HD_GetNameForModel(int nModel) {
  const HouseData_struct* p = HD_GetDataStructFromModel(nModel);
  return p ? p->sName : nullptr;
}

const char* HD_GetPluralNameForModel(int nModel) {
  const HouseData_struct* p = HD_GetDataStructFromModel(nModel);
  return p ? p->sPluralName : nullptr;
}

// Always returns 1: an invalid model is not an error here but gets kDefaultRect.
int HD_GetModelRectInfo(int nModel, int& nWidth, int& nHeight, int& nAdjust) {
  const ModelRect& r = HD_IsValidModel(nModel) ? kModelRects[nModel] : kDefaultRect;
  nWidth = r.nWidth;
  nHeight = r.nHeight;
  nAdjust = r.nAdjust;
  return 1;
}

const char* HD_GetHouseTypeName(int nType, bool bPlural) {
  // One static buffer shared by all calls; each call overwrites the text returned by the previous
  // one.
  static char s_sName[60];
  s_sName[0] = 0;
  // An invalid type returns the emptied buffer, so callers get "" rather than null.
  if (!HD_IsValidType(nType)) return s_sName;
  char sKey[64];
  snprintf(sKey, sizeof(sKey), "%s%s", kTypeKeys[nType], bPlural ? "_PLURAL" : "");
  ZepInfoLoadString(sKey, s_sName, sizeof(s_sName), "");
  s_sName[sizeof(s_sName) - 1] = 0;
  return s_sName;
}

// The workshop cuts the time to 80 percent first; the tutorial then replaces the result with its
// fixed time, so in the tutorial the workshop has no effect.
int HD_ApplyJobSpeedUps(int nSeconds, bool bWorkshop, bool bTutorial, int nTutorialSeconds) {
  if (bWorkshop) nSeconds = Utils_GetPercentageInMultiple(nSeconds, 80, 0);
  if (bTutorial) nSeconds = nTutorialSeconds;
  return nSeconds;
}

int HD_GetRepairJobResources(int nModel, int nDamageType, int nCompoundDamage, bool bWorkshop, bool bTutorial,
                             int& nWorkers, int& nMaterials, int& nSeconds) {
  const HouseData_struct* p = HD_GetDataStructFromModel(nModel);
  // Only damage types 0 and 1 have a repair entry; any other type fails with 0 and leaves the
  // outputs untouched.
  if (!p || nDamageType < 0 || nDamageType > 1) return 0;
  const HouseJobData_struct& j = p->Repair[nDamageType];
  nWorkers = j.nWorkers;
  nMaterials = j.nMaterials;
  nSeconds = HD_ApplyJobSpeedUps(j.nSeconds, bWorkshop, bTutorial, 7);
  // Compound damage 1..3 raises materials to 100 + 20 per step percent: 1 gives 120, 2 gives 140
  // and 3 gives 160 percent, and level 3 also needs one more worker. Any other level, including 0,
  // keeps the table amounts.
  if (nCompoundDamage >= 1 && nCompoundDamage <= 3) {
    // Scales from the table amount, not from nMaterials, so the step is applied once whatever was
    // assigned just above.
    nMaterials = Utils_GetPercentageInMultiple(j.nMaterials, 100 + 20 * nCompoundDamage, 5);
    if (nCompoundDamage == 3) nWorkers++;
  }
  return 1;
}

int HD_GetConstructJobResources(int nModel, bool bWorkshop, bool bTutorial, int& nWorkers, int& nMaterials,
                                int& nSeconds) {
  const HouseData_struct* p = HD_GetDataStructFromModel(nModel);
  if (!p) return 0;
  nWorkers = p->Construct.nWorkers;
  nMaterials = p->Construct.nMaterials;
  // In the tutorial construction takes 7 seconds, the same fixed time as repair and demolition.
  nSeconds = HD_ApplyJobSpeedUps(p->Construct.nSeconds, bWorkshop, bTutorial, 7);
  return 1;
}

int HD_GetUpgradeJobResources(int nModel, int nStep, bool bWorkshop, bool bTutorial, int& nWorkers,
                              int& nMaterials, int& nSeconds) {
  const HouseData_struct* p = HD_GetDataStructFromModel(nModel);
  // nStep picks one of the HOUSE_NUM_UPGRADE_STEPS entries; the tutorial time for upgrades is 6
  // seconds. Rows with an empty upgrade list give zeros rather than failing.
  if (!p || nStep < 0 || nStep >= HOUSE_NUM_UPGRADE_STEPS) return 0;
  nWorkers = p->Upgrade[nStep].nWorkers;
  nMaterials = p->Upgrade[nStep].nMaterials;
  nSeconds = HD_ApplyJobSpeedUps(p->Upgrade[nStep].nSeconds, bWorkshop, bTutorial, 6);
  return 1;
}

// Demolition has no materials output, since the table's demolish entry holds only workers and
// seconds.
int HD_GetDemolishJobResources(int nModel, bool bWorkshop, bool bTutorial, int& nWorkers, int& nSeconds) {
  const HouseData_struct* p = HD_GetDataStructFromModel(nModel);
  if (!p) return 0;
  nWorkers = p->Demolish.nWorkers;
  nSeconds = HD_ApplyJobSpeedUps(p->Demolish.nSeconds, bWorkshop, bTutorial, 7);
  return 1;
}

// Inspection, painting and landscaping take their table times as they are, with no workshop or
// tutorial speed-up.
int HD_GetInspectionJobResources(int nModel, int& nWorkers, int& nSeconds) {
  const HouseData_struct* p = HD_GetDataStructFromModel(nModel);
  if (!p) return 0;
  nWorkers = p->Inspect.nWorkers;
  nSeconds = p->Inspect.nSeconds;
  return 1;
}

int HD_GetPaintJobResources(int nModel, int& nWorkers, int& nMaterials, int& nSeconds) {
  const HouseData_struct* p = HD_GetDataStructFromModel(nModel);
  if (!p) return 0;
  nWorkers = p->Paint.nWorkers;
  nMaterials = p->Paint.nMaterials;
  nSeconds = p->Paint.nSeconds;
  return 1;
}

int HD_GetLandscapeJobResources(int nModel, int& nWorkers, int& nMaterials, int& nSeconds) {
  const HouseData_struct* p = HD_GetDataStructFromModel(nModel);
  if (!p) return 0;
  nWorkers = p->Landscape.nWorkers;
  nMaterials = p->Landscape.nMaterials;
  nSeconds = p->Landscape.nSeconds;
  return 1;
}

// Cleaning borrows the workers and seconds of the second repair entry, the one the park rows fill
// while their first repair entry is all zeros.
int HD_GetCleanJobResources(int nModel, int& nWorkers, int& nSeconds) {
  const HouseData_struct* p = HD_GetDataStructFromModel(nModel);
  if (!p) return 0;
  nWorkers = p->Repair[1].nWorkers;
  nSeconds = p->Repair[1].nSeconds;
  return 1;
}

// Any valid model gets the same fixed 1 worker and 3 seconds; the table is only consulted to
// reject an invalid model.
int HD_GetAssignJobResources(int nModel, int& nWorkers, int& nSeconds) {
  if (!HD_GetDataStructFromModel(nModel)) return 0;
  nWorkers = 1;
  nSeconds = 3;
  return 1;
}

// The permit price comes straight from the table; it is 0 for every model whose row sets no
// permit, so only the houses 1..6 cost anything.
int HD_GetBuyPermitResources(int nModel, int& nPrice) {
  const HouseData_struct* p = HD_GetDataStructFromModel(nModel);
  if (!p) return 0;
  nPrice = p->nPermit;
  return 1;
}
