// The mode box, the profile list and the casual map select in the state
// table (Screens.cpp installs them with the other screens).
#pragma once

void CasualBoxes_Register();
void CasualBoxes_Unregister();
