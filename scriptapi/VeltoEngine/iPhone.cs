using System.Runtime.CompilerServices;

namespace VeltoEngine
{
    /// The device generation the engine derives from the hardware model.
    public enum DeviceGeneration
    {
        Unrecognized = 0,
        iPhone2 = 3,
        iPod1 = 4,
        iPod2 = 5,
        iPod3 = 6,
        iPad1 = 7,
        iPhone3 = 8,
        iPod4 = 9,
        iPad2 = 10,
        iPhone4 = 11,
        iPad3 = 12,
        iPhone5 = 13,
        iPod5 = 14,
        iPad2Late = 15,
        iPad3Late = 16,
        iPhone5Late = 17,
        iPhone6 = 18,
        iPad4 = 19,
        iPad4Late = 20,
        iPhone7_2 = 21,
        iPhone7_1 = 22,
        iPhoneUnrecognized = 10001,
        iPadUnrecognized = 10002,
        iPodUnrecognized = 10003,
    }

    /// Which device this is, and the device's backup mark and identifiers.
    public sealed class iPhone
    {
        public static extern DeviceGeneration generation
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        /// Device backups leave the file or folder out.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetNoBackupFlag(string path);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void ResetNoBackupFlag(string path);

        /// The identifier shared by one vendor's applications; "" where there is none.
        public static extern string vendorIdentifier
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        /// Never read: always "".
        public static extern string advertisingIdentifier
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public static extern bool advertisingTrackingEnabled
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }
    }
}
