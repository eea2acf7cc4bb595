namespace Course
{
    /// Tag and layer names the course pieces, the body motion and the
    /// obstacles share (texts from names.json).
    public static class CourseNames
    {
        public const string PlayerTag = Names.Tags.Player;
        public const string RiderTag = Names.Tags.Rider;
        public const string DebrisTag = Names.Tags.Debris;
        public const string ThrownLayer = Names.Layers.Thrown;
        public const string FragmentLayer = Names.Layers.Fragment;
        public const string MineLayer = Names.Layers.Mine;
        public const string KillLayer = Names.Layers.Kill;
    }
}
