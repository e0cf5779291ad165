/*
 * Reports version 0 on every call and queries no system.
 */
#include "lib/std/ZepGetWindowsVersion.h"

int ZepGetWindowsVersion() { return 0; }
