#include "platform/host/HostMessageBox.h"

#include <SDL.h>

#include "platform/host/HostGL.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
HostMessageBoxShowFn s_pShow = nullptr;
}  // namespace

void HostMessageBox_SetShowFunc(HostMessageBoxShowFn pShow) { s_pShow = pShow; }

int HostMessageBox_Show(int nKind, const char* pszTitle, const char* pszText,
                        const char* const* apszButtons, int nButtons, int nDefault, int nCancel) {
  if (nButtons <= 0 || !apszButtons) return -1;
  std::vector<SDL_MessageBoxButtonData> buttons(static_cast<size_t>(nButtons));
  for (int i = 0; i < nButtons; i++) {
    SDL_MessageBoxButtonData& b = buttons[static_cast<size_t>(i)];
    b.flags = 0;
    if (i == nDefault) b.flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    if (i == nCancel) b.flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    b.buttonid = i;
    b.text = apszButtons[i] ? apszButtons[i] : "";
  }
  Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
  if (nKind == kHostAlertStop) flags = SDL_MESSAGEBOX_ERROR;
  if (nKind == kHostAlertCaution) flags = SDL_MESSAGEBOX_WARNING;
  SDL_MessageBoxData data = {};
  data.flags = flags | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
  // The game window is the parent, so a box is never hidden behind it in
  // full screen.
  data.window = HostGL_GetWindow();
  data.title = pszTitle ? pszTitle : "";
  data.message = pszText ? pszText : "";
  data.numbuttons = nButtons;
  data.buttons = buttons.data();
  int pressed = -1;
  if ((s_pShow ? s_pShow(&data, &pressed) : SDL_ShowMessageBox(&data, &pressed)) != 0) {
    fprintf(stderr, "Message box \"%s\" not shown: %s\n", data.title, SDL_GetError());
    return -1;
  }
  // Closing the box without a button counts as Escape.
  if (pressed < 0 || pressed >= nButtons) return nCancel >= 0 ? nCancel : -1;
  return pressed;
}

bool HostMessageBox_DialogsDisabled() {
  const char* v = getenv("GABLEWOOD2_NO_DIALOGS");
  return v && *v && !(v[0] == '0' && v[1] == '\0');
}
