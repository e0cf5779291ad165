// Animation files: the reader over hand-built and written items, refused
// input, sound lists and the shared pick generator, and the animation
// manager's trees, names and removal.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "AniTestEnv.h"
#include "engine/core/Ani.h"
#include "engine/core/AniMgr.h"
#include "engine/core/Trov.h"
#include "engine/rezmgr/RezMgr.h"
#include "lib/std/ZepLog.h"
#include "tools/rezwriter/RezWriter.h"

namespace anitest {
namespace {

// Writes the low byte first, so every 16-bit field of an item is little-endian; negative values
// keep their two's-complement low 16 bits, so -4 is stored as FC FF.
void Put16(std::string& s, int n) {
  s.push_back(char(n & 0xFF));
  s.push_back(char((n >> 8) & 0xFF));
}
// Writes a 32-bit value as four bytes, lowest first, matching the little-endian layout the reader
// expects.
void Put32(std::string& s, uint32_t n) {
  for (int i = 0; i < 4; i++) s.push_back(char((n >> (8 * i)) & 0xFF));
}
// A command's 20 bytes: flags, action, state, coord, image, delay, user, x,
// y, spare.
std::string Command(std::vector<int> fields) {
  // Each field becomes two bytes, so the usual ten fields make the 20-byte command; the caller
  // must pass all ten in order.
  std::string s;
  for (int n : fields) Put16(s, n);
  return s;
}
std::string Header(uint32_t flags, int32_t count, const std::string& name) {
  // The header is five 32-bit words (two fixed values, then flags, command count and name length)
  // followed by 12 filler bytes: 32 bytes in all, with the name right after it and no terminator.
  std::string s;
  Put32(s, 0xDEADBEEF);
  Put32(s, 7);
  Put32(s, flags);
  Put32(s, uint32_t(count));
  Put32(s, uint32_t(name.size()));
  s.append(12, '\x55');
  return s + name;
}
const BYTE* Data(const std::string& s) { return reinterpret_cast<const BYTE*>(s.data()); }

// The second command's flags 0x0006 set the sound-list bit (2) and the directional bit (4) with
// the frame bit (1) clear, so it is a time delay followed by its NUL-ended sound list.
TEST(Ani, AHandBuiltItemParses) {
  FakeSounds sounds({"DOOR1", "DOOR2"});
  std::string s = Header(0x12345678, 3, "WALK");
  s += Command({0x0001, 1, 3, 2, 5, 3, 11, -4, 7, 0xBEEF});
  s += Command({0x0006, 3, 0, 1, 2, 100, -1, 0, 0, 0}) + "DOOR1 DOOR2" + '\0';
  s += Command({0x0000, 0, 9, 0, 0, 0, 0, 0, 0, 0});
  s += "trailing bytes are not read";

  // Only the three counted commands are read; the trailing text after the third must be ignored,
  // not treated as an error.
  CAni ani;
  ASSERT_EQ(ani.Init(nullptr, Data(s), DWORD(s.size()), 0), 1) << ani.GetError();
  EXPECT_EQ(ani.GetFlags(), 0x12345678u);
  EXPECT_STREQ(ani.GetName(), "WALK");
  EXPECT_EQ(ani.GetNumCommands(), 3);
  EXPECT_EQ(ani.GetTimeDelayAdjust(), 1.0f);
  // 3 frames x 22, 100 ms, and 22 for a delay of 0.
  EXPECT_EQ(ani.GetEstimatedTime(), 66 + 100 + 22);
  // Indexes outside 0..count-1 give nullptr instead of reading past the command table.
  EXPECT_EQ(ani.GetCommand(-1), nullptr);
  EXPECT_EQ(ani.GetCommand(3), nullptr);

  CAniCmd* c0 = ani.GetCommand(0);
  EXPECT_TRUE(c0->IsFrameDelay());
  EXPECT_EQ(c0->GetAction(), 1);
  EXPECT_EQ(c0->GetState(), 3);
  EXPECT_EQ(c0->GetCoord(), 2);
  EXPECT_EQ(c0->GetImage(), 5);
  EXPECT_EQ(c0->GetDelay(), 3);
  EXPECT_EQ(c0->GetUser(), 11);
  EXPECT_EQ(c0->GetX(), -4);  // signed, widened
  EXPECT_EQ(c0->GetY(), 7);
  EXPECT_EQ(c0->GetSpare(), 0xBEEF);
  EXPECT_EQ(c0->GetNumSounds(), 0);
  EXPECT_EQ(c0->GetSound(), nullptr);

  CAniCmd* c1 = ani.GetCommand(1);
  EXPECT_TRUE(c1->IsTimeDelay());
  EXPECT_TRUE(c1->IsDirectionalSound());
  EXPECT_FALSE(c1->IsVisibleSound());
  EXPECT_EQ(c1->GetUser(), -1);
  ASSERT_EQ(c1->GetNumSounds(), 2);
  EXPECT_EQ(c1->GetSoundAt(0), sounds.Get("DOOR1"));
  EXPECT_EQ(c1->GetSoundAt(1), sounds.Get("DOOR2"));
  // The command after the sound list is read from the right place.
  EXPECT_EQ(ani.GetCommand(2)->GetState(), 9);
}

// Twelve commands exercise every field at its extremes (32767, -32768, negative delays and
// images), so any width or sign mistake in writer or reader shows up.
TEST(Ani, TheWriterRoundTripsWithTheReader) {
  FakeSounds sounds({"A", "B", "CHIME"});
  CAniWriter writer;
  writer.SetName("GAME_CYCLE100");
  writer.SetFlags(0x80000001u);
  std::vector<CAniWriter::Command> cmds;
  for (int i = 0; i < 12; i++) {
    CAniWriter::Command c;
    // Masking with 0xD keeps bits 1, 4 and 8 and never sets bit 2, which the writer derives from
    // whether sSounds is empty.
    c.nFlags = uint16_t(i & 0xD);  // frame, directional and visible bits
    c.nAction = int16_t(i % 8);
    c.nState = int16_t(i % 11);
    c.nCoord = int16_t(i % 4);
    c.nImage = int16_t(i * 1000 - 5000);
    c.nDelay = int16_t(i == 5 ? -20 : i * 37);
    c.nUser = int16_t(-i);
    c.nX = int16_t(32767 - i);
    c.nY = int16_t(-32768 + i);
    c.nSpare = int16_t(i);
    // Only commands 0, 3, 6 and 9 get sounds; the odd ones (3 and 9) get the three-name list, the
    // even ones the single CHIME.
    if (i % 3 == 0) c.sSounds = i % 2 ? "A!B\nCHIME" : "CHIME";
    cmds.push_back(c);
    writer.AddCommand(c);
  }
  const std::string s = Bytes(writer);
  CAni ani;
  ASSERT_EQ(ani.Init(nullptr, Data(s), DWORD(s.size()), 0), 1) << ani.GetError();
  EXPECT_EQ(ani.GetFlags(), 0x80000001u);
  EXPECT_STREQ(ani.GetName(), "GAME_CYCLE100");
  ASSERT_EQ(ani.GetNumCommands(), int(cmds.size()));
  int nEstimate = 0;
  for (size_t i = 0; i < cmds.size(); i++) {
    const CAniCmd* c = ani.GetCommand(int(i));
    const CAniWriter::Command& w = cmds[i];
    // The sound bit is masked off because the writer sets it itself; the remaining bits must equal
    // what was written.
    EXPECT_EQ(c->GetFlags() & ~DWORD(ANICMD_SOUNDS), w.nFlags) << i;
    EXPECT_EQ(c->HasSounds(), !w.sSounds.empty()) << i;
    EXPECT_EQ(c->GetAction(), w.nAction) << i;
    EXPECT_EQ(c->GetState(), w.nState) << i;
    EXPECT_EQ(c->GetCoord(), w.nCoord) << i;
    EXPECT_EQ(c->GetImage(), w.nImage) << i;
    EXPECT_EQ(c->GetDelay(), w.nDelay) << i;
    EXPECT_EQ(c->GetUser(), w.nUser) << i;
    EXPECT_EQ(c->GetX(), w.nX) << i;
    EXPECT_EQ(c->GetY(), w.nY) << i;
    EXPECT_EQ(c->GetSpare(), uint16_t(w.nSpare)) << i;
    EXPECT_EQ(c->GetNumSounds(), w.sSounds.empty() ? 0 : (w.sSounds == "CHIME" ? 1 : 3)) << i;
    // Mirrors the reader's estimate: for i=1 the frame bit is set and delay is 37, adding 37 x 22
    // = 814; for i=2 no frame bit, adding 74; for i=0 and i=5 (delays 0 and -20) the fixed 22.
    nEstimate += w.nDelay <= 0 ? 22 : (w.nFlags & 1) ? w.nDelay * 22 : w.nDelay;
  }
  EXPECT_EQ(ani.GetEstimatedTime(), nEstimate);
  // An animation without a name keeps none.
  CAniWriter bare;
  bare.AddCommand(Cmd(0, 9, 0));
  const std::string b = Bytes(bare);
  CAni nameless;
  ASSERT_EQ(nameless.Init(nullptr, Data(b), DWORD(b.size()), 0), 1);
  EXPECT_EQ(nameless.GetName(), nullptr);
}

TEST(Ani, BadItemsAreRefusedWithAReason) {
  // A valid two-command item whose prefixes and one-byte-short copy build several of the refused
  // cases below.
  const std::string good = AniOf({Cmd(1, 0, 10), Cmd(0, 9, 0)});
  // The sound flag is set and a list follows, but the item ends before the NUL that must close it.
  std::string withSounds = Header(0, 1, "S") + Command({2, 0, 0, 0, 0, 0, 0, 0, 0, 0}) + "DOOR";
  const struct {
    const char* sWhat;
    std::string bytes;
  } cases[] = {
      {"empty", std::string()},
      {"short header", good.substr(0, 31)},
      {"no commands", Header(0, 0, "X")},
      {"negative count", Header(0, -1, "X") + Command({0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
      {"name past the end", Header(0, 1, "") .substr(0, 16) + std::string("\xFF\xFF\xFF\x7F", 4) + std::string(12, 0)},
      {"huge count", Header(0, 0x7FFFFFFF, "X") + Command({0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
      {"one command short", good.substr(0, good.size() - 1)},
      {"sound list without its NUL", withSounds},
      {"sound flag and nothing after", Header(0, 1, "") + Command({2, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
  };
  // Each refusal must leave a reason and no partial state: zero commands and no name.
  for (const auto& c : cases) {
    CAni ani;
    EXPECT_EQ(ani.Init(nullptr, Data(c.bytes), DWORD(c.bytes.size()), 0), 0) << c.sWhat;
    EXPECT_NE(ani.GetError(), nullptr) << c.sWhat;
    EXPECT_EQ(ani.GetNumCommands(), 0) << c.sWhat;
    EXPECT_EQ(ani.GetName(), nullptr) << c.sWhat;
  }
  CAni ani;
  // A null buffer with a nonzero size must be refused rather than read.
  EXPECT_EQ(ani.Init(nullptr, static_cast<const BYTE*>(nullptr), 100, 0), 0);
  // Reusing the same object after a failure must succeed and clear the earlier error.
  ASSERT_EQ(ani.Init(nullptr, Data(good), DWORD(good.size()), 0), 1);
  EXPECT_EQ(ani.GetError(), nullptr);
}

// Separators are space, tab, CR, LF and '!' (33); the bytes 0x80 and 0xFF also split the list in
// the fifth case, while '"' (34) does not.
TEST(Ani, SoundListsSplitAtBytesBelow34AndUnknownNamesPlayNothing) {
  FakeSounds sounds({"DOOR1", "DOOR2", std::string(127, 'L')});
  const struct {
    std::string sList;
    std::vector<std::string> names;  // "" for an entry no sound has
  } cases[] = {
      {"DOOR1 DOOR2", {"DOOR1", "DOOR2"}},
      {"DOOR1!DOOR2", {"DOOR1", "DOOR2"}},
      {"DOOR1\r\nDOOR2", {"DOOR1", "DOOR2"}},
      {"  DOOR1\t\t!!DOOR2  ", {"DOOR1", "DOOR2"}},
      {"DOOR1\x80" "DOOR2\xFF", {"DOOR1", "DOOR2"}},
      {"DOOR1\"DOOR2", {""}},  // '"' is 34: part of the name
      {"DOOR1 NOSUCH", {"DOOR1", ""}},
      {std::string(127, 'L'), {std::string(127, 'L')}},
      {std::string(128, 'L'), {""}},  // too long to be a sound name
      {" ! ", {}},
  };
  // An unknown or over-long name still occupies a slot, holding nullptr, so counts match the
  // number of words in the list.
  for (const auto& c : cases) {
    CAniWriter::Command cmd = Cmd(0, 9, 0);
    cmd.sSounds = c.sList;
    const std::string s = AniOf({cmd});
    CAni ani;
    ASSERT_EQ(ani.Init(nullptr, Data(s), DWORD(s.size()), 0), 1) << c.sList;
    const CAniCmd* p = ani.GetCommand(0);
    ASSERT_EQ(p->GetNumSounds(), int(c.names.size())) << c.sList;
    for (size_t i = 0; i < c.names.size(); i++)
      EXPECT_EQ(p->GetSoundAt(int(i)), c.names[i].empty() ? nullptr : sounds.Get(c.names[i])) << c.sList;
  }

  // An unknown name is an empty entry: picking it plays nothing.
  CAniWriter::Command cmd = Cmd(0, 9, 0);
  // A list whose only entry has no sound, so any pick must land on the empty slot.
  cmd.sSounds = "NOSUCH";
  const std::string s = AniOf({cmd});
  CAni ani;
  ASSERT_EQ(ani.Init(nullptr, Data(s), DWORD(s.size()), 0), 1);
  // Both play paths must tolerate a null entry and record nothing.
  ani.GetCommand(0)->PlaySound();
  ani.GetCommand(0)->PlayDirectionalSound(10);
  EXPECT_TRUE(sounds.m_Played.empty());
}

TEST(Ani, PicksComeFromTheSharedGeneratorWithItsConstants) {
  // seed = seed x 214013 + 2531011, answer bits 16..30: from seed 1 the
  // well-known sequence 41, 18467, 6334, 26500, 19169.
  CAniCmd::SetRandomSeed(1);
  const int expected[] = {41, 18467, 6334, 26500, 19169};
  for (int n : expected) EXPECT_EQ(CAniCmd::GetRandomNumber(), n);

  FakeSounds sounds({"S0", "S1", "S2"});
  CAniWriter::Command cmd = Cmd(0, 9, 0);
  cmd.sSounds = "S0 S1 S2";
  const std::string s = AniOf({cmd});
  CAni ani;
  ASSERT_EQ(ani.Init(nullptr, Data(s), DWORD(s.size()), 0), 1);
  // Reseeding to 1 replays the sequence checked above, so each pick is the next number modulo the
  // three entries.
  CAniCmd::SetRandomSeed(1);
  // 41 % 3 = 2, 18467 % 3 = 2, 6334 % 3 = 1, 26500 % 3 = 1, 19169 % 3 = 2.
  const char* picks[] = {"S2", "S2", "S1", "S1", "S2"};
  for (const char* p : picks) {
    // The x given to a directional play is passed through unchanged to the sound.
    ani.GetCommand(0)->PlayDirectionalSound(-7);
    ASSERT_FALSE(sounds.m_Played.empty());
    EXPECT_EQ(sounds.m_Played.back().sName, p);
    EXPECT_EQ(sounds.m_Played.back().bDirectional, 1);
    EXPECT_EQ(sounds.m_Played.back().x, -7);
  }
}

TEST(Ani, FilesAndItemsLoadOnlyAsAnimations) {
  const std::string good = AniOf({Cmd(1, 6, 50)});
  char path[] = "/tmp/gw_aniXXXXXX";
  // mkstemp gives a fresh file name, so the load goes through the path-reading overload with real
  // file input.
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  FILE* f = fdopen(fd, "wb");
  fwrite(good.data(), 1, good.size(), f);
  fclose(f);
  CAni ani;
  EXPECT_EQ(ani.Init(nullptr, path, 0), 1);
  EXPECT_EQ(ani.GetNumCommands(), 1);
  remove(path);
  // After the file is removed the load fails and the commands of the earlier successful load are
  // gone.
  EXPECT_EQ(ani.Init(nullptr, path, 0), 0);
  EXPECT_EQ(ani.GetNumCommands(), 0);
  // A null path is refused rather than opened.
  EXPECT_EQ(ani.Init(nullptr, static_cast<const char*>(nullptr), 0), 0);

  CRezWriter writer;
  writer.AddItem("ANIS", "WALK", ANI_REZTYPE, good);
  // The same bytes under the WAV type are stored beside the animation to show that loading checks
  // the item type, not just the contents.
  writer.AddItem("ANIS", "WALK", CRezMgr::StrToType("WAV"), good);
  std::vector<BYTE> bytes;
  ASSERT_TRUE(writer.WriteToMemory(bytes));
  CRezMgr rez;
  ASSERT_TRUE(rez.OpenFromMemory(bytes.data(), DWORD(bytes.size())));
  CRezDir* dir = rez.GetDirFromPath("ANIS");
  ASSERT_TRUE(dir);
  CRezItm* item = dir->GetRez("WALK", ANI_REZTYPE);
  CRezItm* wav = dir->GetRez("WALK", CRezMgr::StrToType("WAV"));
  ASSERT_TRUE(item && wav);
  EXPECT_EQ(ani.Init(nullptr, item, 0), 1);
  EXPECT_EQ(ani.GetNumCommands(), 1);
  // The WAV item holds valid animation bytes, so only its type can cause this refusal.
  EXPECT_EQ(ani.Init(nullptr, wav, 0), 0);
  EXPECT_EQ(ani.Init(nullptr, static_cast<CRezItm*>(nullptr), 0), 0);
}

// An archive of ANI items in memory.
struct AniArchive {
  // A failed add is reported with the folder and name that caused it.
  void Add(const std::string& dir, const std::string& name, const std::string& bytes, DWORD type = ANI_REZTYPE) {
    ASSERT_TRUE(writer.AddItem(dir, name, type, bytes)) << dir << "/" << name;
  }
  CRezDir* Open(const char* path) {
    // The archive is written only when opened, so every Add must come before Open.
    EXPECT_TRUE(writer.WriteToMemory(bytes));
    EXPECT_TRUE(rez.OpenFromMemory(bytes.data(), DWORD(bytes.size())));
    return rez.GetDirFromPath(path);
  }
  CRezWriter writer;
  std::vector<BYTE> bytes;
  CRezMgr rez;
};

TEST(AniMgr, TreesAreNamedByPrefixFoldersAndItems) {
  const std::string a = AniOf({Cmd(1, 6, 100)});
  AniArchive arc;
  arc.Add("GAME/ANIS", "CYCLE100", a);
  arc.Add("GAME/ANIS/PEOPLE", "WALK", a);
  arc.Add("GAME/ANIS/PEOPLE/KIDS", "RUN", a);
  // A wrong-typed item and a truncated one (40 bytes: the 32-byte header plus 8 of a 20-byte
  // command) sit among the good items and must not be counted.
  arc.Add("GAME/ANIS/PEOPLE", "STEP", a, CRezMgr::StrToType("WAV"));
  arc.Add("GAME/ANIS/PEOPLE", "BROKEN", a.substr(0, 40));
  CRezDir* dir = arc.Open("GAME_ANIS");
  ASSERT_TRUE(dir);

  CZepLog log;
  char logPath[] = "/tmp/gw_anilogXXXXXX";
  int fd = mkstemp(logPath);
  ASSERT_GE(fd, 0);
  close(fd);
  // The log echoes what it writes, so the refusal message can be checked without reading the file.
  ASSERT_TRUE(log.Init(logPath, false, true));

  CTrov trov;
  CAniMgr mgr(&trov, 0, 0);
  mgr.SetLog(&log);
  // Three items load: CYCLE100, WALK and RUN; STEP has the wrong type and BROKEN fails to parse.
  EXPECT_EQ(mgr.AddAnis(dir, "GAME", "_"), 3);
  EXPECT_NE(mgr.GetAni("GAME_CYCLE100"), nullptr);
  EXPECT_NE(mgr.GetAni("GAME_PEOPLE_WALK"), nullptr);
  EXPECT_NE(mgr.GetAni("GAME_PEOPLE_KIDS_RUN"), nullptr);
  EXPECT_EQ(mgr.GetAni("GAME_PEOPLE_STEP"), nullptr);
  EXPECT_EQ(mgr.GetAni("GAME_PEOPLE_BROKEN"), nullptr);
  EXPECT_EQ(mgr.GetAni("game_people_walk"), nullptr);  // names are exact
  // The refused item was logged with its name.
  ASSERT_NE(log.GetEcho(), nullptr);
  EXPECT_NE(std::string(log.GetEcho()).find("GAME_PEOPLE_BROKEN"), std::string::npos);
  EXPECT_EQ(mgr.GetAniName(mgr.GetAni("GAME_PEOPLE_WALK")), CString("GAME_PEOPLE_WALK"));
  // A null animation gives an empty name rather than a failure.
  EXPECT_EQ(mgr.GetAniName(nullptr), CString(""));
  // A prefix matches on the start of any stored name, even part-way through a word.
  EXPECT_TRUE(mgr.ExistPrefix("GAME_PEO"));
  EXPECT_FALSE(mgr.ExistPrefix("TITLE"));

  // An empty prefix: sub-folders by their own names.
  CAniMgr bare(&trov, 0, 0);
  EXPECT_EQ(bare.AddAnis(dir, "", "_"), 3);
  EXPECT_NE(bare.GetAni("CYCLE100"), nullptr);
  EXPECT_NE(bare.GetAni("PEOPLE_KIDS_RUN"), nullptr);
  log.Term();
  remove(logPath);
}

TEST(AniMgr, NamesOfTooManyCharactersAreSkipped) {
  const std::string a = AniOf({Cmd(1, 6, 100)});
  AniArchive arc;
  arc.Add("ANIS", "SHORT", a);
  arc.Add("ANIS", std::string(200, 'N'), a);
  CRezDir* dir = arc.Open("ANIS");
  ASSERT_TRUE(dir);
  CTrov trov;
  CAniMgr mgr(&trov, 0, 0);
  const std::string prefix(60, 'P');
  // Names over 255 characters are skipped one by one, so the short item still loads.
  EXPECT_EQ(mgr.AddAnis(dir, prefix.c_str(), "_"), 1);  // 60 + 1 + 200 > 255
  EXPECT_NE(mgr.GetAni((prefix + "_SHORT").c_str()), nullptr);
  // With a 300-character prefix no name fits, so nothing is added.
  EXPECT_EQ(mgr.AddAnis(dir, std::string(300, 'P').c_str(), "_"), 0);
  // A null folder adds nothing.
  EXPECT_EQ(mgr.AddAnis(nullptr, "GAME", "_"), 0);
}

TEST(AniMgr, RemovalByPrefixAndReplacedNamesFreeEachAnimationOnce) {
  const std::string bytes = AniOf({Cmd(1, 6, 100)});
  // Each call makes a separate heap animation that the manager will own once filed.
  auto make = [&]() {
    CAni* p = new CAni();
    EXPECT_EQ(p->Init(nullptr, reinterpret_cast<const BYTE*>(bytes.data()), DWORD(bytes.size()), 0), 1);
    return p;
  };
  CTrov trov;
  CAniMgr mgr(&trov, 0, 0);
  CAni* title = make();
  CAni* titleBar = make();
  CAni* shared = make();
  mgr.AddAni(title, "TITLE_WAVE");
  mgr.AddAni(titleBar, "TITLEBAR_SPIN");
  mgr.AddAni(make(), "TITLE");
  mgr.AddAni(shared, "TITLE_SHARED");
  // The same pointer under two names tests that freeing waits until its last name is gone.
  mgr.AddAni(shared, "GAME_SHARED");  // one animation, two names
  EXPECT_EQ(mgr.AddAni(static_cast<CAni*>(nullptr), "X"), nullptr);

  // Only names starting with TITLE followed by the separator match: TITLE_WAVE and TITLE_SHARED;
  // TITLEBAR_SPIN lacks the separator and bare TITLE has nothing after the prefix.
  EXPECT_EQ(mgr.RemoveAnis("TITLE", "_"), 2);
  EXPECT_EQ(mgr.GetAni("TITLE_WAVE"), nullptr);
  EXPECT_EQ(mgr.GetAni("TITLEBAR_SPIN"), titleBar);
  EXPECT_NE(mgr.GetAni("TITLE"), nullptr);
  // Still filed under its other name: kept alive.
  EXPECT_EQ(mgr.GetAni("GAME_SHARED"), shared);
  EXPECT_EQ(shared->GetNumCommands(), 1);

  // Replacing a name keeps the earlier animation alive for programs that
  // hold it; the manager frees it with the rest.
  CAni* first = make();
  // The second add below replaces this name but must not free this animation.
  mgr.AddAni(first, "GAME_WALK");
  mgr.AddAni(make(), "GAME_WALK");
  EXPECT_NE(mgr.GetAni("GAME_WALK"), first);
  EXPECT_EQ(first->GetNumCommands(), 1);
  // Filing an animation again under its own name changes nothing.
  CAni* again = mgr.GetAni("GAME_WALK");
  // Filing the current animation again under its own name must not free it or make it the replaced
  // one.
  mgr.AddAni(again, "GAME_WALK");
  EXPECT_EQ(mgr.GetAni("GAME_WALK"), again);

  mgr.RemoveAni(shared);
  EXPECT_EQ(mgr.GetAni("GAME_SHARED"), nullptr);
  mgr.RemoveAni(first);  // a replaced one may be removed by value too
  // Removing nullptr must be a no-op.
  mgr.RemoveAni(nullptr);
  EXPECT_EQ(mgr.RemoveAnis("NOSUCH", "_"), 0);
  mgr.RemoveAllAnis();
  EXPECT_EQ(mgr.GetNumAnis(), 0);
  // A second full removal on an empty manager must do nothing and free nothing twice.
  mgr.RemoveAllAnis();
  // The sanitizer build checks that nothing leaked or was freed twice.
}

}  // namespace
}  // namespace anitest
