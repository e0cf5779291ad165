/*
 * Gives each house event a function of its own that plays one sound through SimSounds_PlaySound
 * and returns that call's int result unchanged. The functions keep no state of their own, and none
 * depends on another having been called first. Callers name only the event, so the key each event
 * maps to is chosen only here, and changing a sound means editing one string. The firework
 * explosion is the one function that picks among several keys rather than playing a fixed one.
 */
#include "game/sim/HouseSounds.h"

#include "game/sim/SimSounds.h"

// Rent collection has two separate keys, one per function, and the caller decides which of the two
// to play.
int HouseSounds_CollectRent1() { return SimSounds_PlaySound("GAME_HOUSE_COLLECTRENT1"); }
int HouseSounds_CollectRent2() { return SimSounds_PlaySound("GAME_HOUSE_COLLECTRENT2"); }
int HouseSounds_Sold() { return SimSounds_PlaySound("GAME_HOUSE_SOLD"); }
int HouseSounds_BuyOfferAppear() { return SimSounds_PlaySound("GAME_HOUSE_BUYOFFERAPPEAR"); }
int HouseSounds_DamageAppear() { return SimSounds_PlaySound("GAME_HOUSE_DAMAGEAPPEAR"); }
int HouseSounds_ForSaleAppear() { return SimSounds_PlaySound("GAME_HOUSE_FORSALEAPPEAR"); }
int HouseSounds_ForSaleUnlist() { return SimSounds_PlaySound("GAME_HOUSE_FORSALEUNLIST"); }
int HouseSounds_Construct() { return SimSounds_PlaySound("GAME_HOUSE_CONSTRUCT"); }
int HouseSounds_Demolish() { return SimSounds_PlaySound("GAME_HOUSE_DEMOLISH"); }
int HouseSounds_DemolishExplo() { return SimSounds_PlaySound("GAME_HOUSE_DEMOLISHEXPLO"); }
int HouseSounds_Repair() { return SimSounds_PlaySound("GAME_HOUSE_REPAIR"); }
int HouseSounds_Upgrade() { return SimSounds_PlaySound("GAME_HOUSE_UPGRADE"); }
int HouseSounds_Liquidate() { return SimSounds_PlaySound("GAME_HOUSE_LIQUIDATE"); }
int HouseSounds_JobStart() { return SimSounds_PlaySound("GAME_HOUSE_JOBSTART"); }
// The key differs from the function's name: a finished job plays the doorbell key, so searching
// for a job-done key finds nothing.
int HouseSounds_JobDone() { return SimSounds_PlaySound("GAME_HOUSE_DOORBELL"); }
// A finished demolition plays the reverse key, which is kept apart from the demolish key played by
// HouseSounds_Demolish.
int HouseSounds_JobDoneDemolish() { return SimSounds_PlaySound("GAME_HOUSE_REVERSE"); }
// A finished building construction plays the elevator key, not the construct key used by
// HouseSounds_Construct.
int HouseSounds_JobDoneConstructBuilding() { return SimSounds_PlaySound("GAME_HOUSE_ELEVATOR"); }
int HouseSounds_PlotSelected() { return SimSounds_PlaySound("GAME_HOUSE_PLOTSELECTED"); }
int HouseSounds_TaxesPaid() { return SimSounds_PlaySound("GAME_HOUSE_TAXESPAID"); }
int HouseSounds_TaxesAppear() { return SimSounds_PlaySound("GAME_HOUSE_TAXESAPPEAR"); }
int HouseSounds_TaxesCompound() { return SimSounds_PlaySound("GAME_HOUSE_TAXESCOMPOUND"); }
int HouseSounds_MailAppear() { return SimSounds_PlaySound("GAME_HOUSE_MAILAPPEAR"); }
int HouseSounds_MailZoomIn() { return SimSounds_PlaySound("GAME_HOUSE_MAILZOOMIN"); }
int HouseSounds_MailCoverAppear() { return SimSounds_PlaySound("GAME_HOUSE_MAILCOVERAPPEAR"); }
int HouseSounds_MailButtonAppear() { return SimSounds_PlaySound("GAME_HOUSE_MAILBUTTONAPPEAR"); }
int HouseSounds_MailFadeOut() { return SimSounds_PlaySound("GAME_HOUSE_MAILFADEOUT"); }
int HouseSounds_RoyaltyCheckAppear() { return SimSounds_PlaySound("GAME_HOUSE_ROYALTYCHECKAPPEAR"); }
int HouseSounds_RoyaltyCheckZoomIn() { return SimSounds_PlaySound("GAME_HOUSE_ROYALTYCHECKZOOMIN"); }
int HouseSounds_RoyaltyCheckCoverAppear() { return SimSounds_PlaySound("GAME_HOUSE_ROYALTYCHECKCOVERAPPEAR"); }
int HouseSounds_RoyaltyCheckButtonAppear() { return SimSounds_PlaySound("GAME_HOUSE_ROYALTYCHECKBUTTONAPPEAR"); }
int HouseSounds_RoyaltyCheckFadeOut() { return SimSounds_PlaySound("GAME_HOUSE_ROYALTYCHECKFADEOUT"); }
int HouseSounds_FireworkLaunch() { return SimSounds_PlaySound("GAME_HOUSE_FIREWORKLAUNCH"); }
// One of three variants, "GAME_HOUSE_FIREWORKEXPLODE1".."GAME_HOUSE_FIREWORKEXPLODE3", with equal chances.
int HouseSounds_FireworkExplode() { return SimSounds_PlayRandomBaseSound("GAME_HOUSE_FIREWORKEXPLODE", 3); }
// Each effect launch (upgrade star, paint glow, landscape flower) has its own key, so they can be
// changed one at a time.
int HouseSounds_UpgradeStarLaunch() { return SimSounds_PlaySound("GAME_HOUSE_UPGRADESTARLAUNCH"); }
int HouseSounds_PaintGlowLaunch() { return SimSounds_PlaySound("GAME_HOUSE_PAINTGLOWLAUNCH"); }
int HouseSounds_LandscapeFlowerLaunch() { return SimSounds_PlaySound("GAME_HOUSE_LANDSCAPEFLOWERLAUNCH"); }
int HouseSounds_DamageCompound() { return SimSounds_PlaySound("GAME_HOUSE_DAMAGECOMPOUND"); }
// The earnings flight uses three keys in turn, one for each of start, fly and land, each played by
// its own function.
int HouseSounds_AddEarningsStart() { return SimSounds_PlaySound("GAME_HOUSE_ADDEARNINGSSTART"); }
int HouseSounds_AddEarningsFly() { return SimSounds_PlaySound("GAME_HOUSE_ADDEARNINGSFLY"); }
int HouseSounds_AddEarningsLand() { return SimSounds_PlaySound("GAME_HOUSE_ADDEARNINGSLAND"); }
int HouseSounds_BuyPermit() { return SimSounds_PlaySound("GAME_HOUSE_BUYPERMIT"); }
int HouseSounds_Donate() { return SimSounds_PlaySound("GAME_HOUSE_DONATE"); }
int HouseSounds_UnDonate() { return SimSounds_PlaySound("GAME_HOUSE_UNDONATE"); }
int HouseSounds_Lightning() { return SimSounds_PlaySound("GAME_HOUSE_LIGHTNING"); }
// This key lacks the GAME_HOUSE_ prefix that every other key in this group shares, and comes from
// the TITLE_ group instead.
int HouseSounds_TitleDemolishExplo() { return SimSounds_PlaySound("TITLE_DEMOLISHEXPLO"); }
int HouseSounds_HelpWantedAppear() { return SimSounds_PlaySound("GAME_HOUSE_HELPWANTEDAPPEAR"); }
int HouseSounds_ParkDirtyAppear() { return SimSounds_PlaySound("GAME_HOUSE_PARKDIRTYAPPEAR"); }

