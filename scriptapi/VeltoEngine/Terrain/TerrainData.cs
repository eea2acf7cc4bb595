namespace VeltoEngine
{
    /// The asset behind a terrain: heightmap, texture layers, details and trees.
    public sealed class TerrainData : Object
    {
    }
}
