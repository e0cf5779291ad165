// The engine save archive: the engine root's Save and Load, the dynamic
// manager's object headers and records, and the object and logic records.
#include "engine/core/TrovArchive.h"

#include <cstring>
#include <ctime>
#include <new>
#include <vector>

#include "engine/core/Archiver.h"
#include "engine/core/CustomSprite.h"
#include "engine/core/DynamicMgr.h"
#include "engine/core/LogicMgr.h"
#include "engine/core/MultiSprite.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "engine/world/WorldMgr.h"

namespace {

// The bytes of a readable archive not read yet.
DWORD Remaining(CArchiver* pArchiver) {
  // Clamped at zero so a position at or past the end reports nothing left instead of wrapping;
  // Load and CLogic::Load use it to reject counts and sizes that the file cannot hold.
  const DWORD dwSize = pArchiver->GetSize();
  const DWORD dwPos = pArchiver->GetPosition();
  return dwPos < dwSize ? dwSize - dwPos : 0;
}

// A name into a 128-byte field: cut to 127 characters, zero-filled.
void PutName(char* pField, const char* pName) {
  // Zero-filling first makes a terminator certain: at most 127 bytes are copied, so the last byte
  // stays 0. A null name leaves the field all zeros, which the loaders read as no name.
  memset(pField, 0, TROV_ARCHIVE_NAME_SIZE);
  if (pName) strncpy(pField, pName, TROV_ARCHIVE_NAME_SIZE - 1);
}

// A 128-byte field read from a file: the bytes after the first NUL are
// ignored, and a field without one ends at its last byte.
void TerminateName(char* pField) { pField[TROV_ARCHIVE_NAME_SIZE - 1] = 0; }

// Nine 32-bit words in a fixed order: position x and y, rectangle left, top, right and bottom,
// size cx and cy, then the index. PutLocation and ReadLocation share this order.
struct LocationRecord {
  int32_t aWords[9];
};

// Each member is narrowed to int32_t, so the record stays 36 bytes whatever the width of the
// in-memory types.
void PutLocation(LocationRecord& rec, const CLocation& loc) {
  const int32_t a[9] = {int32_t(loc.m_ptPos.x), int32_t(loc.m_ptPos.y), int32_t(loc.m_Rect.left),
                        int32_t(loc.m_Rect.top), int32_t(loc.m_Rect.right), int32_t(loc.m_Rect.bottom),
                        int32_t(loc.m_Size.cx), int32_t(loc.m_Size.cy), int32_t(loc.m_nIndex)};
  memcpy(rec.aWords, a, sizeof(a));
}

// The inverse of PutLocation, word for word. The rectangle goes through Set rather than member by
// member.
void ReadLocation(CLocation& loc, const LocationRecord& rec) {
  loc.m_ptPos.x = rec.aWords[0];
  loc.m_ptPos.y = rec.aWords[1];
  loc.m_Rect.Set(rec.aWords[2], rec.aWords[3], rec.aWords[4], rec.aWords[5]);
  loc.m_Size.cx = rec.aWords[6];
  loc.m_Size.cy = rec.aWords[7];
  loc.m_nIndex = rec.aWords[8];
}

// Left, top, right, bottom. GetRect reads the four words back in the same order.
void PutRect(int32_t* p, const CTrovRect& rect) {
  p[0] = int32_t(rect.left);
  p[1] = int32_t(rect.top);
  p[2] = int32_t(rect.right);
  p[3] = int32_t(rect.bottom);
}

void GetRect(CTrovRect& rect, const int32_t* p) { rect.Set(p[0], p[1], p[2], p[3]); }

#pragma pack(push, 1)
// Packed so that it has no padding and its size is exactly TROV_DYNAMIC_RECORD_SIZE:
// 36+128+28+52+48+32+8+36+12+12+16+12+384 = 804. The field order is the file order, and Save and
// Load must keep to it.
struct DynamicRecord {
  LocationRecord prevLocation;
  char sName[TROV_ARCHIVE_NAME_SIZE];
  uint32_t aTypes[7];  // move state, hit type, hit type flags, attack and bump type flags, move res x, y
  // The order of these 13 words is fixed only by the array that Save builds; Load reads them back
  // by the same indices.
  uint32_t aWorld[13];
  int32_t aRects[3][4];
  uint32_t aMove[8];
  int32_t aAdj[2];
  LocationRecord location;
  uint32_t aDraw[3];
  uint32_t aRle[3];
  int32_t aClip[4];
  uint32_t aIdent[3];  // id, object flags, elevator brand
  // The hit, attack and bump logic names, in that order. An all-zero name means the object had no
  // such logic.
  char aLogicNames[3][TROV_ARCHIVE_NAME_SIZE];
};

// A fixed part of 340 bytes (12 + 4×LOGIC_NUM_VARS + 8, so the assert holds only with 80
// variables), followed directly in the file by dwUserDataSize bytes of user data.
struct LogicRecord {
  uint32_t dwState;
  uint32_t dwTimeDelay;
  uint32_t dwFrameDelay;
  uint32_t aVars[LOGIC_NUM_VARS];
  uint32_t dwLinkedBrand;
  uint32_t dwUserDataSize;
};
#pragma pack(pop)

// A changed field type or count fails the build here, rather than silently moving every later byte
// of the file.
static_assert(sizeof(DynamicRecord) == TROV_DYNAMIC_RECORD_SIZE, "dynamic record layout");
static_assert(sizeof(LogicRecord) == TROV_LOGIC_RECORD_SIZE, "logic record layout");

// Object flags that describe the manager's list, not the object: a loaded
// record never changes them.
const DWORD LIST_FLAGS = DYN_UNLISTED | DYN_RESORT;

}  // namespace

