#pragma once
// The animation module's entry in the engine's module list: its classes, and
// at shutdown the binding tables made from type trees.

void InitializeAnimation();
void CleanupAnimation();
