#pragma once
// The managed GUI entry points the native GUI calls by name (the master
// event, the window delegate, the end of a body after an exception), looked
// up with the engine's assemblies. Null without a scripting runtime, as in
// the native tests, which then run the native side alone.

#include "Runtime/Mono/runtime/MonoIncludes.h"

struct CommonScriptingClasses;

const CommonScriptingClasses* GetGUIScriptingClasses();
/// GUIUtility.EndGUIFromException(exception): true when the exception was
/// the GUI's own exit; false, also without a runtime.
bool EndGUIFromException(MonoObject* exception);
