// The internal calls of VeltoEngine.Animator: the component's settings,
// avatar and controller; parameters by name or hash with their error
// reports; layers, states, transitions and the clips a state blends;
// go-to-state requests, IK goals, look-at, target matching, the root and
// body, bones, the recorder's switches, updating and the name hash. The
// state, transition and clip records cross by their memory layout, which
// is checked against the loaded assembly before the first one is written.

#include "Runtime/bindings/animation/AnimationBindings.h"

#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/animation/animator/Animator.h"
#include "Runtime/animation/animator/OptimizeHierarchy.h"
#include "Runtime/animation/binding/GenericCurveBinding.h"
#include "Runtime/animation/clips/AnimationClip.h"
#include "Runtime/bindings/animation/ManagedRecordLayout.h"
#include "Runtime/bindings/core/ComponentPropertyAccessors.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"

#include <cstddef>

namespace
{
using namespace componentbindings;
using A = Animator;

// Native image of the managed AnimatorStateInfo. Order and width of the fields are the contract,
// since the record is written straight into the caller's struct: the offsets are 0, 4, 8, 12, 16
// and 20. A field that is added or moved needs the same change in the managed struct and in the
// list inside AnimatorRecordLayoutsMatch.
struct ScriptingAnimatorStateInfo
{
    int32_t nameHash;
    int32_t pathHash;
    float normalizedTime;
    float length;
    int32_t tagHash;
    // A 32-bit 0 or 1 and not a bool, so that it fills a whole word of the record.
    int32_t loop;
};
// Six fields of four bytes leave no room for padding. This pins down the native side at compile
// time; the managed side can only be compared at run time.
static_assert(sizeof(ScriptingAnimatorStateInfo) == 24, "six words");

// Native image of the managed transition record, with its fields at offsets 0, 4 and 8.
// GetAnimatorTransitionInfo fills it.
struct ScriptingAnimatorTransitionInfo
{
    int32_t nameHash;
    int32_t userNameHash;
    float normalizedTime;
};
static_assert(sizeof(ScriptingAnimatorTransitionInfo) == 12, "three words");

// One element of the array that GetAnimationClipState returns. The clip crosses as an instance ID,
// so the array holds plain values and no object references.
struct ScriptingAnimationInfo
{
    int32_t clipInstanceID;
    float weight;
};
static_assert(sizeof(ScriptingAnimationInfo) == 8, "two words");

// Goes the opposite way to the records above: the script passes it in and MatchTarget reads it.
// The vector takes bytes 0 to 11 and the rotation weight starts at 12.
struct ScriptingMatchTargetWeightMask
{
    Vector3f positionXYZWeight;
    float rotationWeight;
};
static_assert(sizeof(ScriptingMatchTargetWeightMask) == 16, "four words");

// Gives null when there is no manager, which the callers treat like a class that was not found.
MonoClass* EngineClass(const char* name)
{
    MonoManager* manager = GetMonoManagerPtr();
    return manager != nullptr ? manager->GetEngineClass(name, true) : nullptr;
}

/// Checked once per loaded assembly; a mismatch is reported once and every
/// record then stays zero.
bool AnimatorRecordLayoutsMatch()
{
    // The class pointer is the key of this cache. As long as EngineClass returns the same pointer
    // the stored verdict is reused, and a different pointer makes the check run again.
    static MonoClass* checkedClass = nullptr;
    static bool match = false;
    MonoClass* state = EngineClass("AnimatorStateInfo");
    // Without the class there is nothing to compare, so the last verdict stands. It starts as
    // false, so no record is filled before a check has passed.
    if (state == nullptr || state == checkedClass)
        return match;
    // Stored before the comparison, so that a failed check is remembered too and the error below
    // is printed once for this class instead of at every query.
    checkedClass = state;
    using S = ScriptingAnimatorStateInfo;
    using T = ScriptingAnimatorTransitionInfo;
    using I = ScriptingAnimationInfo;
    using M = ScriptingMatchTargetWeightMask;
    // The four records share one verdict, and && stops at the first that differs. A mismatch in
    // AnimationInfo alone therefore also switches off the state and transition queries and
    // MatchTarget. Each list pairs a managed field name with its native offset, such as m_TagHash
    // with 16, and the record's size follows.
    match = ManagedFieldsMatch(state,
                               {{"m_NameHash", offsetof(S, nameHash)},
                                {"m_PathHash", offsetof(S, pathHash)},
                                {"m_NormalizedTime", offsetof(S, normalizedTime)},
                                {"m_Length", offsetof(S, length)},
                                {"m_TagHash", offsetof(S, tagHash)},
                                {"m_Loop", offsetof(S, loop)}},
                               sizeof(S)) &&
            ManagedFieldsMatch(EngineClass("AnimatorTransitionInfo"),
                               {{"m_NameHash", offsetof(T, nameHash)},
                                {"m_UserNameHash", offsetof(T, userNameHash)},
                                {"m_NormalizedTime", offsetof(T, normalizedTime)}},
                               sizeof(T)) &&
            ManagedFieldsMatch(EngineClass("AnimationInfo"),
                               {{"m_ClipInstanceID", offsetof(I, clipInstanceID)}, {"m_Weight", offsetof(I, weight)}},
                               sizeof(I)) &&
            ManagedFieldsMatch(EngineClass("MatchTargetWeightMask"),
                               {{"m_PositionXYZWeight", offsetof(M, positionXYZWeight)},
                                {"m_RotationWeight", offsetof(M, rotationWeight)}},
                               sizeof(M));
    if (!match)
        PrintConsoleError("The animator's state, transition, clip or match records do not have the engine's layout.");
    return match;
}

// Settings, assets and updating.

MonoObject* get_runtimeAnimatorController(ScriptingRaise& raise, MonoObject* self)
{
    A* animator = ScriptingObjectToObjectOrThrow<A>(self, raise);
    return animator != nullptr ? ObjectToScriptingObject(animator->GetRuntimeAnimatorController()) : nullptr;
}

void set_runtimeAnimatorController(ScriptingRaise& raise, MonoObject* self, MonoObject* controller)
{
    // The two objects are resolved with different strictness. A missing animator raises, while the
    // controller's lookup takes no raise argument, so a controller that does not resolve causes no
    // exception here and its lookup result goes to SetController as it is.
    if (A* animator = ScriptingObjectToObjectOrThrow<A>(self, raise))
        animator->SetController(ScriptingObjectToObject<RuntimeAnimatorController>(controller));
}

MonoObject* get_avatar(ScriptingRaise& raise, MonoObject* self)
{
    A* animator = ScriptingObjectToObjectOrThrow<A>(self, raise);
    return animator != nullptr ? ObjectToScriptingObject(animator->GetAvatar()) : nullptr;
}

void set_avatar(ScriptingRaise& raise, MonoObject* self, MonoObject* avatar)
{
    // The avatar follows the controller's rule: only a missing animator raises.
    if (A* animator = ScriptingObjectToObjectOrThrow<A>(self, raise))
        animator->SetAvatar(ScriptingObjectToObject<Avatar>(avatar));
}

/// A null name hashes to 0; otherwise the CRC-32 of its UTF-8 bytes.
int StringToHash(ScriptingRaise&, MonoString* name)
{
    // The cast keeps the bits of the unsigned CRC: 0x80000001 reaches the script as -2147483647.
    // KeyOf casts it back without loss, so scripts can store the result and use it in place of the
    // name.
    return name != nullptr ? static_cast<int>(ComputeCRC32(ScriptingStringToStdString(name))) : 0;
}

void Update(ScriptingRaise& raise, MonoObject* self, float deltaTime)
{
    if (A* animator = ScriptingObjectToObjectOrThrow<A>(self, raise))
        animator->Update(deltaTime);
}

MonoString* GetStats(ScriptingRaise& raise, MonoObject* self)
{
    A* animator = ScriptingObjectToObjectOrThrow<A>(self, raise);
    return animator != nullptr ? CreateScriptingStringFromStdString(animator->GetStats()) : nullptr;
}

// Parameters. A by-name call reports an error with the name, a by-hash
// call with "Hash <id>".

struct ParameterKey
{
    // The only part of the key that the parameter lookups receive.
    uint32_t id;
    // Kept for Report alone, so that an error can say which parameter was meant.
    std::string name;
};

// Hashes exactly as StringToHash does, so a name and its stored hash reach the same parameter. A
// null name becomes id 0 with an empty text and raises nothing.
ParameterKey KeyOf(MonoString* name)
{
    const std::string text = name != nullptr ? ScriptingStringToStdString(name) : std::string();
    return {name != nullptr ? ComputeCRC32(text) : 0u, text};
}

// This overload lets the templates below write KeyOf(key) for both kinds of key. The cast restores
// the unsigned hash, so -1 becomes 4294967295, while the text keeps the signed number that the
// script passed: Hash -1.
ParameterKey KeyOf(int id)
{
    return {static_cast<uint32_t>(id), FormatString("Hash %d", id)};
}

// Parameter errors are not exceptions. The animator's own result code goes back to it with the
// readable key, and the script runs on.
void Report(A& animator, int code, const ParameterKey& key)
{
    if (code != A::kParameterOk)
        animator.ReportParameterError(code, key.name);
}

// The pattern shared by the parameter calls: resolve the animator, build the key, make the call,
// hand its code to Report. Key is MonoString* or int, and the matching KeyOf overload is picked at
// compile time. The key is built once, so the lookup and the error message speak of the same
// parameter.
template <class Key>
void SetFloat(ScriptingRaise& raise, MonoObject* self, Key key, float value)
{
    if (A* animator = ScriptingObjectToObjectOrThrow<A>(self, raise))
    {
        const ParameterKey k = KeyOf(key);
        Report(*animator, animator->SetFloat(k.id, value), k);
    }
}

// Both times are handed on untouched; the smoothing itself is the animator's work, and it answers
// with the same kind of result code as the undamped form.
template <class Key>
void SetFloatDamp(ScriptingRaise& raise, MonoObject* self, Key key, float value, float dampTime, float deltaTime)
{
    if (A* animator = ScriptingObjectToObjectOrThrow<A>(self, raise))
    {
        const ParameterKey k = KeyOf(key);
        Report(*animator, animator->SetFloatDamp(k.id, value, dampTime, deltaTime), k);
    }
}

template <class Key>
float GetFloat(ScriptingRaise& raise, MonoObject* self, Key key)
{
    // The value comes back through a reference, because the function's result is the error code.
    // It has to start at 0: that is what the script gets when there is no animator, or when the
    // lookup fails without writing.
    float value = 0.0f;
    if (A* animator = ScriptingObjectToObjectOrThrow<A>(self, raise))
    {
        const ParameterKey k = KeyOf(key);
        Report(*animator, animator->GetFloat(k.id, value), k);
    }
    return value;
}

template <class Key>
void SetInteger(ScriptingRaise& raise, MonoObject* self, Key key, int value)
{
    if (A* animator = ScriptingObjectToObjectOrThrow<A>(self, raise))
    {
        const ParameterKey k = KeyOf(key);
        Report(*animator, animator->SetInteger(k.id, value), k);
    }
}

template <class Key>
int GetInteger(ScriptingRaise& raise, MonoObject* self, Key key)
{
    // Starts at 0 for the same reason as in GetFloat: an integer that could not be read gives 0,
    // with the error reported separately.
    int value = 0;
    if (A* animator = ScriptingObjectToObjectOrThrow<A>(self, raise))
    {
        const ParameterKey k = KeyOf(key);
        Report(*animator, animator->GetInteger(k.id, value), k);
    }
    return value;
}

template <class Key>
void SetBool(ScriptingRaise& raise, MonoObject* self, Key key, MonoBoolean value)
{
    if (A* animator = ScriptingObjectToObjectOrThrow<A>(self, raise))
    {
        const ParameterKey k = KeyOf(key);
        // The managed boolean is turned into a C++ bool here, so the animator never sees the raw
        // MonoBoolean.
        Report(*animator, animator->SetBool(k.id, ToBool(value)), k);
    }
}

// A trigger is written as a bool parameter. Value is a template argument because the managed
// methods pass only the key: SetTrigger is bound with true and ResetTrigger with false, and one
// body serves both.
template <class Key, bool Value>
void SetTrigger(ScriptingRaise& raise, MonoObject* self, Key key)
{
    if (A* animator = ScriptingObjectToObjectOrThrow<A>(self, raise))
    {
        const ParameterKey k = KeyOf(key);
        Report(*animator, animator->SetBool(k.id, Value), k);
    }
}

template <class Key>
MonoBoolean GetBool(ScriptingRaise& raise, MonoObject* self, Key key)
{
    bool value = false;
    if (A* animator = ScriptingObjectToObjectOrThrow<A>(self, raise))
    {
        const ParameterKey k = KeyOf(key);
        Report(*animator, animator->GetBool(k.id, value), k);
    }
    // Booleans return to the script as a MonoBoolean of exactly 1 or 0, as in the other yes-or-no
    // calls here.
    return value ? 1 : 0;
}

// Two answers come back: controlled says whether a curve drives the parameter, and the returned
// code says whether the lookup worked. A failed lookup that leaves controlled alone reads as
// false, so only the reported error tells it from a real no.
template <class Key>
MonoBoolean IsParameterControlledByCurve(ScriptingRaise& raise, MonoObject* self, Key key)
{
    bool controlled = false;
    if (A* animator = ScriptingObjectToObjectOrThrow<A>(self, raise))
    {
        const ParameterKey k = KeyOf(key);
        Report(*animator, animator->IsParameterControlledByCurve(k.id, controlled), k);
    }
    return controlled ? 1 : 0;
}

// Layers and states.

MonoString* GetLayerName(ScriptingRaise& raise, MonoObject* self, int layer)
{
    A* animator = ScriptingObjectToObjectOrThrow<A>(self, raise);
    // The index is passed on as it came, as in the other layer calls, so range handling belongs to
    // the animator.
    return animator != nullptr ? CreateScriptingStringFromStdString(animator->GetLayerName(layer)) : nullptr;
}

float GetLayerWeight(ScriptingRaise& raise, MonoObject* self, int layer)
{
    A* animator = ScriptingObjectToObjectOrThrow<A>(self, raise);
    return animator != nullptr ? animator->GetLayerWeight(layer) : 0.0f;
}

void SetLayerWeight(ScriptingRaise& raise, MonoObject* self, int layer, float weight)
{
    if (A* animator = ScriptingObjectToObjectOrThrow<A>(self, raise))
        animator->SetLayerWeight(layer, weight);
}

MonoBoolean IsInTransition(ScriptingRaise& raise, MonoObject* self, int layer)
{
    A* animator = ScriptingObjectToObjectOrThrow<A>(self, raise);
    // The && binds tighter than the conditional, so the whole test selects 1 or 0, and a missing
    // animator gives 0 without being dereferenced.
    return animator != nullptr && animator->IsInTransition(layer) ? 1 : 0;
}

// The records come back through a reference, as the goals' values do.
template <bool Current>
void GetAnimatorStateInfo(ScriptingRaise& raise, MonoObject* self, int layer, ScriptingAnimatorStateInfo* out)
{
    // Zeroed first and copied out on every path, so the script's struct never keeps old contents:
    // a missing animator, a layout mismatch or a failed query all give a record of zeros.
    ScriptingAnimatorStateInfo record{};
    A* animator = ScriptingObjectToObjectOrThrow<A>(self, raise);
    A::StateInfo info;
    // The tests depend on their order. The layout check runs only once there is an animator, and
    // info is read only after the query has reported success. Current is true for the state being
    // played and false for the next one.
    if (animator != nullptr && AnimatorRecordLayoutsMatch() && animator->GetAnimatorStateInfo(layer, Current, info))
        record = {info.nameHash, info.pathHash, info.normalizedTime, info.length, info.tagHash, info.loop ? 1 : 0};
    *out = record;
}

void GetAnimatorTransitionInfo(ScriptingRaise& raise, MonoObject* self, int layer,
                               ScriptingAnimatorTransitionInfo* out)
{
    ScriptingAnimatorTransitionInfo record{};
    A* animator = ScriptingObjectToObjectOrThrow<A>(self, raise);
    A::TransitionInfo info;
    // Follows the same order of tests as the state query and falls back to a zero record in the
    // same way.
    if (animator != nullptr && AnimatorRecordLayoutsMatch() && animator->GetAnimatorTransitionInfo(layer, info))
        record = {info.nameHash, info.userNameHash, info.normalizedTime};
    *out = record;
}

// Current selects the playing or the next state, as for the state records. The two failures
// differ: a missing animator gives null, while a layout mismatch gives an empty array.
template <bool Current>
MonoArray* GetAnimationClipState(ScriptingRaise& raise, MonoObject* self, int layer)
{
    A* animator = ScriptingObjectToObjectOrThrow<A>(self, raise);
    if (animator == nullptr)
        return nullptr;
    std::vector<ScriptingAnimationInfo> records;
    if (AnimatorRecordLayoutsMatch())
    {
        std::vector<A::ClipWeight> clips;
        animator->GetAnimationClipState(layer, Current, clips);
        // A clip that no longer resolves keeps its place and weight and gets ID 0. With weights
        // 0.7 and 0.3 and the second clip gone, the script sees {id, 0.7} and {0, 0.3}, so the
        // length and the sum of the weights stay as the animator gave them.
        for (const A::ClipWeight& entry : clips)
            records.push_back({entry.clip.Resolve() != nullptr ? entry.clip.GetInstanceID() : 0, entry.weight});
    }
    MonoClass* klass = EngineClass("AnimationInfo");
    // Even an empty array needs its element class, so the call cannot fall back to one here and
    // raises instead.
    if (klass == nullptr)
    {
        RaiseVeltoException(raise, "The engine class AnimationInfo is missing.");
        return nullptr;
    }
    // The native element size is valid for the managed array because records has entries only if
    // the layout check has passed.
    return CreateScriptingValueArray(klass, records.data(), records.size(), sizeof(ScriptingAnimationInfo));
}

// The order of the arguments changes on the way: the script gives duration before layer, while
// GotoState takes layer, state, normalizedTime and duration. Int and float convert into each other
// silently, so a swapped pair would still compile. The state's hash is cast back to unsigned, as
// for parameters.
void CrossFade(ScriptingRaise& raise, MonoObject* self, int state, float duration, int layer, float normalizedTime)
{
    if (A* animator = ScriptingObjectToObjectOrThrow<A>(self, raise))
        animator->GotoState(layer, static_cast<uint32_t>(state), normalizedTime, duration);
}

// The same request as CrossFade with a duration of 0, so both go through GotoState and differ only
// in the blend time.
void Play(ScriptingRaise& raise, MonoObject* self, int state, int layer, float normalizedTime)
{
    if (A* animator = ScriptingObjectToObjectOrThrow<A>(self, raise))
        animator->GotoState(layer, static_cast<uint32_t>(state), normalizedTime, 0.0f);
}

// IK goals and look-at.

// The goal's values come back through a reference: a value returned in
// registers does not survive an error report made under a reflected call.
void GetIKPosition(ScriptingRaise& raise, MonoObject* self, int goal, Vector3f* value)
{
    // The result is written whether or not the animator was found, so a failed call leaves a zero
    // vector in the caller's variable.
    A* animator = ScriptingObjectToObjectOrThrow<A>(self, raise);
    *value = animator != nullptr ? animator->GetGoalPosition(goal) : Vector3f(0.0f, 0.0f, 0.0f);
}

void SetIKPosition(ScriptingRaise& raise, MonoObject* self, int goal, const Vector3f* position)
{
    // The position arrives by pointer as well, in step with the getter, and is read only once the
    // animator is known to exist.
    if (A* animator = ScriptingObjectToObjectOrThrow<A>(self, raise))
        animator->SetGoalPosition(goal, *position);
}

void GetIKRotation(ScriptingRaise& raise, MonoObject* self, int goal, Quaternionf* value)
{
    // The fallback is the identity and not four zeros, because a zero quaternion is not a
    // rotation.
    A* animator = ScriptingObjectToObjectOrThrow<A>(self, raise);
    *value = animator != nullptr ? animator->GetGoalRotation(goal) : Quaternionf::identity;
}

void SetIKRotation(ScriptingRaise& raise, MonoObject* self, int goal, const Quaternionf* rotation)
{
    if (A* animator = ScriptingObjectToObjectOrThrow<A>(self, raise))
        animator->SetGoalRotation(goal, *rotation);
}

// One body for the position and the rotation weight. The member function is a template argument,
// so each instance is an ordinary function with a fixed signature that can be registered under its
// own name.
template <float (A::*Getter)(int)>
float GetGoalWeight(ScriptingRaise& raise, MonoObject* self, int goal)
{
    A* animator = ScriptingObjectToObjectOrThrow<A>(self, raise);
    // The parentheses around animator->*Getter are required, since the call would otherwise bind
    // first.
    return animator != nullptr ? (animator->*Getter)(goal) : 0.0f;
}

// Counterpart of GetGoalWeight. The weight is handed on as given, with no clamping at this level.
template <void (A::*Setter)(int, float)>
void SetGoalWeight(ScriptingRaise& raise, MonoObject* self, int goal, float weight)
{
    if (A* animator = ScriptingObjectToObjectOrThrow<A>(self, raise))
        (animator->*Setter)(goal, weight);
}

void SetLookAtPosition(ScriptingRaise& raise, MonoObject* self, const Vector3f* position)
{
    if (A* animator = ScriptingObjectToObjectOrThrow<A>(self, raise))
        animator->SetLookAtPosition(*position);
}

// The overall weight is multiplied into the three parts, so the animator receives only products.
// With weight 0.5, body 0.4, head 1 and eyes 0, the parts become 0.2, 0.5 and 0. The clamp is
// passed on unscaled, so lowering the overall weight does not change it.
void SetLookAtWeight(ScriptingRaise& raise, MonoObject* self, float weight, float body, float head, float eyes,
                     float clamp)
{
    if (A* animator = ScriptingObjectToObjectOrThrow<A>(self, raise))
    {
        // The first argument is the animator's slot number: 1 for the body, 2 for the head, 3 for
        // the eyes and 0 for the clamp. The numbers do not follow the order of the script's
        // arguments.
        animator->SetLookAtWeight(1, weight * body);
        animator->SetLookAtWeight(2, weight * head);
        animator->SetLookAtWeight(3, weight * eyes);
        animator->SetLookAtWeight(0, clamp);
    }
}

// Target matching and the avatar target.

void MatchTarget(ScriptingRaise& raise, MonoObject* self, const Vector3f* position, const Quaternionf* rotation,
                 int target, const ScriptingMatchTargetWeightMask* mask, float start, float end)
{
    // The mask is read in place from the script's struct, so the layouts must have been checked
    // before its first field is used. On a mismatch the request is dropped without an exception;
    // the console error from the check is the only sign.
    if (A* animator = ScriptingObjectToObjectOrThrow<A>(self, raise))
        if (AnimatorRecordLayoutsMatch())
            animator->MatchTarget(*position, *rotation, target, mask->positionXYZWeight, mask->rotationWeight, start,
                                  end);
}

void InterruptMatchTarget(ScriptingRaise& raise, MonoObject* self, MonoBoolean complete)
{
    if (A* animator = ScriptingObjectToObjectOrThrow<A>(self, raise))
        animator->InterruptMatchTarget(ToBool(complete));
}

void SetTarget(ScriptingRaise& raise, MonoObject* self, int target, float normalizedTime)
{
    if (A* animator = ScriptingObjectToObjectOrThrow<A>(self, raise))
        animator->SetTarget(target, normalizedTime);
}

Quaternionf get_targetRotation(ScriptingRaise& raise, MonoObject* self)
{
    A* animator = ScriptingObjectToObjectOrThrow<A>(self, raise);
    // The rotation has an animator function made for scripts, GetTargetRotationForScript, so it is
    // called from here, while targetPosition is bound straight to its getter. The fallback is
    // again the identity.
    return animator != nullptr ? animator->GetTargetRotationForScript() : Quaternionf::identity;
}

// Root and body.

void GetBodyRotation(ScriptingRaise& raise, MonoObject* self, Quaternionf* out)
{
    // The animator fills the reference it is given, unlike the getters bound through GetByRef, so
    // this property needs a function of its own.
    if (A* animator = ScriptingObjectToObjectOrThrow<A>(self, raise))
        animator->GetBodyRotation(*out);
}

// Bones.

MonoBoolean IsControlled(ScriptingRaise& raise, MonoObject* self, MonoObject*)
{
    ScriptingObjectToObjectOrThrow<A>(self, raise);
    return 0;
}

MonoBoolean IsBoneTransform(ScriptingRaise& raise, MonoObject* self, MonoObject* transform)
{
    A* animator = ScriptingObjectToObjectOrThrow<A>(self, raise);
    // The animator is settled before the transform is looked at, so a call with both missing
    // raises only once.
    if (animator == nullptr)
        return 0;
    const Transform* bone = ScriptingObjectToObjectOrThrow<Transform>(transform, raise);
    // Both the bone lookup and the animator's answer must succeed; a transform that does not
    // resolve has already raised and reads as 0.
    return bone != nullptr && animator->IsBoneTransform(bone) ? 1 : 0;
}

MonoObject* get_avatarRoot(ScriptingRaise& raise, MonoObject* self)
{
    A* animator = ScriptingObjectToObjectOrThrow<A>(self, raise);
    return animator != nullptr ? ObjectToScriptingObject(animator->GetAvatarRoot()) : nullptr;
}

MonoObject* GetBoneTransform(ScriptingRaise& raise, MonoObject* self, int bone)
{
    A* animator = ScriptingObjectToObjectOrThrow<A>(self, raise);
    // The bone number goes to the animator unchanged, so its valid range is decided there.
    return animator != nullptr ? ObjectToScriptingObject(animator->GetBoneTransform(bone)) : nullptr;
}

// The recorder.

void StartRecording(ScriptingRaise& raise, MonoObject* self, int frameCount)
{
    if (A* animator = ScriptingObjectToObjectOrThrow<A>(self, raise))
        animator->StartRecording(frameCount);
}

void SetPlaybackTime(ScriptingRaise& raise, MonoObject* self, float time)
{
    if (A* animator = ScriptingObjectToObjectOrThrow<A>(self, raise))
        animator->SetPlaybackTime(time);
}

void IgnoreRecorderTime(ScriptingRaise& raise, MonoObject* self, float)
{
    // The time is dropped on purpose: the recorder's start and stop can be read but not set, yet
    // the managed setters need something to call. The lookup stays for its side effect, so that a
    // missing animator raises here as in the other calls.
    ScriptingObjectToObjectOrThrow<A>(self, raise);
}
// AnimatorUtility.

void OptimizeTransformHierarchyCall(ScriptingRaise& raise, MonoObject* go, MonoArray* exposed)
{
    GameObject* gameObject = ScriptingObjectToObjectOrThrow<GameObject>(go, raise);
    if (gameObject == nullptr)
        return;
    std::vector<std::string> names;
    // A null array counts as empty, so leaving the argument out means that no names are exposed,
    // not an error.
    const std::uintptr_t count = exposed != nullptr ? GetScriptingArraySize(exposed) : 0;
    // Null elements are skipped, so the list may be shorter than the array: {"Hand", null, "Head"}
    // gives two names. Testing before converting also keeps a null from entering the list as an
    // empty name.
    for (std::uintptr_t i = 0; i < count; ++i)
        if (MonoString* name = reinterpret_cast<MonoString*>(GetScriptingArrayObjectElement(exposed, i)))
            names.push_back(ScriptingStringToStdString(name));
    // Runs with an empty list too, since having no exposed names is a valid request.
    OptimizeTransformHierarchy(*gameObject, names);
}

// The Call suffix keeps this wrapper's name apart from the engine function it forwards to, as with
// the optimizing call above.
void DeoptimizeTransformHierarchyCall(ScriptingRaise& raise, MonoObject* go)
{
    if (GameObject* gameObject = ScriptingObjectToObjectOrThrow<GameObject>(go, raise))
        DeoptimizeTransformHierarchy(*gameObject);
}

} // namespace

