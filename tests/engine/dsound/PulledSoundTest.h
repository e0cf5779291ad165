// Fixture of the sound-manager tests: the mixer runs in pull mode (the test
// mixes frames on demand) and the manager is started on no window.
#pragma once

#include <gtest/gtest.h>

#include "platform/dsound/MacDirectSound.h"
#include "platform/host/HostAudio.h"

template <class TMgr>
class PulledSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HostAudio_SetPullMode(true);
    ASSERT_TRUE(m_Mgr.Init(nullptr, DSSCL_NORMAL, 0));
  }
  void TearDown() override {
    m_Mgr.Term();
    HostAudio_SetPullMode(false);
  }

  TMgr m_Mgr;
};
