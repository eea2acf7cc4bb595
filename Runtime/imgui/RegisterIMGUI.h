#pragma once
// The immediate-mode GUI module: the GUI manager behind the player's GUI
// hooks (created at engine start, queued events and the repaint each frame),
// the script behaviours' OnGUI pass and the default GUI font.

void InitializeIMGUI();
void CleanupIMGUI();
