// File records over the file system: making them from paths, turning them
// back into paths, and the catalog request.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/FileSpec.h"
#include "tests/support/TestEnv.h"

namespace {

// The name is a Pascal string, with its length in name[0] and its characters after it.
std::string NameOf(const FSSpec& spec) {
  return std::string(reinterpret_cast<const char*>(spec.name + 1), spec.name[0]);
}

std::string PathOf(const FSSpec& spec) {
  char buffer[PATH_MAX];
  return FSSpecToFullPath(&spec, buffer, sizeof buffer) ? buffer : "<none>";
}

// Copies at most 63 characters so a long name cannot overrun the field, but the length byte still
// records the full size.
FSSpec Record(int16_t volume, int32_t folder, const std::string& name) {
  FSSpec spec;
  std::memset(&spec, 0, sizeof spec);
  spec.vRefNum = volume;
  spec.parID = folder;
  spec.name[0] = static_cast<unsigned char>(name.size());
  std::memcpy(spec.name + 1, name.data(), std::min<size_t>(name.size(), 63));
  return spec;
}

class FileSpecTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Expected paths are built from the resolved folder, because FSSpecToFullPath returns paths
    // with links resolved.
    char* real = realpath(m_dir.Path().c_str(), nullptr);
    m_sReal = real;
    free(real);
    // The tree is sub/a.sav holding 5 bytes, plus an empty b.txt beside sub.
    ASSERT_EQ(0, mkdir(m_dir.File("sub").c_str(), 0755));
    ASSERT_TRUE(gwtest::WriteFile(m_dir.File("sub/a.sav"), "12345"));
    ASSERT_TRUE(gwtest::WriteFile(m_dir.File("b.txt"), ""));
  }
  gwtest::TempDir m_dir;
  std::string m_sReal;  // the folder with links resolved
};

TEST_F(FileSpecTest, PathsBecomeRecordsAndBack) {
  FSSpec file, sibling, folder, viaDot;
  ASSERT_EQ(0, PathToFSSpec(m_dir.File("sub/a.sav").c_str(), &file));
  EXPECT_EQ(kFSVolume, file.vRefNum);
  EXPECT_EQ("a.sav", NameOf(file));
  EXPECT_EQ(m_sReal + "/sub/a.sav", PathOf(file));

  // A folder is named by its parent and its own name, however it is written.
  ASSERT_EQ(0, PathToFSSpec(m_dir.File("sub/").c_str(), &folder));
  ASSERT_EQ(0, PathToFSSpec(m_dir.File("sub/.").c_str(), &viaDot));
  // "sub/" and "sub/." must produce byte-identical records.
  EXPECT_EQ(0, std::memcmp(&folder, &viaDot, sizeof folder));
  EXPECT_EQ("sub", NameOf(folder));
  ASSERT_EQ(0, PathToFSSpec(m_dir.File("sub/../b.txt").c_str(), &sibling));
  // sub and b.txt share a parent, while a.sav's parent is sub, so the folder numbers must agree in
  // the first pair and differ in the second.
  EXPECT_EQ(int32_t(folder.parID), int32_t(sibling.parID));
  EXPECT_NE(int32_t(folder.parID), int32_t(file.parID));

  // Only the given length of the path counts.
  const std::string padded = m_dir.File("b.txt") + "/junk";
  FSSpec counted;
  // The length excludes the trailing five characters "/junk", so the record must equal the one
  // made for b.txt.
  ASSERT_EQ(noErr, FSpLocationFromFullPath(short(padded.size() - 5), padded.c_str(), &counted));
  EXPECT_EQ(0, std::memcmp(&sibling, &counted, sizeof counted));

  // An empty name is the folder itself; the root folder is 2.
  EXPECT_EQ(m_sReal + "/sub", PathOf(Record(kFSVolume, int32_t(file.parID), "")));
  EXPECT_EQ("/x", PathOf(Record(kFSVolume, kFSRootFolder, "x")));
}

