/*
 * Carries the managed Transform calls over to the engine's Transform. Each call first turns its
 * managed receiver into a Transform through SelfTransform; when that gives null, an exception is
 * already recorded in raise and the call returns without touching its output. Vectors, quaternions
 * and matrices are read and written in place through pointers to the managed structs, while
 * related transforms go back as wrappers made by WrapperOf. The table at the end ties the managed
 * method names to these functions, and a call can be reached from scripts only once
 * RegisterTransformInternalCalls has run.
 */
#include "Runtime/bindings/objects/VeltoEngineTransform.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/Mono/runtime/ScriptingExceptions.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/core/math/Matrix3x3f.h"
#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/math/Quaternionf.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/objects/model/Transform.h"

#include <string>

// The calls below read and write managed structs directly through pointers to these types. The
// sizes must therefore stay 12, 16 and 64 bytes with four-byte floats: an added member or padding
// would shift the fields and make a getter write past the end of the managed struct.
static_assert(sizeof(Vector3f) == 3 * sizeof(float), "VeltoEngine.Vector3 is three packed floats");
static_assert(sizeof(Quaternionf) == 4 * sizeof(float), "VeltoEngine.Quaternion is four packed floats");
static_assert(sizeof(Matrix4x4f) == 16 * sizeof(float), "VeltoEngine.Matrix4x4 is sixteen packed floats");