// ---------------------------------------------------------------------------
// The engine root

int CTrov::CallAppArchive(CArchiver* pArchiver, int nPhase, unsigned long dwFlags, long lExtra) {
  // With no callback this returns 0, and every Save and Load chain needs each CallAppArchive to
  // succeed. So a null ArchiveFunc makes both fail, and so does any custom sprite or user class
  // that has to be made.
  if (!pArchiver || !m_pArchiveFunc) return 0;
  return m_pArchiveFunc(this, pArchiver, nPhase, dwFlags, lExtra) ? 1 : 0;
}

BOOL CTrov::Save(ArchiveFunc pFunc, const char* pPath, const char* pDescription, DWORD dwFlags) {
  if (!pPath) return 0;
  // Stored on the engine before anything else, because the dynamic manager calls back through
  // m_pTrov->CallAppArchive during the read.
  m_pArchiveFunc = pFunc;
  if (!m_pDynamicMgr || !m_pWorldMgr) return 0;
  CFileArchiver archiver;
  // The second Init argument is 0 here and 1 in Load and LoadHeader, which read the file.
  archiver.Init(pPath, 0, 0);
  if (!archiver.Open()) return 0;

  TrovArchiveHdr_struct hdr;
  // Zeroing leaves aZero, and every description byte past the copied text, as zeros in the file.
  memset(&hdr, 0, sizeof(hdr));
  hdr.dwVersion = TROV_ARCHIVE_VERSION;
  const time_t now = time(nullptr);
  struct tm date;
  localtime_r(&now, &date);
  // tm_mon counts from 0, so January is stored as 1. tm_year counts years since 1900, so 1900 is
  // added.
  hdr.dwMonth = DWORD(date.tm_mon + 1);
  hdr.dwDay = DWORD(date.tm_mday);
  hdr.dwYear = DWORD(date.tm_year + 1900);
  // At most 255 characters are copied, so the memset zero in the last byte stays as the
  // terminator.
  if (pDescription) strncpy(hdr.sDescription, pDescription, sizeof(hdr.sDescription) - 1);
  hdr.dwNumObjects = DWORD(m_pDynamicMgr->GetNumDynamicsToSave());
  // The brand counter is saved so that Load can continue numbering after the saved objects.
  hdr.dwNextBrand = CDynamic::GetStaticBrand();

  const long lNone = 0;
  // The steps run in an order that Load mirrors exactly: header, application data, object headers,
  // a pre-save pass (pointers become brands), the brand-prefixed object records, the world's data,
  // then a post-save pass. The && chain stops at the first failure and leaves a partial file,
  // which is still closed below.
  BOOL bOK = archiver.Write(&hdr, sizeof(hdr)) && CallAppArchive(&archiver, TROV_PHASE_SAVE_APP, 0, lNone) &&
             m_pDynamicMgr->WriteObjectHeaders(&archiver, dwFlags) &&
             CallAppArchive(&archiver, TROV_PHASE_PRESAVE, 0, lNone) &&
             m_pDynamicMgr->BroadcastArchive(&archiver, TROV_PHASE_PRESAVE, dwFlags) &&
             m_pWorldMgr->Archive(&archiver, TROV_PHASE_PRESAVE, dwFlags, lNone) &&
             CallAppArchive(&archiver, TROV_PHASE_SAVE, 0, lNone) && m_pDynamicMgr->WriteObjects(&archiver, dwFlags) &&
             m_pWorldMgr->Archive(&archiver, TROV_PHASE_SAVE, dwFlags, lNone) &&
             CallAppArchive(&archiver, TROV_PHASE_POSTSAVE, 0, lNone) &&
             m_pDynamicMgr->BroadcastArchive(&archiver, TROV_PHASE_POSTSAVE, dwFlags) &&
             m_pWorldMgr->Archive(&archiver, TROV_PHASE_POSTSAVE, dwFlags, lNone);
  // The object count of the header must still hold: a logic run while the
  // headers were written may have added or removed objects.
  if (bOK && DWORD(m_pDynamicMgr->GetNumDynamicsToSave()) != hdr.dwNumObjects) bOK = 0;
  // Closed on success and on failure alike.
  archiver.Close();
  return bOK;
}

