using VeltoEngine;

namespace Misc
{
    /// Shows or hides two objects' renderers together.
    public class RendererPair : MonoBehaviour
    {
        public Component first;
        public Component second;
        public bool visible;

        public void SetVisible(bool on)
        {
            visible = on;
            first.GetComponent<Renderer>().enabled = on;
            second.GetComponent<Renderer>().enabled = on;
        }
    }
}
