// The game's own play parts on the play harness, in place of its recorders,
// registered as the game's start-up registers them: the sprite logics of
// goals, people, tip arrows and the bar, the bar's menus, the hints, the bar
// and the goals; with kSignsEventsScreens also the signs, the random events
// and the screens (the globe between levels).
//
// Use: make it before the harness (the logics join the engine the harness
// builds), Install() once the harness is ready; the destructor ends play and
// takes everything out again.
#pragma once

#include "platform/WinTypes.h"

namespace gwtest {

class GameParts {
 public:
  enum Set { kLessons, kSignsEventsScreens };
  explicit GameParts(Set nSet = kLessons);
  ~GameParts();
  GameParts(const GameParts&) = delete;
  GameParts& operator=(const GameParts&) = delete;

  void Install();

 private:
  Set m_nSet;
  int m_nWnd = 0;
  HWND m_hOldWnd = nullptr;
};

}  // namespace gwtest
