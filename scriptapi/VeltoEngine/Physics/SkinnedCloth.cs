using System.Runtime.CompilerServices;

namespace VeltoEngine
{
    /// Cloth that follows the skinned mesh renderer of its game object, each
    /// vertex held near its skinned place by its coefficient; the character's
    /// motion reaches it through the world velocity and acceleration scales.
    public class SkinnedCloth : Cloth
    {
        /// A copy of the per-vertex records; a write must keep their number.
        public ClothSkinningCoefficient[] coefficients
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public float worldVelocityScale
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public float worldAccelerationScale
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void SetEnabledFading(bool enabled, float interpolationTime);

        public void SetEnabledFading(bool enabled)
        {
            SetEnabledFading(enabled, 0.5f);
        }
    }
}
