// The appeal radius (g_RadiusMgr) as the play screen's radius part.
#pragma once

// Installs the radius in g_PlayParts.
void RadiusPart_Install();
void RadiusPart_Uninstall();
