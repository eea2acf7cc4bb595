#pragma once
// The internal calls of the managed VeltoEngine.AudioEchoFilter.

#include "Runtime/player/managers/InternalCallTable.h"

void RegisterAudioEchoFilterInternalCalls(InternalCallRegistrar registrar);
