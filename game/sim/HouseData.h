// The building-model table: one record per model, from the empty plot to
// the Palace, with its sale value and rent at each upgrade level, its permit
// price and the workers, seconds and materials of every job that can be done
// to it. The table is read-only at run time except for the localised names,
// which HD_Setup fills in once at start-up.
//
// The job-resource queries here take the two speed-ups as arguments (does
// the player own a Workshop, is this a tutorial level); the plot asks the
// map and the level manager and passes the answers on.
#pragma once

#include <cstddef>

enum enHouseModel {
  HOUSE_MODEL_LOT = 0,
  HOUSE_MODEL_1BR = 1,
  HOUSE_MODEL_2BR = 2,
  HOUSE_MODEL_3BR = 3,
  HOUSE_MODEL_4BR = 4,
  HOUSE_MODEL_5BR = 5,
  HOUSE_MODEL_6BR = 6,
  HOUSE_MODEL_BANK = 7,
  HOUSE_MODEL_WORKSHOP = 8,
  HOUSE_MODEL_SAWMILL = 9,
  HOUSE_MODEL_POSTOFFICE = 10,
  HOUSE_MODEL_LIBRARY = 11,
  HOUSE_MODEL_FIRESTATION = 12,
  HOUSE_MODEL_MUSEUM = 13,
  HOUSE_MODEL_ICERINK = 14,
  HOUSE_MODEL_SURFSHOP = 15,
  HOUSE_MODEL_CINEMA = 16,
  HOUSE_MODEL_MARINA = 17,
  HOUSE_MODEL_COSTMART = 18,
  HOUSE_MODEL_RECYCLING = 19,
  HOUSE_MODEL_GARDEN = 20,
  HOUSE_MODEL_REFINERY = 21,
  HOUSE_MODEL_BUSINESS = 22,
  HOUSE_MODEL_KIDPARK = 23,
  HOUSE_MODEL_PICNICPARK = 24,
  HOUSE_MODEL_ZENPARK = 25,
  HOUSE_MODEL_FORMALPARK = 26,
  HOUSE_MODEL_COFFEE = 27,
  HOUSE_MODEL_FLORIST = 28,
  HOUSE_MODEL_BOOKSTORE = 29,
  HOUSE_MODEL_CAFE = 30,
  HOUSE_NUM_MODELS = 31,
};

enum enHouseType {
  HOUSE_TYPE_LOT = 0,
  HOUSE_TYPE_HOUSE = 1,
  HOUSE_TYPE_BUILDING = 2,
  HOUSE_TYPE_SHOP = 3,
  HOUSE_TYPE_PARK = 4,
  HOUSE_NUM_TYPES = 5,
};

enum { HOUSE_NAME_LENGTH = 64, HOUSE_NUM_UPGRADE_LEVELS = 5, HOUSE_NUM_UPGRADE_STEPS = 4 };

// {workers, seconds, materials} of one job.
struct HouseJobData_struct {
  int nWorkers;
  int nSeconds;
  int nMaterials;
};
// {workers, seconds} of a job without materials.
struct HouseJobData2_struct {
  int nWorkers;
  int nSeconds;
};

// One model record, fields in this order.
struct HouseData_struct {
  char sNameKey[HOUSE_NAME_LENGTH];        // "ZPS_HOUSE_NAME_" + suffix
  char sPluralNameKey[HOUSE_NAME_LENGTH];  // "ZPS_HOUSE_NAME_PLURAL_" + suffix
  char sName[HOUSE_NAME_LENGTH];           // English default, then the localised text
  char sPluralName[HOUSE_NAME_LENGTH];
  int nValue[HOUSE_NUM_UPGRADE_LEVELS];    // sale value at upgrade level 0..4
  int nRent[HOUSE_NUM_UPGRADE_LEVELS];     // rent per collection at level 0..4
  int nPermit;
  HouseJobData_struct Upgrade[HOUSE_NUM_UPGRADE_STEPS];  // step n: level n -> n + 1
  HouseJobData_struct Repair[2];           // 0 minor, 1 major (parks: major = cleaning)
  HouseJobData2_struct Demolish;
  int nReturnedMaterials;
  HouseJobData_struct Construct;
  HouseJobData_struct Inspect;             // materials unused
  HouseJobData_struct Paint;
  HouseJobData_struct Landscape;
  int nUnused[4];
};

