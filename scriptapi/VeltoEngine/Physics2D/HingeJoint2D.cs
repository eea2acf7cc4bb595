using System.Runtime.CompilerServices;

namespace VeltoEngine
{
    /// Lets two bodies turn about a common point, with a motor and angle limits.
    public sealed class HingeJoint2D : AnchoredJoint2D
    {
        public HingeJoint2D()
        {
        }

        public bool useMotor
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public bool useLimits
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public JointMotor2D motor
        {
            get { JointMotor2D value; INTERNAL_get_motor(out value); return value; }
            set { INTERNAL_set_motor(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_get_motor(out JointMotor2D value);
        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_set_motor(ref JointMotor2D value);

        public JointAngleLimits2D limits
        {
            get { JointAngleLimits2D value; INTERNAL_get_limits(out value); return value; }
            set { INTERNAL_set_limits(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_get_limits(out JointAngleLimits2D value);
        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_set_limits(ref JointAngleLimits2D value);

        public JointLimitState2D limitState
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public float referenceAngle
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public float jointAngle
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public float jointSpeed
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public Vector2 GetReactionForce(float timeStep)
        {
            Vector2 result;
            HingeJoint2D_CUSTOM_INTERNAL_GetReactionForce(this, timeStep, out result);
            return result;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void HingeJoint2D_CUSTOM_INTERNAL_GetReactionForce(HingeJoint2D self, float timeStep, out Vector2 result);

        public float GetReactionTorque(float timeStep)
        {
            return INTERNAL_CALL_GetReactionTorque(this, timeStep);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern float INTERNAL_CALL_GetReactionTorque(HingeJoint2D self, float timeStep);

        public float GetMotorTorque(float timeStep)
        {
            return INTERNAL_CALL_GetMotorTorque(this, timeStep);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern float INTERNAL_CALL_GetMotorTorque(HingeJoint2D self, float timeStep);
    }
}
