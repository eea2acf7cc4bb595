#pragma once
// The internal calls of VeltoEngine.Application: quitting, levels, paths,
// platform facts, the frame rate, URLs, the log callback and the user's
// authorization.

#include "Runtime/player/managers/InternalCallTable.h"

/// The engine's version text, fixed when the engine is built.
constexpr const char* kVeltoVersionText = "1.6.0f1";

void RegisterApplicationInternalCalls(InternalCallRegistrar registrar);
