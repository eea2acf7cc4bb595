using System;
using VeltoEngine;

namespace Analytics
{
    /// Which tracking entries a runtime platform uses: indexes into the settings' list.
    [Serializable]
    public class PlatformTrackingEntry
    {
        public RuntimePlatform platform;
        public int primaryIndex;
        public int secondaryIndex;
    }
}
