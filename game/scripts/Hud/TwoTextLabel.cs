using VeltoEngine;

namespace Hud
{
    /// A label showing one of two fixed texts, chosen by name.
    public class TwoTextLabel : MonoBehaviour
    {
        public Pix2dTextMesh label;

        public void ShowFirst() { label.text = Literals.FirstLabelText; }
        public void ShowSecond() { label.text = Literals.SecondLabelText; }
    }
}
