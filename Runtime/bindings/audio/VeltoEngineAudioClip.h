#pragma once
// The internal calls of the managed VeltoEngine.AudioClip.

#include "Runtime/player/managers/InternalCallTable.h"

void RegisterAudioClipInternalCalls(InternalCallRegistrar registrar);
