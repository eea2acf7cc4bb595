using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;
namespace VeltoEngine
{
    /// Lays text out into vertices, character records and lines, as the
    /// canvas's text does; a generation is made again only when the text or
    /// the settings change. Its native block goes with Dispose or the
    /// finalizer. The native block's pointer is the first field.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class TextGenerator : IDisposable
    {
        internal IntPtr m_Ptr;
        string m_LastString;
        TextGenerationSettings m_LastSettings;
        bool m_HasGenerated;
        readonly RecordBuffer<UIVertex> m_Verts;
        readonly RecordBuffer<UICharInfo> m_Characters;
        readonly RecordBuffer<UILineInfo> m_Lines;
        bool m_CachedVerts;
        bool m_CachedCharacters;
        bool m_CachedLines;

        public TextGenerator() : this(50)
        {
        }

        public TextGenerator(int initialCapacity)
        {
            m_Verts = new RecordBuffer<UIVertex>((initialCapacity + 1) * 4);
            m_Characters = new RecordBuffer<UICharInfo>(initialCapacity + 1);
            m_Lines = new RecordBuffer<UILineInfo>(20);
            Init();
        }

        ~TextGenerator()
        {
            Dispose_cpp();
        }

        public void Dispose()
        {
            Dispose_cpp();
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Init();

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Dispose_cpp();

        public void Invalidate()
        {
            m_HasGenerated = false;
        }

        public bool Populate(string str, TextGenerationSettings settings)
        {
            if (m_HasGenerated && str == m_LastString && settings.Equals(m_LastSettings))
                return false;
            return PopulateAlways(str, settings);
        }

        bool PopulateAlways(string str, TextGenerationSettings settings)
        {
            m_LastString = str;
            m_HasGenerated = true;
            m_CachedVerts = false;
            m_CachedCharacters = false;
            m_CachedLines = false;
            m_LastSettings = settings;
            TextGenerationSettings validated = ValidatedSettings(settings);
            return Populate_Internal(str, validated.font, validated.color, validated.fontSize, validated.fontStyle,
                                     validated.richText, validated.wrapMode, validated.textAnchor, validated.extents,
                                     validated.pivot);
        }

        TextGenerationSettings ValidatedSettings(TextGenerationSettings settings)
        {
            if (settings.font != null && settings.font.dynamic)
                return settings;
            if (settings.fontSize != 0 || settings.fontStyle != FontStyle.Normal)
            {
                Debug.LogWarning("Font size and style overrides need a dynamic font.");
                settings.fontSize = 0;
                settings.fontStyle = FontStyle.Normal;
            }
            if (settings.wrapMode == TextWrapMode.Shrink || settings.wrapMode == TextWrapMode.Grow ||
                settings.wrapMode == TextWrapMode.BestFit)
            {
                Debug.LogWarning("Fit modes other than 0 and 1 need a dynamic font.");
                settings.wrapMode = TextWrapMode.Plain;
            }
            return settings;
        }

        bool Populate_Internal(string str, Font font, Color color, int fontSize, FontStyle fontStyle, bool richText,
                               TextWrapMode wrapMode, TextAnchor anchor, Vector2 extents, Vector2 pivot)
        {
            return INTERNAL_CALL_Populate_Internal(this, str, font, ref color, fontSize, fontStyle, richText, wrapMode,
                                                   anchor, ref extents, ref pivot);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool INTERNAL_CALL_Populate_Internal(TextGenerator self, string str, Font font, ref Color color,
                                                           int fontSize, FontStyle fontStyle, bool richText,
                                                           TextWrapMode wrapMode, TextAnchor anchor,
                                                           ref Vector2 extents, ref Vector2 pivot);

        public Rect rectExtents
        {
            get { Rect value; INTERNAL_get_rectExtents(out value); return value; }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_get_rectExtents(out Rect value);

        public Vector2 extents
        {
            get { Rect r = rectExtents; return new Vector2(r.width, r.height); }
        }

        public extern int vertexCount
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void GetVerts(UIVertex[] vertices);

        public extern int characterCount
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void GetCharacters(UICharInfo[] characters);

        public extern int lineCount
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void GetLines(UILineInfo[] lines);

        public IList<UIVertex> verts
        {
            get
            {
                if (!m_CachedVerts)
                {
                    m_Verts.Resize(vertexCount);
                    GetVerts(m_Verts.Buffer);
                    m_CachedVerts = true;
                }
                return m_Verts;
            }
        }

        public IList<UICharInfo> characters
        {
            get
            {
                if (!m_CachedCharacters)
                {
                    m_Characters.Resize(characterCount);
                    GetCharacters(m_Characters.Buffer);
                    m_CachedCharacters = true;
                }
                return m_Characters;
            }
        }

        public IList<UILineInfo> lines
        {
            get
            {
                if (!m_CachedLines)
                {
                    m_Lines.Resize(lineCount);
                    GetLines(m_Lines.Buffer);
                    m_CachedLines = true;
                }
                return m_Lines;
            }
        }
    }
}