namespace
{
/// The receiver of every call; null (with the exception recorded) when the
/// wrapper names no live Transform.
Transform* SelfTransform(MonoObject* self, ScriptingRaise& raise)
{
    // Nearly every call comes through the cached pointer of a live Transform,
    // whose own class ID answers the class check without the class table.
    if (self != nullptr)
    {
        // The cached pointer is null when the wrapper has no engine object bound to it, so it is
        // tested before the class ID is read through it. The comparison is for the exact class: an
        // object of a class derived from Transform does not match here and takes the full lookup
        // below.
        Object* cached = GetCachedPtrFromScriptingWrapper(self);
        if (cached != nullptr && cached->GetCachedClassID() == ClassID(Transform))
            return static_cast<Transform*>(cached);
    }
    // Reached with a null self, an empty cached pointer or another class ID. This lookup makes the
    // full check and records the exception, so callers need only test the result for null.
    return ScriptingObjectToObjectOrThrow<Transform>(self, raise);
}

// Turns an engine pointer into what a script receives. A null transform becomes managed null,
// which lets get_parent and Find pass on "no parent" and "not found" without a test of their own.
MonoObject* WrapperOf(Transform* transform)
{
    return transform != nullptr ? ObjectToScriptingObject(transform) : nullptr;
}

// Positions.

void Transform_INTERNAL_get_position(ScriptingRaise& raise, MonoObject* self, Vector3f* value)
{
    // The pattern of the getters that write through value: the struct is assigned only when the
    // receiver resolves. Otherwise it keeps what the caller had in it, and the exception in raise
    // is the only result.
    if (Transform* transform = SelfTransform(self, raise))
        *value = transform->GetPosition();
}

void Transform_INTERNAL_set_position(ScriptingRaise& raise, MonoObject* self, const Vector3f* value)
{
    // The setters read the managed struct only after the receiver has resolved, so a failed call
    // changes nothing in the scene.
    if (Transform* transform = SelfTransform(self, raise))
        transform->SetPosition(*value);
}

void Transform_INTERNAL_get_localPosition(ScriptingRaise& raise, MonoObject* self, Vector3f* value)
{
    if (Transform* transform = SelfTransform(self, raise))
        *value = transform->GetLocalPosition();
}

void Transform_INTERNAL_set_localPosition(ScriptingRaise& raise, MonoObject* self, const Vector3f* value)
{
    if (Transform* transform = SelfTransform(self, raise))
        transform->SetLocalPosition(*value);
}

// Rotations.

void Transform_INTERNAL_get_localEulerAngles(ScriptingRaise& raise, MonoObject* self, Vector3f* value)
{
    if (Transform* transform = SelfTransform(self, raise))
        *value = transform->GetLocalEulerAngles();
}

void Transform_INTERNAL_set_localEulerAngles(ScriptingRaise& raise, MonoObject* self, const Vector3f* value)
{
    if (Transform* transform = SelfTransform(self, raise))
        transform->SetLocalEulerAngles(*value);
}

void Transform_INTERNAL_get_rotation(ScriptingRaise& raise, MonoObject* self, Quaternionf* value)
{
    if (Transform* transform = SelfTransform(self, raise))
        *value = transform->GetRotation();
}

void Transform_INTERNAL_set_rotation(ScriptingRaise& raise, MonoObject* self, const Quaternionf* value)
{
    if (Transform* transform = SelfTransform(self, raise))
        transform->SetRotation(*value);
}

void Transform_INTERNAL_get_localRotation(ScriptingRaise& raise, MonoObject* self, Quaternionf* value)
{
    if (Transform* transform = SelfTransform(self, raise))
        *value = transform->GetLocalRotation();
}

void Transform_INTERNAL_set_localRotation(ScriptingRaise& raise, MonoObject* self, const Quaternionf* value)
{
    if (Transform* transform = SelfTransform(self, raise))
        transform->SetLocalRotation(*value);
}

// Scale.

void Transform_INTERNAL_get_localScale(ScriptingRaise& raise, MonoObject* self, Vector3f* value)
{
    if (Transform* transform = SelfTransform(self, raise))
        *value = transform->GetLocalScale();
}

void Transform_INTERNAL_set_localScale(ScriptingRaise& raise, MonoObject* self, const Vector3f* value)
{
    if (Transform* transform = SelfTransform(self, raise))
        transform->SetLocalScale(*value);
}

void Transform_INTERNAL_get_lossyScale(ScriptingRaise& raise, MonoObject* self, Vector3f* value)
{
    // World scale has a getter but no setter. Under a rotated child of an unevenly scaled parent
    // the true transform contains shear, which three factors cannot express, so the value is an
    // approximation in such hierarchies.
    if (Transform* transform = SelfTransform(self, raise))
        *value = transform->GetWorldScaleLossy();
}

// Matrices.

void Transform_INTERNAL_get_worldToLocalMatrix(ScriptingRaise& raise, MonoObject* self, Matrix4x4f* value)
{
    if (Transform* transform = SelfTransform(self, raise))
    {
        // The matrix is filled in a local first and then copied to the managed struct in one
        // assignment, so the struct never holds a half-built matrix.
        Matrix4x4f matrix;
        transform->GetWorldToLocalMatrix(matrix);
        *value = matrix;
    }
}

void Transform_INTERNAL_get_localToWorldMatrix(ScriptingRaise& raise, MonoObject* self, Matrix4x4f* value)
{
    if (Transform* transform = SelfTransform(self, raise))
    {
        Matrix4x4f matrix;
        transform->GetLocalToWorldMatrix(matrix);
        *value = matrix;
    }
}

// Rotation about axes and look-at.

void Transform_INTERNAL_CALL_RotateAround(ScriptingRaise& raise, MonoObject* self, const Vector3f* worldAxis,
                                          float radians)
{
    // The axis is in world space and the angle in radians; a caller holding degrees must convert
    // first, 90 degrees being about 1.5708. Two managed names lead to this function, see the table
    // below.
    if (Transform* transform = SelfTransform(self, raise))
        transform->RotateAround(*worldAxis, radians);
}

void Transform_INTERNAL_CALL_RotateAroundLocal(ScriptingRaise& raise, MonoObject* self, const Vector3f* axis,
                                               float radians)
{
    if (Transform* transform = SelfTransform(self, raise))
        transform->RotateAroundLocal(*axis, radians);
}

// Turns the transform so that its z axis points from its own position to worldPosition, with
// worldUp settling the roll about that axis. The normal case is solved by
// LookRotationToQuaternion; when that fails, the code below either leaves the rotation alone or
// falls back to a turn that ignores worldUp.
void Transform_INTERNAL_CALL_LookAt(ScriptingRaise& raise, MonoObject* self, const Vector3f* worldPosition,
                                    const Vector3f* worldUp)
{
    Transform* transform = SelfTransform(self, raise);
    if (transform == nullptr)
        return;
    // The difference of two world positions is a world direction, which is why the result is
    // stored with SetRotation and not SetLocalRotation. It is not normalized here; its length is
    // needed only in the fallback.
    const Vector3f direction = *worldPosition - transform->GetPosition();
    Quaternionf rotation = Quaternionf::identity;
    if (!LookRotationToQuaternion(direction, *worldUp, &rotation))
    {
        // A failure can mean that the target lies at the transform's own position. Then there is
        // no direction to look in, so the present rotation is kept. The test also protects the
        // division by length below from a zero divisor.
        const float length = Magnitude(direction);
        if (length <= Vector3f::epsilon)
            return;
        // Up parallel to the view: turn the z axis onto the view instead.
        Matrix3x3f m;
        // Dividing by length makes both arguments unit vectors. With the transform at (0,0,0), the
        // target at (0,5,0) and up (0,1,0), the direction (0,5,0) has length 5 and the z axis is
        // turned onto (0,1,0). The roll is then whatever this shortest description gives, since up
        // says nothing about it.
        m.SetFromToRotation(Vector3f::zAxis, direction / length);
        MatrixToQuaternion(m, rotation);
    }
    transform->SetRotation(rotation);
}

// Conversions between local and world space.

void Transform_INTERNAL_CALL_TransformDirection(ScriptingRaise& raise, MonoObject* self, const Vector3f* direction,
                                                Vector3f* value)
{
    // Input and output are separate managed structs here, so the source direction is left as it
    // was unless the caller passes the same struct for both.
    if (Transform* transform = SelfTransform(self, raise))
        *value = transform->TransformDirection(*direction);
}

void Transform_INTERNAL_CALL_InverseTransformDirection(ScriptingRaise& raise, MonoObject* self,
                                                       const Vector3f* direction, Vector3f* value)
{
    if (Transform* transform = SelfTransform(self, raise))
        *value = transform->InverseTransformDirection(*direction);
}

void Transform_INTERNAL_CALL_TransformPoint(ScriptingRaise& raise, MonoObject* self, const Vector3f* point,
                                            Vector3f* value)
{
    // The whole result is computed before the assignment, so point and value may be the same
    // struct.
    if (Transform* transform = SelfTransform(self, raise))
        *value = transform->TransformPoint(*point);
}

void Transform_INTERNAL_CALL_InverseTransformPoint(ScriptingRaise& raise, MonoObject* self, const Vector3f* point,
                                                   Vector3f* value)
{
    if (Transform* transform = SelfTransform(self, raise))
        *value = transform->InverseTransformPoint(*point);
}

// Hierarchy.

MonoObject* Transform_get_parent(ScriptingRaise& raise, MonoObject* self)
{
    Transform* transform = SelfTransform(self, raise);
    // A transform at the top of its hierarchy has no parent, and WrapperOf turns that into managed
    // null.
    return transform != nullptr ? WrapperOf(transform->GetParent()) : nullptr;
}

// Only the receiver must be live. The new parent goes through the lookup that takes no raise,
// because null is a valid argument here: it moves the transform to the top level. In both cases
// the world position is kept, so the local values are what change.
void Transform_set_parent(ScriptingRaise& raise, MonoObject* self, MonoObject* parent)
{
    Transform* transform = SelfTransform(self, raise);
    if (transform == nullptr)
        return;
    // A wrapper of a destroyed Transform stands for no parent, as null does.
    transform->SetParent(ScriptingObjectToObject<Transform>(parent), Transform::kWorldPositionStays);
}

MonoObject* Transform_get_root(ScriptingRaise& raise, MonoObject* self)
{
    Transform* transform = SelfTransform(self, raise);
    // GetRoot returns a reference, so there is a root for every live receiver; null here comes
    // only from a failed receiver.
    return transform != nullptr ? WrapperOf(&transform->GetRoot()) : nullptr;
}

int Transform_get_childCount(ScriptingRaise& raise, MonoObject* self)
{
    Transform* transform = SelfTransform(self, raise);
    // The 0 for a failed receiver is a filler beside the recorded exception, not a count.
    return transform != nullptr ? transform->GetChildCount() : 0;
}

void Transform_DetachChildren(ScriptingRaise& raise, MonoObject* self)
{
    Transform* transform = SelfTransform(self, raise);
    if (transform == nullptr)
        return;
    // A child whose re-parenting is refused stays where it is and the next
    // one is tried, so a refusal cannot keep the loop on the same child.
    int index = 0;
    // The count is read again on every pass because a successful detach shrinks the list and
    // brings another child to the same index. With children A, B and C where B refuses, A leaves
    // at index 0, B is tried at 0 and index becomes 1, C leaves at 1, and the loop ends with a
    // count of 1 and B still attached.
    while (index < transform->GetChildCount())
    {
        Transform* child = transform->GetChild(index);
        // A null entry also advances the index, for it can never be detached and would otherwise
        // hold the loop forever.
        if (child == nullptr || !child->SetParent(nullptr, Transform::kWorldPositionStays))
            ++index;
    }
}

void Transform_SetAsFirstSibling(ScriptingRaise& raise, MonoObject* self)
{
    if (Transform* transform = SelfTransform(self, raise))
        transform->SetAsFirstSibling();
}

void Transform_SetAsLastSibling(ScriptingRaise& raise, MonoObject* self)
{
    if (Transform* transform = SelfTransform(self, raise))
        transform->SetAsLastSibling();
}

void Transform_SetSiblingIndex(ScriptingRaise& raise, MonoObject* self, int index)
{
    // No range check is made here, unlike in GetChild: the index goes to the engine as the script
    // gave it.
    if (Transform* transform = SelfTransform(self, raise))
        transform->SetSiblingIndex(index);
}

int Transform_GetSiblingIndex(ScriptingRaise& raise, MonoObject* self)
{
    Transform* transform = SelfTransform(self, raise);
    return transform != nullptr ? transform->GetSiblingIndex() : 0;
}

MonoObject* Transform_Find(ScriptingRaise& raise, MonoObject* self, MonoString* path)
{
    Transform* transform = SelfTransform(self, raise);
    if (transform == nullptr)
        return nullptr;
    // The path is converted from the managed string into a local that stays alive during the
    // search, since FindByPath gets only a pointer to its characters.
    const std::string utf8 = ScriptingStringToStdString(path);
    // A path that matches nothing gives managed null and no exception, so scripts test the result.
    return WrapperOf(transform->FindByPath(utf8.c_str()));
}

MonoBoolean Transform_IsChildOf(ScriptingRaise& raise, MonoObject* self, MonoObject* other)
{
    Transform* transform = SelfTransform(self, raise);
    if (transform == nullptr)
        return 0;
    // The argument is resolved like a receiver, so a null or destroyed other raises an exception,
    // in contrast to set_parent, where null has a meaning. It is looked at only after self has
    // resolved, so at most one exception is recorded.
    Transform* ancestor = SelfTransform(other, raise);
    return ancestor != nullptr && transform->IsChildOf(ancestor) ? 1 : 0;
}

MonoObject* Transform_GetChild(ScriptingRaise& raise, MonoObject* self, int index)
{
    Transform* transform = SelfTransform(self, raise);
    if (transform == nullptr)
        return nullptr;
    // Valid indices run from 0 to the child count less one: with three children, 2 is the last one
    // accepted, while 3 and -1 raise. A transform without children refuses every index.
    if (index < 0 || index >= transform->GetChildCount())
    {
        RaiseVeltoException(raise, "Transform child out of bounds");
        return nullptr;
    }
    return WrapperOf(transform->GetChild(index));
}

MonoBoolean Transform_get_hasChanged(ScriptingRaise& raise, MonoObject* self)
{
    Transform* transform = SelfTransform(self, raise);
    // The flag is only read, not reset; a script that polls for changes has to clear it through
    // set_hasChanged.
    return transform != nullptr && transform->GetHasChanged() ? 1 : 0;
}

void Transform_set_hasChanged(ScriptingRaise& raise, MonoObject* self, MonoBoolean value)
{
    // Any nonzero managed value counts as true, so the engine gets a proper bool.
    if (Transform* transform = SelfTransform(self, raise))
        transform->SetHasChanged(value != 0);
}
} // namespace

