using System.Runtime.CompilerServices;

namespace VeltoEngine
{
    /// Keeps two anchors at a distance, or at most that distance.
    public sealed class DistanceJoint2D : AnchoredJoint2D
    {
        public DistanceJoint2D()
        {
        }

        public float distance
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public bool maxDistanceOnly
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public Vector2 GetReactionForce(float timeStep)
        {
            Vector2 result;
            DistanceJoint2D_CUSTOM_INTERNAL_GetReactionForce(this, timeStep, out result);
            return result;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void DistanceJoint2D_CUSTOM_INTERNAL_GetReactionForce(DistanceJoint2D self, float timeStep, out Vector2 result);

        public float GetReactionTorque(float timeStep)
        {
            return INTERNAL_CALL_GetReactionTorque(this, timeStep);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern float INTERNAL_CALL_GetReactionTorque(DistanceJoint2D self, float timeStep);
    }
}
