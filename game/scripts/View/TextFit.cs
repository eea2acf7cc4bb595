using VeltoEngine;

namespace View
{
    /// Texts that must stay on their panel: a text wider than its
    /// object's `TextWidth` is cut and ends in an ellipsis.
    public static class TextFit
    {
        public const string Ellipsis = "\u2026";

        /// Shows `text` on `mesh`, cut to the mesh's width when it has one.
        public static void Show(Pix2dTextMesh mesh, string text)
        {
            if (mesh == null)
                return;
            TextWidth limit = mesh.GetComponent<TextWidth>();
            mesh.text = limit == null ? text : Cut(mesh, text, limit.width);
        }

        /// The longest start of `text` that, with the ellipsis, measures at
        /// most `width` and stays within the mesh's characters (the whole
        /// text when it fits; the ellipsis alone when nothing else does).
        public static string Cut(Pix2dTextMesh mesh, string text, float width)
        {
            // The mesh draws (and measures) only its first MaxCharacters.
            int most = mesh.MaxCharacters;
            if (string.IsNullOrEmpty(text) || text.Length <= most && mesh.MeasureString(text).x <= width)
                return text;
            // Measured widths grow with the start's length: the longest that fits by halving.
            int low = 0, high = System.Math.Min(text.Length, most) - 1;
            while (low < high)
            {
                int middle = (low + high + 1) / 2;
                if (mesh.MeasureString(Start(text, middle) + Ellipsis).x <= width)
                    low = middle;
                else
                    high = middle - 1;
            }
            return Start(text, low) + Ellipsis;
        }

        /// The first `length` characters without a trailing space, and never
        /// half of a surrogate pair.
        static string Start(string text, int length)
        {
            if (length > 0 && char.IsHighSurrogate(text[length - 1]))
                --length;
            return text.Substring(0, length).TrimEnd();
        }
    }
}
