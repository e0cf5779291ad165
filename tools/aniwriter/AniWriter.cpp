/*
 * Turns animation commands into the bytes of an animation file, and parses the one-line text form
 * of a command. ParseCommand fills one Command from key=value pairs, mapping enum names through
 * the name tables and range-checking numbers. Callers collect the commands with AddCommand. Write
 * then lays out the 32-byte header and the name, then each command as ten little-endian 16-bit
 * words, followed by its NUL-terminated sound list when it has one.
 */
#include "tools/aniwriter/AniWriter.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

// The low byte goes first, so the file is little-endian whatever the host byte order.
void Put16(std::string& out, uint16_t n) {
  out.push_back(char(n & 0xFF));
  out.push_back(char(n >> 8));
}

// Four bytes from low to high: 0x12345678 is written as 78 56 34 12.
void Put32(std::string& out, uint32_t n) {
  for (int i = 0; i < 4; i++) out.push_back(char((n >> (8 * i)) & 0xFF));
}

struct NamedValue {
  const char* sName;
  int nValue;
};

const NamedValue s_Actions[] = {{"none", 0}, {"next", 1}, {"prev", 2},    {"set", 3},
                                {"first", 4}, {"last", 5}, {"forward", 6}, {"back", 7}};
const NamedValue s_States[] = {{"next", 0},        {"untilimage", 1}, {"untilfirst", 2},
                               {"untillast", 3},   {"untilfirst+1", 4}, {"untillast-1", 5},
                               {"repeat", 6},      {"jumpto1", 7},    {"restart", 8},
                               {"stop", 9}};
const NamedValue s_Coords[] = {{"none", 0}, {"adjust", 1}, {"move", 2}, {"set", 3}};

// A name from the table is tried before any number; otherwise the whole text must be a decimal in
// [nMin, nMax]. For the state key, "repeat" gives 6 and "6" gives 6, while "6x" and "70000" fail.
bool ParseNumber(const std::string& sValue, const NamedValue* pNames, size_t nNames, long nMin, long nMax,
                 long& nOut) {
  for (size_t i = 0; i < nNames; i++)
    if (sValue == pNames[i].sName) {
      nOut = pNames[i].nValue;
      return true;
    }
  // strtol on an empty string consumes nothing and leaves pEnd on the terminator, so without this
  // check "" would parse as 0.
  if (sValue.empty()) return false;
  char* pEnd = nullptr;
  long n = strtol(sValue.c_str(), &pEnd, 10);
  // Any character left after the digits rejects the value, as does a number outside the range.
  if (*pEnd != 0 || n < nMin || n > nMax) return false;
  nOut = n;
  return true;
}

}  // namespace

void CAniWriter::Clear() {
  m_sName.clear();
  m_nFlags = 0;
  m_Commands.clear();
}

std::string CAniWriter::Write(std::string& sError) const {
  if (m_Commands.empty()) {
    sError = "an animation needs at least one command";
    return std::string();
  }
  std::string out;
  // Two zero words, the flags, the command count and the name length make 20 bytes, and 12 zero
  // bytes bring the header to 32. The name follows without a terminator, since its length is
  // stored.
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, m_nFlags);
  Put32(out, uint32_t(m_Commands.size()));
  Put32(out, uint32_t(m_sName.size()));
  out.append(12, '\0');
  out += m_sName;
  for (const Command& cmd : m_Commands) {
    // The sound list is written NUL-terminated, so a NUL inside it would cut the list short when
    // read.
    if (cmd.sSounds.find('\0') != std::string::npos) {
      sError = "a sound list holds a NUL byte";
      return std::string();
    }
    uint16_t nFlags = cmd.nFlags;
    // The sounds flag is made to match the list, whatever the caller set: it is set when there are
    // sounds and cleared when there are none.
    if (cmd.sSounds.empty())
      nFlags &= uint16_t(~kFlagSounds);
    else
      nFlags |= kFlagSounds;
    Put16(out, nFlags);
    // Nine fields follow the flags in this fixed order, giving ten 16-bit words, or 20 bytes per
    // command.
    for (int16_t n : {cmd.nAction, cmd.nState, cmd.nCoord, cmd.nImage, cmd.nDelay, cmd.nUser, cmd.nX, cmd.nY,
                      cmd.nSpare})
      Put16(out, uint16_t(n));
    if (!cmd.sSounds.empty()) {
      out += cmd.sSounds;
      out.push_back('\0');
    }
  }
  return out;
}

