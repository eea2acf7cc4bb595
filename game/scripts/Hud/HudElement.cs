using VeltoEngine;

namespace Hud
{
    /// A HUD piece shown and hidden through its renderer, and the renderers
    /// under it (a button's label rides under its panel, so a hidden
    /// button leaves no text behind).
    public class HudElement : MonoBehaviour
    {
        public bool shown;

        public void Show(bool shown)
        {
            this.shown = shown;
            Renderer view = GetComponent<Renderer>();
            if (view == null)
            {
                Debug.LogWarning(Literals.MissingRenderer + name);
                return;
            }
            foreach (Renderer part in GetComponentsInChildren<Renderer>())
                part.enabled = shown;
        }
    }
}
