using VeltoEngine;

namespace Hud
{
    /// The text mesh a time display writes to, on the display's own object.
    static class TimeLabels
    {
        /// Null, reported once, when the object has none: the time is still
        /// kept and announced, only not shown.
        public static Pix2dTextMesh FindTextMesh(MonoBehaviour display)
        {
            Pix2dTextMesh textMesh = display.GetComponent<Pix2dTextMesh>();
            if (textMesh == null)
                Debug.LogWarning(display.GetType().Name + ": no text mesh on " + display.name + "; the time is not shown");
            return textMesh;
        }
    }
}
