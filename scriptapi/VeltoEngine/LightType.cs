namespace VeltoEngine
{
    /// The shape of a light.
    public enum LightType
    {
        Spot = 0,
        Directional = 1,
        Point = 2,
        Area = 3
    }
}
