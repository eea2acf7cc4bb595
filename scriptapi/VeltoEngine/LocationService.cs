using System.Runtime.CompilerServices;

namespace VeltoEngine
{
    /// The device's location updates; Input.location hands out the one instance.
    public sealed class LocationService
    {
        internal LocationService()
        {
        }

        public extern bool isEnabledByUser { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        public extern LocationServiceStatus status { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void get_lastData(out LocationInfo info);

        /// The last position stored, zeros before the first; a warning when the service is not running.
        public LocationInfo lastData { get { LocationInfo info; get_lastData(out info); return info; } }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void Start(float desiredAccuracyInMeters, float updateDistanceInMeters);

        public void Start(float desiredAccuracyInMeters)
        {
            Start(desiredAccuracyInMeters, 10f);
        }

        public void Start()
        {
            Start(10f, 10f);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void Stop();
    }
}
