namespace VeltoEngine
{
    /// How shadow cascades fit the view.
    public enum ShadowProjection
    {
        CloseFit = 0,
        StableFit = 1
    }
}
