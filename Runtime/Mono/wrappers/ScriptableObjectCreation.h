#pragma once
// The three ways a script-only object (a ScriptableObject) comes into being:
// from a managed type, from a script class name, and for an instance a
// script made with `new`. Each is an engine MonoBehaviour without game
// object whose script instance is the managed object. Main thread only.

#include "Runtime/Mono/runtime/MonoIncludes.h"

#include <string>

/// The script instance of a new object of the type's class; null for a null
/// or unknown type. A class that is not a ScriptableObject, or one that
/// cannot be instantiated (abstract, generic), is reported and gives null,
/// with no engine object left behind.
MonoObject* CreateScriptableObjectFromType(MonoReflectionType* type);

/// The same for the registered script of that class name; its failures
/// (no such script, not a ScriptableObject, not compiled) are reported.
MonoObject* CreateScriptableObject(const std::string& className);

/// For an instance whose managed constructor runs without an engine object
/// (made with `new`): warns, then makes the engine object and binds the
/// instance to it. An instance that is bound already is left alone.
void CreateScriptableObjectForInstance(MonoObject* instance);
