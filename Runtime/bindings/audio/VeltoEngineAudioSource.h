#pragma once
// The internal calls of the managed VeltoEngine.AudioSource: the source's
// settings, playing, pausing, stopping, one-shots, schedules and its output
// and spectrum.

#include "Runtime/player/managers/InternalCallTable.h"

void RegisterAudioSourceInternalCalls(InternalCallRegistrar registrar);
