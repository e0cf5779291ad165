// The goal manager as the play screen's goal part, and the play screen's
// answers to the goals (the town appeal, the end of the level, the mayor).
#pragma once

// Installs both where none is installed yet.
void PlayGoals_Install();