// Reads only the archive header, plus the next dwSize bytes when a buffer is given. It touches no
// engine state and calls no callback.
BOOL CTrov::LoadHeader(const char* pPath, TrovArchiveHdr_struct* pHeader, void* pBuffer, DWORD dwSize, DWORD) {
  if (!pPath || !pHeader) return 0;
  CFileArchiver archiver;
  archiver.Init(pPath, 1, 0);
  if (!archiver.Open()) return 0;
  BOOL bOK = archiver.Read(pHeader, sizeof(*pHeader));
  // With a null buffer or a zero size, only the header is read.
  if (bOK && pBuffer && dwSize) bOK = archiver.Read(pBuffer, dwSize);
  archiver.Close();
  return bOK;
}

BOOL CTrov::Load(ArchiveFunc pFunc, const char* pPath, DWORD dwFlags) {
  if (!pPath) return 0;
  m_pArchiveFunc = pFunc;
  if (!m_pDynamicMgr || !m_pWorldMgr) return 0;
  CFileArchiver archiver;
  archiver.Init(pPath, 1, 0);
  if (!archiver.Open()) return 0;

  // What can be checked before anything is touched: the header, its version
  // and an object count the file can hold.
  TrovArchiveHdr_struct hdr;
  // Every check is made before any state changes. For example, 10 objects need 1600 bytes of
  // headers after the archive header. The 64-bit product keeps a count near 2^32 from wrapping
  // past the check. Brand 0 is refused because brand 0 stands for no object elsewhere.
  if (!archiver.Read(&hdr, sizeof(hdr)) || hdr.dwVersion != TROV_ARCHIVE_VERSION ||
      uint64_t(hdr.dwNumObjects) * TROV_OBJECT_HDR_SIZE > Remaining(&archiver) || hdr.dwNextBrand == 0) {
    archiver.Close();
    return 0;
  }
  // The header's address goes to the application in every load phase through lExtra.
  const long lHeader = reinterpret_cast<long>(&hdr);
  // The application can refuse the file at this point. Nothing has been changed yet, so closing
  // the file is enough.
  if (!CallAppArchive(&archiver, TROV_PHASE_LOAD_HEADER, dwFlags, lHeader)) {
    archiver.Close();
    return 0;
  }

  // The current objects are set aside, not deleted, until the file has been
  // read whole.
  const DWORD dwOldBrand = CDynamic::GetStaticBrand();
  // StashObjects unlinks every listed object and empties both maps. The file's objects are then
  // created into an empty manager, so ExistDynamic and the brand lookups see only them.
  std::vector<CDynamic*> aActive, aInactive;
  m_pDynamicMgr->StashObjects(aActive, aInactive);
  // Objects created during the load draw their brands from the saved counter. ReadObjectHeaders
  // overrides it for each saved brand in turn.
  CDynamic::SetStaticBrand(hdr.dwNextBrand);

  // A count that turns negative here is refused by ReadObjectHeaders and ReadObjects.
  const int nCount = int(hdr.dwNumObjects);
  // This mirrors Save. The headers create the objects, LOAD_CREATED lets the application and the
  // objects see them, the records fill them by brand, and POSTLOAD turns the saved brands back
  // into pointers.
  BOOL bOK = m_pDynamicMgr->ReadObjectHeaders(&archiver, nCount, dwFlags) &&
             CallAppArchive(&archiver, TROV_PHASE_LOAD_CREATED, dwFlags, lHeader) &&
             m_pDynamicMgr->BroadcastArchive(&archiver, TROV_PHASE_LOAD_CREATED, dwFlags) &&
             m_pWorldMgr->Archive(&archiver, TROV_PHASE_LOAD_CREATED, dwFlags, lHeader) &&
             CallAppArchive(&archiver, TROV_PHASE_LOAD, dwFlags, lHeader) &&
             m_pDynamicMgr->ReadObjects(&archiver, nCount, dwFlags) &&
             m_pWorldMgr->Archive(&archiver, TROV_PHASE_LOAD, dwFlags, lHeader) &&
             CallAppArchive(&archiver, TROV_PHASE_POSTLOAD, dwFlags, lHeader) &&
             m_pDynamicMgr->BroadcastArchive(&archiver, TROV_PHASE_POSTLOAD, dwFlags) &&
             m_pWorldMgr->Archive(&archiver, TROV_PHASE_POSTLOAD, dwFlags, lHeader);
  // Closed before either cleanup path, because neither path reads further.
  archiver.Close();

  // A failure at any step lands here, even after objects were created or partly filled.
  if (!bOK) {
    // Drop what was rebuilt and put the previous world back.
    m_pDynamicMgr->FreeListed();
    // The stashed objects go back as they were: the active ones into the list, the rest into the
    // world map.
    m_pDynamicMgr->RestoreObjects(aActive, aInactive);
    // Restores the counter, so brands handed out later continue the old world's numbering.
    CDynamic::SetStaticBrand(dwOldBrand);
    return 0;
  }
  // The previous objects go now, as a removal would take them: the new ones
  // step aside while the old ones, active and inactive, are deleted (with
  // their deletion calls and out of every plane's grids).
  std::vector<CDynamic*> aNew, aNewInactive;
  // The new objects step aside, so that only the old ones are listed when the deletions run.
  m_pDynamicMgr->StashObjects(aNew, aNewInactive);
  m_pDynamicMgr->RestoreObjects(aActive, aInactive);
  // Grid removal comes before FreeListed, so that no plane keeps a pointer to an object after it
  // is deleted.
  m_pWorldMgr->RemoveAllPlaneObjects();
  m_pDynamicMgr->FreeListed();
  m_pDynamicMgr->RemoveAllInactive();
  // The loaded objects become the manager's contents only after the old ones have gone.
  m_pDynamicMgr->RestoreObjects(aNew, aNewInactive);
  m_pWorldMgr->DeactivateObjects();
  return 1;
}

