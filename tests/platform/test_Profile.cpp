#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Profile.h"
#include "tests/support/TestEnv.h"

namespace {

const char* kIni = "Gablewood2.ini";

std::string Get(const char* section, const char* key, const char* def = "<none>") {
  char buf[4096];
  GetPrivateProfileString(section, key, def, buf, sizeof buf, kIni);
  return buf;
}

TEST(Profile, StringsAndIntegersRoundTripWhateverTheFileName) {
  gwtest::ScopedGameFolders folders;
  ASSERT_EQ(WritePrivateProfileString("Audio", "MusicVolume", "80", kIni), 1);
  EXPECT_EQ(GetPrivateProfileInt("Audio", "MusicVolume", 5, kIni), 80u);
  EXPECT_EQ(GetPrivateProfileInt("Audio", "MusicVolume", 5, "other.ini"), 80u);
  EXPECT_EQ(GetPrivateProfileInt("Audio", "MusicVolume", 5, nullptr), 80u);
  EXPECT_EQ(Get("Audio", "MusicVolume"), "80");
  // Section and key keep their case.
  EXPECT_EQ(Get("audio", "MusicVolume"), "<none>");

  ASSERT_EQ(WritePrivateProfileInt("Audio", "Pan", -12, kIni), 1);
  EXPECT_EQ(static_cast<int>(GetPrivateProfileInt("Audio", "Pan", 0, kIni)), -12);

  struct {
    const char* value;
    int want;
  } ints[] = {{"abc", 7}, {"12abc", 7}, {"", 7}, {" 42", 42}, {"99999999999999", 7}};
  for (const auto& c : ints) {
    ASSERT_EQ(WritePrivateProfileString("Misc", "N", c.value, kIni), 1);
    EXPECT_EQ(static_cast<int>(GetPrivateProfileInt("Misc", "N", 7, kIni)), c.want) << c.value;
  }
}

TEST(Profile, AwkwardTextsSurviveTheFile) {
  gwtest::ScopedGameFolders folders;
  struct {
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {
      {"User1", "Name", "line one\nline two\r\n"},
      {"User1", "Path", "C:\\games\\x=y"},
      {"Weird=Section", "key=with=equals", "v"},
      {"Keys", "new\nline", "ok"},
      {"Text", "Utf8", "Caf\xC3\xA9 \xE2\x82\xAC"},
      {"Text", "Roman", "Caf\x8E \xFF"},  // not UTF-8: stored escaped
      {"Text", "Controls", "\x01\x7F\t"},
      {"Software\\Zep\\Gablewood 2\\A registry folder path much longer than sixty-three characters",
       "InstallTime", "1234"},
  };
  for (const auto& c : cases) ASSERT_EQ(WritePrivateProfileString(c.section, c.key, c.value, kIni), 1);
  // A fresh parse of the file gives back every value byte for byte.
  std::string text;
  ASSERT_TRUE(gwtest::ReadFile(Profile_GetPreferencesPath(), text));
  CProfileData fresh;
  fresh.Parse(text);
  for (const auto& c : cases) {
    std::string key = std::string(c.section) + ":" + c.key;
    ASSERT_EQ(fresh.values.count(key), 1u) << key;
    EXPECT_EQ(fresh.values[key], c.value) << key;
    EXPECT_EQ(Get(c.section, c.key), c.value);
  }
  // One line per value between the file's first and closing lines, and the
  // file stays valid UTF-8 text.
  size_t lines = 0;
  for (char ch : text) lines += ch == '\n';
  EXPECT_EQ(lines, sizeof cases / sizeof cases[0] + 2);
  EXPECT_EQ(text.find("\xFF"), std::string::npos);
  EXPECT_NE(text.find("Text:Utf8=Caf\xC3\xA9"), std::string::npos);
}

TEST(Profile, MissingKeysGiveTheDefaultWithinTheBuffer) {
  gwtest::ScopedGameFolders folders;
  char buf[8];
  memset(buf, 'x', sizeof buf);
  EXPECT_EQ(GetPrivateProfileString("None", "Missing", "abc", buf, 2, kIni), 1u);
  EXPECT_STREQ(buf, "a");
  EXPECT_EQ(buf[2], 'x');  // nothing past the given size

  // A stored value too long for the buffer is cut to it, never inside a
  // UTF-8 character; the default stays for missing keys.
  ASSERT_EQ(WritePrivateProfileString("S", "Long", "0123456789", kIni), 1);
  EXPECT_EQ(GetPrivateProfileString("S", "Long", "d", buf, sizeof buf, kIni), 7u);
  EXPECT_STREQ(buf, "0123456");
  ASSERT_EQ(WritePrivateProfileString("S", "Long", "ab\xC3\xA9\xC3\xA9\xC3\xA9", kIni), 1);
  EXPECT_EQ(GetPrivateProfileString("S", "Long", "d", buf, sizeof buf, kIni), 6u);
  EXPECT_STREQ(buf, "ab\xC3\xA9\xC3\xA9");

  buf[0] = 'q';
  EXPECT_EQ(GetPrivateProfileString("S", "Long", "d", buf, 0, kIni), 0u);
  EXPECT_EQ(buf[0], 'q');

  // A null value removes the key.
  ASSERT_EQ(WritePrivateProfileString("S", "Long", nullptr, kIni), 1);
  EXPECT_EQ(Get("S", "Long"), "<none>");
}

TEST(Profile, AFailedWriteReportsFailureAndKeepsTheOldValue) {
  gwtest::ScopedGameFolders folders;
  // The preferences "file" is a folder: it can be neither read nor replaced.
  std::string dir = folders.ConfigHome() + "/GABLEWOOD2";
  ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
  ASSERT_EQ(mkdir((dir + "/preferences").c_str(), 0700), 0);
  EXPECT_EQ(WritePrivateProfileString("Audio", "Volume", "1", kIni), 0);
  EXPECT_EQ(Get("Audio", "Volume"), "<none>");
  rmdir((dir + "/preferences").c_str());

  // The folder for the file cannot be made.
  gwtest::ScopedGameFolders other;
  ASSERT_TRUE(gwtest::WriteFile(other.ConfigHome() + "/GABLEWOOD2", "not a folder"));
  EXPECT_EQ(WritePrivateProfileString("Audio", "Volume", "1", kIni), 0);
  EXPECT_EQ(Get("Audio", "Volume"), "<none>");
}

TEST(Profile, HandWrittenFileIsReadSafelyAndNothingIsLost) {
  gwtest::ScopedGameFolders folders;
  std::string dir = folders.ConfigHome() + "/GABLEWOOD2";
  ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
  std::string text =
      "Audio:Music=7\r\n"
      "# a note someone left\n"
      "\n"
      "=no key\n"
      "Bad:Escape=a\\qb\\x4\\\n"
      "Dup:K=first\n"
      "Dup:K=second\n";
  text += std::string("Nul:K=a\0b\n", 10);
  text += "Last:NoNewline=end";
  ASSERT_TRUE(gwtest::WriteFile(dir + "/preferences", text));
  EXPECT_EQ(GetPrivateProfileInt("Audio", "Music", 0, kIni), 7u);
  EXPECT_EQ(Get("Bad", "Escape"), "a\\qb\\x4\\");
  EXPECT_EQ(Get("Dup", "K"), "second");
  EXPECT_EQ(Get("Last", "NoNewline"), "end");
  char buf[8];
  EXPECT_EQ(GetPrivateProfileString("Nul", "K", "", buf, sizeof buf, kIni), 1u);

  ASSERT_EQ(WritePrivateProfileString("New", "Key", "v", kIni), 1);
  std::string after;
  ASSERT_TRUE(gwtest::ReadFile(dir + "/preferences", after));
  EXPECT_NE(after.find("# a note someone left\n"), std::string::npos);
  EXPECT_NE(after.find("=no key\n"), std::string::npos);
  EXPECT_EQ(Get("Audio", "Music"), "7");
  EXPECT_EQ(Get("New", "Key"), "v");
}

// Run by the test below in a second process: reads what the first wrote and
// writes an answer.
TEST(Profile, ChildProcessPart) {
  if (!getenv("GW_PROFILE_CHILD")) GTEST_SKIP() << "runs only as the second process";
  EXPECT_EQ(Get("Audio", "MusicVolume", "missing"), "80");
  EXPECT_EQ(Get("User1", "Name", "missing"), "Ann\nBell");
  EXPECT_EQ(WritePrivateProfileString("Child", "Answer", "42", "anything.ini"), 1);
}

TEST(Profile, AnotherProcessReadsWhatThisOneWrote) {
  gwtest::ScopedGameFolders folders;
  ASSERT_EQ(WritePrivateProfileString("Audio", "MusicVolume", "80", kIni), 1);
  ASSERT_EQ(WritePrivateProfileString("User1", "Name", "Ann\nBell", kIni), 1);
  EXPECT_EQ(Get("Child", "Answer"), "<none>");

  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    setenv("GW_PROFILE_CHILD", "1", 1);
    char filter[] = "--gtest_filter=Profile.ChildProcessPart";
    char* argv[] = {const_cast<char*>("/proc/self/exe"), filter, nullptr};
    execv("/proc/self/exe", argv);
    _exit(127);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // And this process sees the other's write, though it had read the file.
  EXPECT_EQ(GetPrivateProfileInt("Child", "Answer", 0, nullptr), 42u);
}

}  // namespace

namespace {

ino_t FileInode(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

}  // namespace

// One operation's writes replace the file once: nothing reaches the disk
// until the outermost batch ends, and reads meanwhile see the new values.
TEST(Profile, ABatchReplacesTheFileOnceAtItsEnd) {
  gwtest::ScopedGameFolders folders;
  ASSERT_EQ(WritePrivateProfileString("A", "Old", "1", kIni), 1);
  const std::string path = Profile_GetPreferencesPath();
  const ino_t before = FileInode(path);
  Profile_BeginBatch();
  {
    CProfileBatch inner;
    for (int i = 0; i < 30; i++) ASSERT_EQ(WritePrivateProfileInt("B", ("K" + std::to_string(i)).c_str(), i, kIni), 1);
    ASSERT_EQ(WritePrivateProfileString("A", "Old", nullptr, kIni), 1);
  }
  EXPECT_EQ(FileInode(path), before);  // the inner end wrote nothing
  EXPECT_EQ(Get("B", "K29"), "29");
  EXPECT_EQ(Get("A", "Old"), "<none>");
  EXPECT_EQ(Profile_EndBatch(), 1);
  EXPECT_NE(FileInode(path), before);
  std::string text;
  ASSERT_TRUE(gwtest::ReadFile(path, text));
  EXPECT_NE(text.find("B:K29=29\n"), std::string::npos);
  EXPECT_EQ(text.find("A:Old"), std::string::npos);
  // An unbalanced end is harmless.
  EXPECT_EQ(Profile_EndBatch(), 1);
  EXPECT_TRUE(Profile_Exists("B", "K0"));
  EXPECT_FALSE(Profile_Exists("B", "K30"));
}

// A write killed before its rename leaves "preferences.tmp-<pid>": the next
// start removes it, but never the file of a writer that still runs.
TEST(Profile, LeftoverTemporaryFilesOfEndedWritersAreRemoved) {
  gwtest::ScopedGameFolders folders;
  const std::string dir = folders.ConfigHome() + "/GABLEWOOD2";
  ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(0);
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  const std::string dead = dir + "/preferences.tmp-" + std::to_string(child);
  const std::string live = dir + "/preferences.tmp-" + std::to_string(getppid());
  const std::string other = dir + "/preferences.tmp-notapid";
  for (const std::string& f : {dead, live, other}) ASSERT_TRUE(gwtest::WriteFile(f, "half a file"));
  EXPECT_EQ(Get("Any", "Key"), "<none>");
  struct stat st {};
  EXPECT_NE(stat(dead.c_str(), &st), 0);
  EXPECT_EQ(stat(live.c_str(), &st), 0);
  EXPECT_EQ(stat(other.c_str(), &st), 0);
}

namespace {

std::string ReadAll(const std::string& path) {
  std::string text;
  gwtest::ReadFile(path, text);
  return text;
}

}  // namespace

// No write makes a file the reader refuses. Bytes that are not UTF-8 grow
// four times when written escaped: a file that was read whole would come
// out over the size the reader takes, and the next start would lose every
// profile. The largest values the write does not set are left out instead,
// and the file as it was is kept beside it.
TEST(Profile, ARewriteNeverPassesTheSizeTheReaderTakes) {
  gwtest::ScopedGameFolders folders;
  const long long kCap = 8192;
  Profile_SetMaxFileSize(kCap);
  const std::string dir = folders.ConfigHome() + "/GABLEWOOD2";
  const std::string path = dir + "/preferences";
  ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
  const std::string raw = std::string("Blob:Raw=") + std::string(5000, '\xFF') + "\nUser0:Name=Ann\nMisc:NumRuns=1\n";
  ASSERT_TRUE(gwtest::WriteFile(path, raw));
  ASSERT_EQ(Profile_GetProblem(), 0);
  EXPECT_EQ(Get("User0", "Name"), "Ann");

  EXPECT_EQ(WritePrivateProfileString("Misc", "NumRuns", "2", kIni), 1);
  const std::string after = ReadAll(path);
  EXPECT_LE(static_cast<long long>(after.size()), kCap);
  // Read again from the disk, as the next start reads it.
  Profile_SetMaxFileSize(kCap);
  EXPECT_EQ(Profile_GetProblem(), 0);
  EXPECT_EQ(Get("Misc", "NumRuns"), "2");
  EXPECT_EQ(Get("User0", "Name"), "Ann");
  EXPECT_EQ(Get("Blob", "Raw"), "<none>");
  // Nothing is lost: the file as it was is kept beside it.
  EXPECT_EQ(ReadAll(path + ".oversized"), raw);

  // A value that alone passes the size is refused; the file stays.
  EXPECT_EQ(WritePrivateProfileString("Blob", "Huge", std::string(9000, 'x').c_str(), kIni), 0);
  EXPECT_EQ(Profile_GetLastWriteError(), EFBIG);
  EXPECT_EQ(ReadAll(path), after);
  Profile_SetMaxFileSize(0);
}

// A preferences file that cannot be read is never written over; once the
// game has told the player, it is kept aside under a new name beside it and
// the game writes a new file. Each case keeps its contents whole.
TEST(Profile, AnUnreadableFileIsKeptAsideAndNeverWrittenOver) {
  struct Case {
    const char* what;
    int nProblem;
  } cases[] = {{"a folder in its place", EISDIR}, {"larger than the reader takes", EFBIG},
               {"its folder is a file", ENOTDIR}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gwtest::ScopedGameFolders folders;
    Profile_SetMaxFileSize(4096);
    const std::string dir = folders.ConfigHome() + "/GABLEWOOD2";
    std::string inTheWay = dir + "/preferences";
    const std::string kOld = "User0:Name=Ann\n";
    if (c.nProblem == EISDIR) {
      ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
      ASSERT_EQ(mkdir(inTheWay.c_str(), 0700), 0);
      ASSERT_TRUE(gwtest::WriteFile(inTheWay + "/note", kOld));
    } else if (c.nProblem == EFBIG) {
      ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
      ASSERT_TRUE(gwtest::WriteFile(inTheWay, kOld + std::string(5000, 'z')));
    } else {
      inTheWay = dir;
      ASSERT_TRUE(gwtest::WriteFile(inTheWay, kOld));
    }
    EXPECT_EQ(Profile_GetProblem(), c.nProblem);
    EXPECT_EQ(WritePrivateProfileString("Misc", "NumRuns", "1", kIni), 0);
    EXPECT_EQ(Profile_GetLastWriteError(), c.nProblem);

    std::string kept;
    ASSERT_EQ(Profile_KeepAside(&kept), 1);
    EXPECT_EQ(kept, inTheWay + ".unreadable");
    if (c.nProblem == EISDIR)
      EXPECT_EQ(ReadAll(kept + "/note"), kOld);
    else
      EXPECT_EQ(ReadAll(kept).substr(0, kOld.size()), kOld);
    EXPECT_EQ(Profile_GetProblem(), 0);
    EXPECT_EQ(WritePrivateProfileString("Misc", "NumRuns", "1", kIni), 1);
    EXPECT_EQ(ReadAll(Profile_GetPreferencesPath()), "!Preferences:Version=2\nMisc:NumRuns=1\n~Preferences:End=1\n");
    // A usable file is not moved.
    EXPECT_EQ(Profile_KeepAside(&kept), 0);
    Profile_SetMaxFileSize(0);
  }
}

namespace {

// A write that takes nothing and gives no reason, a few times, then "no
// space left".
int s_nZeroWrites = 0;
ssize_t WriteNothing(int, const void*, size_t) {
  if (++s_nZeroWrites < 1000) return 0;
  errno = ENOSPC;
  return -1;
}

}  // namespace

// A write() that returned 0 was tried again for ever (the game hung on its
// first setting). Now it fails the write at once, and the file stays.
TEST(Profile, AWriteThatTakesNothingFailsAndKeepsTheFile) {
  gwtest::ScopedGameFolders folders;
  ASSERT_EQ(WritePrivateProfileString("Audio", "MusicVolume", "80", kIni), 1);
  const std::string before = ReadAll(Profile_GetPreferencesPath());
  s_nZeroWrites = 0;
  Profile_SetWriteFunction(WriteNothing);
  EXPECT_EQ(WritePrivateProfileString("Audio", "MusicVolume", "10", kIni), 0);
  Profile_SetWriteFunction(nullptr);
  EXPECT_EQ(s_nZeroWrites, 1) << "not tried again";
  EXPECT_EQ(Profile_GetLastWriteError(), EIO);
  EXPECT_EQ(ReadAll(Profile_GetPreferencesPath()), before);
  EXPECT_EQ(Get("Audio", "MusicVolume"), "80");
}

namespace {

bool KnownForTest(const std::string& key) { return key.compare(0, 5, "Game:") == 0; }

// Whole when every counted player has a line ("Game:Players" sorts first).
int WholeForTest(const CProfileData& data) {
  const auto count = data.values.find("Game:Players");
  if (count == data.values.end()) return 0;
  return data.values.count("Player" + count->second + ":Name") ? 0 : EBADMSG;
}

}  // namespace

// Once the program says which keys it keeps and what a whole file holds, a
// file it cannot have written is unusable: one with none of its keys, an
// empty one, one cut in a line or before the lines it counts. Such a file is
// never written over and is kept aside byte for byte. Before, an empty or
// cut file was read as a fresh start and the next write replaced it: every
// player it named was lost without a word.
TEST(Profile, AFileTheProgramCannotHaveWrittenIsUnusable) {
  std::string noise(64 * 1024, '\0');
  unsigned nSeed = 7;
  for (char& c : noise) {
    nSeed = nSeed * 1103515245u + 12345u;
    c = static_cast<char>(nSeed >> 16);
  }
  const std::string kWhole = "Game:Level=3\nGame:Players=2\nPlayer2:Name=Bo\n";
  struct Case {
    const char* what;
    std::string text;
    int nProblem;
  } cases[] = {{"random bytes", noise, EILSEQ},
               {"another program's keys", "Other:Width=800\nnote\n=x\n", EILSEQ},
               {"one known key among the noise", noise + "\nGame:Level=3\n", 0},
               {"a whole file", kWhole, 0},
               {"an empty file", "", ENODATA},
               {"blank lines", "\n\r\n  \n", ENODATA},
               {"cut in its last line", kWhole.substr(0, kWhole.size() - 4), EBADMSG},
               {"cut in a key", "Game:Level=3\nGame:Pla", EBADMSG},
               {"cut before the lines it counts", kWhole.substr(0, kWhole.find("Player2")), EBADMSG}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gwtest::ScopedGameFolders folders;
    Profile_SetKnownKeyTest(KnownForTest);
    Profile_SetWholeFileTest(WholeForTest);
    const std::string dir = folders.ConfigHome() + "/GABLEWOOD2";
    const std::string path = dir + "/preferences";
    ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
    ASSERT_TRUE(gwtest::WriteFile(path, c.text));
    EXPECT_EQ(Profile_GetProblem(), c.nProblem);
    if (c.nProblem) {
      EXPECT_EQ(Get("Game", "Level"), "<none>");
      EXPECT_EQ(WritePrivateProfileString("Game", "Level", "4", kIni), 0);
      EXPECT_TRUE(ReadAll(path) == c.text) << "not written over";
      std::string kept;
      ASSERT_EQ(Profile_KeepAside(&kept), 1);
      EXPECT_EQ(kept, path + ".unreadable");
      EXPECT_TRUE(ReadAll(kept) == c.text) << "kept byte for byte";
    }
    EXPECT_EQ(WritePrivateProfileString("Game", "Level", "4", kIni), 1);
    EXPECT_EQ(Get("Game", "Level"), "4");
    if (c.nProblem) {
      EXPECT_EQ(ReadAll(path), "!Preferences:Version=2\nGame:Level=4\n~Preferences:End=1\n");
      // The writer leaves no empty file: nothing to write removes it.
      EXPECT_EQ(WritePrivateProfileString("Game", "Level", nullptr, kIni), 1);
      struct stat st {};
      EXPECT_NE(stat(path.c_str(), &st), 0) << "an empty file left";
      EXPECT_EQ(Profile_GetProblem(), 0);
    }
    Profile_SetWholeFileTest(nullptr);
    Profile_SetKnownKeyTest(nullptr);
  }
}

int WholeAsTheWriterLeftIt(const CProfileData&) { return 0; }

// A file cut at the end of a line read as whole: what the lines after the
// cut held was lost at the next write, without a word. Now the writer opens
// every file with a line that announces its closing line and ends it with
// that line, and a file so opened that does not end so was cut. Neither
// line is a value. Files without them (older ones) are read as they stand,
// and so are the files an older writer leaves of ours (it keeps both lines
// as values, and its sorted values put the closing line last).
TEST(Profile, AFileCutAtTheEndOfAnyLineIsToldByItsClosingLine) {
  std::string written;
  {
    gwtest::ScopedGameFolders folders;
    ASSERT_EQ(WritePrivateProfileString("Game", "Level", "3", kIni), 1);
    ASSERT_EQ(WritePrivateProfileString("Player1", "Name", "Ann", kIni), 1);
    ASSERT_EQ(WritePrivateProfileString("Player2", "Name", "Bo", kIni), 1);
    written = ReadAll(Profile_GetPreferencesPath());
    EXPECT_EQ(written, "!Preferences:Version=2\nGame:Level=3\nPlayer1:Name=Ann\nPlayer2:Name=Bo\n~Preferences:End=1\n");
    EXPECT_EQ(Profile_Exists("!Preferences", "Version"), 0) << "not a value";
    EXPECT_EQ(Profile_Exists("~Preferences", "End"), 0) << "not a value";
  }
  struct Case {
    const char* what;
    std::string text;
    int nProblem;
  } cases[] = {
      {"as written", written, 0},
      {"an older file", "Game:Level=3\nPlayer1:Name=Ann\n", 0},
      {"an older writer's rewrite", "a note\n!Preferences:Version=2\nGame:Level=3\n~Preferences:End=1\n", 0},
      {"an older writer's rewrite, cut", "a note\n!Preferences:Version=2\nGame:Level=3\n", EBADMSG},
      {"values after the closing line", written + "Game:Extra=1\n", EBADMSG},
  };
  std::vector<Case> all(std::begin(cases), std::end(cases));
  for (size_t at = written.find('\n') + 1; at < written.size(); at = written.find('\n', at) + 1)
    all.push_back({"cut at the end of a line", written.substr(0, at), EBADMSG});
  for (const Case& c : all) {
    SCOPED_TRACE(std::string(c.what) + ": " + c.text);
    gwtest::ScopedGameFolders folders;
    const std::string dir = folders.ConfigHome() + "/GABLEWOOD2";
    ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
    ASSERT_TRUE(gwtest::WriteFile(dir + "/preferences", c.text));
    EXPECT_EQ(Profile_GetProblem(), 0) << "without a test every file is read as it stands";
    Profile_SetWholeFileTest(WholeAsTheWriterLeftIt);
    EXPECT_EQ(Profile_GetProblem(), c.nProblem);
    if (!c.nProblem) {
      EXPECT_EQ(Get("Game", "Level"), "3");
      // The next write leaves a file of ours.
      ASSERT_EQ(WritePrivateProfileString("Game", "Level", "4", kIni), 1);
      const std::string now = ReadAll(dir + "/preferences");
      EXPECT_EQ(0u, now.find("!Preferences:Version=2\n")) << now;
      EXPECT_EQ(now.size() - 19, now.find("~Preferences:End=1\n")) << now;
      EXPECT_EQ(Profile_GetProblem(), 0);
    }
    Profile_SetWholeFileTest(nullptr);
  }
}

// What a message quotes of a file: short, and nothing a terminal would
// take for a command.
TEST(Profile, AnExcerptIsShortAndEscaped) {
  struct Case {
    std::string text;
    const char* want;
  } cases[] = {{"Misc:NumUsers", "Misc:NumUsers"},
               {std::string("\x1B[2J\x07ok\\\xFF", 9), "\\x1B[2J\\x07ok\\\\\\xFF"},
               {std::string(100, 'a'), "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa..."},
               {"Caf\xC3\xA9", "Caf\\xC3\\xA9"},
               {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(Profile_Excerpt(c.text), c.want);
}
