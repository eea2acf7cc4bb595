#pragma once
// The renderers module's entry in the engine's module list: its classes.

void InitializeRenderers();
void CleanupRenderers();
