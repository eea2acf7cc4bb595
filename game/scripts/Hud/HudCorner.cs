using Enums;
using Misc;
using VeltoEngine;

namespace Hud
{
    /// Holds its object at an edge or corner of the HUD's view, `margin`
    /// HUD units in from it, at its own scale in the HUD's units: it keeps
    /// its design size on every screen, as the rest of the HUD does (a
    /// ScreenAnchoredSprite keeps screen pixels, half as large on a
    /// double-density screen).
    public class HudCorner : MonoBehaviour
    {
        public Camera viewCamera;
        public ScreenAnchor horizontal;
        public ScreenAnchor vertical;
        public float margin;

        void Start()
        {
            if (viewCamera == null)
                viewCamera = Camera.main;
            Vector3 scale = transform.localScale;
            transform.parent = viewCamera.transform;
            // The anchor's margin is in screen pixels: this many to the HUD unit.
            float pixels = Screen.width / ScreenAnchoredSprite.ViewSizeAt(1f, viewCamera).x;
            transform.localPosition = ScreenAnchoredSprite.AnchorOffset(viewCamera, horizontal, vertical,
                                                                        margin * pixels);
            transform.localScale = scale;
        }
    }
}