void RegisterTransformInternalCalls(InternalCallRegistrar registrar)
{
    struct Entry
    {
        const char* name;
        InternalCallFunction function;
    };
    // Pairs of managed name and function. Two functions appear twice:
    // Transform_INTERNAL_CALL_RotateAround serves both RotateAroundInternal and RotateAround, and
    // Transform_get_childCount serves both the property and GetChildCount. A change to either
    // therefore affects two managed methods. A new call needs its function above and its entry
    // here.
    const Entry entries[] = {
        {"VeltoEngine.Transform::INTERNAL_get_position", InternalCall<&Transform_INTERNAL_get_position>()},
        {"VeltoEngine.Transform::INTERNAL_set_position", InternalCall<&Transform_INTERNAL_set_position>()},
        {"VeltoEngine.Transform::INTERNAL_get_localPosition", InternalCall<&Transform_INTERNAL_get_localPosition>()},
        {"VeltoEngine.Transform::INTERNAL_set_localPosition", InternalCall<&Transform_INTERNAL_set_localPosition>()},
        {"VeltoEngine.Transform::INTERNAL_get_localEulerAngles",
         InternalCall<&Transform_INTERNAL_get_localEulerAngles>()},
        {"VeltoEngine.Transform::INTERNAL_set_localEulerAngles",
         InternalCall<&Transform_INTERNAL_set_localEulerAngles>()},
        {"VeltoEngine.Transform::INTERNAL_get_rotation", InternalCall<&Transform_INTERNAL_get_rotation>()},
        {"VeltoEngine.Transform::INTERNAL_set_rotation", InternalCall<&Transform_INTERNAL_set_rotation>()},
        {"VeltoEngine.Transform::INTERNAL_get_localRotation", InternalCall<&Transform_INTERNAL_get_localRotation>()},
        {"VeltoEngine.Transform::INTERNAL_set_localRotation", InternalCall<&Transform_INTERNAL_set_localRotation>()},
        {"VeltoEngine.Transform::INTERNAL_get_localScale", InternalCall<&Transform_INTERNAL_get_localScale>()},
        {"VeltoEngine.Transform::INTERNAL_set_localScale", InternalCall<&Transform_INTERNAL_set_localScale>()},
        {"VeltoEngine.Transform::get_parent", InternalCall<&Transform_get_parent>()},
        {"VeltoEngine.Transform::set_parent", InternalCall<&Transform_set_parent>()},
        {"VeltoEngine.Transform::INTERNAL_get_worldToLocalMatrix",
         InternalCall<&Transform_INTERNAL_get_worldToLocalMatrix>()},
        {"VeltoEngine.Transform::INTERNAL_get_localToWorldMatrix",
         InternalCall<&Transform_INTERNAL_get_localToWorldMatrix>()},
        {"VeltoEngine.Transform::INTERNAL_CALL_RotateAroundInternal",
         InternalCall<&Transform_INTERNAL_CALL_RotateAround>()},
        {"VeltoEngine.Transform::INTERNAL_CALL_LookAt", InternalCall<&Transform_INTERNAL_CALL_LookAt>()},
        {"VeltoEngine.Transform::INTERNAL_CALL_TransformDirection",
         InternalCall<&Transform_INTERNAL_CALL_TransformDirection>()},
        {"VeltoEngine.Transform::INTERNAL_CALL_InverseTransformDirection",
         InternalCall<&Transform_INTERNAL_CALL_InverseTransformDirection>()},
        {"VeltoEngine.Transform::INTERNAL_CALL_TransformPoint", InternalCall<&Transform_INTERNAL_CALL_TransformPoint>()},
        {"VeltoEngine.Transform::INTERNAL_CALL_InverseTransformPoint",
         InternalCall<&Transform_INTERNAL_CALL_InverseTransformPoint>()},
        {"VeltoEngine.Transform::get_root", InternalCall<&Transform_get_root>()},
        {"VeltoEngine.Transform::get_childCount", InternalCall<&Transform_get_childCount>()},
        {"VeltoEngine.Transform::DetachChildren", InternalCall<&Transform_DetachChildren>()},
        {"VeltoEngine.Transform::SetAsFirstSibling", InternalCall<&Transform_SetAsFirstSibling>()},
        {"VeltoEngine.Transform::SetAsLastSibling", InternalCall<&Transform_SetAsLastSibling>()},
        {"VeltoEngine.Transform::SetSiblingIndex", InternalCall<&Transform_SetSiblingIndex>()},
        {"VeltoEngine.Transform::GetSiblingIndex", InternalCall<&Transform_GetSiblingIndex>()},
        {"VeltoEngine.Transform::Find", InternalCall<&Transform_Find>()},
        {"VeltoEngine.Transform::INTERNAL_get_lossyScale", InternalCall<&Transform_INTERNAL_get_lossyScale>()},
        {"VeltoEngine.Transform::IsChildOf", InternalCall<&Transform_IsChildOf>()},
        {"VeltoEngine.Transform::get_hasChanged", InternalCall<&Transform_get_hasChanged>()},
        {"VeltoEngine.Transform::set_hasChanged", InternalCall<&Transform_set_hasChanged>()},
        {"VeltoEngine.Transform::INTERNAL_CALL_RotateAround", InternalCall<&Transform_INTERNAL_CALL_RotateAround>()},
        {"VeltoEngine.Transform::INTERNAL_CALL_RotateAroundLocal",
         InternalCall<&Transform_INTERNAL_CALL_RotateAroundLocal>()},
        {"VeltoEngine.Transform::GetChild", InternalCall<&Transform_GetChild>()},
        {"VeltoEngine.Transform::GetChildCount", InternalCall<&Transform_get_childCount>()},
    };
    // The array ends with this function, but the names are string literals and the functions are
    // static code, so the registrar may keep both pointers.
    for (const Entry& entry : entries)
        registrar(entry.name, entry.function);
}
