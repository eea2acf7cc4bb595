namespace VeltoEngine
{
    /// One sizing wish passed with a layout control; only the entries'
    /// ApplyOptions read it.
    public sealed class GUILayoutOption
    {
        internal enum LayoutOptionKind
        {
            FixedWidth = 0,
            FixedHeight = 1,
            MinWidth = 2,
            MaxWidth = 3,
            MinHeight = 4,
            MaxHeight = 5,
            StretchWidth = 6,
            StretchHeight = 7,
            Spacing = 13
        }

        internal LayoutOptionKind kind;
        internal object value;

        internal GUILayoutOption(LayoutOptionKind kind, object value)
        {
            this.kind = kind;
            this.value = value;
        }
    }
}
