using VeltoEngine;

/// Lays out a text mesh's (already wrapped) text with its bitmap font into
/// caller-owned arrays: one quad a character slot, placed for the anchor,
/// with the inline caret commands for colours and gradients. The markup
/// state is class-wide and reset by every build, so builds must not nest.
public static class Pix2dTextGeomGen
{
    public class GeomInput
    {
        public Pix2dTextMeshData textData;
        public Pix2dFontData font;
        public string formattedText = "";
    }

    const char LineFeed = '\n';
    const char Caret = '^';

    static readonly GeomInput sharedInput;
    static readonly Color32[] channelColors;
    static Color32 markupTopColor;
    static Color32 markupBottomColor;
    static float gradientU;
    static int gradientCount;
    static readonly Color32 markupErrorColor = new Color32(255, 0, 255, 255);
    static readonly Color32 opaqueWhite = new Color32(255, 255, 255, 255);
    static readonly Pix2dFontChar emptyChar = new Pix2dFontChar();

    static Pix2dTextGeomGen()
    {
        sharedInput = new GeomInput();
        channelColors = new Color32[] {
            new Color32(0, 0, 255, 0), new Color32(0, 255, 0, 0), new Color32(255, 0, 0, 0), new Color32(0, 0, 0, 255) };
        markupTopColor = opaqueWhite;
        markupBottomColor = opaqueWhite;
        gradientCount = 1;
    }

    public static GeomInput PrepareInput(Pix2dTextMeshData textData, Pix2dFontData font, string formattedText)
    {
        sharedInput.textData = textData;
        sharedInput.font = font;
        sharedInput.formattedText = formattedText ?? "";
        return sharedInput;
    }

    /// The glyph of a code; a code the font lacks draws glyph 0.
    public static Pix2dFontChar Lookup(Pix2dFontData font, int code)
    {
        Pix2dFontChar found = null;
        if (font.usesCharacterDictionary)
        {
            if (font.charLookup != null && !font.charLookup.TryGetValue(code, out found))
                font.charLookup.TryGetValue(0, out found);
        }
        else if (font.characters != null && font.characters.Length > 0)
            found = font.characters[code < font.characters.Length ? code : 0];
        return found ?? emptyChar;
    }

    /// Characters a command takes after its caret when text is measured,
    /// counted or wrapped: a gradient digit takes one, as the build does.
    public static int MeasuredCommandLength(char command)
    {
        switch (command)
        {
            case 'c': return 5;
            case 'C': return 9;
            case 'g': return 9;
            case 'G': return 17;
        }
        return command >= '0' && command <= '9' ? 1 : 0;
    }

    static float LineHeight(GeomInput input)
    {
        return (input.font.lineHeight + input.textData.lineGap) * input.textData.scale.y;
    }

    static float Kerning(Pix2dFontData font, string s, int i)
    {
        Pix2dFontKerning[] pairs = font.kerningPairs;
        if (pairs == null || i >= s.Length - 1)
            return 0f;
        int first = s[i], second = s[i + 1];
        for (int k = 0; k < pairs.Length; ++k)
            if (pairs[k].first == first && pairs[k].second == second)
                return pairs[k].amount;
        return 0f;
    }

    /// (width, negative height) of the string laid out with the input's settings.
    public static Vector2 MeasureString(string s, GeomInput input)
    {
        Pix2dTextMeshData d = input.textData;
        Pix2dFontData font = input.font;
        float L = LineHeight(input);
        float width = 0f, x = 0f, y = 0f;
        int counted = 0;
        bool skipNext = false;
        int length = s == null ? 0 : s.Length;
        for (int i = 0; i < length && counted < d.maxCharacters; ++i)
        {
            if (skipNext)
            {
                skipNext = false;
                continue;
            }
            char c = s[i];
            if (c == LineFeed)
            {
                width = Mathf.Max(x, width);
                x = 0f;
                y -= L;
                continue;
            }
            if (d.markupEnabled && c == Caret && i + 1 < length)
            {
                if (s[i + 1] == Caret)
                    skipNext = true;
                else
                {
                    i += MeasuredCommandLength(s[i + 1]);
                    continue;
                }
            }
            Pix2dFontChar ch = Lookup(font, c);
            x += (ch.advance + d.characterSpacing) * d.scale.x;
            if (d.kerningEnabled)
                x += Kerning(font, s, i) * d.scale.x;
            ++counted;
        }
        width = Mathf.Max(x, width);
        y -= L;
        return new Vector2(width, y);
    }

