#pragma once
// The internal calls of VeltoEngine.PlayerPrefs over the platform's
// preference store. Keys and strings cross as UTF-8.

#include "Runtime/player/managers/InternalCallTable.h"

void RegisterPlayerPrefsInternalCalls(InternalCallRegistrar registrar);