// ---------------------------------------------------------------------------
// The dynamic manager

std::vector<CDynamic*> CDynamicMgr::GetObjectsToSave() {
  // Walks the world map, keeping every non-null object without DYN_NOTSAVED. Each caller rebuilds
  // the list, so headers, records and broadcasts line up only while the map holds still. Load
  // finds records by brand, not by position.
  std::vector<CDynamic*> aObjects;
  POSITION pos = m_WorldMap.GetStartPosition();
  while (pos) {
    void* key = nullptr;
    void* pValue = nullptr;
    m_WorldMap.GetNextAssoc(pos, key, pValue);
    CDynamic* pObj = static_cast<CDynamic*>(pValue);
    if (pObj && !pObj->IsFlagSet(DYN_NOTSAVED)) aObjects.push_back(pObj);
  }
  return aObjects;
}

// Builds the whole list only to count it.
int CDynamicMgr::GetNumDynamicsToSave() { return int(GetObjectsToSave().size()); }

// One 160-byte header per saved object. It stops at the first failed write.
BOOL CDynamicMgr::WriteObjectHeaders(CArchiver* pArchiver, DWORD) {
  if (!pArchiver) return 0;
  for (CDynamic* pObj : GetObjectsToSave())
    if (!pObj->ArchiveObjectHeader(pArchiver)) return 0;
  return 1;
}

// Each record is preceded by its object's 4-byte brand, so that ReadObjects can find the object by
// brand and not by its place in the file.
BOOL CDynamicMgr::WriteObjects(CArchiver* pArchiver, DWORD dwFlags) {
  if (!pArchiver) return 0;
  for (CDynamic* pObj : GetObjectsToSave()) {
    const DWORD dwBrand = pObj->GetBrand();
    if (!pArchiver->Write(&dwBrand, 4)) return 0;
    if (!pObj->Archive(pArchiver, TROV_PHASE_SAVE, dwFlags, reinterpret_cast<long>(pObj))) return 0;
  }
  return 1;
}

// Sends one phase to every saved object in turn, and fails at the first object that fails. During
// a load the manager holds only the file's objects.
BOOL CDynamicMgr::BroadcastArchive(CArchiver* pArchiver, int nPhase, DWORD dwFlags) {
  if (!pArchiver) return 0;
  for (CDynamic* pObj : GetObjectsToSave())
    if (!pObj->Archive(pArchiver, nPhase, dwFlags, reinterpret_cast<long>(pObj))) return 0;
  return 1;
}

