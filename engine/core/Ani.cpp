/*
 * Turns an ANI item's bytes into a CAni. Init reads the header, copies the name, then hands each
 * command's bytes to CAniCmd::Init, which returns how many bytes it used, so the next command
 * starts right after it. The item and file overloads only fetch the bytes and call the byte
 * version. Every failure goes through Fail, which empties the animation and records the reason.
 */
#include "engine/core/Ani.h"

#include <climits>
#include <cstring>
#include <vector>

#include "engine/rezmgr/RezMgr.h"
#include "platform/ByteOrder.h"
#include "platform/mfc/File.h"

CAni::CAni() : m_dwFlags(0), m_pName(nullptr), m_fTimeFactor(1.0f), m_nEstimatedTime(0), m_pError(nullptr) {}

CAni::~CAni() { Term(); }

// Deletes the owned commands and the name. The flags, time factor and error are left as they are.
void CAni::Term() {
  for (int i = 0; i < m_Commands.GetSize(); i++) delete m_Commands[i];
  m_Commands.RemoveAll();
  delete[] m_pName;
  m_pName = nullptr;
  m_nEstimatedTime = 0;
}

// Returns 0 so callers can return it directly. The reason is set after Term, and it stays until
// the next Init.
BOOL CAni::Fail(const char* pReason) {
  Term();
  m_pError = pReason;
  return 0;
}

CAniCmd* CAni::GetCommand(int nIndex) const {
  if (nIndex < 0 || nIndex >= m_Commands.GetSize()) return nullptr;
  return m_Commands[nIndex];
}

BOOL CAni::Init(CSoundMgr* pSoundMgr, const BYTE* pData, DWORD nSize, DWORD dwFlags) {
  Term();
  m_pError = nullptr;
  m_dwFlags = dwFlags;
  m_fTimeFactor = 1.0f;
  if (!pData || nSize < ANI_HEADER_SIZE) return Fail("shorter than its header");
  // The header's flags replace dwFlags. The passed flags survive only when the data is shorter
  // than the header.
  m_dwFlags = ReadLE32(pData + 8);
  const int32_t nCount = int32_t(ReadLE32(pData + 12));
  const DWORD nNameLength = ReadLE32(pData + 16);
  if (nCount <= 0) return Fail("no commands");
  // The check at 669 makes nSize at least 32, so this subtraction cannot wrap.
  if (nNameLength > nSize - ANI_HEADER_SIZE) return Fail("name runs past the end");
  DWORD nPos = ANI_HEADER_SIZE + nNameLength;
  // Every command takes 20 bytes at least.
  if (DWORD(nCount) > (nSize - nPos) / ANICMD_SIZE) return Fail("fewer commands than the header counts");
  if (nNameLength > 0) {
    m_pName = new char[nNameLength + 1];
    memcpy(m_pName, pData + ANI_HEADER_SIZE, nNameLength);
    m_pName[nNameLength] = 0;
  }
  long long nEstimate = 0;
  for (int32_t i = 0; i < nCount; i++) {
    CAniCmd* pCmd = new CAniCmd();
    // A return of 0 means the command or its sound list did not fit in the bytes that remain.
    const DWORD nUsed = pCmd->Init(pSoundMgr, pData + nPos, nSize - nPos);
    if (!nUsed) {
      delete pCmd;
      return Fail("a command or its sound list runs past the end");
    }
    m_Commands.Add(pCmd);
    // Kept within an int however many commands an item holds.
    if (nEstimate < INT_MAX) nEstimate += pCmd->GetEstimatedTime();
    nPos += nUsed;
  }
  // The sum stops once it reaches INT_MAX, so the stored value is capped there.
  m_nEstimatedTime = nEstimate < INT_MAX ? int(nEstimate) : INT_MAX;
  return 1;
}

BOOL CAni::Init(CSoundMgr* pSoundMgr, CRezItm* pItem, DWORD dwFlags) {
  if (!pItem || pItem->GetType() != ANI_REZTYPE) return Fail("not an animation item");
  const BYTE* pData = pItem->Load();
  if (!pData) return Fail("no data");
  // The header supplies the flags, so 0 is passed.
  const BOOL bResult = Init(pSoundMgr, pData, pItem->GetSize(), 0);
  (void)dwFlags;
  // Init keeps copies of the name and sound names, so the item's data can be unloaded afterwards.
  pItem->UnLoad();
  return bResult;
}

BOOL CAni::Init(CSoundMgr* pSoundMgr, const char* pPath, DWORD dwFlags) {
  (void)dwFlags;
  if (!pPath) return Fail("no file");
  CFile file;
  if (!file.Open(pPath, CFile::modeRead)) return Fail("the file cannot be opened");
  const unsigned long nLength = file.GetLength();
  // The vector gets at least one byte, so data() is usable; an empty file still fails on the next
  // line.
  std::vector<BYTE> bytes(nLength ? nLength : 1);
  if (nLength == 0 || file.Read(bytes.data(), nLength) != nLength) return Fail("the file cannot be read");
  file.Close();
  return Init(pSoundMgr, bytes.data(), DWORD(nLength), 0);
}
