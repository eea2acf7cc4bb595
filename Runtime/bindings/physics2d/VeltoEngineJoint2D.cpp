// The internal calls of VeltoEngine.Joint2D, AnchoredJoint2D and the five
// joint kinds. The grouped settings pass by reference as their records.

#include "Runtime/bindings/physics2d/Physics2DBindings.h"

#include "Runtime/bindings/core/ComponentPropertyAccessors.h"
#include "Runtime/physics2d/joints/DistanceJoint2D.h"
#include "Runtime/physics2d/joints/HingeJoint2D.h"
#include "Runtime/physics2d/joints/SliderJoint2D.h"
#include "Runtime/physics2d/joints/SpringJoint2D.h"
#include "Runtime/physics2d/joints/WheelJoint2D.h"

using namespace componentbindings;

namespace
{
// A joint with no connected body gives null, as does a joint that does not resolve; only the
// conversion is handed raise, so the two cases differ in what it reports.
MonoObject* Joint2D_get_connectedBody(ScriptingRaise& raise, MonoObject* self)
{
    const Joint2D* joint = ScriptingObjectToObjectOrThrow<Joint2D>(self, raise);
    Rigidbody2D* body = joint != nullptr ? joint->ResolveConnectedRigidbody() : nullptr;
    return body != nullptr ? ObjectToScriptingObject(body) : nullptr;
}

// The body is passed on as an instance ID and not as a pointer. It is turned into an object when
// ResolveConnectedRigidbody is called, as the getter above does, so this function does not check
// that the body exists.
void Joint2D_set_connectedBody(ScriptingRaise& raise, MonoObject* self, MonoObject* body)
{
    if (Joint2D* joint = ScriptingObjectToObjectOrThrow<Joint2D>(self, raise))
        joint->SetConnectedBody(PPtr<Rigidbody2D>::FromInstanceID(GetInstanceIDFromScriptingWrapper(body)));
}

// The anchor setters are virtual: the call goes through the base.
void AnchoredJoint2D_INTERNAL_set_anchor(ScriptingRaise& raise, MonoObject* self, const Vector2f* anchor)
{
    // The conversion asks for AnchoredJoint2D, the base, so one registered function serves the
    // joint kinds derived from it.
    if (AnchoredJoint2D* joint = ScriptingObjectToObjectOrThrow<AnchoredJoint2D>(self, raise))
        joint->SetAnchor(*anchor);
}

// Same route as the anchor setter, for the point on the connected side. When the joint does not
// resolve, nothing is set and the vector is not read.
void AnchoredJoint2D_INTERNAL_set_connectedAnchor(ScriptingRaise& raise, MonoObject* self, const Vector2f* anchor)
{
    if (AnchoredJoint2D* joint = ScriptingObjectToObjectOrThrow<AnchoredJoint2D>(self, raise))
        joint->SetConnectedAnchor(*anchor);
}

// Instantiated once per joint class. T is the concrete class, so the wrapper is converted to that
// class and GetReactionForce is looked up on it. The vector goes out through result, which stays
// untouched when the joint does not resolve; timeStep is handed on as the script gave it.
template <class T>
void ReactionForce(ScriptingRaise& raise, MonoObject* self, float timeStep, Vector2f* result)
{
    if (const T* joint = ScriptingObjectToObjectOrThrow<T>(self, raise))
        *result = joint->GetReactionForce(timeStep);
}

// Companion of ReactionForce. A torque in 2D is a single number, so it is the return value and an
// unresolved joint can answer 0.
template <class T>
float ReactionTorque(ScriptingRaise& raise, MonoObject* self, float timeStep)
{
    const T* joint = ScriptingObjectToObjectOrThrow<T>(self, raise);
    return joint != nullptr ? joint->GetReactionTorque(timeStep) : 0.0f;
}
} // namespace