    public static float VerticalAnchorOffset(float height, GeomInput input)
    {
        float L = LineHeight(input);
        switch (input.textData.anchor / 3)
        {
            case 1:
                {
                    float v = -height / 2f - L;
                    if (input.font.dataVersion >= 2)
                    {
                        float t = input.font.texelSize.y * input.textData.scale.y;
                        v = Mathf.Floor(v / t) * t;
                    }
                    return v;
                }
            case 2:
                return -height - L;
        }
        return -L;
    }

    public static float HorizontalAnchorOffset(float width, GeomInput input)
    {
        switch (input.textData.anchor % 3)
        {
            case 1:
                {
                    float u = -width / 2f;
                    if (input.font.dataVersion >= 2)
                    {
                        float t = input.font.texelSize.x * input.textData.scale.x;
                        u = Mathf.Floor(u / t) * t;
                    }
                    return u;
                }
            case 2:
                return -width;
        }
        return 0f;
    }

    public static void ShiftLine(Vector3[] positions, int offset, int first, int end, float dx)
    {
        for (int v = offset + 4 * first; v < offset + 4 * end; ++v)
            positions[v].x += dx;
    }

    public static void GetGeometryCounts(GeomInput input, out int vertexCount, out int indexCount)
    {
        vertexCount = 4 * input.textData.maxCharacters;
        indexCount = 6 * input.textData.maxCharacters;
    }

    /// Fills every slot of the mesh; answers the number holding characters.
    public static int BuildGeometry(Vector3[] positions, Vector2[] uvs, Vector2[] gradientUvs, Color32[] colors, int offset,
                                    GeomInput input)
    {
        Pix2dTextMeshData d = input.textData;
        Pix2dFontData font = input.font;
        string text = input.formattedText;
        markupTopColor = opaqueWhite;
        markupBottomColor = opaqueWhite;
        int n = font.gradientCount >= 1 ? font.gradientCount : 1;
        gradientU = (float)d.gradientIndex / n;
        gradientCount = font.gradientCount;

        Vector2 size = MeasureString(text, input);
        float dy = VerticalAnchorOffset(size.y, input);
        float L = LineHeight(input);
        Vector3 s = d.scale;
        float x = 0f, y = 0f;
        int slot = 0, lineStart = 0;
        int length = text.Length;
        bool gradient = font.hasGradientTexture;
        for (int i = 0; i < length && slot < d.maxCharacters; ++i)
        {
            char c = text[i];
            // Tested on the raw character, as measuring does: a font without
            // glyph 10 still breaks the line.
            if (c == LineFeed)
            {
                if (lineStart != slot)
                    ShiftLine(positions, offset, lineStart, slot, HorizontalAnchorOffset(x, input));
                lineStart = slot;
                x = 0f;
                y -= L;
                continue;
            }
            if (d.markupEnabled && c == Caret)
            {
                if (i + 1 < length && text[i + 1] == Caret)
                    ++i;
                else
                {
                    i += ApplyMarkupCommand(text, i + 1);
                    continue;
                }
            }
            Pix2dFontChar ch = Lookup(font, c);
            Vector3 A = ch.cornerA, B = ch.cornerB;
            float left = x + A.x * s.x, right = x + B.x * s.x;
            float top = dy + y + A.y * s.y, bottom = dy + y + B.y * s.y;
            int v = offset + 4 * slot;
            // Written field by field, in the loop: the runtime builds a whole
            // new struct on the stack and copies it in for each constructed
            // value, and calls a helper rather than inline it.
            positions[v].x = left;
            positions[v].y = top;
            positions[v].z = 0f;
            positions[v + 1].x = right;
            positions[v + 1].y = top;
            positions[v + 1].z = 0f;
            positions[v + 2].x = left;
            positions[v + 2].y = bottom;
            positions[v + 2].z = 0f;
            positions[v + 3].x = right;
            positions[v + 3].y = bottom;
            positions[v + 3].z = 0f;
            float ua = ch.uvA.x, va = ch.uvA.y, ub = ch.uvB.x, vb = ch.uvB.y;
            if (ch.uvRotated)
            {
                uvs[v].x = ub;
                uvs[v].y = vb;
                uvs[v + 1].x = ub;
                uvs[v + 1].y = va;
                uvs[v + 2].x = ua;
                uvs[v + 2].y = vb;
                uvs[v + 3].x = ua;
                uvs[v + 3].y = va;
            }
            else
            {
                uvs[v].x = ua;
                uvs[v].y = va;
                uvs[v + 1].x = ub;
                uvs[v + 1].y = va;
                uvs[v + 2].x = ua;
                uvs[v + 2].y = vb;
                uvs[v + 3].x = ub;
                uvs[v + 3].y = vb;
            }
            if (gradient)
                for (int j = 0; j < 4; ++j)
                    gradientUvs[v + j] = ch.gradientUvs[j] + new Vector2(gradientU, 0f);
            if (font.channelPacked)
            {
                Color32 k = channelColors[ch.channel];
                colors[v] = k;
                colors[v + 1] = k;
                colors[v + 2] = k;
                colors[v + 3] = k;
            }
            else
            {
                colors[v] = markupTopColor;
                colors[v + 1] = markupTopColor;
                colors[v + 2] = markupBottomColor;
                colors[v + 3] = markupBottomColor;
            }
            x += (ch.advance + d.characterSpacing) * s.x;
            if (d.kerningEnabled)
                x += Kerning(font, text, i) * s.x;
            ++slot;
        }
        if (lineStart != slot)
            ShiftLine(positions, offset, lineStart, slot, HorizontalAnchorOffset(x, input));
        Color32 clear = new Color32(0, 0, 0, 0);
        for (int k = slot; k < d.maxCharacters; ++k)
        {
            int v = offset + 4 * k;
            for (int j = 0; j < 4; ++j)
            {
                positions[v + j] = Vector3.zero;
                uvs[v + j] = Vector2.zero;
                if (gradient)
                    gradientUvs[v + j] = Vector2.zero;
                colors[v + j] = font.channelPacked ? clear : (j < 2 ? markupTopColor : markupBottomColor);
            }
        }
        return slot;
    }