bool CAniWriter::ParseCommand(const std::string& sLine, Command& cmd, std::string& sError) {
  // Fields not named on the line keep the Command defaults of 0 and an empty sound list.
  cmd = Command();
  size_t i = 0;
  while (i < sLine.size()) {
    while (i < sLine.size() && isspace(static_cast<unsigned char>(sLine[i]))) i++;
    // A '#' where a key would start ends the line, so comments may trail the pairs.
    if (i >= sLine.size() || sLine[i] == '#') break;
    size_t nEq = sLine.find('=', i);
    if (nEq == std::string::npos) {
      sError = "expected key=value at '" + sLine.substr(i) + "'";
      return false;
    }
    std::string sKey = sLine.substr(i, nEq - i);
    std::string sValue;
    i = nEq + 1;
    // A quoted value may hold blanks and ends at the next quote; an unquoted value ends at the
    // first blank.
    if (i < sLine.size() && sLine[i] == '"') {
      size_t nEnd = sLine.find('"', i + 1);
      if (nEnd == std::string::npos) {
        sError = "unterminated quote";
        return false;
      }
      sValue = sLine.substr(i + 1, nEnd - i - 1);
      i = nEnd + 1;
    } else {
      size_t nEnd = i;
      while (nEnd < sLine.size() && !isspace(static_cast<unsigned char>(sLine[nEnd]))) nEnd++;
      sValue = sLine.substr(i, nEnd - i);
      i = nEnd;
    }
    long n = 0;
    bool bOk = true;
    if (sKey == "sounds") {
      cmd.sSounds = sValue;
    } else if (sKey == "flags") {
      // Flags are unsigned 16-bit, so they take 0 to 65535 and have no names.
      bOk = ParseNumber(sValue, nullptr, 0, 0, 0xFFFF, n);
      cmd.nFlags = uint16_t(n);
    } else if (sKey == "action") {
      bOk = ParseNumber(sValue, s_Actions, sizeof(s_Actions) / sizeof(s_Actions[0]), -32768, 32767, n);
      cmd.nAction = int16_t(n);
    } else if (sKey == "state") {
      bOk = ParseNumber(sValue, s_States, sizeof(s_States) / sizeof(s_States[0]), -32768, 32767, n);
      cmd.nState = int16_t(n);
    } else if (sKey == "coord") {
      bOk = ParseNumber(sValue, s_Coords, sizeof(s_Coords) / sizeof(s_Coords[0]), -32768, 32767, n);
      cmd.nCoord = int16_t(n);
    } else {
      // The remaining keys are plain signed 16-bit numbers without names; a key matching none of
      // them leaves pField null and is rejected.
      int16_t* pField = sKey == "image"   ? &cmd.nImage
                        : sKey == "delay" ? &cmd.nDelay
                        : sKey == "user"  ? &cmd.nUser
                        : sKey == "x"     ? &cmd.nX
                        : sKey == "y"     ? &cmd.nY
                        : sKey == "spare" ? &cmd.nSpare
                                          : nullptr;
      if (!pField) {
        sError = "unknown key '" + sKey + "'";
        return false;
      }
      bOk = ParseNumber(sValue, nullptr, 0, -32768, 32767, n);
      *pField = int16_t(n);
    }
    // The value is reported as written, for example "bad value 'x' for delay".
    if (!bOk) {
      sError = "bad value '" + sValue + "' for " + sKey;
      return false;
    }
  }
  return true;
}
