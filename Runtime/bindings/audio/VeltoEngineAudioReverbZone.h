#pragma once
// The internal calls of the managed VeltoEngine.AudioReverbZone.

#include "Runtime/player/managers/InternalCallTable.h"

void RegisterAudioReverbZoneInternalCalls(InternalCallRegistrar registrar);
