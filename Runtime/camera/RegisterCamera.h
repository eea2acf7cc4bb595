#pragma once
// The cameras module's entry in the engine's module list: its classes, the
// render manager and the LOD group manager, which live from engine start to
// shutdown.

void InitializeCamera();
void CleanupCamera();
