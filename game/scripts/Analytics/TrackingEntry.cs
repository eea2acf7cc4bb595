using System;

namespace Analytics
{
    /// One collection property the hits can go to.
    [Serializable]
    public class TrackingEntry
    {
        public string name;
        public string trackingId;
        /// For authoring tools; the run time never reads it.
        public string description = "";

        public TrackingEntry()
        {
            name = Literals.DefaultEntryName;
            trackingId = Literals.DefaultTrackingId;
        }
    }
}