BOOL CDynamicMgr::ReadObjectHeaders(CArchiver* pArchiver, int nCount, DWORD dwFlags) {
  // A negative count, which comes from a file count above INT_MAX, fails here.
  if (!pArchiver || nCount < 0) return 0;
  for (int i = 0; i < nCount; i++) {
    TrovObjectHdr_struct hdr;
    if (!pArchiver->Read(&hdr, sizeof(hdr))) return 0;
    // Terminated before the name is passed to any creation call.
    TerminateName(hdr.sLogicName);
    // A second header with the same brand fails because the first one already created that object.
    if (hdr.dwBrand == 0 || ExistDynamic(hdr.dwBrand)) return 0;
    const DWORD dwCounter = CDynamic::GetStaticBrand();
    // The global counter is set to the saved brand so the new object takes it. The check after the
    // switch confirms that it did.
    CDynamic::SetStaticBrand(hdr.dwBrand);
    CDynamic* pObj = nullptr;
    switch (hdr.dwType) {
      // The type value alone chooses the creation call. A type outside these four creates nothing,
      // and that fails the load.
      case 5:
        pObj = AddSprite(hdr.dwID, hdr.nX, hdr.nY, hdr.nZ, hdr.sLogicName, 0);
        break;
      case 22:
        pObj = AddProg(hdr.dwID, hdr.nZ, hdr.sLogicName, 0);
        break;
      case 27:
        pObj = AddMultiSprite(hdr.dwID, hdr.nX, hdr.nY, hdr.nZ, hdr.sLogicName, 0);
        break;
      case 28: {
        CCustomSprite* pCustom = nullptr;
        // The application builds the custom sprite from dwCustomKey and returns it through the
        // pointer passed as lExtra.
        if (m_pTrov->CallAppArchive(pArchiver, TROV_PHASE_MAKE_CUSTOMSPRITE, hdr.dwCustomKey,
                                    reinterpret_cast<long>(&pCustom)) &&
            pCustom) {
          pCustom->SetID(hdr.dwID);
          if (AddCustomSprite(pCustom, hdr.nX, hdr.nY, hdr.nZ, hdr.sLogicName, 0))
            pObj = pCustom;
          else
            delete pCustom;  // not listed: still ours to free
        }
        break;
      }
      default:
        // Dots (6) and anything else are not re-created.
        break;
    }
    // The counter goes back to the file's next brand before any check can return.
    CDynamic::SetStaticBrand(dwCounter);
    // An object that was not created, or that has no logic, fails the whole load, and Load then
    // restores the previous world.
    if (!pObj || !pObj->GetLogic()) return 0;
    if (pObj->GetBrand() != hdr.dwBrand) return 0;
    // A user key of 0 means the logic had no user class when it was saved.
    if (hdr.dwUserKey != 0) {
      CUserBase* pUser = nullptr;
      if (!m_pTrov->CallAppArchive(pArchiver, TROV_PHASE_MAKE_USERCLASS, hdr.dwUserKey,
                                   reinterpret_cast<long>(&pUser)) ||
          !pUser) {
        // The callback may have failed after making a user class, so any class it returned is
        // freed here.
        delete pUser;
        return 0;
      }
      pObj->GetLogic()->SetUserClass(pUser);
    }
    (void)dwFlags;
  }
  return 1;
}

// For each record, the brand is read, the object that the headers created with that brand is
// found, and the LOAD phase is run on it. An unknown brand fails.
BOOL CDynamicMgr::ReadObjects(CArchiver* pArchiver, int nCount, DWORD dwFlags) {
  if (!pArchiver || nCount < 0) return 0;
  for (int i = 0; i < nCount; i++) {
    DWORD dwBrand = 0;
    if (!pArchiver->Read(&dwBrand, 4) || dwBrand == 0) return 0;
    CDynamic* pObj = GetWorldDynamicFromBrand(dwBrand);
    if (!pObj || !pObj->GetLogic()) return 0;
    if (!pObj->Archive(pArchiver, TROV_PHASE_LOAD, dwFlags, reinterpret_cast<long>(pObj))) return 0;
  }
  return 1;
}

// Nothing is deleted here. The callers own the pointers until RestoreObjects or the deletion steps
// in Load deal with them.
void CDynamicMgr::StashObjects(std::vector<CDynamic*>& aActive, std::vector<CDynamic*>& aInactive) {
  aActive.clear();
  aInactive.clear();
  POSITION pos = m_List.GetHeadPosition();
  while (pos) aActive.push_back(static_cast<CDynamic*>(m_List.GetNext(pos)));
  // Unlinking comes after the list is copied, so the walk is not disturbed by removals.
  for (CDynamic* pObj : aActive) Unlink(pObj);
  pos = m_WorldMap.GetStartPosition();
  while (pos) {
    void* key = nullptr;
    void* pValue = nullptr;
    m_WorldMap.GetNextAssoc(pos, key, pValue);
    aInactive.push_back(static_cast<CDynamic*>(pValue));
  }
  m_WorldMap.RemoveAll();
  m_ActiveMap.RemoveAll();
}

// Active objects are relinked into the list first, then the saved world-map contents go back into
// the map.
void CDynamicMgr::RestoreObjects(const std::vector<CDynamic*>& aActive, const std::vector<CDynamic*>& aInactive) {
  for (CDynamic* pObj : aActive) Insert(pObj, 1);
  for (CDynamic* pObj : aInactive) AddObjectToWorldMap(pObj);
}

// The loop ends only because Remove takes its object off m_List. Each pass deletes the current
// head.
void CDynamicMgr::FreeListed() {
  while (!m_List.IsEmpty()) Remove(static_cast<CDynamic*>(m_List.GetHead()));
}

// ---------------------------------------------------------------------------
// Dynamic objects

