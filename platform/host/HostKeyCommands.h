// The command ids that key equivalents send (WM_COMMAND), in one place: the
// key table of the host and the game's command table both name them from
// here. The numbers are the game's and never change.
#pragma once

enum enHostKeyCommand {
  KEYCMD_QUIT = 40002,
  KEYCMD_ABOUT = 40007,
  KEYCMD_TOGGLE_SCREEN = 40009,
  KEYCMD_OPTIONS = 40014,
  KEYCMD_REPAINT = 42059,
  KEYCMD_HELP = 42060,
  KEYCMD_PASTE = 42104
};
