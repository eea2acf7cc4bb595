using System;
using System.Text;
using VeltoEngine;
using Object = VeltoEngine.Object;

/// A string drawn with a bitmap font: one quad a character slot in a mesh
/// of its own. Setters only record what changed; the update manager
/// applies the changes once (before the kit cameras cull, in LateUpdate,
/// or on Commit), so text set during a frame shows in that frame.
[RequireComponent(typeof(MeshRenderer))]
[RequireComponent(typeof(MeshFilter))]
public class Pix2dTextMesh : MonoBehaviour, Pix2dCollectionUser
{
    [Flags]
    public enum ChangeFlags
    {
        None = 0,
        Layout = 1,
        Colors = 2,
        Buffers = 4,
    }

    const int MaxMeshVertices = 65535;

    [NonSerialized] Pix2dFontData fontInstance;
    [NonSerialized] string formattedText = "";
    [SerializeField] Pix2dFontData legacyFont;
    [SerializeField] string legacyText = "";
    [SerializeField] Pix2dTextMeshData data = new Pix2dTextMeshData();
    [NonSerialized] Vector3[] vertices;
    [NonSerialized] Vector2[] uvs;
    [NonSerialized] Vector2[] gradientUvs;
    [NonSerialized] Color32[] colors;
    [NonSerialized] Color32[] untintedColors;
    // Whether every untinted colour is known to be white (found by the last
    // tint since the geometry was built): a colour-only change then writes
    // the tint's pattern without reading them.
    [NonSerialized] bool untintedAllWhite;
    [NonSerialized] Mesh mesh;
    [NonSerialized] MeshFilter meshFilter;
    [NonSerialized] Renderer cachedRenderer;
    [SerializeField] Color legacyColor = Color.white;
    [SerializeField] Color legacyBottomColor = Color.white;
    [SerializeField] bool legacyGradientEnabled;
    [SerializeField] int legacyGradientIndex;
    [SerializeField] int legacyAnchor = 6;
    [SerializeField] Vector3 legacyScale = Vector3.one;
    [SerializeField] bool legacyKerning;
    [SerializeField] int legacyMaxCharacters = 16;
    [SerializeField] bool legacyMarkup;
    [SerializeField] bool legacyWrap;
    [SerializeField] int legacyWrapWidth;
    [SerializeField] float legacySpacing;
    [SerializeField] float legacyLineGap;
    [NonSerialized] ChangeFlags pendingChanges = ChangeFlags.Buffers;
    // In the update manager's queue: a mesh queues on this, not on having
    // no pending change, so a commit that could not run queues again.
    [NonSerialized] bool queued;
    // The wrapped text is kept while its source and settings stay, so that
    // a rebuild with wrapping on allocates only when the text changed.
    [NonSerialized] string wrappedSource;
    [NonSerialized] Pix2dFontData wrappedFont;
    [NonSerialized] int wrappedWidth;
    [NonSerialized] float wrappedSpacing;
    [NonSerialized] Vector3 wrappedScale;
    [NonSerialized] bool wrappedMarkup;
    [NonSerialized] string wrappedResult;
    [NonSerialized] StringBuilder wrapBuffer;

    Renderer CachedRenderer
    {
        get
        {
            if (cachedRenderer == null)
                cachedRenderer = GetComponent<Renderer>();
            return cachedRenderer;
        }
    }

    /// The change flags not yet applied.
    public ChangeFlags PendingChanges { get { return pendingChanges; } }

    public string text
    {
        get { UpgradeData(); return data.text; }
        set { UpgradeData(); data.text = value ?? ""; MarkChanged(ChangeFlags.Layout); }
    }

    /// Null clears the font: the mesh then draws nothing.
    public Pix2dFontData Font
    {
        get { UpgradeData(); return data.font; }
        set
        {
            UpgradeData();
            data.font = value;
            fontInstance = value == null ? null : value.Resolved;
            ChangeFlags flags = ChangeFlags.Layout;
            if (fontInstance == null)
            {
                // Nothing to draw with: empty the mesh and build it whole
                // once a font comes.
                if (mesh != null)
                    mesh.Clear();
                flags |= ChangeFlags.Buffers;
            }
            MarkChanged(flags);
            UpdateMaterial();
        }
    }

    public Color color
    {
        get { UpgradeData(); return data.color; }
        set { UpgradeData(); data.color = value; MarkChanged(ChangeFlags.Colors); }
    }

    public Color BottomColor
    {
        get { UpgradeData(); return data.bottomColor; }
        set { UpgradeData(); data.bottomColor = value; MarkChanged(ChangeFlags.Colors); }
    }

