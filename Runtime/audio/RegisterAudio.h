#pragma once
// The audio module's entry in the module list: its classes, in their
// registration order, and the module interface the engine reaches audio by.

/// The classes alone, in their order (the data builder makes them without the module).
void RegisterAudioClasses();
void InitializeAudio();
void CleanupAudio();
