/*
 * Tests CFileArchiver's file round trip. Init takes a name, a direction (0 writes, 1 reads) and
 * flags, and Open must succeed before Write or Read. A zero length or a null buffer returns 0 and
 * moves nothing. A read longer than what is left fails and keeps the position. Term empties the
 * name and flags, so a later Open fails.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Archiver.h"
#include "tests/support/TestEnv.h"

namespace {

TEST(FileArchiver, WritesCountSizeAndPosition) {
  gwtest::TempDir dir;
  const std::string path = dir.File("world.sav");
  CFileArchiver out;
  EXPECT_EQ(out.Init(path.c_str(), 0, 0x42), 1);
  EXPECT_TRUE(out.IsWriting());
  EXPECT_EQ(out.GetFlags(), 0x42u);
  EXPECT_STREQ(out.GetName(), path.c_str());
  ASSERT_EQ(out.Open(), 1);
  const char bytes[16] = "0123456789abcde";
  // Neither refused write adds to the size, which stays 0 until the first real write.
  EXPECT_EQ(out.Write(bytes, 0), 0);
  EXPECT_EQ(out.Write(nullptr, 4), 0);
  EXPECT_EQ(out.GetSize(), 0u);
  ASSERT_EQ(out.Write(bytes, 10), 1);
  ASSERT_EQ(out.Write(bytes + 10, 6), 1);
  EXPECT_EQ(out.GetSize(), 16u);
  EXPECT_EQ(out.GetPosition(), 16u);
  EXPECT_EQ(out.Close(), 1);

  // Reading the file back shows that the two writes landed in order with nothing added.
  std::string written;
  ASSERT_TRUE(gwtest::ReadFile(path, written));
  EXPECT_EQ(written, std::string(bytes, 16));
}

TEST(FileArchiver, ReadsAndAShortReadFails) {
  gwtest::TempDir dir;
  const std::string path = dir.File("hundred.bin");
  ASSERT_TRUE(gwtest::WriteFile(path, std::string(100, 'x')));
  CFileArchiver in;
  in.Init(path.c_str(), 1, 0);
  EXPECT_TRUE(in.IsReading());
  ASSERT_EQ(in.Open(), 1);
  EXPECT_EQ(in.GetSize(), 100u);
  EXPECT_EQ(in.GetPosition(), 0u);
  char buffer[100];
  EXPECT_EQ(in.Read(buffer, 0), 0);
  EXPECT_EQ(in.Read(nullptr, 10), 0);
  ASSERT_EQ(in.Read(buffer, 40), 1);
  EXPECT_EQ(in.GetPosition(), 40u);
  // Only 60 bytes are left after the first 40, so asking for 70 fails and the position stays at
  // 40.
  EXPECT_EQ(in.Read(buffer, 70), 0);
  EXPECT_EQ(in.GetPosition(), 40u);
  in.Close();
}

TEST(FileArchiver, NoNameNoFileNoOpen) {
  CFileArchiver archiver;
  EXPECT_EQ(archiver.Open(), 0);  // empty name, file system untouched
  gwtest::TempDir dir;
  archiver.Init(dir.File("missing.bin").c_str(), 1, 0);
  EXPECT_EQ(archiver.Open(), 0);
  // Term comes straight after Init, without Open, so the flags checked below are 0 because of Term
  // and not because nothing was set.
  archiver.Init(dir.File("made.bin").c_str(), 0, 7);
  archiver.Term();  // empties the name and the flags
  EXPECT_EQ(archiver.GetFlags(), 0u);
  EXPECT_STREQ(archiver.GetName(), "");
  EXPECT_FALSE(archiver.IsReading());
  EXPECT_EQ(archiver.Open(), 0);
}

}  // namespace
