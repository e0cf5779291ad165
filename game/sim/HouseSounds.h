// Every sound of plots and buildings is played through one named function,
// so that game code says what happened and the sound's name lives here.
// Each plays its sound once as a new voice at the master volume, centre pan
// (nothing without a sound device or a sound of that name), and returns
// what the sound manager answered.
#pragma once

int HouseSounds_CollectRent1();
int HouseSounds_CollectRent2();
int HouseSounds_Sold();
int HouseSounds_BuyOfferAppear();
int HouseSounds_DamageAppear();
int HouseSounds_ForSaleAppear();
int HouseSounds_ForSaleUnlist();
int HouseSounds_Construct();
int HouseSounds_Demolish();
int HouseSounds_DemolishExplo();
int HouseSounds_Repair();
int HouseSounds_Upgrade();
int HouseSounds_Liquidate();
int HouseSounds_JobStart();
int HouseSounds_JobDone();
int HouseSounds_JobDoneDemolish();
int HouseSounds_JobDoneConstructBuilding();
int HouseSounds_PlotSelected();
int HouseSounds_TaxesPaid();
int HouseSounds_TaxesAppear();
int HouseSounds_TaxesCompound();
int HouseSounds_MailAppear();
int HouseSounds_MailZoomIn();
int HouseSounds_MailCoverAppear();
int HouseSounds_MailButtonAppear();
int HouseSounds_MailFadeOut();
int HouseSounds_RoyaltyCheckAppear();
int HouseSounds_RoyaltyCheckZoomIn();
int HouseSounds_RoyaltyCheckCoverAppear();
int HouseSounds_RoyaltyCheckButtonAppear();
int HouseSounds_RoyaltyCheckFadeOut();
int HouseSounds_FireworkLaunch();
int HouseSounds_FireworkExplode();
int HouseSounds_UpgradeStarLaunch();
int HouseSounds_PaintGlowLaunch();
int HouseSounds_LandscapeFlowerLaunch();
int HouseSounds_DamageCompound();
int HouseSounds_AddEarningsStart();
int HouseSounds_AddEarningsFly();
int HouseSounds_AddEarningsLand();
int HouseSounds_BuyPermit();
int HouseSounds_Donate();
int HouseSounds_UnDonate();
int HouseSounds_Lightning();
int HouseSounds_TitleDemolishExplo();
int HouseSounds_HelpWantedAppear();
int HouseSounds_ParkDirtyAppear();
