#pragma once
// The internal calls of the managed VeltoEngine.AudioListener.

#include "Runtime/player/managers/InternalCallTable.h"

void RegisterAudioListenerInternalCalls(InternalCallRegistrar registrar);
