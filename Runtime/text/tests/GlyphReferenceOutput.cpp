/*
 * Runs an outside program through the shell, parses the lines it prints into glyph records, and
 * builds the same kind of record from a font's texture, so that a test can compare the two field
 * by field. The texture side looks up the character's entry, turns its uv rectangle back into
 * whole texels, takes off the padding and copies the bytes out. Both sides report failure by their
 * return value and leave the assertions to the caller.
 */
#include "Runtime/text/tests/GlyphReferenceOutput.h"

#include "Runtime/textures/texture2d/Texture2D.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace
{
// A single quote cannot be escaped inside single quotes in a shell, so the string is closed, an
// escaped quote added and the string reopened: it's becomes 'it'\''s'.
std::string Quote(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Appends to output without clearing it, so a command that fails midway can leave part of its text
// there. The result is true when the command exits with status 0.
bool Run(const std::string& command, std::string& output)
{
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return false;
    char buffer[65536];
    size_t read = 0;
    while ((read = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        output.append(buffer, read);
    return pclose(pipe) == 0;
}

// Texel positions come back from floats, where 7 may arrive as 6.9999; a plain cast would make
// that 6.
int Round(float value)
{
    return static_cast<int>(std::lround(value));
}
} // namespace

bool RunGlyphReference(const std::string& fontPath, int size, int mode, int style, const std::string& utf8Text,
                       std::vector<ReferenceGlyph>& glyphs)
{
    std::string output;
    const std::string command = std::string(VELTO_GLYPH_REFERENCE) + " glyphs " + Quote(fontPath) + " " +
                                std::to_string(size) + " " + std::to_string(mode) + " " + std::to_string(style) + " " +
                                Quote(utf8Text);
    if (!Run(command, output))
        return false;
    glyphs.clear();
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line))
    {
        std::istringstream fields(line);
        ReferenceGlyph glyph;
        std::string second;
        // The second field is read as text because it holds either the word none or the width.
        fields >> glyph.code >> second;
        if (second == "none")
        {
            glyphs.push_back(glyph);
            continue;
        }
        glyph.present = true;
        glyph.width = std::stoi(second);
        std::string hex;
        fields >> glyph.rows >> glyph.left >> glyph.top >> glyph.advance >> hex;
        // Two hex digits make a byte, so a glyph of 3 by 2 needs 12. A glyph without area has no
        // hex field, and 0 equals 0.
        if (hex.size() != static_cast<size_t>(glyph.width) * glyph.rows * 2)
            return false;
        for (size_t i = 0; i < hex.size(); i += 2)
            glyph.bytes.push_back(static_cast<UInt8>(std::stoi(hex.substr(i, 2), nullptr, 16)));
        glyphs.push_back(glyph);
    }
    return true;
}

std::string RunGlyphReferenceMetrics(const std::string& fontPath, int size, int mode, const std::string& utf8Text)
{
    std::string output;
    const std::string command = std::string(VELTO_GLYPH_REFERENCE) + " metrics " + Quote(fontPath) + " " +
                                std::to_string(size) + " " + std::to_string(mode) + " " + Quote(utf8Text);
    if (!Run(command, output))
        return std::string();
    return output;
}

bool CutGlyphFromTexture(Font& font, int ch, int size, int style, CutGlyph& glyph)
{
    if (!font.HasCharacterInTexture(ch, size, style))
        return false;
    // Entries at the font's own size are stored under size 0: in a font of size 16, a request for
    // 16 looks for 0 and one for 33 looks for 33.
    const int wanted = size == font.GetFontSize() ? 0 : size;
    const CharacterInfo* entry = nullptr;
    for (const CharacterInfo& info : font.GetCharacterRects())
    {
        if (info.index == static_cast<UInt32>(ch) && info.size == wanted && info.style == style)
            entry = &info;
    }
    Texture2D* texture = dynamic_cast<Texture2D*>(font.GetTexture());
    ImageReference image;
    if (entry == nullptr || texture == nullptr || !texture->GetImageReferenceForMip(image, 0, 0))
        return false;

    const int padding = font.GetCharacterPadding();
    const float texWidth = static_cast<float>(texture->GetDataWidth());
    const float texHeight = static_cast<float>(texture->GetDataHeight());
    const int x = Round(entry->uv.x * texWidth) + padding;
    // The uv height is negative, so y plus height is the first stored row. With 256 rows, uv.y
    // 20/256, height -12/256 and padding 1, y is 9 and storedRows is 10.
    const int y = Round((entry->uv.y + entry->uv.height) * texHeight) + padding;
    const int storedWidth = Round(entry->uv.width * texWidth) - 2 * padding;
    const int storedRows = Round(-entry->uv.height * texHeight) - 2 * padding;
    if (x < 0 || y < 0 || x + storedWidth > image.GetWidth() || y + storedRows > image.GetHeight())
        return false;

    glyph = CutGlyph();
    glyph.code = ch;
    glyph.present = true;
    glyph.width = entry->flipped ? storedRows : storedWidth;
    glyph.rows = entry->flipped ? storedWidth : storedRows;
    glyph.left = Round(entry->vert.x) + padding;
    glyph.top = Round(entry->vert.y - static_cast<float>(padding) + font.GetAscent());
    glyph.advance = Round(entry->width);
    // For a turned glyph of width 3 and 2 rows, (0, 0) is read from stored row 2, column 1, and
    // (1, 2) from stored row 0, column 0.
    for (int r = 0; r < glyph.rows; ++r)
    {
        for (int c = 0; c < glyph.width; ++c)
        {
            // A turned cell keeps (r, c) at stored row width-1-c, column rows-1-r.
            const int storedRow = entry->flipped ? glyph.width - 1 - c : r;
            const int storedColumn = entry->flipped ? glyph.rows - 1 - r : c;
            glyph.bytes.push_back(image.GetRowPtr(y + storedRow)[x + storedColumn]);
        }
    }
    return true;
}
