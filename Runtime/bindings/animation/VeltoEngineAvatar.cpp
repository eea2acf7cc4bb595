// The internal calls of VeltoEngine.Avatar and VeltoEngine.HumanTrait.

#include "Runtime/bindings/animation/AnimationBindings.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/animation/avatar/Avatar.h"
#include "Runtime/animation/avatar/HumanTrait.h"
#include "Runtime/bindings/core/ComponentPropertyAccessors.h"
#include "Runtime/bindings/core/ScriptingValueArrays.h"

using namespace componentbindings;

namespace
{
// The components run x, y, z, w, so this is the rotation that changes nothing. The four rotation
// getters below return it when self does not resolve, which keeps the result a unit quaternion
// rather than four zeros.
const Quaternionf kIdentity(0.0f, 0.0f, 0.0f, 1.0f);

// ----- Avatar --------------------------------------------------------------

void Avatar_SetMuscleMinMax(ScriptingRaise& raise, MonoObject* self, int muscle, float minimum, float maximum)
{
    // Neither the muscle index nor the order of minimum and maximum is checked here; the values
    // reach the avatar exactly as the script gave them.
    if (Avatar* avatar = ScriptingObjectToObjectOrThrow<Avatar>(self, raise))
        avatar->SetMuscleMinMax(muscle, minimum, maximum);
}

void Avatar_SetParameter(ScriptingRaise& raise, MonoObject* self, int parameter, float value)
{
    // The parameter selector crosses as a plain int and is forwarded without a range check.
    if (Avatar* avatar = ScriptingObjectToObjectOrThrow<Avatar>(self, raise))
        avatar->SetParameter(parameter, value);
}

float Avatar_GetAxisLength(ScriptingRaise& raise, MonoObject* self, int bone)
{
    const Avatar* avatar = ScriptingObjectToObjectOrThrow<Avatar>(self, raise);
    // The 0.0f only fills the return value after a failed conversion. It does not by itself tell a
    // caller that the axis has no length, since the error travels through raise.
    return avatar != nullptr ? avatar->GetAxisLength(bone) : 0.0f;
}

Quaternionf Avatar_GetPreRotation(ScriptingRaise& raise, MonoObject* self, int bone)
{
    const Avatar* avatar = ScriptingObjectToObjectOrThrow<Avatar>(self, raise);
    return avatar != nullptr ? avatar->GetPreRotation(bone) : kIdentity;
}

Quaternionf Avatar_GetPostRotation(ScriptingRaise& raise, MonoObject* self, int bone)
{
    const Avatar* avatar = ScriptingObjectToObjectOrThrow<Avatar>(self, raise);
    return avatar != nullptr ? avatar->GetPostRotation(bone) : kIdentity;
}

// The two quaternions arrive by address and are dereferenced without a test, so the caller must
// pass valid pointers. The dereference happens only once the avatar has resolved; otherwise
// neither pointer is touched.
Quaternionf Avatar_GetZYPostQ(ScriptingRaise& raise, MonoObject* self, int bone, const Quaternionf* parentQ,
                              const Quaternionf* q)
{
    const Avatar* avatar = ScriptingObjectToObjectOrThrow<Avatar>(self, raise);
    return avatar != nullptr ? avatar->GetZYPostQ(bone, *parentQ, *q) : kIdentity;
}

// As in Avatar_GetZYPostQ, uvw must point to a vector and is read only when the avatar resolves.
Quaternionf Avatar_GetZYRoll(ScriptingRaise& raise, MonoObject* self, int bone, const Vector3f* uvw)
{
    const Avatar* avatar = ScriptingObjectToObjectOrThrow<Avatar>(self, raise);
    return avatar != nullptr ? avatar->GetZYRoll(bone, *uvw) : kIdentity;
}

Vector3f Avatar_GetLimitSign(ScriptingRaise& raise, MonoObject* self, int bone)
{
    const Avatar* avatar = ScriptingObjectToObjectOrThrow<Avatar>(self, raise);
    // The fallback is one on every axis and not zero, so a value multiplied by it stays as it was.
    return avatar != nullptr ? avatar->GetLimitSign(bone) : Vector3f(1.0f, 1.0f, 1.0f);
}

// ----- HumanTrait ----------------------------------------------------------

int HumanTrait_get_MuscleCount(ScriptingRaise&) { return HumanTrait::MuscleCount(); }
// The HumanTrait queries that involve no avatar have nothing to resolve, so they leave raise
// unnamed and forward straight to the static functions.
int HumanTrait_get_BoneCount(ScriptingRaise&) { return HumanTrait::BoneCount(); }
int HumanTrait_get_RequiredBoneCount(ScriptingRaise&) { return HumanTrait::RequiredBoneCount(); }

// The managed array is built anew on each call, so a script that reads the names in a loop does
// better to keep the first result.
MonoArray* HumanTrait_get_MuscleName(ScriptingRaise&) { return CreateScriptingStringArray(HumanTrait::GetMuscleNames()); }
MonoArray* HumanTrait_get_BoneName(ScriptingRaise&) { return CreateScriptingStringArray(HumanTrait::GetBoneNames()); }

// A muscle is found from a bone and an axis together, while BoneFromMuscle returns just the bone.
// Going from muscle to bone therefore does not give back the axis.
int HumanTrait_MuscleFromBone(ScriptingRaise&, int bone, int axis) { return HumanTrait::MuscleFromBone(bone, axis); }
int HumanTrait_BoneFromMuscle(ScriptingRaise&, int muscle) { return HumanTrait::BoneFromMuscle(muscle); }

MonoBoolean HumanTrait_RequiredBone(ScriptingRaise&, int bone)
{
    // The bool is turned into exactly 1 or 0, since MonoBoolean is an integer type on the Mono
    // side.
    return static_cast<MonoBoolean>(HumanTrait::RequiredBone(bone) ? 1 : 0);
}

// The avatar is an ordinary argument here and not self, yet it is converted with the same
// reporting form, so one that does not resolve is an error as well as a 0 result.
MonoBoolean HumanTrait_HasCollider(ScriptingRaise& raise, MonoObject* avatar, int bone)
{
    const Avatar* native = ScriptingObjectToObjectOrThrow<Avatar>(avatar, raise);
    // The && binds tighter than the ?:, so the whole test picks between 1 and 0. With a null
    // native it stops early and HasCollider is not called.
    return static_cast<MonoBoolean>(native != nullptr && native->HasCollider(bone) ? 1 : 0);
}

// The defaults are looked up by muscle alone. No avatar is passed, so limits given to one through
// Avatar_SetMuscleMinMax are not an input.
float HumanTrait_GetMuscleDefaultMin(ScriptingRaise&, int muscle) { return HumanTrait::GetMuscleDefaultMin(muscle); }
float HumanTrait_GetMuscleDefaultMax(ScriptingRaise&, int muscle) { return HumanTrait::GetMuscleDefaultMax(muscle); }
} // namespace

