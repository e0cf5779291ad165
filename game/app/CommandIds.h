// The ids of the game's commands (WM_COMMAND), of the play screen's own
// controls and of the play state's sub-states, by name. The numbers are the
// ones the game's windows, signs, boxes and cheat words post, so they never
// change; the game and the tests both use these names. Every number that
// one folder posts and another answers has its one name here; a number that
// stays within one screen or manager is named there.
#pragma once

#include "platform/host/HostKeyCommands.h"

// Commands the game manager answers whatever the state (and the states that
// pass them on to it).
enum enGameCommandID {
  GAMECMD_LOGOTITLE = 40001,  // the title screen, as GAMECMD_TITLE
  GAMECMD_QUIT = KEYCMD_QUIT,
  GAMECMD_ABOUT = KEYCMD_ABOUT,
  GAMECMD_NEWGAME = 40005,
  GAMECMD_TOGGLE_SCREEN = KEYCMD_TOGGLE_SCREEN,
  GAMECMD_TITLE = 40012,
  GAMECMD_OPTIONS = KEYCMD_OPTIONS,
  GAMECMD_SETSTATE = 42023,   // enter the game state in the parameter
  GAMECMD_BOXANSWER = 42045,  // a message box was answered (parameter: the box id)
  GAMECMD_MENU = 42047,
  GAMECMD_OPTIONSSTATE = 42057,
  GAMECMD_REPAINT = KEYCMD_REPAINT,  // the current screen is drawn again whole
  GAMECMD_HELP = KEYCMD_HELP,
  GAMECMD_SCORENAME = 42069,  // the score-name entry
  GAMECMD_SCORES = 42070,     // the score tables
  GAMECMD_EMAILCAPTUREEXIT = 42085,
  GAMECMD_EMAILCAPTURE = 42086,
  GAMECMD_MOREGAMES = 42094,
  GAMECMD_NETCHECKEXIT = 42097,  // the net-check box closed (parameter: its answer)
  GAMECMD_NONETEXIT = 42098,     // the no-net box closed (parameter: its answer)
  GAMECMD_MENUITEM6 = 43039,     // the sixth key-menu item: nothing answers it
  GAMECMD_MENUITEM3 = 43041,     // the third key-menu item: nothing answers it
  GAMECMD_LOADGAME = 43042,      // continue the saved game
  GAMECMD_LOADERROR = 43090,     // a saved game could not be loaded: tell the player
  GAMECMD_PASTE = KEYCMD_PASTE,  // the text-entry boxes insert the clipboard
  GAMECMD_TELLFRIEND = 45174,    // the tell-a-friend form is sent
  GAMECMD_UNANSWERED = 45021     // a developer word's command that nothing answers
};

// The options box: it posts OPTCMD_CLOSED with the button that closed it
// (OPTCMD_CLEARRECORDS asks the game manager to clear the score tables).
enum enOptionsCommandID { OPTCMD_CLOSED = 42054, OPTCMD_CLEARRECORDS = 42162 };

// Message boxes: the buttons every box may carry, and the ids of the boxes
// that more than one part of the game opens and answers.
enum enBoxCommandID {
  MBCMD_OK = 42032,
  MBCMD_CANCEL = 42033,
  MBCMD_YES = 42036,
  MBCMD_NO = 42037,
  GAMEBOX_QUIT = 42046,  // "Really quit?"
  GAMEBOX_OK = 42064     // a box with OK alone (what it tells varies)
};

// The in-game menu's choices: the menu posts PLAYCMD_MENUBUTTON with one of
// them, and the play screen acts on it.
enum enMenuCommandID {
  MENUCMD_ENDGAME = 42048,
  MENUCMD_QUIT = 42049,
  MENUCMD_HELP = 42050,
  MENUCMD_OPTIONS = 42051,
  MENUCMD_RESUME = 42052,
  MENUCMD_QUITSAVE = 44092,
  MENUCMD_RESETTIPS = 44093,
  MENUCMD_RESTART = 45241
};

