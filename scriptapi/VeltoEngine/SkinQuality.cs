namespace VeltoEngine
{
    /// How many bones move each vertex of a skinned mesh; Auto follows the quality level.
    public enum SkinQuality
    {
        Auto = 0,
        Bone1 = 1,
        Bone2 = 2,
        Bone4 = 4
    }
}
