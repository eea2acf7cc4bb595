namespace VeltoEngine
{
    /// How a texture's coordinates are generated instead of read from the mesh.
    public enum TexGenMode
    {
        None = 0,
        SphereMap = 1,
        Object = 2,
        EyeLinear = 3,
        CubeReflect = 4,
        CubeNormal = 5,
    }
}
