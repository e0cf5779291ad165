// Writes animation files (.ANI items): a 32-byte header, the animation's
// name, then one 20-byte command after another, each optionally followed by
// its sound list. All numbers little-endian.
//
//   CAniWriter ani;
//   ani.SetName("GAME_CYCLE100");
//   CAniWriter::Command cmd;
//   cmd.nAction = CAniWriter::kActionNext;
//   cmd.nDelay = 100;
//   cmd.nState = CAniWriter::kStateRepeat;
//   ani.AddCommand(cmd);
//   std::string sBytes = ani.Write();
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CAniWriter {
 public:
  // Command flags.
  enum { kFlagFrameDelay = 1, kFlagSounds = 2, kFlagDirectional = 4, kFlagVisibleOnly = 8 };
  // Actions on the sprite's image.
  enum {
    kActionNone = 0, kActionNext = 1, kActionPrev = 2, kActionSet = 3, kActionFirst = 4, kActionLast = 5,
    kActionForward = 6, kActionBack = 7
  };
  // What happens after a command.
  enum {
    kStateNext = 0, kStateUntilImage = 1, kStateUntilFirst = 2, kStateUntilLast = 3, kStateUntilFirstPlus1 = 4,
    kStateUntilLastMinus1 = 5, kStateRepeat = 6, kStateJumpTo1 = 7, kStateRestart = 8, kStateStop = 9
  };
  // Coordinate modes.
  enum { kCoordNone = 0, kCoordAdjust = 1, kCoordMove = 2, kCoordSet = 3 };

  struct Command {
    uint16_t nFlags = 0;  // kFlagSounds is set by Write when sSounds is not empty
    int16_t nAction = 0;
    int16_t nState = 0;
    int16_t nCoord = 0;
    int16_t nImage = 0;
    int16_t nDelay = 0;
    int16_t nUser = 0;
    int16_t nX = 0;
    int16_t nY = 0;
    int16_t nSpare = 0;
    // Sound names separated by blanks; written with a NUL after it.
    std::string sSounds;
  };

  CAniWriter() : m_nFlags(0) {}

  void Clear();
  void SetName(const std::string& sName) { m_sName = sName; }
  void SetFlags(uint32_t nFlags) { m_nFlags = nFlags; }
  void AddCommand(const Command& cmd) { m_Commands.push_back(cmd); }
  const std::vector<Command>& GetCommands() const { return m_Commands; }

  // The file's bytes; empty (and sError set) when it cannot be written: no
  // command, or a sound list holding a NUL byte.
  std::string Write(std::string& sError) const;

  // Reads one line of the command text of the content sources, for example
  //   action=1 delay=100 state=6
  //   action=3 image=12 delay=1500 sounds="DOOR1 DOOR2" flags=8
  // Keys: flags action state coord image delay user x y spare sounds, and the
  // names of the enums above as values ("next", "repeat"...). False with
  // sError set for an unknown key, value or a number out of range.
  static bool ParseCommand(const std::string& sLine, Command& cmd, std::string& sError);

 private:
  std::string m_sName;
  uint32_t m_nFlags;
  std::vector<Command> m_Commands;
};
