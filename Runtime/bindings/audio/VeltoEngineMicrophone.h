#pragma once
// The internal calls of the managed VeltoEngine.Microphone.

#include "Runtime/player/managers/InternalCallTable.h"

void RegisterMicrophoneInternalCalls(InternalCallRegistrar registrar);
