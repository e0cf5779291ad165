// The houses' price tags and earnings flights draw their numbers with the
// play screen's number sprites.
#pragma once

void HouseNumbers_Install();
void HouseNumbers_Uninstall();
