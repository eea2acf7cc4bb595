using System.Runtime.CompilerServices;

namespace VeltoEngine
{
    /// The download cache of asset bundles (WWW.LoadFromCacheOrDownload):
    /// its current cache's budget and figures, and per download (URL and
    /// version) whether it is cached.
    public sealed class Caching
    {
        Caching()
        {
        }

        /// Removes the current cache's folder with every download in it.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool CleanCache();

        /// Removes the cache of that name (one folder below the cache root)
        /// unless a download is being written into it.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool CleanNamedCache(string name);

        /// Always false: single downloads are not deleted.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool DeleteFromCache(string url);

        /// Always -1.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int GetVersionFromCache(string url);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool IsVersionCached(string url, int version);

        /// Dates the cached download as used now; false when it is not cached.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool MarkAsUsed(string url, int version);

        /// Every cache below the cache root.
        public static extern CacheIndex[] index { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        /// Bytes.
        public static extern long spaceFree { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        public static extern long maximumAvailableDiskSpace
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public static extern long spaceOccupied { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern long spaceAvailable { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern long spaceUsed { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        /// Seconds a download may stay unused; at most 150 days.
        public static extern int expirationDelay
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        /// Cached downloads go through the cache only while this is true.
        public static extern bool enabled
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        /// The current cache has learnt what its folder holds.
        public static extern bool ready { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        /// Keeps the cached download's files out of the device's backups.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetNoBackupFlag(string url, int version);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void ResetNoBackupFlag(string url, int version);
    }
}