TEST_F(FileSpecTest, PathsThatCannotBeNamedFailAndLeaveTheRecord) {
  // The 64-character file exists, so only the length of its name can cause the failure.
  ASSERT_TRUE(gwtest::WriteFile(m_dir.File(std::string(64, 'n')), "x"));
  const struct {
    std::string path;
    int result;
  } cases[] = {
      {m_dir.File("missing.sav"), fnfErr},
      {m_dir.File("nofolder/a.sav"), fnfErr},
      {m_dir.File("b.txt/inside"), fnfErr},
      {m_dir.File(std::string(64, 'n')), -1},  // longer than a record's name
      {"/", -1},
      {"", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // Distinctive contents that would reveal any write made on failure.
    FSSpec spec = Record(7, 7, "keep");
    FSSpec before = spec;
    EXPECT_EQ(c.result, PathToFSSpec(c.path.c_str(), &spec));
    EXPECT_EQ(0, std::memcmp(&before, &spec, sizeof spec));
  }
  FSSpec spec;
  // A zero length gives paramErr, and "/" alone gives bdNamErr.
  EXPECT_EQ(paramErr, FSpLocationFromFullPath(0, "/tmp", &spec));
  EXPECT_EQ(bdNamErr, FSpLocationFromFullPath(1, "/", &spec));
}

TEST_F(FileSpecTest, MalformedRecordsGiveNoPath) {
  FSSpec file;
  ASSERT_EQ(0, PathToFSSpec(m_dir.File("sub/a.sav").c_str(), &file));
  FSSpec longName = file;
  // A length byte of 64 claims more characters than the name field can hold.
  longName.name[0] = 64;
  const struct {
    const char* what;
    FSSpec spec;
  } cases[] = {
      {"other volume", Record(0, file.parID, "a.sav")},
      {"folder never handed out", Record(kFSVolume, kFSRootFolder + kFSMaxFolders, "a.sav")},
      {"folder below the root", Record(kFSVolume, 1, "a.sav")},
      {"name climbs out", Record(kFSVolume, file.parID, "..")},
      {"name holds a separator", Record(kFSVolume, file.parID, "../../etc")},
      {"name length past the record", longName},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Pre-filled so that a refused conversion can be seen to write nothing.
    char buffer[64] = "unchanged";
    EXPECT_FALSE(FSSpecToFullPath(&c.spec, buffer, sizeof buffer));
    EXPECT_STREQ("unchanged", buffer);
    CInfoPBRec pb;
    // The catalog request must reject the same records.
    EXPECT_NE(noErr, GetCatInfoNoName(c.spec.vRefNum, c.spec.parID, c.spec.name, &pb));
  }
  // A path one byte too long for the buffer is refused whole.
  const std::string full = m_sReal + "/sub/a.sav";
  char exact[PATH_MAX];
  std::memset(exact, 'x', sizeof exact);
  // Exactly the path length leaves no room for the terminator, so nothing may be written; one more
  // byte succeeds.
  EXPECT_FALSE(FSSpecToFullPath(&file, exact, DWORD(full.size())));
  EXPECT_EQ('x', exact[0]);
  EXPECT_TRUE(FSSpecToFullPath(&file, exact, DWORD(full.size() + 1)));
  EXPECT_EQ(full, exact);
}

TEST_F(FileSpecTest, CatalogRequestReadsKindSizeAndTime) {
  // utimes takes the access time first and the modification time second; the second is the value
  // read back as ioFlMdDat.
  struct timeval times[2] = {{1000000000, 0}, {1234567890, 0}};
  ASSERT_EQ(0, utimes(m_dir.File("sub/a.sav").c_str(), times));
  FSSpec folder;
  ASSERT_EQ(0, PathToFSSpec(m_dir.File("sub").c_str(), &folder));

  // The folder by parent and name: a folder, with its own number.
  CInfoPBRec pb;
  std::memset(&pb, 0, sizeof pb);
  ASSERT_EQ(noErr, GetCatInfoNoName(kFSVolume, int32_t(folder.parID), folder.name, &pb));
  EXPECT_EQ(kFSFolderAttrib, pb.ioFlAttrib & kFSFolderAttrib);
  // A named lookup gives ioFDirIndex 0, while a lookup without a name gives -1; the request never
  // writes a name back.
  EXPECT_EQ(0, pb.ioFDirIndex);
  EXPECT_EQ(nullptr, pb.ioNamePtr);
  // For a folder, ioDirID carries its own number, which is used next to look inside it.
  const int32_t sub = pb.ioDirID;
  EXPECT_NE(int32_t(folder.parID), sub);

  // A file inside it by that number.
  const unsigned char name[] = "\x05" "a.sav";
  ASSERT_EQ(noErr, GetCatInfoNoName(kFSVolume, sub, name, &pb));
  EXPECT_EQ(0, pb.ioFlAttrib & kFSFolderAttrib);
  EXPECT_EQ(5, pb.ioFlLgLen);
  EXPECT_EQ(1234567890u, pb.ioFlMdDat);
  EXPECT_EQ(nullptr, pb.ioNamePtr);

  // No name: the folder itself.
  ASSERT_EQ(noErr, GetCatInfoNoName(kFSVolume, sub, nullptr, &pb));
  EXPECT_EQ(-1, pb.ioFDirIndex);
  EXPECT_EQ(kFSFolderAttrib, pb.ioFlAttrib & kFSFolderAttrib);

  const unsigned char missing[] = "\x04" "gone";
  // A missing name is also reported in ioResult; folder 0 gives dirNFErr, volume 3 gives nsvErr,
  // and a null block gives paramErr.
  EXPECT_EQ(fnfErr, GetCatInfoNoName(kFSVolume, sub, missing, &pb));
  EXPECT_EQ(fnfErr, pb.ioResult);
  EXPECT_EQ(dirNFErr, GetCatInfoNoName(kFSVolume, 0, name, &pb));
  EXPECT_EQ(nsvErr, GetCatInfoNoName(3, sub, name, &pb));
  EXPECT_EQ(paramErr, GetCatInfoNoName(kFSVolume, sub, name, nullptr));
}

}  // namespace