// Binds the managed Animator methods to the functions above or directly to Animator members
// through the shared adapters. A method without extra handling needs just a line here; one with
// fallbacks, changed argument order or error reports goes through its own function.
void RegisterAnimatorInternalCalls(InternalCallRegistrar registrar)
{
// Adjacent string literals join, so "Play" becomes "VeltoEngine.Animator::Play", and name must be
// a literal. The variadic part is needed because the preprocessor does not see angle brackets as a
// group: the comma in Get<A, &A::IsHuman> would otherwise split the argument in two.
#define VELTO_ANIMATOR_ICALL(name, ...) registrar("VeltoEngine.Animator::" name, __VA_ARGS__)
    // Avatar, root motion and settings.
    VELTO_ANIMATOR_ICALL("get_isOptimizable", InternalCall<&Get<A, &A::IsOptimizable>>());
    VELTO_ANIMATOR_ICALL("get_isHuman", InternalCall<&Get<A, &A::IsHuman>>());
    VELTO_ANIMATOR_ICALL("get_hasRootMotion", InternalCall<&Get<A, &A::HasRootMotion>>());
    VELTO_ANIMATOR_ICALL("get_humanScale", InternalCall<&Get<A, &A::GetHumanScale>>());
    VELTO_ANIMATOR_ICALL("get_deltaPosition", InternalCall<&Get<A, &A::GetDeltaPosition>>());
    VELTO_ANIMATOR_ICALL("get_deltaRotation", InternalCall<&Get<A, &A::GetDeltaRotation>>());
    // The root's position and rotation cross by reference under INTERNAL_ names, with the value
    // type named in the adapter, while deltaPosition and deltaRotation above are returned by
    // value.
    VELTO_ANIMATOR_ICALL("INTERNAL_get_rootPosition", InternalCall<&GetByRef<A, Vector3f, &A::GetRootPosition>>());
    VELTO_ANIMATOR_ICALL("INTERNAL_set_rootPosition", InternalCall<&SetByRef<A, Vector3f, &A::SetRootPosition>>());
    VELTO_ANIMATOR_ICALL("INTERNAL_get_rootRotation", InternalCall<&GetByRef<A, Quaternionf, &A::GetRootRotation>>());
    VELTO_ANIMATOR_ICALL("INTERNAL_set_rootRotation", InternalCall<&SetByRef<A, Quaternionf, &A::SetRootRotation>>());
    VELTO_ANIMATOR_ICALL("get_applyRootMotion", InternalCall<&Get<A, &A::GetApplyRootMotion>>());
    // This SetBool is the adapter for a member setter, told apart from the parameter call of the
    // same name by its template arguments: a class and a member here, a single key type there.
    VELTO_ANIMATOR_ICALL("set_applyRootMotion", InternalCall<&SetBool<A, &A::SetApplyRootMotion>>());
    VELTO_ANIMATOR_ICALL("get_updateMode", InternalCall<&Get<A, &A::GetUpdateMode>>());
    // The mode crosses as a plain int, as does cullingMode below.
    VELTO_ANIMATOR_ICALL("set_updateMode", InternalCall<&Set<A, int, &A::SetUpdateMode>>());
    VELTO_ANIMATOR_ICALL("get_hasTransformHierarchy", InternalCall<&Get<A, &A::GetHasTransformHierarchy>>());
    VELTO_ANIMATOR_ICALL("get_allowConstantClipSamplingOptimization",
                         InternalCall<&Get<A, &A::GetAllowConstantClipSamplingOptimization>>());
    VELTO_ANIMATOR_ICALL("set_allowConstantClipSamplingOptimization",
                         InternalCall<&SetBool<A, &A::SetAllowConstantClipSamplingOptimization>>());
    VELTO_ANIMATOR_ICALL("get_gravityWeight", InternalCall<&Get<A, &A::GetGravityWeight>>());
    VELTO_ANIMATOR_ICALL("INTERNAL_get_bodyPosition", InternalCall<&GetByRef<A, Vector3f, &A::GetBodyPosition>>());
    VELTO_ANIMATOR_ICALL("INTERNAL_set_bodyPosition", InternalCall<&SetByRef<A, Vector3f, &A::SetBodyPosition>>());
    VELTO_ANIMATOR_ICALL("INTERNAL_get_bodyRotation", InternalCall<&GetBodyRotation>());
    VELTO_ANIMATOR_ICALL("INTERNAL_set_bodyRotation", InternalCall<&SetByRef<A, Quaternionf, &A::SetBodyRotation>>());
    VELTO_ANIMATOR_ICALL("get_pivotWeight", InternalCall<&Get<A, &A::GetPivotWeight>>());
    VELTO_ANIMATOR_ICALL("get_pivotPosition", InternalCall<&Get<A, &A::GetPivotPosition>>());
    VELTO_ANIMATOR_ICALL("get_feetPivotActive", InternalCall<&Get<A, &A::GetFeetPivotActive>>());
    // A float in spite of its name, so it uses Set with float and not the SetBool adapter of the
    // real switches around it.
    VELTO_ANIMATOR_ICALL("set_feetPivotActive", InternalCall<&Set<A, float, &A::SetFeetPivotActive>>());
    VELTO_ANIMATOR_ICALL("get_stabilizeFeet", InternalCall<&Get<A, &A::GetStabilizeFeet>>());
    VELTO_ANIMATOR_ICALL("set_stabilizeFeet", InternalCall<&SetBool<A, &A::SetStabilizeFeet>>());
    VELTO_ANIMATOR_ICALL("get_layersAffectMassCenter", InternalCall<&Get<A, &A::GetLayersAffectMassCenter>>());
    VELTO_ANIMATOR_ICALL("set_layersAffectMassCenter", InternalCall<&SetBool<A, &A::SetLayersAffectMassCenter>>());
    VELTO_ANIMATOR_ICALL("get_leftFeetBottomHeight", InternalCall<&Get<A, &A::GetLeftFeetBottomHeight>>());
    VELTO_ANIMATOR_ICALL("get_rightFeetBottomHeight", InternalCall<&Get<A, &A::GetRightFeetBottomHeight>>());
    VELTO_ANIMATOR_ICALL("get_speed", InternalCall<&Get<A, &A::GetSpeed>>());
    VELTO_ANIMATOR_ICALL("set_speed", InternalCall<&Set<A, float, &A::SetSpeed>>());
    VELTO_ANIMATOR_ICALL("get_cullingMode", InternalCall<&Get<A, &A::GetCullingMode>>());
    VELTO_ANIMATOR_ICALL("set_cullingMode", InternalCall<&Set<A, int, &A::SetCullingMode>>());
    VELTO_ANIMATOR_ICALL("get_logWarnings", InternalCall<&Get<A, &A::GetLogWarnings>>());
    VELTO_ANIMATOR_ICALL("set_logWarnings", InternalCall<&SetBool<A, &A::SetLogWarnings>>());
    VELTO_ANIMATOR_ICALL("get_fireEvents", InternalCall<&Get<A, &A::GetFireEvents>>());
    VELTO_ANIMATOR_ICALL("set_fireEvents", InternalCall<&SetBool<A, &A::SetFireEvents>>());
    VELTO_ANIMATOR_ICALL("get_isInManagerList", InternalCall<&Get<A, &A::IsInManagerList>>());

    // IK and look-at.
    VELTO_ANIMATOR_ICALL("INTERNAL_CALL_GetIKPosition", InternalCall<&GetIKPosition>());
    VELTO_ANIMATOR_ICALL("INTERNAL_CALL_SetIKPosition", InternalCall<&SetIKPosition>());
    VELTO_ANIMATOR_ICALL("INTERNAL_CALL_GetIKRotation", InternalCall<&GetIKRotation>());
    VELTO_ANIMATOR_ICALL("INTERNAL_CALL_SetIKRotation", InternalCall<&SetIKRotation>());
    // The same two templates serve position and rotation; only the member named here decides which
    // weight is touched, so a wrong one would compile without complaint.
    VELTO_ANIMATOR_ICALL("GetIKPositionWeight", InternalCall<&GetGoalWeight<&A::GetGoalWeightPosition>>());
    VELTO_ANIMATOR_ICALL("SetIKPositionWeight", InternalCall<&SetGoalWeight<&A::SetGoalWeightPosition>>());
    VELTO_ANIMATOR_ICALL("GetIKRotationWeight", InternalCall<&GetGoalWeight<&A::GetGoalWeightRotation>>());
    VELTO_ANIMATOR_ICALL("SetIKRotationWeight", InternalCall<&SetGoalWeight<&A::SetGoalWeightRotation>>());
    VELTO_ANIMATOR_ICALL("INTERNAL_CALL_SetLookAtPosition", InternalCall<&SetLookAtPosition>());
    VELTO_ANIMATOR_ICALL("SetLookAtWeight", InternalCall<&SetLookAtWeight>());

    // Layers, states and playing.
    VELTO_ANIMATOR_ICALL("get_layerCount", InternalCall<&Get<A, &A::GetLayerCount>>());
    VELTO_ANIMATOR_ICALL("GetLayerName", InternalCall<&GetLayerName>());
    VELTO_ANIMATOR_ICALL("GetLayerWeight", InternalCall<&GetLayerWeight>());
    VELTO_ANIMATOR_ICALL("SetLayerWeight", InternalCall<&SetLayerWeight>());
    // The template argument must agree with the name: true for Current and false for Next, here
    // and for the clip arrays below.
    VELTO_ANIMATOR_ICALL("INTERNAL_CALL_GetCurrentAnimatorStateInfo", InternalCall<&GetAnimatorStateInfo<true>>());
    VELTO_ANIMATOR_ICALL("INTERNAL_CALL_GetNextAnimatorStateInfo", InternalCall<&GetAnimatorStateInfo<false>>());
    VELTO_ANIMATOR_ICALL("INTERNAL_CALL_GetAnimatorTransitionInfo", InternalCall<&GetAnimatorTransitionInfo>());
    VELTO_ANIMATOR_ICALL("GetCurrentAnimationClipState", InternalCall<&GetAnimationClipState<true>>());
    VELTO_ANIMATOR_ICALL("GetNextAnimationClipState", InternalCall<&GetAnimationClipState<false>>());
    VELTO_ANIMATOR_ICALL("IsInTransition", InternalCall<&IsInTransition>());
    VELTO_ANIMATOR_ICALL("CrossFade", InternalCall<&CrossFade>());
    VELTO_ANIMATOR_ICALL("Play", InternalCall<&Play>());

    // Target matching.
    VELTO_ANIMATOR_ICALL("INTERNAL_CALL_MatchTarget", InternalCall<&MatchTarget>());
    VELTO_ANIMATOR_ICALL("InterruptMatchTarget", InternalCall<&InterruptMatchTarget>());
    VELTO_ANIMATOR_ICALL("get_isMatchingTarget", InternalCall<&Get<A, &A::IsMatchingTarget>>());
    VELTO_ANIMATOR_ICALL("SetTarget", InternalCall<&SetTarget>());
    VELTO_ANIMATOR_ICALL("get_targetPosition", InternalCall<&Get<A, &A::GetTargetPosition>>());
    VELTO_ANIMATOR_ICALL("get_targetRotation", InternalCall<&get_targetRotation>());

    // Bones.
    VELTO_ANIMATOR_ICALL("IsControlled", InternalCall<&IsControlled>());
    VELTO_ANIMATOR_ICALL("IsBoneTransform", InternalCall<&IsBoneTransform>());
    VELTO_ANIMATOR_ICALL("get_avatarRoot", InternalCall<&get_avatarRoot>());
    VELTO_ANIMATOR_ICALL("GetBoneTransform", InternalCall<&GetBoneTransform>());

    // Playback and recording.
    VELTO_ANIMATOR_ICALL("StartPlayback", InternalCall<&Call<A, &A::StartPlayback>>());
    VELTO_ANIMATOR_ICALL("StopPlayback", InternalCall<&Call<A, &A::StopPlayback>>());
    VELTO_ANIMATOR_ICALL("get_playbackTime", InternalCall<&Get<A, &A::GetPlaybackTime>>());
    VELTO_ANIMATOR_ICALL("set_playbackTime", InternalCall<&SetPlaybackTime>());
    VELTO_ANIMATOR_ICALL("StartRecording", InternalCall<&StartRecording>());
    VELTO_ANIMATOR_ICALL("StopRecording", InternalCall<&Call<A, &A::StopRecording>>());
    VELTO_ANIMATOR_ICALL("get_recorderStartTime", InternalCall<&Get<A, &A::GetRecorderStartTime>>());
    // Both recorder setters share one function, as neither uses its value.
    VELTO_ANIMATOR_ICALL("set_recorderStartTime", InternalCall<&IgnoreRecorderTime>());
    VELTO_ANIMATOR_ICALL("get_recorderStopTime", InternalCall<&Get<A, &A::GetRecorderStopTime>>());
    VELTO_ANIMATOR_ICALL("set_recorderStopTime", InternalCall<&IgnoreRecorderTime>());

    // Assets and updating.
    VELTO_ANIMATOR_ICALL("get_runtimeAnimatorController", InternalCall<&get_runtimeAnimatorController>());
    VELTO_ANIMATOR_ICALL("set_runtimeAnimatorController", InternalCall<&set_runtimeAnimatorController>());
    VELTO_ANIMATOR_ICALL("get_avatar", InternalCall<&get_avatar>());
    VELTO_ANIMATOR_ICALL("set_avatar", InternalCall<&set_avatar>());
    // Rebind has no function of that name behind it; it runs the animator's Changed.
    VELTO_ANIMATOR_ICALL("Rebind", InternalCall<&Call<A, &A::Changed>>());
    VELTO_ANIMATOR_ICALL("Update", InternalCall<&Update>());
    VELTO_ANIMATOR_ICALL("GetStats", InternalCall<&GetStats>());
    VELTO_ANIMATOR_ICALL("StringToHash", InternalCall<&StringToHash>());

    // Parameters.
    VELTO_ANIMATOR_ICALL("SetFloatString", InternalCall<&SetFloat<MonoString*>>());
    VELTO_ANIMATOR_ICALL("SetFloatID", InternalCall<&SetFloat<int>>());
    VELTO_ANIMATOR_ICALL("GetFloatString", InternalCall<&GetFloat<MonoString*>>());
    VELTO_ANIMATOR_ICALL("GetFloatID", InternalCall<&GetFloat<int>>());
    VELTO_ANIMATOR_ICALL("SetBoolString", InternalCall<&SetBool<MonoString*>>());
    VELTO_ANIMATOR_ICALL("SetBoolID", InternalCall<&SetBool<int>>());
    VELTO_ANIMATOR_ICALL("GetBoolString", InternalCall<&GetBool<MonoString*>>());
    VELTO_ANIMATOR_ICALL("GetBoolID", InternalCall<&GetBool<int>>());
    VELTO_ANIMATOR_ICALL("SetIntegerString", InternalCall<&SetInteger<MonoString*>>());
    VELTO_ANIMATOR_ICALL("SetIntegerID", InternalCall<&SetInteger<int>>());
    VELTO_ANIMATOR_ICALL("GetIntegerString", InternalCall<&GetInteger<MonoString*>>());
    VELTO_ANIMATOR_ICALL("GetIntegerID", InternalCall<&GetInteger<int>>());
    // Set and Reset differ only in the second template argument, true or false.
    VELTO_ANIMATOR_ICALL("SetTriggerString", InternalCall<&SetTrigger<MonoString*, true>>());
    VELTO_ANIMATOR_ICALL("SetTriggerID", InternalCall<&SetTrigger<int, true>>());
    VELTO_ANIMATOR_ICALL("ResetTriggerString", InternalCall<&SetTrigger<MonoString*, false>>());
    VELTO_ANIMATOR_ICALL("ResetTriggerID", InternalCall<&SetTrigger<int, false>>());
    VELTO_ANIMATOR_ICALL("IsParameterControlledByCurveString",
                         InternalCall<&IsParameterControlledByCurve<MonoString*>>());
    VELTO_ANIMATOR_ICALL("IsParameterControlledByCurveID", InternalCall<&IsParameterControlledByCurve<int>>());
    VELTO_ANIMATOR_ICALL("SetFloatStringDamp", InternalCall<&SetFloatDamp<MonoString*>>());
    VELTO_ANIMATOR_ICALL("SetFloatIDDamp", InternalCall<&SetFloatDamp<int>>());
#undef VELTO_ANIMATOR_ICALL
    // These belong to another managed class, so they spell out the full name instead of using the
    // macro, which is already undefined at this point.
    registrar("VeltoEngine.AnimatorUtility::OptimizeTransformHierarchy",
              InternalCall<&OptimizeTransformHierarchyCall>());
    registrar("VeltoEngine.AnimatorUtility::DeoptimizeTransformHierarchy",
              InternalCall<&DeoptimizeTransformHierarchyCall>());
}
