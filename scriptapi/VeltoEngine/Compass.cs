using System.Runtime.CompilerServices;

namespace VeltoEngine
{
    /// The device's heading; Input.compass hands out the one instance.
    public sealed class Compass
    {
        internal Compass()
        {
        }

        public extern float magneticHeading { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern float trueHeading { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern float headingAccuracy { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void get_rawVector(out Vector3 value);

        public Vector3 rawVector { get { Vector3 v; get_rawVector(out v); return v; } }

        /// Seconds since 1970.
        public extern double timestamp { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        public extern bool enabled
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }
    }
}
