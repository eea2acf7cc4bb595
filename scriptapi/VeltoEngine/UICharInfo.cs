namespace VeltoEngine
{
    /// Where a character of generated text starts.
    public struct UICharInfo
    {
        public Vector2 cursorPos;
        public float charWidth;
    }
}