int CDynamic::ArchiveObjectHeader(CArchiver* pArchiver) {
  // Writes the 160-byte header: identity, type, the keys for the application-built classes, the
  // main logic name and the position.
  if (!pArchiver || !m_pLogic) return 0;
  // A logic still in its new state gets one update before it is described. Logic can run here, so
  // the object set can change, which Save checks afterwards.
  if (m_pLogic->GetState() == LOGIC_STATE_NEW) UpdateLogic();
  TrovObjectHdr_struct hdr;
  memset(&hdr, 0, sizeof(hdr));
  hdr.dwID = m_dwID;
  hdr.dwBrand = m_dwBrand;
  hdr.dwType = DWORD(GetType());
  // Only type 28 objects are treated as CCustomSprite. The others keep a zero key.
  if (hdr.dwType == 28) hdr.dwCustomKey = static_cast<CCustomSprite*>(this)->GetClassKey();
  if (m_pLogic && m_pLogic->GetUserClass()) hdr.dwUserKey = m_pLogic->GetUserClass()->GetClassKey();
  // The logic is written by name, and Load re-creates it from that name.
  if (m_pLogic && m_pTrov && m_pTrov->GetLogicMgr())
    PutName(hdr.sLogicName, m_pTrov->GetLogicMgr()->GetLogicName(m_pLogic));
  hdr.nX = m_nX;
  hdr.nY = m_nY;
  hdr.nZ = m_nZ;
  return pArchiver->Write(&hdr, sizeof(hdr));
}

// Runs the object's own step for the phase, then its logic-state call, then the logic's Archive
// with the same phase. Other phases, such as POSTSAVE and LOAD_CREATED, go straight to the logic.
// With no logic the result is 0.
int CDynamic::Archive(CArchiver* pArchiver, int nPhase, DWORD dwFlags, long lExtra) {
  if (!pArchiver) return 0;
  switch (nPhase) {
    case TROV_PHASE_PRESAVE:
      if (!PreSave(pArchiver)) return 0;
      CallLogicState(LOGIC_STATE_PRESAVE);
      break;
    case TROV_PHASE_SAVE:
      if (!Save(pArchiver)) return 0;
      CallLogicState(LOGIC_STATE_SAVED);
      break;
    case TROV_PHASE_LOAD:
      if (!Load(pArchiver)) return 0;
      CallLogicState(LOGIC_STATE_LOADED);
      break;
    case TROV_PHASE_POSTLOAD:
      if (!PostLoad(pArchiver)) return 0;
      CallLogicState(LOGIC_STATE_POSTLOAD);
      break;
    default:
      break;
  }
  return m_pLogic ? m_pLogic->Archive(pArchiver, nPhase, dwFlags, lExtra) : 0;
}

// A pointer cannot outlive the save, so the elevator is stored as its brand, or 0 when there is
// none, ahead of the SAVE pass that writes it.
BOOL CDynamic::PreSave(CArchiver* pArchiver) {
  if (!pArchiver) return 0;
  m_dwElevatorBrand = m_pElevator ? m_pElevator->GetBrand() : 0;
  return 1;
}

// Runs after every record has been read, so the elevator exists whatever its place in the file. A
// brand that is not found leaves the pointer null.
BOOL CDynamic::PostLoad(CArchiver* pArchiver) {
  if (!pArchiver) return 0;
  m_pElevator = nullptr;
  if (m_dwElevatorBrand && m_pTrov && m_pTrov->GetDynamicMgr())
    m_pElevator = m_pTrov->GetDynamicMgr()->GetWorldDynamicFromBrand(m_dwElevatorBrand);
  return 1;
}