    public bool GradientEnabled
    {
        get { UpgradeData(); return data.gradientEnabled; }
        set { UpgradeData(); data.gradientEnabled = value; MarkChanged(ChangeFlags.Colors); }
    }

    public int GradientIndex
    {
        get { UpgradeData(); return data.gradientIndex; }
        set
        {
            UpgradeData();
            int count = data.font != null && data.font.gradientCount >= 1 ? data.font.gradientCount : 1;
            data.gradientIndex = value % count;
            MarkChanged(ChangeFlags.Layout);
        }
    }

    public int Anchor
    {
        get { UpgradeData(); return data.anchor; }
        set { UpgradeData(); data.anchor = value; MarkChanged(ChangeFlags.Layout); }
    }

    public Vector3 Scale
    {
        get { UpgradeData(); return data.scale; }
        set { UpgradeData(); data.scale = value; MarkChanged(ChangeFlags.Layout); }
    }

    public bool Kerning
    {
        get { UpgradeData(); return data.kerningEnabled; }
        set { UpgradeData(); data.kerningEnabled = value; MarkChanged(ChangeFlags.Layout); }
    }

    public int MaxCharacters
    {
        get { UpgradeData(); return data.maxCharacters; }
        set { UpgradeData(); data.maxCharacters = value; MarkChanged(ChangeFlags.Buffers); }
    }

    public bool MarkupEnabled
    {
        get { UpgradeData(); return data.markupEnabled; }
        set { UpgradeData(); data.markupEnabled = value; MarkChanged(ChangeFlags.Layout); }
    }

    public bool WrapEnabled
    {
        get { UpgradeData(); return data.wrapEnabled; }
        set
        {
            UpgradeData();
            if (data.wrapEnabled == value)
                return;
            data.wrapEnabled = value;
            MarkChanged(ChangeFlags.Layout);
        }
    }

    public int WrapWidth
    {
        get { UpgradeData(); return data.wrapWidth; }
        set
        {
            UpgradeData();
            if (data.wrapWidth == value)
                return;
            data.wrapWidth = value;
            MarkChanged(ChangeFlags.Layout);
        }
    }

    public float CharacterSpacing
    {
        get { UpgradeData(); return data.characterSpacing; }
        set
        {
            UpgradeData();
            if (data.characterSpacing == value)
                return;
            data.characterSpacing = value;
            MarkChanged(ChangeFlags.Layout);
        }
    }

    public float LineGap
    {
        get { UpgradeData(); return data.lineGap; }
        set
        {
            UpgradeData();
            if (data.lineGap == value)
                return;
            data.lineGap = value;
            MarkChanged(ChangeFlags.Layout);
        }
    }

    public int SortingOrder
    {
        get { return CachedRenderer == null ? data.sortingOrder : CachedRenderer.sortingOrder; }
        set
        {
            UpgradeData();
            if (CachedRenderer == null || CachedRenderer.sortingOrder == value)
                return;
            data.sortingOrder = value;
            CachedRenderer.sortingOrder = value;
        }
    }

    public string FormattedText { get { return formattedText; } }

    public bool GradientMarkupAvailable
    {
        get { UpgradeData(); return data.markupEnabled && fontInstance != null && fontInstance.hasGradientTexture; }
    }

    public static void Commit()
    {
        Pix2dUpdateManager.FlushQueues();
    }

    public void MarkChanged(ChangeFlags flags)
    {
        pendingChanges |= flags;
        if (queued)
            return;
        queued = true;
        Pix2dUpdateManager.QueueCommit(this);
    }

    public void UpgradeData()
    {
        if (data == null)
            data = new Pix2dTextMeshData();
        if (data.dataVersion != 1)
        {
            data.font = legacyFont;
            data.text = legacyText ?? "";
            data.color = legacyColor;
            data.bottomColor = legacyBottomColor;
            data.gradientEnabled = legacyGradientEnabled;
            data.gradientIndex = legacyGradientIndex;
            data.anchor = legacyAnchor;
            data.scale = legacyScale;
            data.kerningEnabled = legacyKerning;
            data.maxCharacters = legacyMaxCharacters;
            data.markupEnabled = legacyMarkup;
            data.wrapEnabled = legacyWrap;
            data.wrapWidth = legacyWrapWidth;
            data.characterSpacing = legacySpacing;
            data.lineGap = legacyLineGap;
        }
        data.dataVersion = 1;
    }

    void EnsureFontInstance()
    {
        if (data != null && data.font != null)
        {
            fontInstance = data.font.Resolved;
            if (fontInstance != null)
                fontInstance.BuildDictionary();
        }
    }

