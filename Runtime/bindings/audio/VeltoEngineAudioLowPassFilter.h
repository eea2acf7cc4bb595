#pragma once
// The internal calls of the managed VeltoEngine.AudioLowPassFilter.

#include "Runtime/player/managers/InternalCallTable.h"

void RegisterAudioLowPassFilterInternalCalls(InternalCallRegistrar registrar);