// Registers the joint classes base first, then kind by kind. A property declared on a base class,
// such as the anchors, is registered once under that class's name and not repeated for each kind.
// The name strings must match the script declarations exactly, and the accessor given must suit
// the property's type.
void RegisterJoint2DInternalCalls(InternalCallRegistrar registrar)
{
    using J = Joint2D;
    registrar("VeltoEngine.Joint2D::get_connectedBody", InternalCall<&Joint2D_get_connectedBody>());
    registrar("VeltoEngine.Joint2D::set_connectedBody", InternalCall<&Joint2D_set_connectedBody>());
    // The getter uses the same Get template as numeric properties; only the setter needs the bool
    // variant.
    registrar("VeltoEngine.Joint2D::get_collideConnected", InternalCall<&Get<J, &J::GetCollideConnected>>());
    registrar("VeltoEngine.Joint2D::set_collideConnected", InternalCall<&SetBool<J, &J::SetCollideConnected>>());

    using A = AnchoredJoint2D;
    registrar("VeltoEngine.AnchoredJoint2D::INTERNAL_get_anchor", InternalCall<&GetByRef<A, Vector2f, &A::GetAnchor>>());
    // The anchor getters use the shared GetByRef template, while the setters use the functions
    // above.
    registrar("VeltoEngine.AnchoredJoint2D::INTERNAL_set_anchor", InternalCall<&AnchoredJoint2D_INTERNAL_set_anchor>());
    registrar("VeltoEngine.AnchoredJoint2D::INTERNAL_get_connectedAnchor",
              InternalCall<&GetByRef<A, Vector2f, &A::GetConnectedAnchor>>());
    registrar("VeltoEngine.AnchoredJoint2D::INTERNAL_set_connectedAnchor",
              InternalCall<&AnchoredJoint2D_INTERNAL_set_connectedAnchor>());

    using Spring = SpringJoint2D;
    // The spring's three settings are single floats, so each pair uses Get and Set without a
    // record type.
    registrar("VeltoEngine.SpringJoint2D::get_distance", InternalCall<&Get<Spring, &Spring::GetDistance>>());
    registrar("VeltoEngine.SpringJoint2D::set_distance", InternalCall<&Set<Spring, float, &Spring::SetDistance>>());
    registrar("VeltoEngine.SpringJoint2D::get_dampingRatio", InternalCall<&Get<Spring, &Spring::GetDampingRatio>>());
    registrar("VeltoEngine.SpringJoint2D::set_dampingRatio",
              InternalCall<&Set<Spring, float, &Spring::SetDampingRatio>>());
    registrar("VeltoEngine.SpringJoint2D::get_frequency", InternalCall<&Get<Spring, &Spring::GetFrequency>>());
    registrar("VeltoEngine.SpringJoint2D::set_frequency", InternalCall<&Set<Spring, float, &Spring::SetFrequency>>());
    // The class name appears twice in this string, before the colons and again inside the method
    // name. A copy made for another joint kind needs both changed, or the script's method will not
    // be found.
    registrar("VeltoEngine.SpringJoint2D::SpringJoint2D_CUSTOM_INTERNAL_GetReactionForce",
              InternalCall<&ReactionForce<Spring>>());
    // Force and torque follow different naming schemes because they are declared differently: the
    // force is written through a pointer, the torque is returned.
    registrar("VeltoEngine.SpringJoint2D::INTERNAL_CALL_GetReactionTorque", InternalCall<&ReactionTorque<Spring>>());

    using Distance = DistanceJoint2D;
    // Registered separately from the spring's distance although the property name is the same: the
    // two are members of different classes, each bound through its own alias.
    registrar("VeltoEngine.DistanceJoint2D::get_distance", InternalCall<&Get<Distance, &Distance::GetDistance>>());
    registrar("VeltoEngine.DistanceJoint2D::set_distance",
              InternalCall<&Set<Distance, float, &Distance::SetDistance>>());
    registrar("VeltoEngine.DistanceJoint2D::get_maxDistanceOnly",
              InternalCall<&Get<Distance, &Distance::GetMaxDistanceOnly>>());
    // A bool, unlike the distance above it, hence SetBool where that one uses Set with float.
    registrar("VeltoEngine.DistanceJoint2D::set_maxDistanceOnly",
              InternalCall<&SetBool<Distance, &Distance::SetMaxDistanceOnly>>());
    registrar("VeltoEngine.DistanceJoint2D::DistanceJoint2D_CUSTOM_INTERNAL_GetReactionForce",
              InternalCall<&ReactionForce<Distance>>());
    registrar("VeltoEngine.DistanceJoint2D::INTERNAL_CALL_GetReactionTorque", InternalCall<&ReactionTorque<Distance>>());

    using Hinge = HingeJoint2D;
    // The switches for motor and limits are separate properties from the settings they govern, so
    // a script can change the records below without touching the switches.
    registrar("VeltoEngine.HingeJoint2D::get_useMotor", InternalCall<&Get<Hinge, &Hinge::GetUseMotor>>());
    registrar("VeltoEngine.HingeJoint2D::set_useMotor", InternalCall<&SetBool<Hinge, &Hinge::SetUseMotor>>());
    registrar("VeltoEngine.HingeJoint2D::get_useLimits", InternalCall<&Get<Hinge, &Hinge::GetUseLimits>>());
    registrar("VeltoEngine.HingeJoint2D::set_useLimits", InternalCall<&SetBool<Hinge, &Hinge::SetUseLimits>>());
    // The motor settings cross as one JointMotor2D record, the type also used for the slider and
    // the wheel. The native record and the script's struct must have the same layout, as it is
    // passed by reference.
    registrar("VeltoEngine.HingeJoint2D::INTERNAL_get_motor", InternalCall<&GetByRef<Hinge, JointMotor2D, &Hinge::GetMotor>>());
    registrar("VeltoEngine.HingeJoint2D::INTERNAL_set_motor", InternalCall<&SetByRef<Hinge, JointMotor2D, &Hinge::SetMotor>>());
    // The hinge limits its rotation and so uses JointAngleLimits2D; the slider further down has
    // JointTranslationLimits2D in the same place. The template argument has to match the joint's
    // own getter and setter.
    registrar("VeltoEngine.HingeJoint2D::INTERNAL_get_limits",
              InternalCall<&GetByRef<Hinge, JointAngleLimits2D, &Hinge::GetLimits>>());
    registrar("VeltoEngine.HingeJoint2D::INTERNAL_set_limits",
              InternalCall<&SetByRef<Hinge, JointAngleLimits2D, &Hinge::SetLimits>>());
    // From here to the joint speed there are getters only: a script can read these values but has
    // no way to set them.
    registrar("VeltoEngine.HingeJoint2D::get_limitState", InternalCall<&Get<Hinge, &Hinge::GetLimitState>>());
    registrar("VeltoEngine.HingeJoint2D::get_referenceAngle", InternalCall<&Get<Hinge, &Hinge::GetReferenceAngle>>());
    registrar("VeltoEngine.HingeJoint2D::get_jointAngle", InternalCall<&Get<Hinge, &Hinge::GetJointAngle>>());
    registrar("VeltoEngine.HingeJoint2D::get_jointSpeed", InternalCall<&Get<Hinge, &Hinge::GetJointSpeed>>());
    registrar("VeltoEngine.HingeJoint2D::HingeJoint2D_CUSTOM_INTERNAL_GetReactionForce",
              InternalCall<&ReactionForce<Hinge>>());
    registrar("VeltoEngine.HingeJoint2D::INTERNAL_CALL_GetReactionTorque", InternalCall<&ReactionTorque<Hinge>>());
    // TimeStepQuery is the accessor for member functions that take a time step; it is given the
    // member itself, so the motor queries need no function of their own like ReactionTorque.
    registrar("VeltoEngine.HingeJoint2D::INTERNAL_CALL_GetMotorTorque",
              InternalCall<&TimeStepQuery<Hinge, &Hinge::GetMotorTorque>>());

    using Slider = SliderJoint2D;
    // The slider's angle is a setting with both getter and setter, unlike the hinge's jointAngle,
    // which can only be read.
    registrar("VeltoEngine.SliderJoint2D::get_angle", InternalCall<&Get<Slider, &Slider::GetAngle>>());
    registrar("VeltoEngine.SliderJoint2D::set_angle", InternalCall<&Set<Slider, float, &Slider::SetAngle>>());
    registrar("VeltoEngine.SliderJoint2D::get_useMotor", InternalCall<&Get<Slider, &Slider::GetUseMotor>>());
    registrar("VeltoEngine.SliderJoint2D::set_useMotor", InternalCall<&SetBool<Slider, &Slider::SetUseMotor>>());
    registrar("VeltoEngine.SliderJoint2D::get_useLimits", InternalCall<&Get<Slider, &Slider::GetUseLimits>>());
    registrar("VeltoEngine.SliderJoint2D::set_useLimits", InternalCall<&SetBool<Slider, &Slider::SetUseLimits>>());
    registrar("VeltoEngine.SliderJoint2D::INTERNAL_get_motor",
              InternalCall<&GetByRef<Slider, JointMotor2D, &Slider::GetMotor>>());
    registrar("VeltoEngine.SliderJoint2D::INTERNAL_set_motor",
              InternalCall<&SetByRef<Slider, JointMotor2D, &Slider::SetMotor>>());
    // Limits along an axis, not of an angle: the record type differs from the hinge's even though
    // the property has the same name.
    registrar("VeltoEngine.SliderJoint2D::INTERNAL_get_limits",
              InternalCall<&GetByRef<Slider, JointTranslationLimits2D, &Slider::GetLimits>>());
    registrar("VeltoEngine.SliderJoint2D::INTERNAL_set_limits",
              InternalCall<&SetByRef<Slider, JointTranslationLimits2D, &Slider::SetLimits>>());
    registrar("VeltoEngine.SliderJoint2D::get_limitState", InternalCall<&Get<Slider, &Slider::GetLimitState>>());
    registrar("VeltoEngine.SliderJoint2D::get_referenceAngle", InternalCall<&Get<Slider, &Slider::GetReferenceAngle>>());
    // The slider reports a translation where the hinge reports an angle; like the hinge's value it
    // is read only.
    registrar("VeltoEngine.SliderJoint2D::get_jointTranslation",
              InternalCall<&Get<Slider, &Slider::GetJointTranslation>>());
    registrar("VeltoEngine.SliderJoint2D::get_jointSpeed", InternalCall<&Get<Slider, &Slider::GetJointSpeed>>());
    // The slider's motor query is a force, whereas the hinge and the wheel ask for a torque; the
    // template is the same for all three.
    registrar("VeltoEngine.SliderJoint2D::INTERNAL_CALL_GetMotorForce",
              InternalCall<&TimeStepQuery<Slider, &Slider::GetMotorForce>>());

    using Wheel = WheelJoint2D;
    // Suspension is registered for the wheel alone. It crosses as one JointSuspension2D record, so
    // a script changes a single value by reading the record, editing it and writing the whole
    // back.
    registrar("VeltoEngine.WheelJoint2D::INTERNAL_get_suspension",
              InternalCall<&GetByRef<Wheel, JointSuspension2D, &Wheel::GetSuspension>>());
    registrar("VeltoEngine.WheelJoint2D::INTERNAL_set_suspension",
              InternalCall<&SetByRef<Wheel, JointSuspension2D, &Wheel::SetSuspension>>());
    registrar("VeltoEngine.WheelJoint2D::get_useMotor", InternalCall<&Get<Wheel, &Wheel::GetUseMotor>>());
    registrar("VeltoEngine.WheelJoint2D::set_useMotor", InternalCall<&SetBool<Wheel, &Wheel::SetUseMotor>>());
    registrar("VeltoEngine.WheelJoint2D::INTERNAL_get_motor", InternalCall<&GetByRef<Wheel, JointMotor2D, &Wheel::GetMotor>>());
    registrar("VeltoEngine.WheelJoint2D::INTERNAL_set_motor", InternalCall<&SetByRef<Wheel, JointMotor2D, &Wheel::SetMotor>>());
    // Translation and speed can be read but not set.
    registrar("VeltoEngine.WheelJoint2D::get_jointTranslation", InternalCall<&Get<Wheel, &Wheel::GetJointTranslation>>());
    registrar("VeltoEngine.WheelJoint2D::get_jointSpeed", InternalCall<&Get<Wheel, &Wheel::GetJointSpeed>>());
    registrar("VeltoEngine.WheelJoint2D::INTERNAL_CALL_GetMotorTorque",
              InternalCall<&TimeStepQuery<Wheel, &Wheel::GetMotorTorque>>());
}
