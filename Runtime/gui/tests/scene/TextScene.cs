using System.Collections.Generic;
using VeltoEngine;

namespace TextSceneCheck
{
    /// The screen-space elements, made by a script on the camera (which has a
    /// GUILayer): a bordered texture (red border, green middle) drawn as a
    /// nine-slice, a plain blue one, a yellow one above the first (higher z),
    /// a plain one on layer 2 (drawn, never hit), and a text in the built-in
    /// font. text_scene_check.py reads the constants below, the printed
    /// rects and hits, and the screenshot.
    public class TextScene : MonoBehaviour
    {
        public const string Text = "Ag\u2603";
        /// A font with no data of its own, named "Verdana": its glyphs come
        /// from the system font that stands for that name.
        public Font verdana;
        int frames;
        int rebuilds;
        GameObject meshObject;

        static Texture2D Solid(int width, int height, Color inside, Color border, int borderSize)
        {
            Texture2D texture = new Texture2D(width, height);
            texture.filterMode = FilterMode.Point;
            Color[] pixels = new Color[width * height];
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                {
                    bool edge = x < borderSize || y < borderSize || x >= width - borderSize || y >= height - borderSize;
                    pixels[y * width + x] = edge ? border : inside;
                }
            texture.SetPixels(pixels);
            texture.Apply();
            return texture;
        }

        static GUITexture MakeTexture(string name, Vector3 position, Vector3 scale, Rect inset, Texture2D texture,
                                      int border, int layer)
        {
            GameObject go = new GameObject(name);
            go.layer = layer;
            go.transform.position = position;
            go.transform.localScale = scale;
            GUITexture element = go.AddComponent<GUITexture>();
            element.texture = texture;
            element.color = new Color(1f, 1f, 1f, 1f);
            element.pixelInset = inset;
            RectOffset offset = new RectOffset();
            offset.left = border; offset.right = border; offset.top = border; offset.bottom = border;
            element.border = offset;
            return element;
        }

        static void MakeText(string name, Vector3 position, string content, TextAnchor anchor,
                             TextAlignment alignment, Color colour, Font font)
        {
            GameObject go = new GameObject(name);
            go.transform.position = position;
            GUIText text = go.AddComponent<GUIText>();
            if (font != null)
                text.font = font;
            text.text = content;
            text.anchor = anchor;
            text.alignment = alignment;
            text.color = colour;
        }

        static string RectText(Rect r)
        {
            return r.x.ToString("R") + " " + r.y.ToString("R") + " " + r.width.ToString("R") + " " +
                   r.height.ToString("R");
        }