    public static void BuildIndices(int[] indices, int indexOffset, int vertexStart, GeomInput input, int drawn)
    {
        for (int k = 0; k < input.textData.maxCharacters; ++k)
        {
            int b = vertexStart + 4 * k, o = indexOffset + 6 * k;
            indices[o] = b;
            indices[o + 1] = b + 1;
            indices[o + 2] = b + 3;
            indices[o + 3] = b + 2;
            indices[o + 4] = b;
            indices[o + 5] = b + 3;
        }
    }

    /// Applies the command at text[index] (the character after a caret);
    /// answers how many characters it takes after the caret. A malformed
    /// colour still takes its full length and shows in the error colour.
    public static int ApplyMarkupCommand(string text, int index)
    {
        if (text == null || index >= text.Length)
            return 0;
        char command = text[index];
        switch (command)
        {
            case 'c':
            case 'C':
            case 'g':
            case 'G':
                {
                    bool two = command == 'g' || command == 'G';
                    bool longForm = command == 'C' || command == 'G';
                    int digits = longForm ? 8 : 4;
                    int need = (two ? 2 : 1) * digits;
                    int start = index + 1;
                    Color32 first, second = new Color32();
                    if (text.Length - start < need || !TryParseColor(text, start, longForm, out first) ||
                        (two && !TryParseColor(text, start + digits, longForm, out second)))
                    {
                        markupTopColor = markupErrorColor;
                        markupBottomColor = markupErrorColor;
                    }
                    else
                    {
                        markupTopColor = first;
                        markupBottomColor = two ? second : first;
                    }
                    return need + 1;
                }
        }
        if (command >= '0' && command <= '9')
        {
            gradientU = (float)(command - '0') / (gradientCount <= 0 ? 1 : gradientCount);
            return 1;
        }
        return 0;
    }

    /// Reads a colour at text[start]: four digits (one a channel, x 17) or
    /// eight (two a channel), R, G, B, A; false when too short or not hex.
    public static bool TryParseColor(string text, int start, bool longForm, out Color32 color)
    {
        color = new Color32();
        int need = longForm ? 8 : 4;
        if (text.Length - start < need)
            return false;
        int r, g, b, a;
        if (longForm)
        {
            r = ParseHexByte(text[start], text[start + 1]);
            g = ParseHexByte(text[start + 2], text[start + 3]);
            b = ParseHexByte(text[start + 4], text[start + 5]);
            a = ParseHexByte(text[start + 6], text[start + 7]);
        }
        else
        {
            r = ParseHexNibble(text[start]);
            g = ParseHexNibble(text[start + 1]);
            b = ParseHexNibble(text[start + 2]);
            a = ParseHexNibble(text[start + 3]);
        }
        if (r < 0 || g < 0 || b < 0 || a < 0)
            return false;
        color = new Color32((byte)r, (byte)g, (byte)b, (byte)a);
        return true;
    }

    static int HexValue(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    /// 0-15 x 17 (F gives 255), or -1 for a character that is no hex digit.
    public static int ParseHexNibble(char c)
    {
        int v = HexValue(c);
        return v < 0 ? -1 : v * 17;
    }

    public static int ParseHexByte(char high, char low)
    {
        int h = HexValue(high), l = HexValue(low);
        return h < 0 || l < 0 ? -1 : 16 * h + l;
    }
}
