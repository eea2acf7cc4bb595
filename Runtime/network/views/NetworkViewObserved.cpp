// What a view's state holds, by the kind of its observed component: a
// Transform's local pose, a Rigidbody's pose and velocities, a legacy
// Animation's states, or whatever a script's OnSerializeNetworkView writes
// through its BitStream. Received values that are not finite are dropped
// and reported once per view.

#include "Runtime/Mono/behaviours/MonoBehaviour.h"
#include "Runtime/Mono/invocation/ScriptingExceptionLog.h"
#include "Runtime/Mono/invocation/ScriptingInvocation.h"
#include "Runtime/Mono/runtime/CommonScriptingClasses.h"
#include "Runtime/Mono/runtime/ScriptingManager.h"
#include "Runtime/Mono/scripts/MonoScriptCache.h"
#include "Runtime/Mono/wrappers/ScriptWrappedNative.h"
#include "Runtime/network/bitstream/DeltaBitStream.h"
#include "Runtime/network/manager/NetworkLog.h"
#include "Runtime/network/views/NetworkView.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/player/modules/ModuleInterfaces.h"

#include <cmath>
#include <vector>

namespace
{

// The serializer gets a tolerance with each float value it handles. Positions, scales and
// velocities use this one, rotations and animation values the looser ones below.
constexpr float kVectorTolerance = 1e-5f;
constexpr float kRotationTolerance = 1e-4f;
constexpr float kAnimationTolerance = 0.01f;

// One NaN or infinite component refuses the vector. Each component is tested alone, not their sum:
// (3e38, 3e38, 0) passes, although its sum would overflow a float to infinity.
bool IsFiniteVector(const Vector3f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool IsFiniteRotation(const Quaternionf& q)
{
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

/// The script's OnSerializeNetworkView with a BitStream bound to the
/// serializer for this call only.
bool SerializeScript(MonoBehaviour& script, DeltaBitStream& serializer, const NetworkMessageInfo& info)
{
    GameObject* gameObject = script.GetGameObjectPtr();
    const CommonScriptingClasses* common = GetCommonScriptingClassesPtr();
    // Returning false here makes Pack report nothing to send, and makes Unpack keep its last
    // received state as the delta base.
    if (gameObject == nullptr || !gameObject->IsActive() || !script.HasInstance() || common == nullptr ||
        common->bitStream == nullptr)
        return false;
    ScriptingMethod* method = script.GetScriptCache()->GetMethod(kScriptMethodSerializeNetView);
    if (method == nullptr)
        return false;
    // mono_object_new runs no constructor, so the native pointer is put in the slot by hand before
    // the script sees the object.
    MonoObject* stream = mono_object_new(mono_domain_get(), common->bitStream);
    WrappedNativeSlot<DeltaBitStream>(stream) = &serializer;
    // The script is handed the address of this copy, so whatever it writes there does not reach
    // the caller's info.
    NetworkMessageInfo argument = info;
    void* arguments[] = {stream, &argument};
    MonoObject* exception = nullptr;
    // The script may destroy itself: its ID is taken first.
    const int scriptID = script.GetInstanceID();
    ScriptingMethodInvoke(*method, script.GetInstance(), arguments, &exception);
    // A stream the script keeps raises from now on.
    WrappedNativeSlot<DeltaBitStream>(stream) = nullptr;
    // A script that throws is still counted as run. The callers then go by the serializer's own
    // flags, for data written or for read errors.
    if (exception != nullptr)
        LogScriptingException(exception, scriptID, "");
    return true;
}

} // namespace

// Runs the same Serialize calls in the same order for both directions, since the order is the
// packet's only layout. False means that nothing was serialized or that the state was refused.
// True does not prove that a read state was applied: a stream error leaves the component as it
// was, so Unpack asks GetNoErrorOccurred as well before it keeps a delta base.
bool NetworkView::SerializeObserved(DeltaBitStream& serializer, bool reading, const NetworkMessageInfo& info)
{
    Component* observed = m_Observed.Resolve();
    if (observed == nullptr)
    {
        if (reading)
            NetworkLog(this, "Receiving state for an object whose network view exists but the observed object no "
                             "longer exists");
        return false;
    }
    // The false goes back through Unpack, which then leaves the last accepted state as the base of
    // the next delta.
    const auto dropNonFinite = [&] {
        // A peer's NaN or infinity would spread through the hierarchy or the
        // simulation.
        if (!m_ReportedNonFinite)
            NetworkError(this, "Dropped a state for view %s with a pose that is not finite",
                         m_ViewID.ToString().c_str());
        m_ReportedNonFinite = true;
        return false;
    };
    if (observed->IsDerivedFromClassID(ClassID(Transform)))
    {
        Transform& transform = static_cast<Transform&>(*observed);
        // Reading replaces the values in these locals. The Transform itself is not touched until
        // all three have been read and tested, so a bad packet never leaves it half updated.
        Vector3f position = transform.GetLocalPosition();
        Quaternionf rotation = transform.GetLocalRotation();
        Vector3f scale = transform.GetLocalScale();
        serializer.Serialize(position, kVectorTolerance);
        serializer.Serialize(rotation, kRotationTolerance);
        serializer.Serialize(scale, kVectorTolerance);
        if (reading)
        {
            if (!IsFiniteVector(position) || !IsFiniteVector(scale) || !IsFiniteRotation(rotation))
                return dropNonFinite();
            // This comes after the finite test, so a non-finite value is reported even when the
            // stream has also failed.
            if (serializer.GetNoErrorOccurred())
                transform.SetLocalTRS(position, rotation, scale);
        }
        return true;
    }
    // Without a physics module the pointer is null, and a Rigidbody falls through to the
    // unsupported error at the end.
    IPhysics* physics = GetIPhysics();
    if (physics != nullptr && observed->IsDerivedFromClassID(ClassID(Rigidbody)))
    {
        RigidbodyStateRecord state;
        physics->GetRigidbodyState(*observed, state);
        serializer.Serialize(state.position, kVectorTolerance);
        serializer.Serialize(state.rotation, kRotationTolerance);
        serializer.Serialize(state.velocity, kVectorTolerance);
        serializer.Serialize(state.angularVelocity, kVectorTolerance);
        if (reading)
        {
            // One bad velocity refuses the whole record, pose included, because the record is set
            // in a single call.
            if (!IsFiniteVector(state.position) || !IsFiniteRotation(state.rotation) ||
                !IsFiniteVector(state.velocity) || !IsFiniteVector(state.angularVelocity))
                return dropNonFinite();
            if (serializer.GetNoErrorOccurred())
                physics->SetRigidbodyState(*observed, state);
        }
        return true;
    }
    IAnimationStateNetworkProvider* animation = GetIAnimationStateNetworkProvider();
    if (animation != nullptr && observed->IsDerivedFromClassID(ClassID(Animation)))
    {
        // The count is this peer's own: both peers build the states alike.
        std::vector<AnimationStateNetworkRecord> states(static_cast<size_t>(animation->GetStateCount(*observed)));
        animation->GetStates(*observed, states.data(), static_cast<int>(states.size()));
        bool finite = true;
        // Each state takes three values, and neither a count nor a name goes with them: two states
        // make enabled, weight, time, enabled, weight, time. A peer with a different number or
        // order of states would read values into the wrong ones.
        for (AnimationStateNetworkRecord& state : states)
        {
            serializer.Serialize(state.enabled);
            serializer.Serialize(state.weight, kAnimationTolerance);
            serializer.Serialize(state.time, kAnimationTolerance);
            // The result is gathered rather than acted on at once, so that the loop reads every
            // state from the stream first.
            finite = finite && std::isfinite(state.weight) && std::isfinite(state.time);
        }
        if (reading)
        {
            if (!finite)
                return dropNonFinite();
            if (serializer.GetNoErrorOccurred())
                animation->SetStates(*observed, states.data(), static_cast<int>(states.size()));
        }
        return true;
    }
    // The direction is not passed on: the serializer was built for reading or writing and knows
    // it.
    if (observed->IsDerivedFromClassID(ClassID(MonoBehaviour)))
        return SerializeScript(static_cast<MonoBehaviour&>(*observed), serializer, info);
    if (reading)
        NetworkError(this, "Network View synchronization error. Received packet but the observed class is not "
                           "supported as a synchronization type");
    else
        NetworkError(this, "Network View synchronization of  %s is not supported. Pack the state manually from a "
                           "script.",
                     observed->GetOwnClassName().c_str());
    return false;
}
