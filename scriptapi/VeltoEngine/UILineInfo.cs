namespace VeltoEngine
{
    /// A line of generated text.
    public struct UILineInfo
    {
        public int startCharIdx;
        public int height;
    }
}
