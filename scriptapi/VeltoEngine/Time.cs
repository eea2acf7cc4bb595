using System.Runtime.CompilerServices;

namespace VeltoEngine
{
    /// The engine's clocks as scripts read them, in seconds.
    public sealed class Time
    {
        public Time()
        {
        }

        /// The time of this frame; inside the fixed-step loop, of this fixed step.
        public static extern float time { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        /// time since the last level load.
        public static extern float timeSinceLevelLoad { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        /// How far time moved this frame; inside the fixed-step loop, the fixed step.
        public static extern float deltaTime { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        public static extern float fixedTime { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        /// Real seconds since the start, not scaled.
        public static extern float unscaledTime { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        public static extern float unscaledDeltaTime { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        /// The fixed step; kept within 0.0001 to 10.
        public static extern float fixedDeltaTime
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        /// The most real time one frame counts; never below fixedDeltaTime.
        public static extern float maximumDeltaTime
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public static extern float smoothDeltaTime { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        /// 0 to 100; other values are refused with an error in the log.
        public static extern float timeScale
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public static extern int frameCount { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        public static extern int renderedFrameCount { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        public static extern float realtimeSinceStartup { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        /// When positive, every frame advances time by 1 / captureFramerate scaled seconds.
        public static extern int captureFramerate
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }
    }
}
