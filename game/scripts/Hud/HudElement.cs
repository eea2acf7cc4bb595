using VeltoEngine;

namespace Hud
{
    /// A HUD piece shown and hidden through its renderer.
    public class HudElement : MonoBehaviour
    {
        public bool shown;

        public void Show(bool shown)
        {
            this.shown = shown;
            Renderer view = GetComponent<Renderer>();
            if (view == null)
                Debug.LogWarning(Literals.MissingRenderer + name);
            else
                view.enabled = shown;
        }
    }
}
