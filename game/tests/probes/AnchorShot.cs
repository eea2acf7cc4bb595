using System.Collections;
using System.IO;
using Enums;
using Misc;
using VeltoEngine;

namespace GameProbes
{
    /// A screen-anchored sprite at each of the nine anchors, each a solid
    /// texture of its own colour (Colour(h, v)), seen by a camera of their
    /// own that draws last over black; then a screenshot, anchors-SIZE.png,
    /// and "screen W H" in anchors.txt.
    static class AnchorShot
    {
        public const int Width = 24, Height = 16, Margin = 16, Layer = 31;

        public static Color32 Colour(int h, int v)
        {
            return new Color32((byte)(40 + 100 * h), (byte)(40 + 100 * v), (byte)(h == v ? 255 : 120), 255);
        }

        public static IEnumerator Run()
        {
            GameObject eye = new GameObject("AnchorEye");
            eye.transform.position = new Vector3(0f, 0f, -10f);
            Camera view = eye.AddComponent<Camera>();
            view.orthographic = true;
            view.orthographicSize = 5f;
            view.depth = 100f;
            view.clearFlags = CameraClearFlags.SolidColor;
            view.backgroundColor = Color.black;
            view.cullingMask = 1 << Layer;
            for (int h = 0; h < 3; h++)
                for (int v = 0; v < 3; v++)
                {
                    Texture2D texture = new Texture2D(Width, Height);
                    texture.filterMode = FilterMode.Point;
                    Color32[] texels = new Color32[Width * Height];
                    for (int i = 0; i < texels.Length; i++)
                        texels[i] = Colour(h, v);
                    texture.SetPixels32(texels);
                    texture.Apply();
                    GameObject holder = new GameObject("Anchor" + h + v);
                    holder.SetActive(false);
                    holder.layer = Layer;
                    holder.AddComponent<SpriteRenderer>().sprite =
                        Sprite.Create(texture, new Rect(0, 0, Width, Height), new Vector2(0.5f, 0.5f), 100f);
                    ScreenAnchoredSprite anchored = holder.AddComponent<ScreenAnchoredSprite>();
                    anchored.viewCamera = view;
                    anchored.horizontal = (ScreenAnchor)h;
                    anchored.vertical = (ScreenAnchor)v;
                    anchored.margin = Margin;
                    holder.SetActive(true);
                }
            yield return null;
            yield return null;
            string name = "anchors-" + Screen.width + "x" + Screen.height + ".png";
            Application.CaptureScreenshot(name);
            File.AppendAllText(ProbeFiles.PathOf("anchors.txt"), "screen " + Screen.width + " " + Screen.height + " " + name + "\n");
            yield return null;
        }
    }
}
