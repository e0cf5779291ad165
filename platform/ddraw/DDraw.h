// Everything of the display device: records, display object, surfaces.
#pragma once

#include "platform/ddraw/DDrawTypes.h"
#include "platform/ddraw/DirectDraw2.h"
#include "platform/ddraw/DirectDrawPalette.h"
#include "platform/ddraw/DirectDrawSurface3.h"
