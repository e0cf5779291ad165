/*
 * Builds animations from parsed command lines, writes them and reads fields back as little-endian
 * integers: a 32-byte header with flags, command count and name length, the name with no NUL, then
 * 20 bytes per command, each sound list right after its command and closed by a NUL. Writing with
 * no command, or with a NUL inside a sound list, gives an empty result.
 */
#include <gtest/gtest.h>

#include <string>

#include "tools/aniwriter/AniWriter.h"

namespace {

// Going through int16_t sign-extends, so a stored 0xFFFF reads back as -1, which the delay and x
// checks need.
int Le16(const std::string& s, size_t p) { return int16_t(uint8_t(s[p]) | uint8_t(s[p + 1]) << 8); }
uint32_t Le32(const std::string& s, size_t p) {
  return uint32_t(uint8_t(s[p])) | uint32_t(uint8_t(s[p + 1])) << 8 | uint32_t(uint8_t(s[p + 2])) << 16 |
         uint32_t(uint8_t(s[p + 3])) << 24;
}

TEST(AniWriter, WritesHeaderNameAndCommandsLittleEndian) {
  CAniWriter ani;
  ani.SetName("GAME_FORWARD100");
  ani.SetFlags(0x01020304);
  for (const char* sLine : {"action=first delay=100 state=next", "action=next delay=100 state=untillast",
                            "action=none delay=0 state=stop"}) {
    CAniWriter::Command cmd;
    std::string sError;
    ASSERT_TRUE(CAniWriter::ParseCommand(sLine, cmd, sError)) << sError;
    ani.AddCommand(cmd);
  }
  std::string sError;
  std::string s = ani.Write(sError);
  // 32 header bytes, 15 name bytes with no NUL, and three 20-byte commands make 107.
  ASSERT_EQ(32u + 15u + 3u * 20u, s.size());
  EXPECT_EQ(0u, Le32(s, 0));
  EXPECT_EQ(0x01020304u, Le32(s, 8));
  EXPECT_EQ(3u, Le32(s, 12));
  EXPECT_EQ(15u, Le32(s, 16));
  EXPECT_EQ("GAME_FORWARD100", s.substr(32, 15));
  // The first command starts right after the name, at 32 + 15.
  size_t p = 47;
  // flags, action, state, coord, image, delay of each command
  EXPECT_EQ(0, Le16(s, p));
  EXPECT_EQ(4, Le16(s, p + 2));
  EXPECT_EQ(0, Le16(s, p + 4));
  EXPECT_EQ(100, Le16(s, p + 10));
  EXPECT_EQ(1, Le16(s, p + 20 + 2));
  EXPECT_EQ(3, Le16(s, p + 20 + 4));
  EXPECT_EQ(9, Le16(s, p + 40 + 4));
}

TEST(AniWriter, SoundListFollowsItsCommandWithNulAndSetsFlag) {
  CAniWriter ani;
  CAniWriter::Command cmd;
  std::string sError;
  ASSERT_TRUE(CAniWriter::ParseCommand("action=3 image=12 delay=-1 x=-5 y=7 coord=move flags=8 sounds=\"DOOR1 DOOR2\"",
                                       cmd, sError))
      << sError;
  ani.AddCommand(cmd);
  ani.AddCommand(CAniWriter::Command());
  std::string s = ani.Write(sError);
  // With no name the first command starts at 32. Its sound list is 11 characters plus the NUL, and
  // the default command follows, so the total is 84.
  ASSERT_EQ(32u + 20u + 12u + 20u, s.size());
  EXPECT_EQ(8 | 2, Le16(s, 32));
  EXPECT_EQ(2, Le16(s, 38));  // coordinate mode: move
  EXPECT_EQ(12, Le16(s, 40));
  EXPECT_EQ(-1, Le16(s, 42));
  EXPECT_EQ(-5, Le16(s, 46));
  EXPECT_EQ(7, Le16(s, 48));
  EXPECT_EQ(std::string("DOOR1 DOOR2\0", 12), s.substr(52, 12));
  EXPECT_EQ(0, Le16(s, 64));  // the next command starts after the NUL
}

TEST(AniWriter, RefusesWhatTheReaderCannotTake) {
  CAniWriter ani;
  std::string sError;
  EXPECT_TRUE(ani.Write(sError).empty());  // no command
  EXPECT_FALSE(sError.empty());
  CAniWriter::Command cmd;
  const char* const bad[] = {"action=jump", "delay=40000", "colour=1", "image", "sounds=\"open", "state=-40000"};
  for (const char* sLine : bad) EXPECT_FALSE(CAniWriter::ParseCommand(sLine, cmd, sError)) << sLine;
  // A NUL inside the list would close it early, so Write refuses it.
  cmd.sSounds = std::string("A\0B", 3);
  ani.AddCommand(cmd);
  EXPECT_TRUE(ani.Write(sError).empty());
}

}  // namespace
