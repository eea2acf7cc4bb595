using System.Runtime.CompilerServices;

namespace VeltoEngine
{
    /// The output settings of the audio system.
    public sealed class AudioSettings
    {
        public AudioSettings()
        {
        }

        /// The speaker mode the output driver offers.
        public static extern AudioSpeakerMode driverCaps
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        /// Setting it reloads the audio system.
        public static extern AudioSpeakerMode speakerMode
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        /// Seconds of output mixed, standing still while paused.
        public static extern double dspTime
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        /// Samples a second; setting another rate reloads the audio system.
        public static extern int outputSampleRate
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetDSPBufferSize(int bufferLength, int numBuffers);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void GetDSPBufferSize(out int bufferLength, out int numBuffers);
    }
}
