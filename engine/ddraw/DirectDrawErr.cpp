// Error reporting of the surface layer: the table of device error names and
// descriptions, the four switches (all off unless a caller turns them on),
// the optional callback, and the trace output.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "engine/ddraw/DirectDrawMgr.h"
#include "platform/MessageBox.h"

// All four switches start off and no callback is set, so until SetErrorReporting or
// SetErrorCallback runs, ReportError shows and traces nothing.
BOOL CDirectDrawMgr::s_bTraceErrors = 0;
BOOL CDirectDrawMgr::s_bMessageErrors = 0;
BOOL CDirectDrawMgr::s_bBeepErrors = 0;
BOOL CDirectDrawMgr::s_bAssertErrors = 0;
CDirectDrawMgr::ErrorCallback CDirectDrawMgr::s_pErrCallback = nullptr;
void* CDirectDrawMgr::s_pCallbackInfo = nullptr;

namespace {

// One table row holds a device result code, its symbolic name and a readable description. Both
// strings are static and are handed to callers as they are.
struct ErrorRow {
  HRESULT nCode;
  const char* sName;
  const char* sDescription;
};

// Shared description for rows that have no text of their own, so GetErrorDescription still answers
// a non-null string for them.
const char kNoMessage[] = "No message";

const ErrorRow kErrors[] = {
    {0, "DD_OK", "No error"},
    {-1, "DDERR_GENERIC", "Generic failure"},
    {-3, "DDERR_UNSUPPORTED", "Action not supported"},
    {-100, "DDERR_INVALIDCAPS", "One or more of the caps bits passed to the callback are incorrect"},
    {-108, "DDERR_OUTOFMEMORY", kNoMessage},
    {-120, "DDERR_INVALIDMODE", kNoMessage},
    {-130, "DDERR_INVALIDOBJECT", kNoMessage},
    {-145, "DDERR_INVALIDPIXELFORMAT", "Pixel format was invalid as specified."},
    {-150, "DDERR_INVALIDRECT", kNoMessage},
    {-160, "DDERR_LOCKEDSURFACES", kNoMessage},
    {-170, "DDERR_NO3D", kNoMessage},
    {-180, "DDERR_NOALPHAHW", kNoMessage},
    {-210, "DDERR_NOCOLORCONVHW", kNoMessage},
    {-212, "DDERR_NOCOOPERATIVELEVELSET",
     "Create function called without DirectDraw object method SetCooperativeLevel being called"},
    {-225, "DDERR_NOEXCLUSIVEMODE", kNoMessage},
    {-240, "DDERR_NOGDI", "There is no GDI present"},
    {-250, "DDERR_NOMIRRORHW", "Operation could not be carried out because there is no hardware present or available."},
    {-255, "DDERR_NOTFOUND", "Request item was not found"},
    {-260, "DDERR_NOOVERLAYHW", kNoMessage},
    {-280, "DDERR_NORASTEROPHW", kNoMessage},
    {-290, "DDERR_NOROTATEHW", kNoMessage},
    {-310, "DDERR_NOSTRETCHHW", kNoMessage},
    {-320, "DDERR_NOT8BITCOLOR", kNoMessage},
    {-330, "DDERR_NOTEXTUREHW", kNoMessage},
    {-335, "DDERR_NOVSYNCHW", kNoMessage},
    {-340, "DDERR_NOZBUFFERHW", kNoMessage},
    {-360, "DDERR_OUTOFCAPS", kNoMessage},
    {-380, "DDERR_OUTOFVIDEOMEMORY", kNoMessage},
    {-387, "DDERR_PALETTEBUSY", kNoMessage},
    {-430, "DDERR_SURFACEBUSY", kNoMessage},
    {-440, "DDERR_SURFACEISOBSCURED", kNoMessage},
    {-450, "DDERR_SURFACELOST", kNoMessage},
    {-460, "DDERR_SURFACENOTATTACHED", "The requested surface is not attached"},
    {-480, "DDERR_TOOBIGSIZE", kNoMessage},
    {-490, "DDERR_TOOBIGWIDTH", kNoMessage},
    {-537, "DDERR_VERTICALBLANKINPROGRESS", kNoMessage},
    {-540, "DDERR_WASTILLDRAWING", "The previous Blt which is transfering information to or from this Surface is incomplete"},
    {-560, "DDERR_XALIGN", "Rectangle provided was not horizontally aligned on a DWORD boundary"},
    {-562, "DDERR_DIRECTDRAWALREADYCREATED", kNoMessage},
    {-563, "DDERR_NODIRECTDRAWHW", kNoMessage},
    {-564, "DDERR_PRIMARYSURFACEALREADYEXISTS", "This process already has created a primary surface"},
    {-570, "DDERR_HWNDSUBCLASSED", kNoMessage},
    {-571, "DDERR_HWNDALREADYSET", kNoMessage},
    {-573, "DDERR_NOPALETTEHW", "No hardware support for 16 or 256 color palettes"},
    {-581, "DDERR_EXCLUSIVEMODEALREADYSET", kNoMessage},
    {-582, "DDERR_NOTFLIPPABLE", "An attempt has been made to flip a surface that is not flippable."},
    {-584, "DDERR_CANTDUPLICATE", kNoMessage},
    {-587, "DDERR_WRONGMODE", "This surface can not be restored because it was created in a different mode."},
};

// Scans kErrors in order and returns the first row whose code matches. Null means the code is
// outside the table, and both lookups turn that into their "Unknown" strings.
const ErrorRow* FindRow(HRESULT code) {
  for (const ErrorRow& row : kErrors)
    if (row.nCode == code) return &row;
  return nullptr;
}

// When set, every trace line goes here instead of stderr.
DDbgTraceSink s_pTraceSink = nullptr;

// There is no system beep to sound here: the switch is honoured and
// nothing is heard.
void Beep() {}

}  // namespace

