#pragma once
// The internal calls of the managed VeltoEngine.AudioChorusFilter.

#include "Runtime/player/managers/InternalCallTable.h"

void RegisterAudioChorusFilterInternalCalls(InternalCallRegistrar registrar);
