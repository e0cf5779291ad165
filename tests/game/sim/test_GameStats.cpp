// The game and level statistics: counting, the per-model words and the
// saved record.
#include <gtest/gtest.h>

#include <vector>

#include "game/sim/GameStats.h"
#include "platform/ByteOrder.h"

namespace {

// The record is 208 bytes of little-endian words. Word 20 onward counts constructions per model,
// model 0 at word 20 and model 31 at word 51; models 32 and -1 fall outside and are dropped.
TEST(GameStats, RecordRoundTripsEveryWordInItsPlace) {
  CGameStats stats;
  stats.IncBuys();
  stats.IncSells();
  stats.IncSells();
  stats.IncNumRestarts();
  stats.IncRoyaltyChecks();
  stats.AddWorkers(3);
  stats.AddMaterials(250);
  stats.AddMaterialsUsed(75);
  stats.AddMoneyIncome(250000);
  stats.AddMoneySpent(15000);
  stats.IncModelConstructs(0);
  stats.IncModelConstructs(31);
  stats.IncModelConstructs(31);
  stats.IncModelConstructs(32);
  stats.IncModelConstructs(-1);

  // The buffer is 8 bytes longer and filled with 0xEE, so byte 208 still reading 0xEE shows Save
  // wrote nothing past the record.
  std::vector<unsigned char> buf(GAMESTATS_RECORD_SIZE + 8, 0xEE);
  unsigned char* pEnd = stats.Save(buf.data());
  ASSERT_EQ(pEnd - buf.data(), 208);
  EXPECT_EQ(buf[208], 0xEE);
  auto word = [&](int i) { return int(ReadLE32(&buf[4 * i])); };
  EXPECT_EQ(word(0), 1);
  EXPECT_EQ(word(1), 2);
  EXPECT_EQ(word(7), 1);
  EXPECT_EQ(word(14), 1);
  EXPECT_EQ(word(15), 3);
  EXPECT_EQ(word(16), 250);
  EXPECT_EQ(word(17), 75);
  EXPECT_EQ(word(18), 250000);
  EXPECT_EQ(word(19), 15000);
  EXPECT_EQ(word(20), 1);
  EXPECT_EQ(word(51), 2);  // model 31; 32 and -1 were not counted
  // Words 21..50 (models 1..30) must stay 0, which shows that the dropped models did not land in
  // another slot.
  int nSum = 0;
  for (int i = 21; i < 51; i++) nSum += word(i);
  EXPECT_EQ(nSum, 0);

  CGameStats back;
  EXPECT_EQ(back.Load(buf.data()), buf.data() + 208);
  EXPECT_EQ(back.GetNumBuys(), 1);
  EXPECT_EQ(back.GetNumSells(), 2);
  EXPECT_EQ(back.GetNumRoyaltyChecks(), 1);
  EXPECT_EQ(back.GetNumMaterialsUsed(), 75);
  // Saving the loaded stats must give the first record back byte for byte.
  std::vector<unsigned char> again(GAMESTATS_RECORD_SIZE);
  back.Save(again.data());
  EXPECT_TRUE(std::equal(again.begin(), again.end(), buf.begin()));

  // A null buffer gives null from both Save and Load.
  EXPECT_EQ(stats.Save(nullptr), nullptr);
  EXPECT_EQ(back.Load(nullptr), nullptr);
}

TEST(GameStats, LevelResetLeavesTheGameCounts) {
  // A restart counts on both; the next level set-up clears only the level.
  g_GameStats.Init();
  g_LevelStats.Init();
  g_GameStats.IncNumRestarts();
  g_LevelStats.IncNumRestarts();
  g_GameStats.IncUpgrades();
  g_LevelStats.IncUpgrades();
  // Only the level object is reset, so the upgrade counted on both survives in the game statistics
  // (word 7 below).
  g_LevelStats.ResetStats();
  EXPECT_EQ(g_LevelStats.GetNumUpgrades(), 0);
  EXPECT_EQ(g_GameStats.GetNumUpgrades(), 1);
  unsigned char level[GAMESTATS_RECORD_SIZE], game[GAMESTATS_RECORD_SIZE];
  g_LevelStats.Save(level);
  g_GameStats.Save(game);
  EXPECT_EQ(ReadLE32(&level[7 * 4]), 0u);
  EXPECT_EQ(ReadLE32(&game[7 * 4]), 1u);
  // Resets the global game stats so later tests start from zero counts.
  g_GameStats.Init();
}

}  // namespace
