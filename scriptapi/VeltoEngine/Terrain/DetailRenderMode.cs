namespace VeltoEngine
{
    /// How a detail layer is drawn.
    public enum DetailRenderMode
    {
        /// Camera-facing grass quads that wave.
        GrassBillboard = 0,
        /// The prototype's mesh, lit per vertex.
        VertexLit = 1,
        /// Grass quads or meshes that wave.
        Grass = 2,
    }
}
