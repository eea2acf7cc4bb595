namespace VeltoEngine
{
    /// A clip of a base controller and the clip played in its place.
    public sealed class AnimationClipPair
    {
        public AnimationClip originalClip;
        public AnimationClip overrideClip;
    }
}
