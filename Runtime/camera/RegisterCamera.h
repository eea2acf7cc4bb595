#pragma once
// The cameras module's entry in the engine's module list: its classes.

void InitializeCamera();
void CleanupCamera();
