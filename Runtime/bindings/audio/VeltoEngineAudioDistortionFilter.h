#pragma once
// The internal calls of the managed VeltoEngine.AudioDistortionFilter.

#include "Runtime/player/managers/InternalCallTable.h"

void RegisterAudioDistortionFilterInternalCalls(InternalCallRegistrar registrar);