    void Awake()
    {
        UpgradeData();
        if (data.font != null)
            fontInstance = data.font.Resolved;
        pendingChanges = ChangeFlags.Buffers;
        if (data.font != null)
        {
            Init();
            UpdateMaterial();
        }
        pendingChanges = ChangeFlags.None;
    }

    void OnDestroy()
    {
        if (meshFilter == null)
            meshFilter = GetComponent<MeshFilter>();
        if (meshFilter != null)
            mesh = meshFilter.sharedMesh;
        if (mesh != null)
        {
            Object.DestroyImmediate(mesh, true);
            if (meshFilter != null)
                meshFilter.sharedMesh = null;
        }
    }

    public void Init(bool force)
    {
        if (force)
            pendingChanges |= ChangeFlags.Buffers;
        Init();
    }

    /// Builds the arrays and the mesh from scratch.
    public void Init()
    {
        if (fontInstance == null || data.font == null)
            return;
        if ((pendingChanges & ChangeFlags.Buffers) == 0 && mesh != null)
            return;
        fontInstance.BuildDictionary();
        FormatText();
        Pix2dTextGeomGen.GeomInput input = Pix2dTextGeomGen.PrepareInput(data, fontInstance, formattedText);
        int vertexCount, indexCount;
        Pix2dTextGeomGen.GetGeometryCounts(input, out vertexCount, out indexCount);
        if (data.maxCharacters < 0 || vertexCount > MaxMeshVertices)
        {
            Debug.LogError("Pix2d: text mesh " + name + " asks for " + data.maxCharacters +
                           " characters; a mesh holds at most " + MaxMeshVertices / 4);
            return;
        }
        bool gradient = fontInstance.hasGradientTexture;
        vertices = new Vector3[vertexCount];
        uvs = new Vector2[vertexCount];
        colors = new Color32[vertexCount];
        untintedColors = new Color32[vertexCount];
        gradientUvs = gradient ? new Vector2[vertexCount] : null;
        int[] indices = new int[indexCount];
        int drawn = Pix2dTextGeomGen.BuildGeometry(vertices, uvs, gradientUvs, untintedColors, 0, input);
        untintedAllWhite = false;
        if (fontInstance.channelPacked)
            colors = untintedColors;
        else
            Tint();
        Pix2dTextGeomGen.BuildIndices(indices, 0, 0, input, drawn);
        if (mesh == null)
        {
            if (meshFilter == null)
                meshFilter = GetComponent<MeshFilter>();
            mesh = new Mesh();
            mesh.hideFlags = (HideFlags)Pix2dBaseSprite.MeshHideFlags;
            if (meshFilter != null)
                meshFilter.sharedMesh = mesh;
        }
        else
            mesh.Clear();
        mesh.vertices = vertices;
        mesh.uv = uvs;
        if (data.font.hasGradientTexture && gradientUvs != null)
            mesh.uv2 = gradientUvs;
        mesh.triangles = indices;
        mesh.colors32 = colors;
        StoreBounds();
        pendingChanges = ChangeFlags.None;
    }

    void StoreBounds()
    {
        mesh.RecalculateBounds();
        mesh.bounds = Pix2dBaseSprite.ShiftBoundsForSorting(mesh.bounds, data.sortingOrder);
    }

    /// Applies every pending change; called by the update manager.
    public void ApplyChanges()
    {
        queued = false;
        EnsureFontInstance();
        if (fontInstance == null)
            return;
        if ((pendingChanges & ChangeFlags.Buffers) != 0 || mesh == null)
        {
            pendingChanges |= ChangeFlags.Buffers;
            Init();
            pendingChanges = ChangeFlags.None;
            return;
        }
        if ((pendingChanges & ChangeFlags.Layout) != 0)
        {
            FormatText();
            Pix2dTextGeomGen.GeomInput input = Pix2dTextGeomGen.PrepareInput(data, fontInstance, formattedText);
            Pix2dTextGeomGen.BuildGeometry(vertices, uvs, gradientUvs, untintedColors, 0, input);
            untintedAllWhite = false;
            mesh.vertices = vertices;
            mesh.uv = uvs;
            if (fontInstance.hasGradientTexture && gradientUvs != null)
                mesh.uv2 = gradientUvs;
            if (fontInstance.channelPacked)
            {
                colors = untintedColors;
                mesh.colors32 = colors;
            }
            if (data.markupEnabled)
                pendingChanges |= ChangeFlags.Colors;
            StoreBounds();
        }
        if (!fontInstance.channelPacked && (pendingChanges & ChangeFlags.Colors) != 0)
        {
            Tint();
            mesh.colors32 = colors;
        }
        pendingChanges = ChangeFlags.None;
    }

