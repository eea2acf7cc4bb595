namespace VeltoEngine
{
    /// A vertex of the canvas's text and image meshes.
    public struct UIVertex
    {
        public Vector3 position;
        public Vector3 normal;
        public Color32 color;
        public Vector2 uv0;
        public Vector2 uv1;
        public Vector4 tangent;
    }
}
