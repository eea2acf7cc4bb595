using VeltoEngine;

namespace GUILayoutCheck
{
    /// GUI.DrawTexture of a 64 x 32 texture with a colour of its own in each
    /// quarter, in every scale mode, with a given aspect, and through texture
    /// coordinates; the check finds the quarters at the rectangles it works out.
    public class GUITextureScene : MonoBehaviour
    {
        Texture2D m_Quarters;

        static readonly Rect Stretch = new Rect(40, 1000, 128, 64);
        static readonly Rect Crop = new Rect(200, 1000, 64, 64);
        static readonly Rect Fit = new Rect(300, 1000, 64, 64);
        static readonly Rect FitAspect = new Rect(400, 1000, 128, 32);
        static readonly Rect Coords = new Rect(560, 1000, 64, 64);
        static readonly Rect CoordsSource = new Rect(0.5f, 0.5f, 0.5f, 0.5f);

        void Start()
        {
            // Rows from the bottom: red and green below, blue and yellow above.
            m_Quarters = new Texture2D(64, 32, TextureFormat.RGBA32, false);
            Color32[] pixels = new Color32[64 * 32];
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 64; ++x)
                {
                    bool right = x >= 32, upper = y >= 16;
                    pixels[y * 64 + x] = upper ? (right ? new Color32(255, 255, 0, 255) : new Color32(0, 0, 255, 255))
                                               : (right ? new Color32(0, 255, 0, 255) : new Color32(255, 0, 0, 255));
                }
            m_Quarters.SetPixels32(pixels);
            m_Quarters.filterMode = FilterMode.Point;
            m_Quarters.wrapMode = TextureWrapMode.Clamp;
            m_Quarters.Apply();
        }

        void OnGUI()
        {
            GUI.DrawTexture(Stretch, m_Quarters);
            GUI.DrawTexture(Crop, m_Quarters, ScaleMode.ScaleAndCrop);
            GUI.DrawTexture(Fit, m_Quarters, ScaleMode.ScaleToFit);
            GUI.DrawTexture(FitAspect, m_Quarters, ScaleMode.ScaleToFit, true, 1);
            GUI.DrawTextureWithTexCoords(Coords, m_Quarters, CoordsSource);
            // A null texture warns and draws nothing.
            if (Time.frameCount == 3)
                GUI.DrawTexture(new Rect(0, 0, 10, 10), null);
        }
    }
}
