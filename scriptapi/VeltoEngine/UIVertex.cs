namespace VeltoEngine
{
    /// A vertex of generated text and of the canvas's meshes: 24 bytes,
    /// laid out like the engine's text vertex (position, colour, uv).
    public struct UIVertex
    {
        public Vector3 position;
        public Color32 color;
        public Vector2 uv0;
    }
}
