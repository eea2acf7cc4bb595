#pragma once
// Binding the curves of state-machine clips: a GenericBinding (CRC-32 of
// the transform path and of the attribute, class, script, custom type)
// becomes, on a target transform, a bound curve: a field of a component or
// a script, the game object's active flag, or a custom binding. The
// animatable fields of each class and script class are found once, from
// its type tree, and kept sorted by hash.
//
// A script field is kept as the behaviour and the field's offset in its
// managed instance, never as an address: the collector may move instances
// and script reloads replace them, so each access starts from the
// behaviour's current pinned instance.

#include "Runtime/core/animationbinding/IAnimationBinding.h"

#include <cstdint>
#include <string>

class Object;
class Transform;

/// The custom type of the animator's muscle and motion curves (class
/// Animator): the clip's slot table places them, not a property.
constexpr uint8_t kMuscleCustomType = 8;

/// CRC-32 (zlib's, the PNG one) of a whole string.
uint32_t ComputeCRC32(const std::string& text);
/// The path hash of a child from its parent's: "/" and the name follow the
/// parent's path unless the parent is the root (path hash 0, empty path).
uint32_t AppendPathHash(uint32_t parentHash, bool parentIsRoot, const char* name);

/// A value type ID (kBindBool, kBindFloat, a referenced class ID) or
/// kBindFailed, with bound set or cleared. target is the transform the
/// binding's path names; nothing is reported on failure.
int BindGenericFloat(const GenericBinding& binding, Transform& target, GenericBoundCurve& bound);
/// Object-reference curves: only custom bindings can bind them.
int BindGenericPPtr(const GenericBinding& binding, Transform& target, GenericBoundCurve& bound);

void SetBoundCurveFloatValue(const GenericBoundCurve& bound, float value);
float GetBoundCurveFloatValue(const GenericBoundCurve& bound);
void SetBoundCurvePPtrValue(const GenericBoundCurve& bound, int instanceID);
int GetBoundCurvePPtrValue(const GenericBoundCurve& bound);
/// Bind types 5 and 6: the value lives in a field of the target.
inline bool IsDirectFieldBinding(const GenericBoundCurve& bound)
{
    return bound.bindType == kBindFloatField || bound.bindType == kBindByteField;
}
/// The address of a direct field now; null when a script target has lost
/// its instance.
void* GetBoundFieldAddress(const GenericBoundCurve& bound);
/// Tells an object that animation wrote its fields (AwakeAfterLoad, mode 16).
void NotifyAnimatedObject(Object& object);

/// Class IDs the property tables are kept for; a class at or above it is
/// never bound.
constexpr int kPropertyTableClassCount = 236;

/// How many field tables exist (classes, scripts), for tests and benchmarks.
void GetPropertyTableCounts(size_t& classTables, size_t& scriptTables);
/// Frees every table; the module's cleanup calls it.
void CleanupGenericCurveBinding();
/// Frees the script classes' tables, whose classes an assembly reload
/// replaces.
void ForgetScriptPropertyTables();
