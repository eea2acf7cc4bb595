#pragma once
// The internal calls of the managed VeltoEngine.AudioSettings.

#include "Runtime/player/managers/InternalCallTable.h"

void RegisterAudioSettingsInternalCalls(InternalCallRegistrar registrar);