BOOL CDynamic::Save(CArchiver* pArchiver) {
  if (!pArchiver) return 0;
  DynamicRecord rec;
  // Zeroed so that unused name bytes, and the names of absent logics, are written as zeros.
  memset(&rec, 0, sizeof(rec));
  PutLocation(rec.prevLocation, m_PrevLocation);
  PutName(rec.sName, m_sName);
  // Signed members are stored by their bit pattern. Load's int() casts turn them back, so -5
  // round-trips as 0xFFFFFFFB.
  const uint32_t aTypes[7] = {m_dwMoveState,      m_dwHitType,       m_dwHitTypeFlags,     m_dwAttackTypeFlags,
                              m_dwBumpTypeFlags,  uint32_t(m_nMoveResX), uint32_t(m_nMoveResY)};
  memcpy(rec.aTypes, aTypes, sizeof(aTypes));
  const uint32_t aWorld[13] = {m_dwMoveWord1,       uint32_t(m_nStartX), uint32_t(m_nStartY), uint32_t(m_nStartZ),
                               m_dwMoveWord2,       m_aMoveWords3[0],    m_aMoveWords3[1],    m_aMoveWords3[2],
                               uint32_t(m_nDamage), m_dwMoveWord4,       uint32_t(m_nHitPoints), m_aMoveWords5[0],
                               m_aMoveWords5[1]};
  memcpy(rec.aWorld, aWorld, sizeof(aWorld));
  PutRect(rec.aRects[0], m_BumpRect);
  PutRect(rec.aRects[1], m_HitRect);
  PutRect(rec.aRects[2], m_AttackRect);
  const uint32_t aMove[8] = {uint32_t(m_nSpeedX), uint32_t(m_nSpeedY), m_aMoveWords6[0], m_aMoveWords6[1],
                             m_aMoveWords6[2],    uint32_t(m_nDeltaY), m_dwMoveWord7,    m_dwMoveWord8};
  memcpy(rec.aMove, aMove, sizeof(aMove));
  rec.aAdj[0] = m_nAdjX;
  rec.aAdj[1] = m_nAdjY;
  PutLocation(rec.location, m_Location);
  rec.aDraw[0] = m_dwDrawFlags;
  rec.aDraw[1] = m_dwBlinkCount;
  rec.aDraw[2] = m_dwBlinkPeriod;
  rec.aRle[0] = uint32_t(m_nRleBlitType);
  rec.aRle[1] = m_dwRleSfxValue;
  rec.aRle[2] = uint32_t(m_bRleInfo);
  PutRect(rec.aClip, m_ClipRect);
  rec.aIdent[0] = m_dwID;
  rec.aIdent[1] = m_dwFlags;
  rec.aIdent[2] = m_dwElevatorBrand;
  CLogicMgr* pLogicMgr = m_pTrov ? m_pTrov->GetLogicMgr() : nullptr;
  // The same hit, attack and bump order as the setter table in Load.
  CLogic* apLogics[3] = {m_pHitLogic, m_pAttackLogic, m_pBumpLogic};
  for (int i = 0; i < 3; i++)
    if (apLogics[i] && pLogicMgr) PutName(rec.aLogicNames[i], pLogicMgr->GetLogicName(apLogics[i]));
  return pArchiver->Write(&rec, sizeof(rec));
}

BOOL CDynamic::Load(CArchiver* pArchiver) {
  if (!pArchiver) return 0;
  DynamicRecord rec;
  // The whole record is read before any member changes, so a short read leaves the object
  // untouched.
  if (!pArchiver->Read(&rec, sizeof(rec))) return 0;
  TerminateName(rec.sName);
  for (int i = 0; i < 3; i++) TerminateName(rec.aLogicNames[i]);
  ReadLocation(m_PrevLocation, rec.prevLocation);
  m_sName = rec.sName;
  m_dwMoveState = rec.aTypes[0];
  m_dwHitType = rec.aTypes[1];
  m_dwHitTypeFlags = rec.aTypes[2];
  m_dwAttackTypeFlags = rec.aTypes[3];
  m_dwBumpTypeFlags = rec.aTypes[4];
  m_nMoveResX = int(rec.aTypes[5]);
  m_nMoveResY = int(rec.aTypes[6]);
  m_dwMoveWord1 = rec.aWorld[0];
  m_nStartX = int(rec.aWorld[1]);
  m_nStartY = int(rec.aWorld[2]);
  m_nStartZ = int(rec.aWorld[3]);
  m_dwMoveWord2 = rec.aWorld[4];
  for (int i = 0; i < 3; i++) m_aMoveWords3[i] = rec.aWorld[5 + i];
  m_nDamage = int(rec.aWorld[8]);
  m_dwMoveWord4 = rec.aWorld[9];
  m_nHitPoints = int(rec.aWorld[10]);
  m_aMoveWords5[0] = rec.aWorld[11];
  m_aMoveWords5[1] = rec.aWorld[12];
  GetRect(m_BumpRect, rec.aRects[0]);
  GetRect(m_HitRect, rec.aRects[1]);
  GetRect(m_AttackRect, rec.aRects[2]);
  m_nSpeedX = int(rec.aMove[0]);
  m_nSpeedY = int(rec.aMove[1]);
  for (int i = 0; i < 3; i++) m_aMoveWords6[i] = rec.aMove[2 + i];
  m_nDeltaY = int(rec.aMove[5]);
  m_dwMoveWord7 = rec.aMove[6];
  m_dwMoveWord8 = rec.aMove[7];
  m_nAdjX = rec.aAdj[0];
  m_nAdjY = rec.aAdj[1];
  ReadLocation(m_Location, rec.location);
  m_dwDrawFlags = rec.aDraw[0];
  m_dwBlinkCount = rec.aDraw[1];
  m_dwBlinkPeriod = rec.aDraw[2];
  m_nRleBlitType = int(rec.aRle[0]);
  m_dwRleSfxValue = rec.aRle[1];
  m_bRleInfo = BOOL(rec.aRle[2]);
  GetRect(m_ClipRect, rec.aClip);
  m_dwID = rec.aIdent[0];
  // Bits in LIST_FLAGS come from the live object, because they describe the manager's list. If the
  // saved word has DYN_RESORT and the live one lacks it, the result lacks it.
  m_dwFlags = (rec.aIdent[1] & ~LIST_FLAGS) | (m_dwFlags & LIST_FLAGS);
  m_dwElevatorBrand = rec.aIdent[2];
  // An empty name skips its setter, so that logic stays as creation left it. A failing setter
  // returns 0 after every other member has been set.
  BOOL (CDynamic::*apSetters[3])(const char*) = {&CDynamic::SetHitLogic, &CDynamic::SetAttackLogic,
                                                  &CDynamic::SetBumpLogic};
  for (int i = 0; i < 3; i++)
    if (rec.aLogicNames[i][0] && !(this->*apSetters[i])(rec.aLogicNames[i])) return 0;
  return 1;
}

