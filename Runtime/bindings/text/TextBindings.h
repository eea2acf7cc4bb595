#pragma once
// The internal calls behind the managed GUI element, GUI layer, font and
// text generator classes, one registration per managed class.

#include "Runtime/Mono/runtime/MonoInternalCalls.h"

void RegisterGUIElementInternalCalls(InternalCallRegistrar registrar);
void RegisterFontInternalCalls(InternalCallRegistrar registrar);
void RegisterTextGeneratorInternalCalls(InternalCallRegistrar registrar);

/// Installs the font module's rebuild notice: the font's managed
/// InvokeFontTextureRebuildCallback_Internal, when a wrapper exists.
void InstallFontRebuildCallback();
void RemoveFontRebuildCallback();
