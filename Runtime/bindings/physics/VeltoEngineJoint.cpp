// The internal calls of VeltoEngine.Joint and its kinds: property accessors
// over the joints' getters and setters. The joint records pass by reference
// with one layout on both sides; the anchor, axis and collision setters are
// virtual, so a property of Joint reaches the kind's override.

#include "Runtime/bindings/physics/PhysicsBindings.h"

#include "Runtime/bindings/core/ComponentPropertyAccessors.h"
#include "Runtime/physics/joints/CharacterJoint.h"
#include "Runtime/physics/joints/ConfigurableJoint.h"
#include "Runtime/physics/joints/HingeJoint.h"
#include "Runtime/physics/joints/SpringJoint.h"

using namespace componentbindings;

namespace
{
MonoObject* Joint_get_connectedBody(ScriptingRaise& raise, MonoObject* self)
{
    const Joint* joint = ScriptingObjectToObjectOrThrow<Joint>(self, raise);
    Rigidbody* body = joint != nullptr ? joint->GetConnectedBody().Resolve() : nullptr;
    return body != nullptr ? ObjectToScriptingObject(body) : nullptr;
}

void Joint_set_connectedBody(ScriptingRaise& raise, MonoObject* self, MonoObject* body)
{
    if (Joint* joint = ScriptingObjectToObjectOrThrow<Joint>(self, raise))
        joint->SetConnectedBody(PPtr<Rigidbody>::FromInstanceID(GetInstanceIDFromScriptingWrapper(body)));
}
} // namespace

#define VELTO_JOINT_NAME(Class, name) "VeltoEngine." #Class "::" name
#define VELTO_JOINT_BY_REF(Class, Value, name, Getter, Setter)                                               \
    registrar(VELTO_JOINT_NAME(Class, "INTERNAL_get_" name),                                                  \
              InternalCall<&GetByRef<Class, Value, &Class::Getter>>());                                        \
    registrar(VELTO_JOINT_NAME(Class, "INTERNAL_set_" name), InternalCall<&SetByRef<Class, Value, &Class::Setter>>())
#define VELTO_JOINT_PLAIN(Class, Value, name, Getter, Setter)                                                 \
    registrar(VELTO_JOINT_NAME(Class, "get_" name), InternalCall<&Get<Class, &Class::Getter>>());              \
    registrar(VELTO_JOINT_NAME(Class, "set_" name), InternalCall<&Set<Class, Value, &Class::Setter>>())
#define VELTO_JOINT_BOOL(Class, name, Getter, Setter)                                                         \
    registrar(VELTO_JOINT_NAME(Class, "get_" name), InternalCall<&Get<Class, &Class::Getter>>());              \
    registrar(VELTO_JOINT_NAME(Class, "set_" name), InternalCall<&SetBool<Class, &Class::Setter>>())

void RegisterJointInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.Joint::get_connectedBody", InternalCall<&Joint_get_connectedBody>());
    registrar("VeltoEngine.Joint::set_connectedBody", InternalCall<&Joint_set_connectedBody>());
    VELTO_JOINT_BY_REF(Joint, Vector3f, "axis", GetAxis, SetAxis);
    VELTO_JOINT_BY_REF(Joint, Vector3f, "anchor", GetAnchor, SetAnchor);
    VELTO_JOINT_BY_REF(Joint, Vector3f, "connectedAnchor", GetConnectedAnchor, SetConnectedAnchor);
    VELTO_JOINT_BOOL(Joint, "autoConfigureConnectedAnchor", GetAutoConfigureConnectedAnchor,
                     SetAutoConfigureConnectedAnchor);
    VELTO_JOINT_PLAIN(Joint, float, "breakForce", GetBreakForce, SetBreakForce);
    VELTO_JOINT_PLAIN(Joint, float, "breakTorque", GetBreakTorque, SetBreakTorque);
    VELTO_JOINT_BOOL(Joint, "enableCollision", GetEnableCollision, SetEnableCollision);

    VELTO_JOINT_BY_REF(HingeJoint, JointMotor, "motor", GetMotor, SetMotor);
    VELTO_JOINT_BY_REF(HingeJoint, JointLimits, "limits", GetLimits, SetLimits);
    VELTO_JOINT_BY_REF(HingeJoint, JointSpring, "spring", GetSpring, SetSpring);
    VELTO_JOINT_BOOL(HingeJoint, "useMotor", GetUseMotor, SetUseMotor);
    VELTO_JOINT_BOOL(HingeJoint, "useLimits", GetUseLimits, SetUseLimits);
    VELTO_JOINT_BOOL(HingeJoint, "useSpring", GetUseSpring, SetUseSpring);
    registrar("VeltoEngine.HingeJoint::get_velocity", InternalCall<&Get<HingeJoint, &HingeJoint::GetVelocity>>());
    registrar("VeltoEngine.HingeJoint::get_angle", InternalCall<&Get<HingeJoint, &HingeJoint::GetAngle>>());

    VELTO_JOINT_PLAIN(SpringJoint, float, "spring", GetSpring, SetSpring);
    VELTO_JOINT_PLAIN(SpringJoint, float, "damper", GetDamper, SetDamper);
    VELTO_JOINT_PLAIN(SpringJoint, float, "minDistance", GetMinDistance, SetMinDistance);
    VELTO_JOINT_PLAIN(SpringJoint, float, "maxDistance", GetMaxDistance, SetMaxDistance);

    VELTO_JOINT_BY_REF(CharacterJoint, Vector3f, "swingAxis", GetSwingAxis, SetSwingAxis);
    VELTO_JOINT_BY_REF(CharacterJoint, SoftJointLimit, "lowTwistLimit", GetLowTwistLimit, SetLowTwistLimit);
    VELTO_JOINT_BY_REF(CharacterJoint, SoftJointLimit, "highTwistLimit", GetHighTwistLimit, SetHighTwistLimit);
    VELTO_JOINT_BY_REF(CharacterJoint, SoftJointLimit, "swing1Limit", GetSwing1Limit, SetSwing1Limit);
    VELTO_JOINT_BY_REF(CharacterJoint, SoftJointLimit, "swing2Limit", GetSwing2Limit, SetSwing2Limit);
    VELTO_JOINT_BY_REF(CharacterJoint, Quaternionf, "targetRotation", GetTargetRotation, SetTargetRotation);
    VELTO_JOINT_BY_REF(CharacterJoint, Vector3f, "targetAngularVelocity", GetTargetAngularVelocity,
                       SetTargetAngularVelocity);
    VELTO_JOINT_BY_REF(CharacterJoint, JointDrive, "rotationDrive", GetRotationDrive, SetRotationDrive);

    VELTO_JOINT_BY_REF(ConfigurableJoint, Vector3f, "secondaryAxis", GetSecondaryAxis, SetSecondaryAxis);
    VELTO_JOINT_PLAIN(ConfigurableJoint, int, "xMotion", GetXMotion, SetXMotion);
    VELTO_JOINT_PLAIN(ConfigurableJoint, int, "yMotion", GetYMotion, SetYMotion);
    VELTO_JOINT_PLAIN(ConfigurableJoint, int, "zMotion", GetZMotion, SetZMotion);
    VELTO_JOINT_PLAIN(ConfigurableJoint, int, "angularXMotion", GetAngularXMotion, SetAngularXMotion);
    VELTO_JOINT_PLAIN(ConfigurableJoint, int, "angularYMotion", GetAngularYMotion, SetAngularYMotion);
    VELTO_JOINT_PLAIN(ConfigurableJoint, int, "angularZMotion", GetAngularZMotion, SetAngularZMotion);
    VELTO_JOINT_BY_REF(ConfigurableJoint, SoftJointLimit, "linearLimit", GetLinearLimit, SetLinearLimit);
    VELTO_JOINT_BY_REF(ConfigurableJoint, SoftJointLimit, "lowAngularXLimit", GetLowAngularXLimit,
                       SetLowAngularXLimit);
    VELTO_JOINT_BY_REF(ConfigurableJoint, SoftJointLimit, "highAngularXLimit", GetHighAngularXLimit,
                       SetHighAngularXLimit);
    VELTO_JOINT_BY_REF(ConfigurableJoint, SoftJointLimit, "angularYLimit", GetAngularYLimit, SetAngularYLimit);
    VELTO_JOINT_BY_REF(ConfigurableJoint, SoftJointLimit, "angularZLimit", GetAngularZLimit, SetAngularZLimit);
    VELTO_JOINT_BY_REF(ConfigurableJoint, Vector3f, "targetPosition", GetTargetPosition, SetTargetPosition);
    VELTO_JOINT_BY_REF(ConfigurableJoint, Vector3f, "targetVelocity", GetTargetVelocity, SetTargetVelocity);
    VELTO_JOINT_BY_REF(ConfigurableJoint, JointDrive, "xDrive", GetXDrive, SetXDrive);
    VELTO_JOINT_BY_REF(ConfigurableJoint, JointDrive, "yDrive", GetYDrive, SetYDrive);
    VELTO_JOINT_BY_REF(ConfigurableJoint, JointDrive, "zDrive", GetZDrive, SetZDrive);
    VELTO_JOINT_BY_REF(ConfigurableJoint, Quaternionf, "targetRotation", GetTargetRotation, SetTargetRotation);
    VELTO_JOINT_BY_REF(ConfigurableJoint, Vector3f, "targetAngularVelocity", GetTargetAngularVelocity,
                       SetTargetAngularVelocity);
    VELTO_JOINT_PLAIN(ConfigurableJoint, int, "rotationDriveMode", GetRotationDriveMode, SetRotationDriveMode);
    VELTO_JOINT_BY_REF(ConfigurableJoint, JointDrive, "angularXDrive", GetAngularXDrive, SetAngularXDrive);
    VELTO_JOINT_BY_REF(ConfigurableJoint, JointDrive, "angularYZDrive", GetAngularYZDrive, SetAngularYZDrive);
    VELTO_JOINT_BY_REF(ConfigurableJoint, JointDrive, "slerpDrive", GetSlerpDrive, SetSlerpDrive);
    VELTO_JOINT_PLAIN(ConfigurableJoint, int, "projectionMode", GetProjectionMode, SetProjectionMode);
    VELTO_JOINT_PLAIN(ConfigurableJoint, float, "projectionDistance", GetProjectionDistance, SetProjectionDistance);
    VELTO_JOINT_PLAIN(ConfigurableJoint, float, "projectionAngle", GetProjectionAngle, SetProjectionAngle);
    VELTO_JOINT_BOOL(ConfigurableJoint, "configuredInWorldSpace", GetConfiguredInWorldSpace,
                     SetConfiguredInWorldSpace);
    VELTO_JOINT_BOOL(ConfigurableJoint, "swapBodies", GetSwapBodies, SetSwapBodies);
}
#undef VELTO_JOINT_NAME
#undef VELTO_JOINT_BY_REF
#undef VELTO_JOINT_PLAIN
#undef VELTO_JOINT_BOOL
