#pragma once

// The Windows version code; 0 here, where there is no Windows.
int ZepGetWindowsVersion();