// Commands the play state posts and answers.
enum enPlayCommandID {
  PLAYCMD_SCOREADD = 40010,  // the score + the parameter
  PLAYCMD_QUITBOX = 40013,      // the quit box (a fail sign's Quit)
  PLAYCMD_MENU = 40019,         // the in-game menu (its button, Esc)
  PLAYCMD_NOTHING = 40020,      // accepted without effect
  PLAYCMD_SETSUBSTATE = 42021,  // enter the sub-state in the parameter
  PLAYCMD_DEVMODE = 42039,     // developer mode on or off
  PLAYCMD_MENUBUTTON = 42053,  // the in-game menu's choice (parameter: its button)
  PLAYCMD_BOX42130_ANSWER = 42131,  // accepted without effect
  PLAYCMD_MOREPOWERUPS = 42192,
  PLAYCMD_HELPCLOSED = 42200,    // the help box closed: accepted without effect
  PLAYCMD_SIGNSUBSTATE = 43034,  // a sign's button: enter the sub-state in the parameter
  PLAYCMD_SUBSTATE4 = 43035,     // enter sub-state 4, which is none
  PLAYCMD_SAVEANDLEAVE = 43040,
  PLAYCMD_DELAYSUBSTATE = 43067,  // the sub-state in the parameter after 500 ms
  PLAYCMD_MINIMIZE = 43079,
  PLAYCMD_CLOSE = 43080,  // the window's close button: the quit box
  PLAYCMD_NEXTLEVEL = 43142,
  PLAYCMD_RELEASEDEBUG = 44056,
  PLAYCMD_POPUPTIP_BOX = 44068,
  PLAYCMD_FPS = 44094,
  PLAYCMD_BLIT_AUTO = 44095,  // 44095..44099: the blitter's instruction set
  PLAYCMD_BLIT_0 = 44096,
  PLAYCMD_BLIT_1 = 44097,
  PLAYCMD_BLIT_3 = 44098,
  PLAYCMD_BLIT_4 = 44099,
  PLAYCMD_FINISHLEVEL = 44204,  // cheat: pass the level being played
  PLAYCMD_FAILLEVEL = 44205,    // cheat: fail the level
  PLAYCMD_SCORESUB = 44210,     // the score - the parameter, never below 0
  PLAYCMD_TOGGLEAMBIENT = 44233,
  PLAYCMD_NEXTLEVEL_POSTED = 45043,  // as the next level, through a posted sub-state
  PLAYCMD_POPUPTIP_SPRITE = 45102,
  PLAYCMD_POPUPTIP_SIGN = 45103,
  PLAYCMD_TIPSIGN_OK = 45104,
  PLAYCMD_TIPSIGN_DISABLE = 45105,  // the tip sign's OK and tips off
  PLAYCMD_MUSIC_MUTE = 45106,
  PLAYCMD_MUSIC_UNMUTE = 45107,
  PLAYCMD_NEXTTHEME = 45229,
  PLAYCMD_SKIPINSTRUCTIONS = 45233,
  PLAYCMD_DEMOLISHCHEAT = 45234,
  PLAYCMD_CITYGIFT = 45235,
  PLAYCMD_TOGLOBE = 45238,  // next level, saved, through the transition to the globe
  PLAYCMD_NEXTCITY = 45242,
  PLAYCMD_PREVCITY = 45243,
  PLAYCMD_TOGLOBE_NOW = 45244,
  PLAYCMD_CASHCHEAT = 45245,
  PLAYCMD_SUPPLIESCHEAT = 45246,
  PLAYCMD_LETTER = 45247,     // open the letter of a plot's mail
  PLAYCMD_MAILMONEY = 45248,  // money from the mail screen (parameter: the amount)
  PLAYCMD_TRANSITION = 45249,
  PLAYCMD_SKIPTUTORIAL = 45251,  // the skip-tutorial button: ask first
  PLAYCMD_RATINGSIGN = 45253,
  PLAYCMD_ROYALTYCHECK = 45254,
  PLAYCMD_UNLOCKLEVEL30 = 45256
};

// The play screen's own controls.
enum enPlayControlID {
  PLAYCTRL_SAVE = 1010,
  PLAYCTRL_MINIMIZE = 2802,
  PLAYCTRL_CLOSE = 2803,
  PLAYCTRL_MUSICMUTE = 2806,
  // These three post their own id: the command of the same name.
  PLAYCTRL_MENU = PLAYCMD_MENU,
  PLAYCTRL_HELP = GAMECMD_HELP,
  PLAYCTRL_SKIPTUTORIAL = PLAYCMD_SKIPTUTORIAL
};

// The logic state in which the characters and their speech bubbles show
// and take clicks.
enum { PLAYLOGIC_SHOWN = 15 };

// The play state's sub-states.
enum enPlaySubState {
  PLAYSUB_NONE = 0,
  PLAYSUB_RESET = 1,
  PLAYSUB_PLAY = 2,
  PLAYSUB_LEVEL_PREPASS = 5,
  PLAYSUB_LEVEL_EARNINGS = 6,
  PLAYSUB_LEVEL_PASS = 7,
  PLAYSUB_LEVEL_FAIL = 8,
  PLAYSUB_INTRO_LEVEL = 9,
  PLAYSUB_INTRO_GAMEPLAY = 10,
  PLAYSUB_INTRO_GO = 11,
  PLAYSUB_TRANSITION = 12,
  PLAYSUB_OVER_NAME = 13,
  PLAYSUB_OVER_FINAL = 14,
  PLAYSUB_EXITING = 99
};
