/*
 * Builds and tears down the fonts the text tests use. A dynamic font takes its bytes from a file
 * or from the caller, and gets its settings, metrics, names and texture before it is awakened; a
 * static font gets hand-made character records instead and is not awakened here. Both get a
 * texture of their own, which the caller releases together with the font through DestroyFont.
 */
#include "Runtime/text/tests/TextTestSupport.h"

#include "Runtime/text/freetype/FontFileInfo.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <fstream>
#include <iterator>
#include <utility>

std::string DebianFontPath(const char* relative)
{
    return std::string("/usr/share/fonts/") + relative;
}

namespace
{
Texture2D* MakeTexture()
{
    Texture2D* texture = ProduceObject<Texture2D>();
    texture->Reset();
    texture->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return texture;
}
} // namespace

std::vector<char> ReadDebianFont(const char* relativePath)
{
    std::ifstream file(DebianFontPath(relativePath), std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

Font* MakeDynamicFont(const char* relativePath, int fontSize, int renderingMode, std::vector<std::string> names)
{
    // A null path gives an empty byte list, the same as an unreadable file, so the font then has
    // only its names to go by.
    return MakeDynamicFontOfBytes(relativePath != nullptr ? ReadDebianFont(relativePath) : std::vector<char>(),
                                  fontSize, renderingMode, std::move(names));
}

Font* MakeDynamicFontOfBytes(const std::vector<char>& bytes, int fontSize, int renderingMode,
                             std::vector<std::string> names)
{
    Font* font = ProduceObject<Font>();
    font->Reset();
    font->SetConvertCase(kDynamicFontConvertCase);
    font->SetFontSize(fontSize);
    font->SetFontRenderingMode(renderingMode);
    // Without bytes the ascent and line spacing stay as Reset left them.
    if (!bytes.empty())
    {
        font->GetFontData().assign(bytes.begin(), bytes.end());
        float ascent = 0, lineSpacing = 0;
        ReadFontMemoryMetrics(bytes.data(), bytes.size(), fontSize, ascent, lineSpacing);
        font->SetAscent(ascent);
        font->SetRawLineSpacing(lineSpacing);
    }
    if (names.empty())
        names.push_back("Test Font");
    font->SetFontNamesUnchecked(names);
    font->SetTexture(MakeTexture());
    font->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return font;
}

Font* MakeStaticFont(const std::vector<int>& codes, int asciiStartOffset)
{
    Font* font = ProduceObject<Font>();
    font->Reset();
    font->SetAsciiStartOffset(asciiStartOffset);
    font->SetFontSize(14);
    font->SetRawLineSpacing(16);
    font->SetAscent(12);
    dynamic_array<CharacterInfo> characters(kMemTempAlloc);
    for (size_t i = 0; i < codes.size(); ++i)
    {
        CharacterInfo info;
        // Records are keyed relative to the start offset: code 65 with offset 32 is stored as 33.
        // A code below the offset would wrap to a huge unsigned index.
        info.index = static_cast<UInt32>(codes[i] - asciiStartOffset);
        // Each record takes the next 1/64-wide column, so the fourth starts at u = 3/64; beyond 64
        // codes u passes 1.
        info.uv = Rectf(static_cast<float>(i) / 64.0f, 0.0f, 1.0f / 64.0f, 1.0f / 16.0f);
        info.vert = Rectf(0, 10, 8, -10);
        info.width = 10;
        characters.push_back(info);
    }
    font->SetCharacterInfo(characters);
    font->SetTexture(MakeTexture());
    return font;
}

void DestroyFont(Font* font)
{
    if (font == nullptr)
        return;
    // Read before the font is freed, since the pointer comes from the font.
    Texture* texture = font->GetTexture();
    DestroyObjectAndFree(font);
    if (texture != nullptr)
        DestroyObjectAndFree(texture);
}