void DDbgSetTraceSink(DDbgTraceSink sink) { s_pTraceSink = sink; }

void DDbgTrace(const char* format, ...) {
  // Read once, on the first trace call, so setting or clearing the environment variable later has
  // no effect for the rest of the run.
  static const bool bToStderr = std::getenv("GABLEWOOD2_DDRAW_TRACE") != nullptr;
  // With nothing listening, the call returns before paying for the formatting.
  if (!s_pTraceSink && !bToStderr) return;
  char text[1024];
  va_list args;
  va_start(args, format);
  // Output longer than 1023 characters is cut, and vsnprintf still ends the buffer with a
  // terminator.
  std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  if (s_pTraceSink)
    s_pTraceSink(text);
  else
    std::fputs(text, stderr);
}

const char* CDirectDrawMgr::GetErrorName(HRESULT code) {
  const ErrorRow* row = FindRow(code);
  return row ? row->sName : "Unknown Error Code";
}

const char* CDirectDrawMgr::GetErrorDescription(HRESULT code) {
  const ErrorRow* row = FindRow(code);
  return row ? row->sDescription : "Unknown Error Message";
}

// Replaces all four switches at once, so a caller that wants to change one must pass the other
// three again.
void CDirectDrawMgr::SetErrorReporting(BOOL trace, BOOL message, BOOL beep, BOOL assert) {
  s_bTraceErrors = trace;
  s_bMessageErrors = message;
  s_bBeepErrors = beep;
  s_bAssertErrors = assert;
}

int CDirectDrawMgr::ReportError(const char* file, int line, HRESULT code) {
  // The beep and the callback run on every report, ahead of the switch check, so a callback sees
  // each failure even with trace and message off.
  if (s_bBeepErrors) Beep();
  if (s_pErrCallback) s_pErrCallback(s_pCallbackInfo, file, line, code);
  if (!s_bTraceErrors && !s_bMessageErrors && !s_bAssertErrors) return 0;

  const char* name = GetErrorName(code);
  const char* description = GetErrorDescription(code);
  // The number shown is the code's low 16 bits read as unsigned: -108 becomes 0xFF94 and prints as
  // 65428.
  const int number = int(WORD(code));
  // The file and line are printed only when both are usable. ReportError(code) passes null and 0,
  // which gives the shorter format.
  const bool bWhere = file && line > 0;
  char text[512];

  if (s_bTraceErrors) {
    if (bWhere)
      std::snprintf(text, sizeof(text), "%s, line %i: %s (%i) - %s\n", file, line, name, number, description);
    else
      std::snprintf(text, sizeof(text), "%s (%i) - %s\n", name, number, description);
    // Passing the text through "%s" keeps a percent sign in the file name or description from
    // being read as a format.
    DDbgTrace("%s", text);
  }
  if (s_bMessageErrors) {
    if (bWhere)
      std::snprintf(text, sizeof(text), "%s, line %i\n\n%s (%i)\n\n%s", file, line, name, number, description);
    else
      std::snprintf(text, sizeof(text), "%s (%i)\n\n%s", name, number, description);
    // When both trace and message are on, the trace line is written first and then the box's
    // result is returned.
    return MessageBox(nullptr, text, "DirectDrawMgr", MB_ICONEXCLAMATION);
  }
  return 0;
}
