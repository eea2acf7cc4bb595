using System;
using System.Collections.Generic;
using System.Globalization;
using VeltoEngine;
using Object = VeltoEngine.Object;

/// Makes a sprite collection while the game runs, from a texture and
/// rectangular regions of it (given as arrays or as a line-based atlas
/// description), one quad definition a region.
public static class Pix2dSpriteCollectionGenerator
{
    public const string ShaderName = "Pix2d/BlendVertexColor";
    public const string ObjectName = "Pix2dRuntimeCollection";
    public const string SpriteName = "sprite";

    public static Pix2dSpriteCollectionData CreateFromTexture(Texture texture, Pix2dSpriteSizeSpec size, Rect region, Vector2 anchor)
    {
        return CreateFromTexture(texture, size, new string[] { SpriteName }, new Rect[] { region }, new Vector2[] { anchor });
    }

    public static Pix2dSpriteCollectionData CreateFromTexture(Texture texture, Pix2dSpriteSizeSpec size, string[] names, Rect[] regions, Vector2[] anchors)
    {
        if (texture == null)
        {
            Debug.LogError("Pix2d: no texture to make a sprite collection from");
            return null;
        }
        return CreateFromTexture(texture, size, new Vector2(texture.width, texture.height), names, regions, null, anchors, null);
    }

    public static Pix2dSpriteCollectionData CreateFromTexture(Texture texture, Pix2dSpriteSizeSpec size, Vector2 textureSize,
        string[] names, Rect[] regions, Rect[] untrimmed, Vector2[] anchors, bool[] rotated)
    {
        return CreateCollection(null, texture, size, textureSize, names, regions, untrimmed, anchors, rotated);
    }

    public static Pix2dSpriteCollectionData CreateCollection(GameObject target, Texture texture, Pix2dSpriteSizeSpec size, Vector2 textureSize,
        string[] names, Rect[] regions, Rect[] untrimmed, Vector2[] anchors, bool[] rotated)
    {
        if (names == null || regions == null || anchors == null || regions.Length != names.Length || anchors.Length != names.Length
            || (untrimmed != null && untrimmed.Length != names.Length) || (rotated != null && rotated.Length != names.Length))
        {
            Debug.LogError("Pix2d: sprite collection regions, names and anchors do not pair up");
            return null;
        }
        if (!(textureSize.x > 0f) || !(textureSize.y > 0f))
        {
            Debug.LogError("Pix2d: sprite collection texture size " + textureSize + " is empty");
            return null;
        }
        GameObject go = target != null ? target : new GameObject(ObjectName);
        Pix2dSpriteCollectionData c = go.AddComponent<Pix2dSpriteCollectionData>();
        c.ownsRuntimeAssets = true;
        c.version = Pix2dSpriteCollectionData.CurrentVersion;
        c.orthoSizeReciprocal = 1f / size.OrthoSize;
        c.targetHalfHeight = size.TargetHeight * 0.5f;
        c.premultipliedAlpha = false;
        Shader shader = Shader.Find(ShaderName);
        if (shader == null)
            Debug.LogError("Pix2d: shader " + ShaderName + " is not among the player's shaders");
        c.material = shader == null ? null : new Material(shader);
        if (c.material != null)
            c.material.mainTexture = texture;
        c.materials = new Material[] { c.material };
        c.textures = new Texture[] { texture };
        c.buildStamp = VeltoEngine.Random.Range(0, 2147483647);
        float s = 2f * size.OrthoSize / size.TargetHeight;
        c.spriteDefinitions = new Pix2dSpriteDefinition[names.Length];
        for (int i = 0; i < names.Length; ++i)
        {
            bool turned = rotated != null && rotated[i];
            Rect r = regions[i];
            Rect u = untrimmed != null ? untrimmed[i] : turned ? new Rect(0, 0, r.height, r.width) : new Rect(0, 0, r.width, r.height);
            Pix2dSpriteDefinition d = MakeDefinition(names[i], textureSize.x, textureSize.y, s, r, u, anchors[i], turned);
            d.material = c.material;
            c.spriteDefinitions[i] = d;
        }
        return c;
    }

