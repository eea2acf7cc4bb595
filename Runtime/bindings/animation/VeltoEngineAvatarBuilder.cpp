// The internal calls of VeltoEngine.AvatarBuilder, and the managed human
// description records they read by layout. The native mirrors below are
// checked against the runtime's field offsets before the first read.

#include "Runtime/bindings/animation/AnimationBindings.h"
#include "Runtime/bindings/animation/ManagedRecordLayout.h"

#include "Runtime/Mono/runtime/CommonScriptingClasses.h"
#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/runtime/ScriptingManager.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/runtime/ScriptingUtility.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/animation/avatar/Avatar.h"
#include "Runtime/animation/avatar/AvatarBuilder.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/GameObject.h"

#include <cstddef>

namespace
{
// Three vectors of three floats, one float and one int make 9 + 1 + 1 = 11 words, or 44 bytes. The
// order of the fields is part of the contract with the managed struct, so a field cannot be moved
// or added on this side alone.
struct ScriptingHumanLimit
{
    Vector3f min;
    Vector3f max;
    Vector3f center;
    float axisLength;
    int useDefaultValues;
};

// Two 8-byte references put limit at offset 16. The fields end at 16 + 44 = 60, and pointer
// alignment rounds the size up to 64, which is the step between elements when an array of these is
// read.
struct ScriptingHumanBone
{
    MonoString* boneName;
    MonoString* humanName;
    ScriptingHumanLimit limit;
};

// Only the offset of position is fixed at compile time; the later fields are compared with the
// managed ones in RecordLayoutsMatch.
struct ScriptingSkeletonBone
{
    MonoString* name;
    Vector3f position;
    Quaternionf rotation;
    Vector3f scale;
    int transformModified;
};

// Two array references take 16 bytes and the seven floats 28, so the fields end at 44 and the size
// is rounded up to 48.
struct ScriptingHumanDescription
{
    MonoArray* human;
    MonoArray* skeleton;
    float armTwist;
    float foreArmTwist;
    float upperLegTwist;
    float legTwist;
    float armStretch;
    float legStretch;
    float feetSpacing;
};

// These checks hold the mirrors to 8-byte references. With 4-byte pointers the offsets would be 8,
// 4 and 8, and the build would stop here. They say nothing about the managed side, which is
// compared at run time.
static_assert(sizeof(ScriptingHumanLimit) == 44, "a managed HumanLimit is eleven words");
static_assert(offsetof(ScriptingHumanBone, limit) == 16, "two references before the limit");
static_assert(offsetof(ScriptingSkeletonBone, position) == 8, "one reference before the position");
static_assert(offsetof(ScriptingHumanDescription, armTwist) == 16, "two arrays before the floats");

/// Whether the loaded engine assembly lays the four records out as the
/// mirrors do; checked once per loaded class, reported when it does not.
bool RecordLayoutsMatch()
{
    // The initial values mean that the answer is false until a class has actually been compared.
    static MonoClass* checkedClass = nullptr;
    static bool match = false;
    const ScriptingManager* manager = GetScriptingManagerPtr();
    MonoClass* humanBone = manager != nullptr ? manager->GetCommonClasses().humanBone : nullptr;
    // The first call with a class goes on to the comparison, and later calls with the same class
    // return the stored answer. If the assembly is loaded again and the class has a new address,
    // the comparison runs again.
    if (humanBone == nullptr || humanBone == checkedClass)
        return match;
    // Stored before the comparison, so a mismatch is remembered like a match and its error is
    // logged once for this class, not on every build.
    checkedClass = humanBone;
    MonoImage* image = mono_class_get_image(humanBone);
    // HumanLimit is looked up in the image that holds humanBone, so the records compared come from
    // the same loaded assembly.
    MonoClass* limit = mono_class_from_name(image, "VeltoEngine", "HumanLimit");
    MonoClass* skeletonBone = manager->GetCommonClasses().skeletonBone;
    MonoClass* description = mono_class_from_name(image, "VeltoEngine", "HumanDescription");
    using L = ScriptingHumanLimit;
    using B = ScriptingHumanBone;
    using S = ScriptingSkeletonBone;
    using D = ScriptingHumanDescription;
    // The chain stops at the first record that differs. The strings are the managed field names,
    // with or without m_ as declared there, so renaming a managed field needs a change here too.
    // The sizes are passed as well as the offsets because bones are read as array elements, where
    // a wrong size would shift every element after the first.
    match = ManagedFieldsMatch(limit,
                        {{"m_Min", offsetof(L, min)},
                         {"m_Max", offsetof(L, max)},
                         {"m_Center", offsetof(L, center)},
                         {"m_AxisLength", offsetof(L, axisLength)},
                         {"m_UseDefaultValues", offsetof(L, useDefaultValues)}},
                        sizeof(L)) &&
            ManagedFieldsMatch(humanBone,
                        {{"m_BoneName", offsetof(B, boneName)},
                         {"m_HumanName", offsetof(B, humanName)},
                         {"limit", offsetof(B, limit)}},
                        sizeof(B)) &&
            ManagedFieldsMatch(skeletonBone,
                        {{"name", offsetof(S, name)},
                         {"position", offsetof(S, position)},
                         {"rotation", offsetof(S, rotation)},
                         {"scale", offsetof(S, scale)},
                         {"transformModified", offsetof(S, transformModified)}},
                        sizeof(S)) &&
            ManagedFieldsMatch(description,
                        {{"human", offsetof(D, human)},
                         {"skeleton", offsetof(D, skeleton)},
                         {"m_ArmTwist", offsetof(D, armTwist)},
                         {"m_ForeArmTwist", offsetof(D, foreArmTwist)},
                         {"m_UpperLegTwist", offsetof(D, upperLegTwist)},
                         {"m_LegTwist", offsetof(D, legTwist)},
                         {"m_ArmStretch", offsetof(D, armStretch)},
                         {"m_LegStretch", offsetof(D, legStretch)},
                         {"m_FeetSpacing", offsetof(D, feetSpacing)}},
                        sizeof(D));
    if (!match)
        ErrorString("The managed human description records do not have the layout the engine reads");
    return match;
}

/// The script's description as native records. Every managed field is
/// copied out at once: nothing here keeps a managed address.
HumanDescription ConvertDescription(const ScriptingHumanDescription& source)
{
    HumanDescription description;
    // A null array counts as empty, so the loop is skipped and description.human gets no entries.
    const std::uintptr_t humanCount = source.human != nullptr ? GetScriptingArraySize(source.human) : 0;
    for (std::uintptr_t i = 0; i < humanCount; ++i)
    {
        const ScriptingHumanBone& bone = GetScriptingArrayElement<ScriptingHumanBone>(source.human, i);
        HumanBoneDescription native;
        native.boneName = ScriptingStringToStdString(bone.boneName);
        native.humanName = ScriptingStringToStdString(bone.humanName);
        native.limitMin = bone.limit.min;
        native.limitMax = bone.limit.max;
        native.limitCenter = bone.limit.center;
        native.axisLength = bone.limit.axisLength;
        // The flag is inverted, and only the exact value 1 asks for the defaults: 1 gives
        // limitGiven false, while 0 or 2 gives true. The limit values above are copied in either
        // case.
        native.limitGiven = bone.limit.useDefaultValues != 1;
        description.human.push_back(native);
    }
    const std::uintptr_t skeletonCount = source.skeleton != nullptr ? GetScriptingArraySize(source.skeleton) : 0;
    for (std::uintptr_t i = 0; i < skeletonCount; ++i)
    {
        const ScriptingSkeletonBone& bone = GetScriptingArrayElement<ScriptingSkeletonBone>(source.skeleton, i);
        SkeletonBoneDescription native;
        native.name = ScriptingStringToStdString(bone.name);
        native.position = bone.position;
        native.rotation = bone.rotation;
        native.scale = bone.scale;
        // Here any nonzero value counts as true, unlike the comparison with 1 for the limits.
        native.transformModified = bone.transformModified != 0;
        description.skeleton.push_back(native);
    }
    // The seven scalars are copied by name. rootMotionBoneName has no counterpart in the managed
    // record and keeps the value that HumanDescription starts with.
    description.armTwist = source.armTwist;
    description.foreArmTwist = source.foreArmTwist;
    description.upperLegTwist = source.upperLegTwist;
    description.legTwist = source.legTwist;
    description.armStretch = source.armStretch;
    description.legStretch = source.legStretch;
    description.feetSpacing = source.feetSpacing;
    return description;
}

// Shared end of both build calls: it creates the avatar, fills it from the game object and the
// description, wakes it and returns its wrapper. Null comes back when the avatar cannot be
// produced or the game object does not resolve.
MonoObject* Build(ScriptingRaise& raise, MonoObject* gameObjectWrapper, const HumanDescription& description,
                  int type, int options)
{
    Avatar* avatar = ProduceObject<Avatar>();
    if (avatar == nullptr)
        return nullptr;
    avatar->Reset();
    GameObject* gameObject = ScriptingObjectToObjectOrThrow<GameObject>(gameObjectWrapper, raise);
    if (gameObject == nullptr)
    {
        // The avatar was produced before the game object was checked, and nothing else refers to
        // it yet, so it has to be destroyed here or it would be left behind.
        DestroyObjectAndFree(avatar);
        return nullptr;
    }
    const std::string error = AvatarBuilder::BuildAvatar(*avatar, *gameObject, description, type, options);
    // A non-empty string is the builder's failure report. It is logged against the game object and
    // the method carries on, so the script still receives an Avatar; a null result does not stand
    // for a failed build.
    if (!error.empty())
        ErrorStringObject(error, gameObject->GetInstanceID());
    // Awake comes after BuildAvatar so that it runs on the avatar with the built data in place.
    avatar->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return ObjectToScriptingObject(avatar);
}

MonoObject* AvatarBuilder_BuildHumanAvatar(ScriptingRaise& raise, MonoObject* gameObject,
                                           const ScriptingHumanDescription* description)
{
    HumanDescription native;
    // A null description is accepted and builds with the values of a fresh HumanDescription. No
    // managed record is read then, so the layout check is not needed.
    if (description != nullptr)
    {
        // This must come before ConvertDescription, which reads through the mirror offsets. With a
        // different layout it would take unrelated bytes for references and floats. The script
        // gets null, and no exception is raised here.
        if (!RecordLayoutsMatch())
            return nullptr;
        native = ConvertDescription(*description);
    }
    return Build(raise, gameObject, native, AvatarBuilder::kHuman, AvatarBuilder::kSkeletonBonesOnly);
}

MonoObject* AvatarBuilder_BuildGenericAvatar(ScriptingRaise& raise, MonoObject* gameObject,
                                             MonoString* rootMotionTransformName)
{
    HumanDescription description;
    // The seven body settings are set to zero explicitly, replacing whatever HumanDescription
    // starts with. No bones are added to the human or skeleton lists.
    description.armTwist = description.foreArmTwist = description.upperLegTwist = description.legTwist = 0.0f;
    description.armStretch = description.legStretch = description.feetSpacing = 0.0f;
    // The root motion name travels inside the description because Build has no separate parameter
    // for it.
    description.rootMotionBoneName = ScriptingStringToStdString(rootMotionTransformName);
    return Build(raise, gameObject, description, AvatarBuilder::kGeneric, 0);
}
} // namespace

void RegisterAvatarBuilderInternalCalls(InternalCallRegistrar registrar)
{
    // The human call takes its description by address and carries the INTERNAL_CALL_ prefix; the
    // generic one takes only an object and a string and is registered under its plain name.
    registrar("VeltoEngine.AvatarBuilder::INTERNAL_CALL_BuildHumanAvatar",
              InternalCall<&AvatarBuilder_BuildHumanAvatar>());
    registrar("VeltoEngine.AvatarBuilder::BuildGenericAvatar", InternalCall<&AvatarBuilder_BuildGenericAvatar>());
}
