#pragma once
// Static managed methods called by name, for start-up and rare calls that
// keep no method record. An exception is logged and answers null.

#include "Runtime/Mono/runtime/MonoIncludes.h"

/// The method of the class found in the engine's namespaces ("VeltoEngine",
/// "VeltoEditor", "VeltoEditorInternal"); null with an error when either is missing.
MonoObject* CallStaticMethod(const char* className, const char* methodName, void** arguments);
/// The method of that name in the class, any parameter count; null with an
/// error when it is missing.
MonoObject* CallMethodInClass(MonoClass* klass, const char* methodName, void** arguments);
