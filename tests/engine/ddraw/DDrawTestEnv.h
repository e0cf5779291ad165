// Shared set-up of the surface tests: SDL's video (the display object asks
// it for the desktop mode) and a started manager.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/ddraw/DirectDrawMgr.h"
#include "engine/ddraw/DirectSurf.h"

namespace ddtest {

typedef std::vector<BYTE> Bytes;

class DDrawTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { SDL_InitSubSystem(SDL_INIT_VIDEO); }
  void SetUp() override { ASSERT_TRUE(m_mgr.Init(nullptr, 0, 0, 0, 0, DDSCL_NORMAL)); }

  // The 4 bytes of pixel (x, y) of a 32-bit surface.
  static std::vector<int> Px(CDirectSurf* s, int x, int y) {
    BYTE* p = s->LockBytes(nullptr);
    std::vector<int> v;
    if (p) {
      const BYTE* q = p + s->GetIndex(x, y);
      v = {q[0], q[1], q[2], q[3]};
      s->Unlock();
    }
    return v;
  }

  CDirectDrawMgr m_mgr;
};

inline void Put16(Bytes& b, size_t at, unsigned v) {
  b[at] = BYTE(v);
  b[at + 1] = BYTE(v >> 8);
}
inline void Put32(Bytes& b, size_t at, unsigned v) {
  for (int i = 0; i < 4; i++) b[at + i] = BYTE(v >> (8 * i));
}

}  // namespace ddtest
