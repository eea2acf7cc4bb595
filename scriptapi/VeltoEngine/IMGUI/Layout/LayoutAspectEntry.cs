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

        /// An aspect that is not positive would give an infinite or negative
        /// height that spreads through every group above: it gives none.
        public override void CalcHeight()
        {
            minHeight = maxHeight = aspect > 0 ? rect.width / aspect : 0;
        }
    }
}
