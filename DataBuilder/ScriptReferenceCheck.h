#pragma once
// A script's reference field is laid out as "PPtr<$Helper>": the field holds
// the managed class Helper (its name only). The player reads a reference to
// an object of another class back as null, so the builder refuses it.

#include <string>

class Object;

/// Whether className is a script field's ("$Helper"); held receives "Helper".
bool IsScriptFieldClass(const std::string& className, std::string& held);
/// Whether a field holding the managed class `held` keeps object: its
/// managed class (a script component's script class, else the engine
/// class's) is `held` or derives from it.
bool ScriptReferenceFits(const Object& object, const std::string& held);
/// "MonoBehaviour of script SceneTests.Helper" for a script component, else its class name.
std::string DescribeReferenced(const Object& object);
