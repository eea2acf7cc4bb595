using System.Collections.Generic;
using System.Globalization;
using System.Text;
using VeltoEngine;

namespace TextProbeCheck
{
    /// Fonts and the text generator from a script in the player, for
    /// text_player_check.py. One font of `fonts` a frame: its characters are
    /// requested at every size and style, their records printed, and its
    /// texture drawn texel for texel at the lower left of the screen after
    /// the camera (white, so the screen shows the coverage) and captured as
    /// glyphs-N.png. Then every case of `cases` runs through a TextGenerator
    /// in `generatorFont` and its vertices and cursor positions are printed.
    public class TextProbe : MonoBehaviour
    {
        public Font[] fonts;
        public Font generatorFont;
        /// One case a line: name|text|fontSize|fontStyle|richText|wrapMode|anchor|width|height|pivotX|pivotY.
        public string cases;

        public const string Characters = "Ag\u00c5@W|";
        static readonly int[] Sizes = { 8, 16, 33 };

        int frame;
        Font shown;

        static string F(float value)
        {
            return value.ToString("R", CultureInfo.InvariantCulture);
        }

        static string RectText(Rect r)
        {
            return F(r.x) + " " + F(r.y) + " " + F(r.width) + " " + F(r.height);
        }

        void Update()
        {
            // The first update comes before the first frame is drawn: the
            // fonts start on the next one.
            if (frame >= 1 && frame - 1 < fonts.Length)
                ShowFont(frame - 1);
            else if (frame == fonts.Length + 1)
                RunGenerators();
            ++frame;
        }

        void ShowFont(int index)
        {
            Font font = fonts[index];
            // Every request of this frame stays in the texture through a
            // rebuild, so the records below all hold at once.
            foreach (int size in Sizes)
                for (int style = 0; style < 4; ++style)
                    font.RequestCharactersInTexture(Characters, size, (FontStyle)style);
            foreach (int size in Sizes)
                for (int style = 0; style < 4; ++style)
                    foreach (char ch in Characters)
                    {
                        CharacterInfo info;
                        bool found = font.GetCharacterInfo(ch, out info, size, (FontStyle)style);
                        Debug.Log("TextProbe: glyph " + index + " " + size + " " + style + " " + (int)ch + " " +
                                  found + " " + RectText(info.uv) + " " + RectText(info.vert) + " " +
                                  F(info.width) + " " + info.flipped);
                    }
            Texture texture = font.material.mainTexture;
            Debug.Log("TextProbe: texture " + index + " " + font.name + " " + texture.width + " " + texture.height);
            shown = font;
            Application.CaptureScreenshot("glyphs-" + index + ".png");
        }

        void OnPostRender()
        {
            if (shown == null)
                return;
            Texture texture = shown.material.mainTexture;
            float w = texture.width, h = texture.height;
            shown.material.SetPass(0);
            GL.PushMatrix();
            GL.LoadPixelMatrix();
            GL.Begin(GL.QUADS);
            GL.Color(new Color(1f, 1f, 1f, 1f));
            GL.TexCoord2(0f, 0f);
            GL.Vertex3(0f, 0f, 0f);
            GL.TexCoord2(0f, 1f);
            GL.Vertex3(0f, h, 0f);
            GL.TexCoord2(1f, 1f);
            GL.Vertex3(w, h, 0f);
            GL.TexCoord2(1f, 0f);
            GL.Vertex3(w, 0f, 0f);
            GL.End();
            GL.PopMatrix();
            shown = null;
        }

        void RunGenerators()
        {
            TextGenerator generator = new TextGenerator();
            foreach (string line in cases.Split('\n'))
            {
                if (line.Length == 0)
                    continue;
                string[] f = line.Split('|');
                TextGenerationSettings settings = new TextGenerationSettings();
                settings.font = generatorFont;
                settings.color = new Color(1f, 1f, 1f, 1f);
                settings.fontSize = int.Parse(f[2], CultureInfo.InvariantCulture);
                settings.fontStyle = (FontStyle)int.Parse(f[3], CultureInfo.InvariantCulture);
                settings.richText = f[4] == "1";
                settings.wrapMode = (TextWrapMode)int.Parse(f[5], CultureInfo.InvariantCulture);
                settings.textAnchor = (TextAnchor)int.Parse(f[6], CultureInfo.InvariantCulture);
                settings.extents = new Vector2(float.Parse(f[7], CultureInfo.InvariantCulture),
                                               float.Parse(f[8], CultureInfo.InvariantCulture));
                settings.pivot = new Vector2(float.Parse(f[9], CultureInfo.InvariantCulture),
                                             float.Parse(f[10], CultureInfo.InvariantCulture));
                string text = f[1].Replace("\\n", "\n").Replace("\\t", "\t");
                generator.Invalidate();
                bool made = generator.Populate(text, settings);
                StringBuilder verts = new StringBuilder();
                foreach (UIVertex v in generator.verts)
                    verts.Append(' ').Append(F(v.position.x)).Append(' ').Append(F(v.position.y));
                StringBuilder chars = new StringBuilder();
                foreach (UICharInfo c in generator.characters)
                    chars.Append(' ').Append(F(c.cursorPos.x)).Append(' ').Append(F(c.cursorPos.y))
                         .Append(' ').Append(F(c.charWidth));
                StringBuilder lines = new StringBuilder();
                foreach (UILineInfo l in generator.lines)
                    lines.Append(' ').Append(l.startCharIdx).Append(' ').Append(l.height);
                Debug.Log("TextProbe: case " + f[0] + "|" + made + "|" + F(generator.extents.x) + " " +
                          F(generator.extents.y) + "|" + verts + "|" + chars + "|" + lines);
            }
            generator.Dispose();
            Debug.Log("TextProbe: done");
        }
    }
}
