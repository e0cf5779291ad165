// CTrov: the root of the engine. It creates, owns and connects every engine
// manager and the two device managers (surfaces and sound), holds the engine
// flags, the first initialisation error and the no-draw switch, switches
// between window and full screen, and offers the frame entry points a game
// state calls once per frame: UpdateObjects, DrawFixedObjects,
// DrawDynamicObjects, FullSwap.
//
// A secondary engine (InitAsSecondary) shares everything of a running
// primary engine except its own dynamic-object, fixed-object and world
// managers.
#pragma once

#include "engine/core/FullDraw.h"
#include "engine/core/TrovObj.h"
#include "platform/Geometry.h"
#include "platform/WinTypes.h"

class CAniMgr;
class CArchiver;
struct TrovArchiveHdr_struct;
class CDirectDrawMgr;
class CDirectSoundMgrStreamRez;
class CDynamicMgr;
class CFixedMgr;
class CImageMgr;
class CLogicMgr;
class CPageMgr;
class CPal;
class CPalMgr;
class CSoundMgr;
class CWorldMgr;

// Engine flags (the word given to Init).
enum {
  TROV_FLAG_NOBACKPAGE = 0x1,
  TROV_FLAG_TWOBACKBUFFERS = 0x2,
  TROV_FLAG_DROPSOUND = 0x4,
  TROV_FLAG_NEEDSOUND = 0x8,
  TROV_FLAG_TOPDOWN = 0x20,
  TROV_FLAG_ANIUSERONCE = 0x40,
  TROV_FLAG_SOUNDCOOP2 = 0x80,
  TROV_FLAG_FIRSTIMAGEONLY = 0x100,
  TROV_FLAG_WINDOWED = 0x200,
  TROV_FLAG_SYSMEMCOPY = 0x400,
  TROV_FLAG_LOADDEFERRED = 0x800,
  TROV_FLAG_CLAMPDELAY = 0x1000,
  TROV_FLAG_SECONDARY = 0x2000
};

// Initialisation error codes.
enum {
  TROV_ERR_DYNAMICMGR = 1001,
  TROV_ERR_FIXEDMGR = 1002,
  TROV_ERR_IMAGEMGR = 1003,
  TROV_ERR_LOGICMGR = 1004,
  TROV_ERR_PALMGR = 1005,
  TROV_ERR_ANIMGR = 1006,
  TROV_ERR_WORLDMGR = 1007,
  TROV_ERR_PAGEMGR = 1008,
  TROV_ERR_NOSOUNDDEVICE = 1009,
  TROV_ERR_SOUNDMGR = 1010
};

class CTrov : public CObject {
 public:
  typedef int (*ArchiveFunc)(CTrov*, CArchiver*, int nPhase, unsigned long dwFlags, long lExtra);
  // Returns what the loader should pass on (0 when it has nothing to say).
  typedef int (*LoadProgressFunc)(CTrov*);
  typedef int (*RestorationFunc)();

  CTrov();
  virtual ~CTrov();

  virtual BOOL IsValid();
  virtual BOOL Init(HWND hWnd, int nWidth, int nHeight, int nDepth, DWORD dwFlags);
  virtual void Term();
  virtual BOOL InitAsSecondary(CTrov* pPrimary);
  virtual void TermSecondary();

  // Accessors.
  CPageMgr* GetPageMgr() const { return m_pPageMgr; }
  CDynamicMgr* GetDynamicMgr() const { return m_pDynamicMgr; }
  CFixedMgr* GetFixedMgr() const { return m_pFixedMgr; }
  CImageMgr* GetImageMgr() const { return m_pImageMgr; }
  CLogicMgr* GetLogicMgr() const { return m_pLogicMgr; }
  CPalMgr* GetPalMgr() const { return m_pPalMgr; }
  CDirectDrawMgr* GetDirectDrawMgr() const { return m_pDirectDrawMgr; }
  CDirectSoundMgrStreamRez* GetDirectSoundMgr() const { return m_pDirectSoundMgr; }
  CDirectSoundMgrStreamRez* GetDirectSoundMgrStreamRez() const { return m_pDirectSoundMgr; }
  CWorldMgr* GetWorldMgr() const { return m_pWorldMgr; }
  CSoundMgr* GetSoundMgr() const { return m_pSoundMgr; }
  CAniMgr* GetAniMgr() const { return m_pAniMgr; }
  CFullDraw& GetFullDraw() { return m_FullDraw; }
  HWND GetWindow() const { return m_hWnd; }
  DWORD GetFlags() const { return m_dwFlags; }
  BOOL IsFlagSet(DWORD dwBits) const { return (m_dwFlags & dwBits) != 0; }
  void ClearFlag(DWORD dwBits) { m_dwFlags &= ~dwBits; }
  BOOL IsWindowed() const { return IsFlagSet(TROV_FLAG_WINDOWED); }
  BOOL IsFullScreen() const { return !IsWindowed(); }
  BOOL IsSecondary() const { return IsFlagSet(TROV_FLAG_SECONDARY); }
  BOOL IsValidFast() const { return m_bValidFast; }
  int GetBitDepth() const { return m_nBitDepth; }
  static DWORD GetDeltaTime() { return CTrovObj::s_timeDelta; }
  CPal* GetActivePalette() const;
  int DeactivateObjects();