    static Pix2dSpriteDefinition MakeDefinition(string name, float W, float H, float s, Rect r, Rect u, Vector2 anchor, bool turned)
    {
        Pix2dSpriteDefinition d = new Pix2dSpriteDefinition();
        d.name = name;
        d.rotationMode = turned ? 2 : 0;
        d.colliderKind = 0;
        float x = r.x, y = r.y, w = r.width, h = r.height;
        float ax = anchor.x, ay = anchor.y;
        Vector3 P = new Vector3(-ax * s, (ay - u.height) * s, 0f);
        Vector3 Q = new Vector3((u.width - ax) * s, ay * s, 0f);
        float dw = turned ? h : w, dh = turned ? w : h;
        Vector3 o = new Vector3((u.x - ax) * s, (ay - u.y - dh) * s, 0f);
        d.positions = new Vector3[] { o, o + new Vector3(dw * s, 0f, 0f), o + new Vector3(0f, dh * s, 0f), o + new Vector3(dw * s, dh * s, 0f) };
        float uLeft = (x + 0.001f) / W, uRight = (x + w - 0.001f) / W;
        float vBottom = 1f - (y + h + 0.001f) / H, vTop = 1f - (y - 0.001f) / H;
        d.uvs = turned
            ? new Vector2[] { new Vector2(uLeft, vTop), new Vector2(uLeft, vBottom), new Vector2(uRight, vTop), new Vector2(uRight, vBottom) }
            : new Vector2[] { new Vector2(uLeft, vBottom), new Vector2(uRight, vBottom), new Vector2(uLeft, vTop), new Vector2(uRight, vTop) };
        d.normals = new Vector3[0];
        d.tangents = new Vector4[0];
        d.meshBounds = new Vector3[] { (P + Q) * 0.5f, Q - P };
        d.untrimmedBounds = new Vector3[] { (P + Q) * 0.5f, Q - P };
        d.worldTexelSize = new Vector2(s, s);
        return d;
    }

    /// Builds a collection from a line-based atlas description; a line
    /// that does not parse, or a description without its size, is logged
    /// and makes no collection.
    public static Pix2dSpriteCollectionData CreateFromAtlasDescription(Pix2dSpriteSizeSpec size, string text, Texture texture)
    {
        if (text == null)
        {
            Debug.LogError("Pix2d: no atlas description");
            return null;
        }
        int W = 0, H = 0;
        List<string> names = new List<string>();
        List<Rect> regions = new List<Rect>();
        List<Rect> untrimmed = new List<Rect>();
        List<Vector2> anchors = new List<Vector2>();
        List<bool> rotated = new List<bool>();
        bool header = true;
        string name = "";
        bool turned = false;
        bool hasUntrimmed = false;
        Rect region = new Rect(), full = new Rect();
        string[] lines = text.Split('\n');
        for (int n = 0; n < lines.Length; ++n)
        {
            string line = lines[n].TrimEnd('\r');
            if (line.Length == 0)
                continue;
            char key = line[0];
            string value = line.Length > 2 ? line.Substring(2) : "";
            bool ok = true;
            if (key == '~')
            {
                if (!header)
                {
                    names.Add(name);
                    rotated.Add(turned);
                    regions.Add(region);
                    Rect u = hasUntrimmed ? full : turned ? new Rect(0, 0, region.height, region.width) : new Rect(0, 0, region.width, region.height);
                    untrimmed.Add(u);
                    anchors.Add(new Vector2((float)Math.Truncate(u.width / 2f), (float)Math.Truncate(u.height / 2f)));
                    name = "";
                    turned = false;
                    hasUntrimmed = false;
                }
                header = false;
            }
            else if (header)
            {
                if (key == 'w')
                    ok = int.TryParse(value.Trim(), NumberStyles.Integer, CultureInfo.InvariantCulture, out W);
                else if (key == 'h')
                    ok = int.TryParse(value.Trim(), NumberStyles.Integer, CultureInfo.InvariantCulture, out H);
            }
            else if (key == 'n')
                name = value;
            else if (key == 's')
                ok = ParseRect(line, out region);
            else if (key == 'o')
                ok = hasUntrimmed = ParseRect(line, out full);
            else if (key == 'r')
            {
                int flag;
                ok = int.TryParse(value.Trim(), NumberStyles.Integer, CultureInfo.InvariantCulture, out flag);
                turned = flag == 1;
            }
            if (!ok)
            {
                Debug.LogError("Pix2d: atlas description line " + (n + 1) + " does not parse: " + line);
                return null;
            }
        }
        if (W <= 0 || H <= 0)
        {
            Debug.LogError("Pix2d: atlas description gives no texture size (w " + W + ", h " + H + ")");
            return null;
        }
        return CreateFromTexture(texture, size, new Vector2(W, H), names.ToArray(), regions.ToArray(), untrimmed.ToArray(),
            anchors.ToArray(), rotated.ToArray());
    }

    static bool ParseRect(string line, out Rect rect)
    {
        rect = new Rect();
        string[] fields = line.Split((char[])null, StringSplitOptions.RemoveEmptyEntries);
        if (fields.Length < 5)
            return false;
        int[] v = new int[4];
        for (int i = 0; i < 4; ++i)
            if (!int.TryParse(fields[i + 1], NumberStyles.Integer, CultureInfo.InvariantCulture, out v[i]))
                return false;
        rect = new Rect(v[0], v[1], v[2], v[3]);
        return true;
    }
}
