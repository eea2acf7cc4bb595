#pragma once
// The internal calls of the scripts' device classes: Handheld, iPhoneUtils,
// TouchScreenKeyboard and iPhoneKeyboard over the shell's movie, indicator
// and keyboard (ScriptDeviceServices), iPhone, iPhoneInput and
// iPhoneSettings over the platform layer's device, input and location.

#include "Runtime/player/managers/InternalCallTable.h"

void RegisterHandheldInternalCalls(InternalCallRegistrar registrar);
void RegisteriPhoneUtilsInternalCalls(InternalCallRegistrar registrar);
void RegisterTouchScreenKeyboardInternalCalls(InternalCallRegistrar registrar);
void RegisteriPhoneKeyboardInternalCalls(InternalCallRegistrar registrar);
void RegisteriPhoneInternalCalls(InternalCallRegistrar registrar);
void RegisteriPhoneInputInternalCalls(InternalCallRegistrar registrar);
void RegisteriPhoneSettingsInternalCalls(InternalCallRegistrar registrar);
