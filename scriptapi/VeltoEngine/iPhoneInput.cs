using System.Runtime.CompilerServices;

namespace VeltoEngine
{
    public enum iPhoneTouchPhase
    {
        Began = 0,
        Moved = 1,
        Stationary = 2,
        Ended = 3,
        Canceled = 4,
    }

    /// The device's physical orientation (the platform's numbers).
    public enum iPhoneOrientation
    {
        Unknown = 0,
        Portrait = 1,
        PortraitUpsideDown = 2,
        LandscapeLeft = 3,
        LandscapeRight = 4,
        FaceUp = 5,
        FaceDown = 6,
    }

    /// The older input class: touches, accelerometer, orientation, location.
    public class iPhoneInput
    {
        public static iPhoneTouch[] touches
        {
            get
            {
                int count = touchCount;
                iPhoneTouch[] list = new iPhoneTouch[count];
                for (int i = 0; i < count; ++i)
                    list[i] = GetTouch(i);
                return list;
            }
        }

        public static iPhoneAccelerationEvent[] accelerationEvents
        {
            get
            {
                int count = accelerationEventCount;
                iPhoneAccelerationEvent[] list = new iPhoneAccelerationEvent[count];
                for (int i = 0; i < count; ++i)
                    list[i] = GetAccelerationEvent(i);
                return list;
            }
        }

        /// Throws VeltoException "Index out of bounds." outside 0 to touchCount - 1.
        public static iPhoneTouch GetTouch(int index)
        {
            iPhoneTouch touch;
            GetTouch(index, out touch);
            return touch;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void GetTouch(int index, out iPhoneTouch touch);

        public static extern int touchCount
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public static extern bool multiTouchEnabled
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public static iPhoneAccelerationEvent GetAccelerationEvent(int index)
        {
            iPhoneAccelerationEvent accelerationEvent;
            GetAccelerationEvent(index, out accelerationEvent);
            return accelerationEvent;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void GetAccelerationEvent(int index, out iPhoneAccelerationEvent accelerationEvent);

        public static extern int accelerationEventCount
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public static Vector3 acceleration
        {
            get
            {
                Vector3 value;
                get_acceleration(out value);
                return value;
            }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void get_acceleration(out Vector3 acceleration);

        public static extern iPhoneOrientation orientation
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        /// Zeros before the first fix; warns while the location service is not running.
        public static LocationInfo lastLocation
        {
            get
            {
                LocationInfo info;
                get_lastLocation(out info);
                return info;
            }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void get_lastLocation(out LocationInfo location);
    }
}
