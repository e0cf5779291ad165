/*
 * Tests for the game state manager and the base state. A fixture packs files into a test archive,
 * `SetState` or `PushState` switches to a state, and the sound, image, animation and page managers
 * are then checked for what that state loaded or removed. The state's resources are named from
 * archive paths under the state's folder, and the state flags decide whether they are loaded on
 * entry and removed on exit. Other tests cover the id table, refused ids, screen lookup order, the
 * engine frame, pages, the status line and the shared guard on screen changes.
 */
#include <cstring>

#include "StatesTest.h"
#include "engine/core/AniMgr.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/PageMgr.h"
#include "engine/ddraw/DirectSurf.h"
#include "tests/engine/core/AniTestEnv.h"
#include "tests/engine/core/SoundMgrTest.h"
#include "tests/platform/kitimage/ImageEncoders.h"

using namespace gwtest;

namespace {

// Encodes a w×h 8-bit RGB PNG in which every channel of every pixel equals `shade`, returned as
// bytes for an archive entry.
std::string Png(int w, int h, BYTE shade) {
  imgtest::Bytes b = imgtest::EncodePng(w, h, PNG_COLOR_TYPE_RGB, 8, imgtest::Bytes(size_t(w) * h * 3, shade));
  return std::string(b.begin(), b.end());
}

// The bytes of a pixel of a surface (red, green, blue, alpha).
std::vector<BYTE> PixelOf(CDirectSurf* pSurf, int x, int y) {
  // Returns an empty vector when the lock fails. Otherwise it copies four bytes at `y * pitch + 4
  // * x`; with a pitch of 4096, pixel (10, 10) starts at byte 40960 + 40 = 41000.
  BYTE* p = pSurf->LockBytes();
  if (!p) return {};
  std::vector<BYTE> v(p + y * pSurf->GetPitch() + 4 * x, p + y * pSurf->GetPitch() + 4 * x + 4);
  pSurf->Unlock();
  return v;
}

// A one-command animation, enough for the anis folder to yield one entry.
std::string Ani() { return anitest::AniOf({anitest::Cmd(1, 6, 100)}); }

// Ids between the named ones, and ids past the last one, all report `"Unknown"` and have no class.
// Ids 16, 23 and 34 have a name but no class.
TEST(StateTable, NamesIdsAndClasses) {
  struct Row {
    DWORD id;
    const char* name;
    const char* cls;
  };
  const Row rows[] = {
      {1, "LOGO", "CLogoState"},
      {2, "LOGO2", "CLogo2State"},
      {3, "TITLE", "CTitleState"},
      {4, "PLAY", "CPlayState"},
      {5, "MESSAGEBOX", "CMessageBoxState"},
      {6, "MENU", "CMenuState"},
      {7, "OPTIONS", "COptionsState"},
      {8, "SCORENAME", "CScoreNameState"},
      {9, "SCORES", "CScoresState"},
      {10, "EMAILCAPTURE", "CEmailCaptureState"},
      {12, "NETCHECK", "CNetCheckState"},
      {13, "NONET", "CNoNetState"},
      {16, "SELECT", nullptr},
      {18, "LOADING", "CLoadingState"},
      {19, "NOCOMM", "CNoCommState"},
      {21, "GAMEPLAY", "CGameplayState"},
      {23, "DOWNLOAD", nullptr},
      {25, "QUIT", "CQuitState"},
      {27, "MODE", "CModeState"},
      {28, "POPUPTIP", "CPopupTipState"},
      {29, "USERNAME", "CUserNameState"},
      {30, "USERLIST", "CUserListState"},
      {34, "JOIN", nullptr},
      {43, "TELLFRIEND", "CTellFriendState"},
      {44, "WORKINGTELLAFRIEND", "CWorkingTellAFriendState"},
      {46, "GLOBE", "CGlobeState"},
      {47, "ENDLESS", "CEndlessState"},
      {48, "MAIL", "CMailState"},
      {0, "Unknown", nullptr},
      {11, "Unknown", nullptr},
      {49, "Unknown", nullptr},
      {0xFFFFFFFF, "Unknown", nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id);
    EXPECT_STREQ(r.name, CStateMgr::GetStateName(r.id));
    EXPECT_EQ(r.cls != nullptr, CStateMgr::HasStateClass(r.id));
    if (r.cls) {
      EXPECT_STREQ(r.cls, CStateMgr::GetStateClassName(r.id));
    }
  }
  // Makers go only to ids with a screen class.
  EXPECT_FALSE(CStateMgr::SetStateMaker(16, MakeBaseState));
  EXPECT_FALSE(CStateMgr::SetStateMaker(99, MakeBaseState));
}

TEST_F(StatesTest, IdsWithoutABuiltInClassAreRefusedAndTheCurrentStateStays) {
  // Resets the once-only logging so that this test sees the log lines for missing states.
  CStateMgr::ForgetLoggedMissingStates();
  ASSERT_EQ(1, g_StateMgr.SetState(GAMESTATE_TITLE));
  CZepGameState* pTitle = g_StateMgr.GetCurState();
  // Id 5 has a class name in the table, but its log line shows that the class is not built in, so
  // it is refused like the others.
  for (DWORD id : {16u, 23u, 34u, 99u, 5u}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(0, g_StateMgr.SetState(id));
    EXPECT_EQ(0, g_StateMgr.PushState(id));
    EXPECT_EQ(pTitle, g_StateMgr.GetCurState());
    EXPECT_EQ((DWORD)GAMESTATE_TITLE, g_StateMgr.GetCurStateID());
  }
  // Refused pushes leave nothing saved on the stack.
  EXPECT_FALSE(g_StateMgr.ExistSaveState());
  const std::string log = Log();
  EXPECT_NE(std::string::npos, log.find("CStateMgr::CreateGameState() - No state class for id 16 (SELECT)\n"));
  EXPECT_NE(std::string::npos, log.find("CStateMgr::CreateGameState() - No state class for id 99 (Unknown)\n"));
  // Each missing screen is named once however often it is asked for (a
  // screen waiting for it asks every frame).
  for (const char* line : {"CStateMgr::CreateGameState() - No state class for id 16 (SELECT)\n",
                           "CStateMgr::CreateGameState() - CMessageBoxState for state MESSAGEBOX is not built in\n"}) {
    // The search from `first + 1` must fail, which proves the line was logged only once although
    // id 16 was asked for twice in each of the five loop runs.
    size_t first = log.find(line);
    EXPECT_NE(std::string::npos, first) << line;
    EXPECT_EQ(std::string::npos, log.find(line, first + 1)) << line;
  }
  // The state's own name follows its id.
  EXPECT_STREQ("TITLE", Cur()->GetStateName());
}

// Each state's sounds are named after it; flag 1 loads none, flag 2 keeps
// them when the state ends.
TEST_F(StatesTest, StateFlagsScopeTheStatesResources) {
  // Sounds are named by state, subfolders and file name joined with underscores
  // (`TITLE/SOUNDS/MUSIC/THEME.wav` gives `TITLE_MUSIC_THEME`). Image sets take the folder name
  // (`TITLE_BUTTONS`), and animations take the file name (`TITLE_WAVE`).
  OpenArchive({{"TITLE/SOUNDS/CLICK.wav", Wave(1, 22050, 100)},
               {"TITLE/SOUNDS/MUSIC/THEME.wav", Wave(1, 22050, 100)},
               {"TITLE/IMAGES/BUTTONS/OK1.png", Png(4, 4, 40)},
               {"TITLE/ANIS/WAVE.ani", Ani()},
               {"PLAY/SOUNDS/BUILD.wav", Wave(1, 22050, 100)},
               {"PLAY/IMAGES/HOUSES/HOUSE1.png", Png(4, 4, 80)}});
  CSoundMgr* pSounds = m_Trov.GetSoundMgr();
  CImageMgr* pImages = m_Trov.GetImageMgr();
  CAniMgr* pAnis = m_Trov.GetAniMgr();

  ASSERT_EQ(1, g_StateMgr.SetState(GAMESTATE_TITLE));
  EXPECT_TRUE(pSounds->ExistSound("TITLE_CLICK"));
  EXPECT_TRUE(pSounds->ExistSound("TITLE_MUSIC_THEME"));
  EXPECT_NE(nullptr, pImages->GetImageSet("TITLE_BUTTONS"));
  EXPECT_NE(nullptr, pAnis->GetAni("TITLE_WAVE"));
  EXPECT_NE(nullptr, Cur()->GetRezDir());
  // The title's single image set is re-created, as the trace line counts.
  EXPECT_EQ(1, Cur()->OnScreenChange());
  EXPECT_TRUE(Traced("1 TITLE image sets recreated due to screen change\n"));
  EXPECT_EQ(1, Cur()->OnRestore());
  EXPECT_NE(nullptr, pImages->GetImageSet("TITLE_BUTTONS"));

  // Leaving the title removes its items, the play state loads its own.
  ASSERT_EQ(1, g_StateMgr.SetState(GAMESTATE_PLAY));
  // Leaving `TITLE` without flag 2 removes every item with its prefix, from all three managers.
  EXPECT_FALSE(pSounds->ExistPrefix("TITLE"));
  EXPECT_FALSE(pImages->ExistPrefix("TITLE"));
  EXPECT_FALSE(pAnis->ExistPrefix("TITLE"));
  EXPECT_TRUE(pSounds->ExistSound("PLAY_BUILD"));
  EXPECT_NE(nullptr, pImages->GetImageSet("PLAY_HOUSES"));

  // Flag 1: nothing of the title is loaded.
  ASSERT_EQ(1, g_StateMgr.SetState(GAMESTATE_TITLE, 0, nullptr, STATE_FLAG_NOLOAD));
  EXPECT_FALSE(pSounds->ExistPrefix("TITLE"));
  EXPECT_FALSE(pImages->ExistPrefix("TITLE"));
  EXPECT_FALSE(pAnis->ExistPrefix("TITLE"));
  // Leaving `PLAY` removed its items, and flag 1 keeps the title from loading anything in their
  // place.
  EXPECT_FALSE(pSounds->ExistPrefix("PLAY"));
  EXPECT_FALSE(pImages->ExistPrefix("PLAY"));

  // Flag 2: the title's items outlive the state.
  ASSERT_EQ(1, g_StateMgr.SetState(GAMESTATE_TITLE, 0, nullptr, STATE_FLAG_NOREMOVE));
  EXPECT_TRUE(pSounds->ExistSound("TITLE_CLICK"));
  ASSERT_EQ(1, g_StateMgr.SetState(GAMESTATE_PLAY));
  // Items loaded under flag 2 stay after the switch to `PLAY`, alongside `PLAY`'s own.
  EXPECT_TRUE(pSounds->ExistSound("TITLE_CLICK"));
  EXPECT_NE(nullptr, pImages->GetImageSet("TITLE_BUTTONS"));
  EXPECT_NE(nullptr, pAnis->GetAni("TITLE_WAVE"));
  EXPECT_TRUE(pSounds->ExistSound("PLAY_BUILD"));

  // A state pushed over another leaves the lower state's items loaded.
  ASSERT_EQ(1, g_StateMgr.PushState(GAMESTATE_GLOBE));
  // Pushing keeps the lower state alive, so its sounds stay through both the push and the pop.
  EXPECT_TRUE(pSounds->ExistSound("PLAY_BUILD"));
  ASSERT_EQ(1, g_StateMgr.PopState());
  EXPECT_TRUE(pSounds->ExistSound("PLAY_BUILD"));
}

TEST_F(StatesTest, MissingFoldersAreTracedAndTheStateStillStarts) {
  OpenArchive({{"TITLE/SCREENS/BACK.png", "x"}});
  // The archive has no `LOADING` folder, so the state starts without a folder and its loads return
  // 0.
  ASSERT_EQ(1, g_StateMgr.SetState(GAMESTATE_LOADING));
  EXPECT_EQ(nullptr, Cur()->GetRezDir());
  EXPECT_TRUE(Traced("WARNING - Can't get rez dir for LOADING state!\n"));
  EXPECT_EQ(0, Cur()->LoadImages());
  EXPECT_EQ(0, Cur()->LoadScreen("BACK", 2, true));

  ASSERT_EQ(1, g_StateMgr.SetState(GAMESTATE_TITLE));
  EXPECT_NE(nullptr, Cur()->GetRezDir());
  // The `TITLE` folder exists but holds only `SCREENS`, so each missing subfolder is traced with a
  // count of 0.
  EXPECT_TRUE(Traced("Images sub-folder not found for TITLE state. 0 image sets added\n"));
  EXPECT_TRUE(Traced("Sounds sub-folder not found for TITLE state. 0 sounds added\n"));
  EXPECT_TRUE(Traced("Anis sub-folder not found for TITLE state. 0 anis added\n"));

  // Screen change and restoration without an images folder.
  Traces().clear();
  EXPECT_EQ(1, Cur()->OnScreenChange());
  EXPECT_TRUE(Traced("Image folder does not exist for TITLE state\n"));
  EXPECT_EQ(1, Cur()->OnRestore());
  EXPECT_EQ(1, Cur()->OnRePaint(true));
}

// "SCREENS\<name>" is looked up as PCX, then JPG, PNG, JP2 and ZIM.
TEST_F(StatesTest, ScreenPicturesAreFoundInTypeOrder) {
  // `Title` resolves to the JPG although a PNG exists, and the lookup matches the upper-case
  // folder names. `BACK` picks JP2 over ZIM, and `OVER` picks PCX over PNG. BMP is not in the
  // order, so `OTHER` finds nothing.
  OpenArchive({{"TITLE/SCREENS/TITLE.png", "png"},
               {"TITLE/SCREENS/TITLE.jpg", "jpg"},
               {"TITLE/SCREENS/BACK.zim", "zim"},
               {"TITLE/SCREENS/BACK.jp2", "jp2"},
               {"TITLE/SCREENS/MENU.zim", "zim"},
               {"TITLE/SCREENS/OVER.pcx", "pcx"},
               {"TITLE/SCREENS/OVER.png", "png"},
               {"TITLE/SCREENS/OTHER.bmp", "bmp"}});
  // Flag 1 keeps the state from loading resources, so only the screen lookup is exercised.
  ASSERT_EQ(1, g_StateMgr.SetState(GAMESTATE_TITLE, 0, nullptr, STATE_FLAG_NOLOAD));
  struct Row {
    const char* name;
    const char* type;
  };
  const Row rows[] = {{"Title", "JPG"}, {"BACK", "JP2"}, {"MENU", "ZIM"}, {"OVER", "PCX"},
                      {"OTHER", nullptr}, {"NONE", nullptr}, {"", nullptr}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    CRezItm* pItem = Cur()->FindScreenItem(r.name);
    if (!r.type) {
      EXPECT_EQ(nullptr, pItem);
    } else {
      ASSERT_NE(nullptr, pItem);
      EXPECT_EQ(CRezMgr::StrToType(r.type), pItem->GetType());
    }
  }
  EXPECT_EQ(nullptr, Cur()->FindScreenItem(nullptr));
  // A screen that is not there changes neither page nor name.
  EXPECT_EQ(0, Cur()->LoadScreen("NONE", 2, true));
  EXPECT_STREQ("", Cur()->GetScreenName());
}

// The engine frame runs only while the engine is valid and may draw.
TEST_F(StatesTest, EngineFrameRunsOnlyWhileDrawingIsAllowed) {
  ASSERT_EQ(1, g_StateMgr.SetState(GAMESTATE_TITLE));
  m_Clock.Set(5000);
  // `OnUpdate` runs the engine frame, which takes the clock's 5000 as the current time.
  EXPECT_EQ(1, Cur()->OnUpdate());
  EXPECT_EQ(5000u, CTrovObj::s_timeCur);

  m_Trov.SetNoDraw();
  m_Clock.Set(6000);
  // With drawing off the frame is skipped and the time stays at 5000. After `ClearNoDraw` it runs,
  // and the delta is 6000 − 5000 = 1000.
  Cur()->UpdateTrov32();
  EXPECT_EQ(5000u, CTrovObj::s_timeCur);
  m_Trov.ClearNoDraw();
  Cur()->UpdateTrov32();
  EXPECT_EQ(6000u, CTrovObj::s_timeCur);
  EXPECT_EQ(1000u, CTrovObj::s_timeDelta);
}

// A screen loads into the back page (2) or the work page and keeps its name.
TEST_F(StatesTest, ScreensLoadIntoTheirPage) {
  // `BACK` has a valid PNG, but its JPG comes first in the lookup order and fails to decode, and
  // there is no fall-back to the PNG.
  OpenArchive({{"TITLE/SCREENS/BACK.png", Png(1024, 768, 200)}, {"TITLE/SCREENS/BACK.jpg", "not a picture"},
               {"TITLE/SCREENS/FRONT.png", Png(1024, 768, 60)}});
  ASSERT_EQ(1, g_StateMgr.SetState(GAMESTATE_TITLE));
  CPageMgr* pPages = m_Trov.GetPageMgr();
  // The JPG item comes first and does not load: nothing changes.
  EXPECT_EQ(0, Cur()->LoadScreen("BACK", 2, true));
  EXPECT_STREQ("", Cur()->GetScreenName());

  ASSERT_EQ(1, Cur()->LoadScreen("FRONT", 2, true));
  EXPECT_STREQ("FRONT", Cur()->GetScreenName());
  CDirectSurf* pBack = pPages->GetBackPage()->GetSurface();
  ASSERT_NE(nullptr, pBack);
  // Every pixel of `FRONT` is 60 in each colour channel, with alpha read as 255.
  EXPECT_EQ(std::vector<BYTE>({60, 60, 60, 255}), PixelOf(pBack, 10, 10));
  CDirectSurf* pWork = static_cast<CVirtPage*>(pPages->GetWorkPage())->GetSurface();
  // Loading into page 2 left the work page untouched; loading with page 1 then fills it.
  EXPECT_NE(std::vector<BYTE>({60, 60, 60, 255}), PixelOf(pWork, 500, 700));
  ASSERT_EQ(1, Cur()->LoadScreen("FRONT", 1, false));
  EXPECT_EQ(std::vector<BYTE>({60, 60, 60, 255}), PixelOf(pWork, 500, 700));
}

// The developer status line needs the work page's surface.
TEST_F(StatesTest, StatusLineNeedsTheWorkPage) {
  ASSERT_EQ(1, g_StateMgr.SetState(GAMESTATE_TITLE));
  // In the fixture's starting set-up drawing succeeds. After the windowed flag is cleared and the
  // page manager is initialised at 1024×768×32, the same call returns 0.
  EXPECT_EQ(1, Cur()->DrawStatusInfo("x"));
  g_bDevMode = true;
  EXPECT_EQ(1, Cur()->OnUpdate());
  m_Trov.SetFlagsForTest(m_Trov.GetFlags() & ~TROV_FLAG_WINDOWED);
  ASSERT_EQ(1, m_Trov.GetPageMgr()->Init(1024, 768, 32, 0));
  EXPECT_EQ(0, Cur()->DrawStatusInfo("x"));
}

// One guard for the screen changes of all states: a change that starts
// while another runs returns 1 at once.
CBaseState* s_pOther = nullptr;
// The image hook calls this during the title's re-creation, so the menu's screen change starts
// while the title's is still running.
BOOL s_bInnerResult = 0;
void ChangeOther() { s_bInnerResult = s_pOther->OnScreenChange(); }

TEST_F(StatesTest, ScreenChangeWhileAnotherRunsReturnsAtOnce) {
  OpenArchive({{"TITLE/IMAGES/BUTTONS/OK1.png", Png(4, 4, 40)}, {"MENU/IMAGES/ITEMS/ONE1.png", Png(4, 4, 40)}});
  CBaseState title, menu;
  ASSERT_EQ(1, title.Init(GAMESTATE_TITLE, 0, nullptr, 0));
  ASSERT_EQ(1, menu.Init(GAMESTATE_MENU, 0, nullptr, 0));
  s_pOther = &menu;
  m_Trov.Images()->m_pHook = ChangeOther;
  // The nested call returns 1 without work, so only the title's set is re-created and the count is
  // 1.
  EXPECT_EQ(1, title.OnScreenChange());
  m_Trov.Images()->m_pHook = nullptr;
  EXPECT_EQ(1, s_bInnerResult);
  EXPECT_EQ(1, m_Trov.Images()->m_nReCreates);
  // Afterwards each state re-creates its own sets again.
  EXPECT_EQ(1, menu.OnScreenChange());
  EXPECT_EQ(2, m_Trov.Images()->m_nReCreates);
  EXPECT_TRUE(Traced("1 MENU image sets recreated due to screen change\n"));
  // Flag 1: nothing to re-create.
  CBaseState bare;
  // Flags 1 and 2 together leave the state with no loaded sets, so its screen change re-creates
  // nothing and the count stays at 2.
  ASSERT_EQ(1, bare.Init(GAMESTATE_TITLE, 0, nullptr, STATE_FLAG_NOLOAD | STATE_FLAG_NOREMOVE));
  EXPECT_EQ(1, bare.OnScreenChange());
  EXPECT_EQ(2, m_Trov.Images()->m_nReCreates);
  // The states built directly with `Init` are ended here; `g_StateMgr` does not own them.
  menu.Term();
  title.Term();
  bare.Term();
}

TEST(StateStatusLine, Text) {
  char s[64];
  // The text is `"Fps = "`, the number, the extra text and six spaces. A null extra gives the same
  // result as an empty one.
  CBaseState::FormatStatusInfo(s, sizeof(s), 60, "");
  EXPECT_STREQ("Fps = 60      ", s);
  CBaseState::FormatStatusInfo(s, sizeof(s), 7, " x=3");
  EXPECT_STREQ("Fps = 7 x=3      ", s);
  CBaseState::FormatStatusInfo(s, sizeof(s), 0, nullptr);
  EXPECT_STREQ("Fps = 0      ", s);
}

}  // namespace
