#pragma once
// The GUI module's registration in the module list: the screen-space element
// classes and the GUI layer, and the camera's hook that draws a camera's
// GUI layer after its image filters.

void InitializeGUI();
void CleanupGUI();