  // The first initialisation error; later codes do not replace it.
  DWORD SetInitError(DWORD dwCode);
  DWORD GetInitError() const { return m_dwInitError; }

  // Drawing switch.
  BOOL IsDrawOK() const { return m_nNoDraw == 0; }
  void SetNoDraw() { m_nNoDraw = 1; }
  void ClearNoDraw() { m_nNoDraw = 0; }
  int IsNoDraw() const { return m_nNoDraw; }
  void SetNoDraw(int nValue) { m_nNoDraw = nValue; }

  // Frame entry points.
  void UpdateObjects(int bMeasure);
  void DrawFixedObjects();
  void DrawDynamicObjects();
  void EraseObjects();
  void FullSwap();
  void Swap() { FullSwap(); }

  // Modes and devices.
  BOOL SetWindowed();
  BOOL SetFullScreen();
  BOOL ToggleScreen();
  BOOL SetResolution(int nWidth, int nHeight, int nDepth);
  void ShutdownDirectSound();
  BOOL RestartDirectSound();
  static void SetRestorationHandler(RestorationFunc pFunc);

  // Callbacks.
  void SetLoadProgressFunc(LoadProgressFunc pFunc) { m_pLoadProgressFunc = pFunc; }
  LoadProgressFunc GetLoadProgressFunc() const { return m_pLoadProgressFunc; }
  int UpdateLoadProgressFunc() { return m_pLoadProgressFunc ? m_pLoadProgressFunc(this) : 0; }
  void SetArchiveFunc(ArchiveFunc pFunc) { m_pArchiveFunc = pFunc; }
  ArchiveFunc GetArchiveFunc() const { return m_pArchiveFunc; }

  // Engine save archive: the whole object world to one file and back.
  BOOL Save(ArchiveFunc pFunc, const char* pPath, const char* pDescription, DWORD dwFlags);
  BOOL Load(ArchiveFunc pFunc, const char* pPath, DWORD dwFlags);
  BOOL LoadHeader(const char* pPath, TrovArchiveHdr_struct* pHeader, void* pBuffer, DWORD dwSize, DWORD dwFlags);
  int CallAppArchive(CArchiver* pArchiver, int nPhase, unsigned long dwFlags, long lExtra);

 protected:
  // Factories of the managers; tests replace them to make a manager fail.
  virtual CPageMgr* CreatePageMgr();
  virtual CDynamicMgr* CreateDynamicMgr();
  virtual CFixedMgr* CreateFixedMgr();
  virtual CImageMgr* CreateImageMgr();
  virtual CLogicMgr* CreateLogicMgr();
  virtual CPalMgr* CreatePalMgr();
  virtual CWorldMgr* CreateWorldMgr();
  virtual CSoundMgr* CreateSoundMgr();
  virtual CAniMgr* CreateAniMgr();
  virtual CDirectDrawMgr* CreateDirectDrawMgr();
  virtual CDirectSoundMgrStreamRez* CreateDirectSoundMgr();
  // Opens the sound device on the window; 1 on success.
  virtual BOOL OpenSoundDevice(DWORD dwCoopLevel);
  // The window's reference constant: 0 windowed, 1 full screen.
  void SetWindowRefCon(DWORD dwValue);
  // Records the code (the first one stays) and answers 0.
  BOOL InitFailed(DWORD dwCode) {
    SetInitError(dwCode);
    return 0;
  }
  // Rebuilds the pages for the mode the engine flags say (the mode switches).
  BOOL RebuildPages(int nWidth, int nHeight, int nDepth);
  // The own managers of an engine (all but the shared ones).
  BOOL InitOwnManagers(int nWidth, int nHeight);

  CPageMgr* m_pPageMgr;
  CDynamicMgr* m_pDynamicMgr;
  CFixedMgr* m_pFixedMgr;
  CImageMgr* m_pImageMgr;
  CLogicMgr* m_pLogicMgr;
  CPalMgr* m_pPalMgr;
  CDirectDrawMgr* m_pDirectDrawMgr;
  CDirectSoundMgrStreamRez* m_pDirectSoundMgr;
  CWorldMgr* m_pWorldMgr;
  CSoundMgr* m_pSoundMgr;
  CAniMgr* m_pAniMgr;
  CFullDraw m_FullDraw;
  HWND m_hWnd;
  DWORD m_dwFlags;
  DWORD m_dwInitError;
  int m_nBitDepth;
  int m_nNoDraw;
  int m_bValidFast;
  ArchiveFunc m_pArchiveFunc;
  LoadProgressFunc m_pLoadProgressFunc;
};

// The game's engine.
extern CTrov g_Trov;
