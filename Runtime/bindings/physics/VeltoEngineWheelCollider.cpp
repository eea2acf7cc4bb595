// The internal calls of VeltoEngine.WheelCollider: property accessors over
// the wheel's getters and setters (the spring and friction curves pass by
// reference with one layout on both sides), and the ground hit written into
// the script's WheelHit by its field offsets, the collider through the
// write barrier.

#include "Runtime/bindings/physics/PhysicsBindings.h"

#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/ScriptingGCHandle.h"
#include "Runtime/Mono/runtime/ScriptingUtility.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/bindings/core/ComponentPropertyAccessors.h"
#include "Runtime/physics/wheels/WheelCollider.h"

#include <cstring>

using namespace componentbindings;

namespace
{
using W = WheelCollider;

// The WheelHit fields, read from the runtime once per loaded class.
struct WheelHitLayout
{
    MonoClass* klass = nullptr;
    int point = -1;
    int normal = -1;
    int forwardDir = -1;
    int sidewaysDir = -1;
    int force = -1;
    int forwardSlip = -1;
    int sidewaysSlip = -1;
    int collider = -1;
    bool IsComplete() const
    {
        return point >= 0 && normal >= 0 && forwardDir >= 0 && sidewaysDir >= 0 && force >= 0 && forwardSlip >= 0 &&
               sidewaysSlip >= 0 && collider >= 0;
    }
};

const WheelHitLayout* GetWheelHitLayout()
{
    static WheelHitLayout layout;
    MonoManager* manager = GetMonoManagerPtr();
    MonoClass* klass = manager != nullptr ? manager->GetEngineClass("WheelHit", true) : nullptr;
    if (klass == nullptr)
        return nullptr;
    if (layout.klass != klass)
    {
        layout = WheelHitLayout();
        layout.klass = klass;
        layout.point = GetValueFieldOffset(klass, "m_Point");
        layout.normal = GetValueFieldOffset(klass, "m_Normal");
        layout.forwardDir = GetValueFieldOffset(klass, "m_ForwardDir");
        layout.sidewaysDir = GetValueFieldOffset(klass, "m_SidewaysDir");
        layout.force = GetValueFieldOffset(klass, "m_Force");
        layout.forwardSlip = GetValueFieldOffset(klass, "m_ForwardSlip");
        layout.sidewaysSlip = GetValueFieldOffset(klass, "m_SidewaysSlip");
        layout.collider = GetValueFieldOffset(klass, "m_Collider");
    }
    return layout.IsComplete() ? &layout : nullptr;
}

MonoBoolean WheelCollider_GetGroundHit(ScriptingRaise& raise, MonoObject* self, void* record)
{
    const WheelCollider* wheel = ScriptingObjectToObjectOrThrow<WheelCollider>(self, raise);
    WheelHit hit;
    if (wheel == nullptr || record == nullptr || !wheel->GetGroundHit(hit))
        return 0;
    const WheelHitLayout* layout = GetWheelHitLayout();
    if (layout == nullptr)
        return 0;
    // The wrapper first: making it may allocate, and the record (on the
    // script's stack or in a boxed value) is written with no allocation after.
    MonoObject* collider = hit.collider != nullptr ? ObjectToScriptingObject(hit.collider) : nullptr;
    auto* bytes = static_cast<unsigned char*>(record);
    std::memcpy(bytes + layout->point, &hit.point, sizeof(Vector3f));
    std::memcpy(bytes + layout->normal, &hit.normal, sizeof(Vector3f));
    std::memcpy(bytes + layout->forwardDir, &hit.forwardDir, sizeof(Vector3f));
    std::memcpy(bytes + layout->sidewaysDir, &hit.sidewaysDir, sizeof(Vector3f));
    std::memcpy(bytes + layout->force, &hit.force, sizeof(float));
    std::memcpy(bytes + layout->forwardSlip, &hit.forwardSlip, sizeof(float));
    std::memcpy(bytes + layout->sidewaysSlip, &hit.sidewaysSlip, sizeof(float));
    StoreScriptingReference(bytes + layout->collider, collider);
    return 1;
}
} // namespace

void RegisterWheelColliderInternalCalls(InternalCallRegistrar registrar)
{
#define VELTO_WHEEL_ICALL(name, ...) registrar("VeltoEngine.WheelCollider::" name, __VA_ARGS__)
#define VELTO_WHEEL_BY_REF(Value, name, Getter, Setter)                                                       \
    VELTO_WHEEL_ICALL("INTERNAL_get_" name, InternalCall<&GetByRef<W, Value, &W::Getter>>());                  \
    VELTO_WHEEL_ICALL("INTERNAL_set_" name, InternalCall<&SetByRef<W, Value, &W::Setter>>())
#define VELTO_WHEEL_PLAIN(name, Getter, Setter)                                                               \
    VELTO_WHEEL_ICALL("get_" name, InternalCall<&Get<W, &W::Getter>>());                                       \
    VELTO_WHEEL_ICALL("set_" name, InternalCall<&Set<W, float, &W::Setter>>())
    VELTO_WHEEL_BY_REF(Vector3f, "center", GetCenter, SetCenter);
    VELTO_WHEEL_PLAIN("radius", GetRadius, SetRadius);
    VELTO_WHEEL_PLAIN("suspensionDistance", GetSuspensionDistance, SetSuspensionDistance);
    VELTO_WHEEL_BY_REF(JointSpring, "suspensionSpring", GetSuspensionSpring, SetSuspensionSpring);
    VELTO_WHEEL_PLAIN("mass", GetMass, SetMass);
    VELTO_WHEEL_BY_REF(WheelFrictionCurve, "forwardFriction", GetForwardFriction, SetForwardFriction);
    VELTO_WHEEL_BY_REF(WheelFrictionCurve, "sidewaysFriction", GetSidewaysFriction, SetSidewaysFriction);
    VELTO_WHEEL_PLAIN("motorTorque", GetMotorTorque, SetMotorTorque);
    VELTO_WHEEL_PLAIN("brakeTorque", GetBrakeTorque, SetBrakeTorque);
    VELTO_WHEEL_PLAIN("steerAngle", GetSteerAngle, SetSteerAngle);
    VELTO_WHEEL_ICALL("get_isGrounded", InternalCall<&Get<W, &W::IsGrounded>>());
    VELTO_WHEEL_ICALL("GetGroundHit", InternalCall<&WheelCollider_GetGroundHit>());
    VELTO_WHEEL_ICALL("get_rpm", InternalCall<&Get<W, &W::GetRpm>>());
#undef VELTO_WHEEL_PLAIN
#undef VELTO_WHEEL_BY_REF
#undef VELTO_WHEEL_ICALL
}