void RegisterAvatarInternalCalls(InternalCallRegistrar registrar)
{
    using A = Avatar;
    // The two validity getters need no function of their own: the Get template is instantiated
    // with the member function to call.
    registrar("VeltoEngine.Avatar::get_isValid", InternalCall<&Get<A, &A::IsValid>>());
    registrar("VeltoEngine.Avatar::get_isHuman", InternalCall<&Get<A, &A::IsHuman>>());
    registrar("VeltoEngine.Avatar::SetMuscleMinMax", InternalCall<&Avatar_SetMuscleMinMax>());
    registrar("VeltoEngine.Avatar::SetParameter", InternalCall<&Avatar_SetParameter>());
    registrar("VeltoEngine.Avatar::GetAxisLength", InternalCall<&Avatar_GetAxisLength>());
    registrar("VeltoEngine.Avatar::GetPreRotation", InternalCall<&Avatar_GetPreRotation>());
    registrar("VeltoEngine.Avatar::GetPostRotation", InternalCall<&Avatar_GetPostRotation>());
    // The two functions that take structs by address are registered with the INTERNAL_CALL_
    // prefix, the others under their plain names. A registered string has to match the managed
    // declaration, whatever the C++ function is called.
    registrar("VeltoEngine.Avatar::INTERNAL_CALL_GetZYPostQ", InternalCall<&Avatar_GetZYPostQ>());
    registrar("VeltoEngine.Avatar::INTERNAL_CALL_GetZYRoll", InternalCall<&Avatar_GetZYRoll>());
    registrar("VeltoEngine.Avatar::GetLimitSign", InternalCall<&Avatar_GetLimitSign>());

    registrar("VeltoEngine.HumanTrait::get_MuscleCount", InternalCall<&HumanTrait_get_MuscleCount>());
    registrar("VeltoEngine.HumanTrait::get_MuscleName", InternalCall<&HumanTrait_get_MuscleName>());
    registrar("VeltoEngine.HumanTrait::get_BoneCount", InternalCall<&HumanTrait_get_BoneCount>());
    registrar("VeltoEngine.HumanTrait::get_BoneName", InternalCall<&HumanTrait_get_BoneName>());
    registrar("VeltoEngine.HumanTrait::MuscleFromBone", InternalCall<&HumanTrait_MuscleFromBone>());
    registrar("VeltoEngine.HumanTrait::BoneFromMuscle", InternalCall<&HumanTrait_BoneFromMuscle>());
    registrar("VeltoEngine.HumanTrait::RequiredBone", InternalCall<&HumanTrait_RequiredBone>());
    registrar("VeltoEngine.HumanTrait::get_RequiredBoneCount", InternalCall<&HumanTrait_get_RequiredBoneCount>());
    registrar("VeltoEngine.HumanTrait::HasCollider", InternalCall<&HumanTrait_HasCollider>());
    registrar("VeltoEngine.HumanTrait::GetMuscleDefaultMin", InternalCall<&HumanTrait_GetMuscleDefaultMin>());
    registrar("VeltoEngine.HumanTrait::GetMuscleDefaultMax", InternalCall<&HumanTrait_GetMuscleDefaultMax>());
}
