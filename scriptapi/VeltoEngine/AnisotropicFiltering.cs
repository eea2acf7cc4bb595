namespace VeltoEngine
{
    /// Anisotropic filtering of textures.
    public enum AnisotropicFiltering
    {
        Disable = 0,
        Enable = 1,
        ForceEnable = 2
    }
}