// Fills in the localised names from the language texts. Returns 1.
int HD_Setup();
// One record's names: a key whose text is not empty replaces the name.
int HD_SetupStruct(HouseData_struct* pData);

// The record of model 0..30; null for any other value.
const HouseData_struct* HD_GetDataStructFromModel(int nModel);
// Model 0..30 / type 0..4.
bool HD_IsValidModel(int nModel);
bool HD_IsValidType(int nType);
// The type of a model: 1 houses 1..6, 2 buildings 7..22, 4 parks 23..26,
// 3 shops 27..30; 0 for the empty plot and invalid models.
int HD_GetTypeFromModel(int nModel);

// Level-0 value; on a prime plot 120 % rounded down to a multiple of 100.
// 0 for an invalid model.
int HD_GetValueForModelEx(int nModel, bool bPrime);
// Level-0 rent, prime-raised as the value, then with appeal (clamped to
// -95..95; not 0) (100 + appeal) % of it rounded down to a multiple of 25.
int HD_GetRentForModelEx(int nModel, bool bPrime, int nAppeal);

// The same for a plot (null: no plot), which answers IsPrime() (the plot
// class need not be complete where this header is read).
template <class PLOT>
int HD_GetValueForModel(PLOT* pPlot, int nModel) {
  return HD_GetValueForModelEx(nModel, pPlot && pPlot->IsPrime());
}
inline int HD_GetValueForModel(std::nullptr_t, int nModel) { return HD_GetValueForModelEx(nModel, false); }
template <class PLOT>
int HD_GetRentForModel(PLOT* pPlot, int nModel, int nAppeal) {
  return HD_GetRentForModelEx(nModel, pPlot && pPlot->IsPrime(), nAppeal);
}
inline int HD_GetRentForModel(std::nullptr_t, int nModel, int nAppeal) {
  return HD_GetRentForModelEx(nModel, false, nAppeal);
}

// The record's (localised) names; null for an invalid model.
const char* HD_GetNameForModel(int nModel);
const char* HD_GetPluralNameForModel(int nModel);
// Picture size on the map and vertical adjustment; 132 x 112, 15 for models
// without an entry of their own. Returns 1.
int HD_GetModelRectInfo(int nModel, int& nWidth, int& nHeight, int& nAdjust);
// The localised type name ("ZPS_TYPE_NAME_..." [+ "_PLURAL"]) in one static
// buffer of 60 characters; "" for an invalid type.
const char* HD_GetHouseTypeName(int nType, bool bPlural);

// Job resources of a model. Each returns 1, or 0 (outputs untouched) when
// the model has no record or the step or damage type is out of range.
// Speed-ups of repair, construction, upgrade and demolition: with a Workshop
// the seconds are 80 % of the table's; on a tutorial level they are 7
// (upgrades 6) whatever the table or the Workshop says.
int HD_GetRepairJobResources(int nModel, int nDamageType, int nCompoundDamage, bool bWorkshop, bool bTutorial,
                             int& nWorkers, int& nMaterials, int& nSeconds);
int HD_GetConstructJobResources(int nModel, bool bWorkshop, bool bTutorial, int& nWorkers, int& nMaterials,
                                int& nSeconds);
int HD_GetUpgradeJobResources(int nModel, int nStep, bool bWorkshop, bool bTutorial, int& nWorkers,
                              int& nMaterials, int& nSeconds);
int HD_GetDemolishJobResources(int nModel, bool bWorkshop, bool bTutorial, int& nWorkers, int& nSeconds);
// No speed-ups for these.
int HD_GetInspectionJobResources(int nModel, int& nWorkers, int& nSeconds);
int HD_GetPaintJobResources(int nModel, int& nWorkers, int& nMaterials, int& nSeconds);
int HD_GetLandscapeJobResources(int nModel, int& nWorkers, int& nMaterials, int& nSeconds);
// A park's cleaning: the workers and seconds of its major repair triple.
int HD_GetCleanJobResources(int nModel, int& nWorkers, int& nSeconds);
// Always 1 worker and 3 seconds.
int HD_GetAssignJobResources(int nModel, int& nWorkers, int& nSeconds);
int HD_GetBuyPermitResources(int nModel, int& nPrice);
// The seconds of a sped-up job: 80 % with a Workshop, then the tutorial's
// fixed time (nTutorialSeconds) on a tutorial level.
int HD_ApplyJobSpeedUps(int nSeconds, bool bWorkshop, bool bTutorial, int nTutorialSeconds);
