namespace VeltoEngine
{
    /// Whether an animator animates while none of its renderers is seen.
    public enum AnimatorCullingMode
    {
        AlwaysAnimate = 0,
        BasedOnRenderers = 1,
    }
}
