namespace VeltoEngine
{
    /// One cache of downloaded asset bundles.
    public struct CacheIndex
    {
        public string name;
        public int bytesUsed;
        public int expires;
    }
}
