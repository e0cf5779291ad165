// Starts the framework demonstration: a 1024 x 768 window that changes
// colour on clicks and keys. --exit-after MS closes it by itself (posted from
// another thread), for scripted runs.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "game/DemoApp.h"
#include "lib/framework/ZepGameWnd.h"
#include "platform/WinMessages.h"

int main(int argc, char** argv) {
  long exitAfter = -1;
  for (int i = 1; i < argc; i++) {
    if (strcmp(argv[i], "--exit-after") == 0 && i + 1 < argc) {
      exitAfter = strtol(argv[++i], nullptr, 10);
    } else {
      fprintf(stderr, "usage: %s [--exit-after MS]\n", argv[0]);
      return 2;
    }
  }

  CDemoApp app;
  if (!app.Init(argv, "Gablewood 2: Valley Pride", "GABLEWOOD2", "",
                ZEPGAMEAPP_WINDOWED | ZEPGAMEAPP_CENTERED, 1024, 768)) {
    fprintf(stderr, "gablewood2: could not open the window\n");
    return 1;
  }

  std::thread closer;
  if (exitAfter >= 0) {
    HWND wnd = app.GetGameWnd();
    closer = std::thread([wnd, exitAfter] {
      std::this_thread::sleep_for(std::chrono::milliseconds(exitAfter));
      PostMessage(wnd, WM_CLOSE, 0, 0);
    });
  }
  int result = app.Run() ? 0 : 1;
  if (closer.joinable()) closer.join();
  app.Term();
  printf("gablewood2: closed\n");
  return result;
}
