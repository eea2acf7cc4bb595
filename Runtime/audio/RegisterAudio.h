#pragma once
// The audio module's entry in the module list: its classes, in their
// registration order, and the module interface the engine reaches audio by.

void InitializeAudio();
void CleanupAudio();
