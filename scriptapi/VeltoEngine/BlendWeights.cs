namespace VeltoEngine
{
    /// Bones per vertex in skinning.
    public enum BlendWeights
    {
        OneBone = 1,
        TwoBones = 2,
        FourBones = 4
    }
}
