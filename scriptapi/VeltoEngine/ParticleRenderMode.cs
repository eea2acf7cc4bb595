namespace VeltoEngine
{
    /// How the legacy particle renderer builds each particle's quad.
    public enum ParticleRenderMode
    {
        Billboard = 0,
        /// Stretched towards the motion, across its direction on screen.
        Stretch = 1,
        SortedBillboard = 2,
        /// Stretched back along the motion, across the plane of motion and view ray.
        Stretch3D = 3,
        HorizontalBillboard = 4,
        VerticalBillboard = 5
    }
}
