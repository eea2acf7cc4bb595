using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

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

        [DllImport("__Internal")]
        static extern IntPtr VeltoNSObject_RetainObject(IntPtr handle);
        [DllImport("__Internal")]
        static extern void VeltoNSObject_ReleaseObject(IntPtr handle);

        /// UTF-8 text a platform entry returns, as a string; null for a null pointer.
        static string TextAt(IntPtr utf8)
        {
            if (utf8 == IntPtr.Zero)
                return null;
            int length = 0;
            while (Marshal.ReadByte(utf8, length) != 0)
                ++length;
            byte[] bytes = new byte[length];
            Marshal.Copy(utf8, bytes, 0, length);
            return System.Text.Encoding.UTF8.GetString(bytes);
        }

        /// A platform error a script holds by its handle; keeps the error
        /// alive while the wrapper lives.
        public sealed class NSError
        {
            readonly IntPtr m_Handle;

            public NSError(IntPtr handle)
            {
                m_Handle = handle;
                VeltoNSObject_RetainObject(handle);
            }

            ~NSError() { VeltoNSObject_ReleaseObject(m_Handle); }

            /// Null for a zero handle.
            public static NSError FromHandle(IntPtr handle) { return handle == IntPtr.Zero ? null : new NSError(handle); }

            public int code { get { return VeltoNSError_Code(m_Handle); } }
            public string localizedDescription { get { return TextAt(VeltoNSError_Description(m_Handle)); } }
            /// Null when the error gives no reason.
            public string localizedFailureReason { get { return TextAt(VeltoNSError_Reason(m_Handle)); } }

            [DllImport("__Internal")]
            static extern int VeltoNSError_Code(IntPtr handle);
            [DllImport("__Internal")]
            static extern IntPtr VeltoNSError_Description(IntPtr handle);
            [DllImport("__Internal")]
            static extern IntPtr VeltoNSError_Reason(IntPtr handle);
        }

        /// A platform notification a script holds by its handle; keeps it
        /// alive while the wrapper lives.
        public sealed class NSNotification
        {
            readonly IntPtr m_Handle;

            public NSNotification(IntPtr handle)
            {
                m_Handle = handle;
                VeltoNSObject_RetainObject(handle);
            }

            ~NSNotification() { VeltoNSObject_ReleaseObject(m_Handle); }

            /// Null for a zero handle.
            public static NSNotification FromHandle(IntPtr handle)
            {
                return handle == IntPtr.Zero ? null : new NSNotification(handle);
            }

            public string name { get { return TextAt(VeltoNSNotification_Name(m_Handle)); } }

            [DllImport("__Internal")]
            static extern IntPtr VeltoNSNotification_Name(IntPtr handle);
        }
    }
}
