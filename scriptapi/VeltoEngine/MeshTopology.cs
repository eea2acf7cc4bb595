namespace VeltoEngine
{
    /// How a submesh's indices make primitives: the engine's topology number.
    public enum MeshTopology
    {
        Triangles = 0,
        Quads = 2,
        Lines = 3,
        LineStrip = 4,
        Points = 5,
    }
}