        void Start()
        {
            Color red = new Color(1f, 0f, 0f, 1f), green = new Color(0f, 1f, 0f, 1f);
            Color blue = new Color(0f, 0f, 1f, 1f), yellow = new Color(1f, 1f, 0f, 1f);
            MakeTexture("sliced", new Vector3(0.25f, 0.7f, 1f), Vector3.zero, new Rect(-40f, -30f, 80f, 60f),
                        Solid(32, 32, green, red, 8), 8, 0);
            MakeTexture("plain", new Vector3(0.75f, 0.7f, 1f), new Vector3(0.2f, 0.2f, 1f), new Rect(0f, 0f, 0f, 0f),
                        Solid(4, 4, blue, blue, 0), 0, 0);
            MakeTexture("above", new Vector3(0.25f, 0.7f, 5f), Vector3.zero, new Rect(-10f, -10f, 20f, 20f),
                        Solid(4, 4, yellow, yellow, 0), 0, 0);
            MakeTexture("ignored", new Vector3(0.75f, 0.3f, 9f), Vector3.zero, new Rect(-20f, -20f, 40f, 40f),
                        Solid(4, 4, blue, blue, 0), 0, 2);

            // Texts at three anchors, each aligned its own way, in colours.
            MakeText("anchor0", new Vector3(0.05f, 0.95f, 0f), "Upper left\nsecond line", TextAnchor.UpperLeft,
                     TextAlignment.Left, new Color(1f, 0.5f, 0.25f, 1f), null);
            MakeText("anchor4", new Vector3(0.5f, 0.5f, 0f), "Middle\ncentred line", TextAnchor.MiddleCenter,
                     TextAlignment.Center, new Color(0.25f, 1f, 0.5f, 1f), null);
            MakeText("anchor8", new Vector3(0.95f, 0.05f, 0f), "Lower right\nend", TextAnchor.LowerRight,
                     TextAlignment.Right, new Color(1f, 1f, 1f, 1f), null);
            MakeText("verdana", new Vector3(0.1f, 0.15f, 0f), "Ag", TextAnchor.UpperLeft, TextAlignment.Left,
                     new Color(1f, 1f, 1f, 1f), verdana);

            GameObject label = new GameObject("label");
            label.transform.position = new Vector3(0.1f, 0.3f, 0f);
            GUIText text = label.AddComponent<GUIText>();
            text.text = Text;
            text.color = new Color(1f, 1f, 1f, 1f);
            Debug.Log("TextScene: font " + text.font.name + " dynamic " + text.font.dynamic + " names " +
                      string.Join(",", text.font.fontNames));

            // Many distinct characters at a large size fill the texture:
            // rebuilt, then grown; the callback runs once per rebuild.
            Font font = text.font;
            font.textureRebuildCallback += () => ++rebuilds;
            System.Text.StringBuilder many = new System.Text.StringBuilder();
            for (int c = 0x21; many.Length < 600; ++c)
                if (c < 0x7f || c >= 0xa1)
                    many.Append((char)c);
            font.RequestCharactersInTexture(many.ToString(), 32);
            Debug.Log("TextScene: rebuilds " + rebuilds);

            // A TextMesh in the world, centred on its anchor, in the same font.
            meshObject = new GameObject("mesh");
            meshObject.transform.position = new Vector3(0f, -3f, 0f);
            MeshRenderer meshRenderer = meshObject.AddComponent<MeshRenderer>();
            TextMesh textMesh = meshObject.AddComponent<TextMesh>();
            textMesh.font = font;
            textMesh.anchor = TextAnchor.MiddleCenter;
            textMesh.characterSize = 0.2f;
            textMesh.text = "HH";
            meshRenderer.material = font.material;

            TextGenerator generator = new TextGenerator();
            TextGenerationSettings settings = new TextGenerationSettings();
            settings.font = font;
            settings.color = Color.white;
            settings.extents = new Vector2(200f, 50f);
            settings.richText = true;
            bool made = generator.Populate("Hello <b>world</b>", settings);
            bool again = generator.Populate("Hello <b>world</b>", settings);
            IList<UIVertex> verts = generator.verts;
            Debug.Log("TextScene: generator " + made + " " + again + " vertices " + generator.vertexCount + " " +
                      verts.Count + " lines " + generator.lineCount + " characters " + generator.characterCount +
                      " extents " + generator.extents.x + " " + generator.extents.y);
            generator.Dispose();
            generator.Dispose();

            // Generators left to the collector: their finalizers free the
            // native blocks on the runtime's finalizer thread.
            for (int i = 0; i < 200; ++i)
                new TextGenerator().Populate("left " + i, settings);
            System.GC.Collect();
            System.GC.WaitForPendingFinalizers();
            TextGenerator after = new TextGenerator();
            Debug.Log("TextScene: finalized, then populated " + after.Populate("after", settings) + " vertices " +
                      after.vertexCount);
            after.Dispose();
        }

        void Update()
        {
            if (++frames != 3)
                return;
            Vector3 anchor = GetComponent<Camera>().WorldToScreenPoint(meshObject.transform.position);
            Debug.Log("TextScene: mesh anchor " + anchor.x.ToString("R") + " " + anchor.y.ToString("R"));
            GUILayer layer = GetComponent<GUILayer>();
            foreach (GUIElement element in FindObjectsOfType(typeof(GUIElement)))
                Debug.Log("TextScene: rect " + element.gameObject.name + " " + RectText(element.GetScreenRect()));
            for (int y = 5; y < Screen.height; y += 10)
                for (int x = 5; x < Screen.width; x += 10)
                {
                    GUIElement hit = layer.HitTest(new Vector3(x, y, 0f));
                    if (hit != null)
                        Debug.Log("TextScene: hit " + x + " " + y + " " + hit.gameObject.name);
                }
            Debug.Log("TextScene: grid done " + Screen.width + " " + Screen.height);
        }
    }
}
