using VeltoEngine;

namespace View
{
    /// The width a text may take on its panel, in the text's own units
    /// (the content build sets it from the panel's or the row's size).
    public class TextWidth : MonoBehaviour
    {
        public float width;
    }
}
