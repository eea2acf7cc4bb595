#pragma once
// The internal calls of the managed VeltoEngine.AudioReverbFilter.

#include "Runtime/player/managers/InternalCallTable.h"

void RegisterAudioReverbFilterInternalCalls(InternalCallRegistrar registrar);