// ---------------------------------------------------------------------------
// Logics

int CLogic::Archive(CArchiver* pArchiver, int nPhase, DWORD dwFlags, long lExtra) {
  if (!pArchiver) return 0;
  BOOL bOK = 1;
  switch (nPhase) {
    case TROV_PHASE_PRESAVE:
      bOK = PreSave(pArchiver);
      break;
    case TROV_PHASE_SAVE:
      bOK = Save(pArchiver);
      break;
    case TROV_PHASE_LOAD:
      bOK = Load(pArchiver);
      break;
    case TROV_PHASE_POSTLOAD:
      bOK = PostLoad(pArchiver);
      break;
    default:
      break;
  }
  if (!bOK) return 0;
  if (m_pUserClass && !m_pUserClass->Archive(pArchiver, nPhase, dwFlags, lExtra)) return 0;
  return 1;
}

BOOL CLogic::PreSave(CArchiver* pArchiver) {
  if (!pArchiver) return 0;
  // Stored as a brand, 0 when nothing is linked, ahead of the SAVE pass that writes it.
  m_dwLinkedBrand = m_pLinked ? m_pLinked->GetBrand() : 0;
  return 1;
}

BOOL CLogic::PostLoad(CArchiver* pArchiver) {
  if (!pArchiver) return 0;
  // Cleared first, so a brand that is not found leaves no stale pointer behind.
  m_pLinked = nullptr;
  if (m_dwLinkedBrand && m_pTrov && m_pTrov->GetDynamicMgr())
    m_pLinked = m_pTrov->GetDynamicMgr()->GetWorldDynamicFromBrand(m_dwLinkedBrand);
  return 1;
}

BOOL CLogic::Save(CArchiver* pArchiver) {
  if (!pArchiver) return 0;
  LogicRecord rec;
  rec.dwState = m_dwState;
  rec.dwTimeDelay = m_dwTimeDelay;
  rec.dwFrameDelay = m_dwFrameDelay;
  memcpy(rec.aVars, m_aryVars, sizeof(rec.aVars));
  rec.dwLinkedBrand = m_dwLinkedBrand;
  // With no buffer, the size is written as 0 and no data follows.
  rec.dwUserDataSize = m_pUserData ? m_dwUserDataSize : 0;
  if (!pArchiver->Write(&rec, sizeof(rec))) return 0;
  // The user bytes follow the record directly, in the order Load reads them.
  if (rec.dwUserDataSize && !pArchiver->Write(m_pUserData, rec.dwUserDataSize)) return 0;
  return 1;
}

BOOL CLogic::Load(CArchiver* pArchiver) {
  if (!pArchiver) return 0;
  LogicRecord rec;
  if (!pArchiver->Read(&rec, sizeof(rec))) return 0;
  // A user-data size is bounded by what is left of the file.
  if (rec.dwUserDataSize > Remaining(pArchiver)) return 0;
  BYTE* pData = nullptr;
  if (rec.dwUserDataSize) {
    // nothrow turns an allocation failure into a 0 return instead of an exception.
    pData = new (std::nothrow) BYTE[rec.dwUserDataSize];
    if (!pData || !pArchiver->Read(pData, rec.dwUserDataSize)) {
      delete[] pData;
      return 0;
    }
  }
  // The old buffer is replaced only once the new one has been read whole. On failure the logic
  // keeps its old data.
  delete[] m_pUserData;
  m_pUserData = pData;
  m_dwUserDataSize = rec.dwUserDataSize;
  m_dwState = rec.dwState;
  m_dwTimeDelay = rec.dwTimeDelay;
  m_dwFrameDelay = rec.dwFrameDelay;
  memcpy(m_aryVars, rec.aVars, sizeof(m_aryVars));
  m_dwLinkedBrand = rec.dwLinkedBrand;
  return 1;
}