    void Tint()
    {
        Color32 top = data.color;
        Color32 bottom = data.gradientEnabled ? (Color32)data.bottomColor : top;
        bool premultiplied = fontInstance.premultipliedAlpha;
        // An untinted white vertex (the usual case) takes the tint as it is.
        Color32 topWhite = TintedWhite(top, premultiplied), bottomWhite = TintedWhite(bottom, premultiplied);
        if (untintedAllWhite)
        {
            FillQuadPattern(colors, topWhite, bottomWhite);
            return;
        }
        bool allWhite = true;
        for (int i = 0; i < colors.Length; ++i)
        {
            Color32 u = untintedColors[i];
            if ((u.r & u.g & u.b & u.a) == 255)
            {
                colors[i] = (i & 3) < 2 ? topWhite : bottomWhite;
                continue;
            }
            allWhite = false;
            Color32 t = (i & 3) < 2 ? top : bottom;
            int r = u.r * t.r / 255, g = u.g * t.g / 255, b = u.b * t.b / 255, a = u.a * t.a / 255;
            if (premultiplied)
            {
                r = r * a / 255;
                g = g * a / 255;
                b = b * a / 255;
            }
            colors[i] = new Color32((byte)r, (byte)g, (byte)b, (byte)a);
        }
        untintedAllWhite = allWhite;
    }

    /// Each quad's top two vertices topColor, its bottom two bottomColor: one
    /// quad written, then copied over the array in doubling runs.
    static void FillQuadPattern(Color32[] colors, Color32 topColor, Color32 bottomColor)
    {
        int filled = Math.Min(4, colors.Length);
        for (int i = 0; i < filled; ++i)
            colors[i] = i < 2 ? topColor : bottomColor;
        for (; filled < colors.Length; filled *= 2)
            Array.Copy(colors, 0, colors, filled, Math.Min(filled, colors.Length - filled));
    }

    static Color32 TintedWhite(Color32 t, bool premultiplied)
    {
        if (!premultiplied)
            return t;
        int a = t.a;
        return new Color32((byte)(t.r * a / 255), (byte)(t.g * a / 255), (byte)(t.b * a / 255), t.a);
    }

    public void ForceBuild()
    {
        if (data.font != null)
        {
            fontInstance = data.font.Resolved;
            UpdateMaterial();
        }
        Init(true);
    }

    public bool UsesCollection(Pix2dSpriteCollectionData collection)
    {
        if (data.font == null || data.font.spriteCollection == null)
            return true;
        return data.font.spriteCollection == collection;
    }

    public void UpdateMaterial()
    {
        if (fontInstance == null || CachedRenderer == null)
            return;
        if (CachedRenderer.sharedMaterial != fontInstance.materialInstance)
            CachedRenderer.sharedMaterial = fontInstance.materialInstance;
    }

    /// Wraps the text into formattedText.
    public void FormatText()
    {
        UpgradeData();
        formattedText = WrapCached(data.text);
    }

    string WrapCached(string source)
    {
        EnsureFontInstance();
        if (!WrapsText())
            return source;
        if (wrappedResult != null && string.Equals(source, wrappedSource, StringComparison.Ordinal) &&
            fontInstance == wrappedFont && data.wrapWidth == wrappedWidth && data.characterSpacing == wrappedSpacing &&
            data.scale == wrappedScale && data.markupEnabled == wrappedMarkup)
            return wrappedResult;
        string wrapped = FormatText(source);
        wrappedResult = wrapped;
        wrappedSource = source;
        wrappedFont = fontInstance;
        wrappedWidth = data.wrapWidth;
        wrappedSpacing = data.characterSpacing;
        wrappedScale = data.scale;
        wrappedMarkup = data.markupEnabled;
        return wrapped;
    }

    bool WrapsText()
    {
        return fontInstance != null && data.wrapEnabled && data.wrapWidth != 0 &&
               (fontInstance.texelSize.x != 0f || fontInstance.texelSize.y != 0f);
    }

