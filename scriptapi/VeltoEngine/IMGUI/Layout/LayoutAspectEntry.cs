namespace VeltoEngine
{
    /// A rectangle of fixed width-to-height ratio: its height follows the
    /// width the horizontal placement gave it. Its style sets no margins.
    internal sealed class LayoutAspectEntry : GUILayoutEntry
    {
        public float aspect;

        public LayoutAspectEntry(float aspect, GUILayoutOption[] options) : base(0, 0, 0, 0, GUIStyle.none)
        {
            this.aspect = aspect;
            ApplyOptions(options);
        }

        public override void CalcHeight()
        {
            minHeight = maxHeight = rect.width / aspect;
        }
    }
}
