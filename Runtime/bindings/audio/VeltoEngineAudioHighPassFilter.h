#pragma once
// The internal calls of the managed VeltoEngine.AudioHighPassFilter.

#include "Runtime/player/managers/InternalCallTable.h"

void RegisterAudioHighPassFilterInternalCalls(InternalCallRegistrar registrar);