    /// The given text wrapped with the current settings.
    public string FormatText(string source)
    {
        UpgradeData();
        EnsureFontInstance();
        if (source == null)
            source = "";
        if (!WrapsText())
            return source;
        Pix2dFontData font = fontInstance;
        float limit = font.texelSize.x * data.wrapWidth;
        if (wrapBuffer == null)
            wrapBuffer = new StringBuilder(source.Length);
        StringBuilder output = wrapBuffer;
        output.Length = 0;
        float sx = data.scale.x;
        float lineWidth = 0f, widthAtSpace = 0f;
        int spaceOut = -1, spaceIn = -1;
        bool skipNext = false;
        for (int i = 0; i < source.Length; ++i)
        {
            char c = source[i];
            Pix2dFontChar ch = Pix2dTextGeomGen.Lookup(font, c);
            if (skipNext)
            {
                skipNext = false;
                continue;
            }
            if (data.markupEnabled && c == '^' && i + 1 < source.Length)
            {
                if (source[i + 1] == '^')
                {
                    skipNext = true;
                    output.Append('^');
                }
                else
                {
                    int n = Pix2dTextGeomGen.MeasuredCommandLength(source[i + 1]);
                    int end = Math.Min(source.Length, i + 1 + n);
                    output.Append(source, i, end - i);
                    i += n;
                    continue;
                }
            }
            float advance = (ch.advance + data.characterSpacing) * sx;
            if (c == '\n')
            {
                lineWidth = 0f;
                widthAtSpace = 0f;
                spaceOut = output.Length;
                spaceIn = i;
                output.Append(c);
            }
            else if (c == ' ')
            {
                lineWidth += advance;
                widthAtSpace = lineWidth;
                spaceOut = output.Length;
                spaceIn = i;
                output.Append(c);
            }
            else if (lineWidth + ch.cornerB.x * sx <= limit)
            {
                lineWidth += advance;
                output.Append(c);
            }
            else if (widthAtSpace > 0f)
            {
                // Break at the last space (it stays on this line) and lay
                // the rest of the word out again on the next.
                output.Length = spaceOut + 1;
                output.Append('\n');
                lineWidth = 0f;
                widthAtSpace = 0f;
                i = spaceIn;
            }
            else
            {
                output.Append('\n');
                lineWidth = advance;
                output.Append(c);
            }
        }
        return output.ToString();
    }

    public Vector2 MeasureString(string s)
    {
        UpgradeData();
        EnsureFontInstance();
        if (fontInstance == null)
            return Vector2.zero;
        return Pix2dTextGeomGen.MeasureString(s ?? "", Pix2dTextGeomGen.PrepareInput(data, fontInstance, formattedText));
    }

    public Bounds EstimateBoundsForString(string s)
    {
        UpgradeData();
        EnsureFontInstance();
        if (fontInstance == null)
            return new Bounds(Vector3.zero, Vector3.zero);
        string wrapped = FormatText(s);
        Pix2dTextGeomGen.GeomInput input = Pix2dTextGeomGen.PrepareInput(data, fontInstance, wrapped);
        Vector2 size = Pix2dTextGeomGen.MeasureString(wrapped, input);
        float dy = Pix2dTextGeomGen.VerticalAnchorOffset(size.y, input);
        float dx = Pix2dTextGeomGen.HorizontalAnchorOffset(size.x, input);
        float L = (fontInstance.lineHeight + data.lineGap) * data.scale.y;
        return new Bounds(new Vector3(dx + size.x * 0.5f, dy + size.y * 0.5f + L, 0f), new Vector3(size.x, -size.y, 0f));
    }

    public int CountVisibleCharacters()
    {
        UpgradeData();
        if ((pendingChanges & (ChangeFlags.Layout | ChangeFlags.Buffers)) != 0)
            FormatText();
        string s = formattedText ?? "";
        int count = 0;
        for (int i = 0; i < s.Length; ++i)
        {
            char c = s[i];
            if (c == '\n')
                continue;
            if (data.markupEnabled && c == '^' && i + 1 < s.Length)
            {
                if (s[i + 1] == '^')
                    ++i;
                else
                {
                    i += Pix2dTextGeomGen.MeasuredCommandLength(s[i + 1]);
                    continue;
                }
            }
            ++count;
        }
        return count;
    }

    public int CountDrawnCharacters()
    {
        return Math.Min(CountVisibleCharacters(), data.maxCharacters);
    }

    public void MakePixelPerfect()
    {
        UpgradeData();
        EnsureFontInstance();
        if (fontInstance == null)
            return;
        float s;
        bool byKitCamera;
        if (Pix2dCamera.PixelPerfectScale(this, fontInstance.orthoSizeReciprocal, fontInstance.targetHalfHeight, out s,
                                          out byKitCamera) && byKitCamera && fontInstance.dataVersion < 1)
            Debug.LogError("Pix2d: the font of " + name + " must be rebuilt for pixel-perfect scaling");
        Vector3 old = data.scale;
        Scale = new Vector3(old.x < 0f ? -s : s, old.y < 0f ? -s : s, old.z < 0f ? -s : s);
    }
}
