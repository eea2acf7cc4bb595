#pragma once
// The internal calls of VeltoEngine.GUIStyle that its serialized fields need:
// the native style's creation and release and its plain settings.

#include "Runtime/player/managers/InternalCallTable.h"

void RegisterGUIStyleInternalCalls(InternalCallRegistrar registrar);
