#pragma once
// Shared by the text benchmarks: a dynamic font over font file bytes, with
// its own empty texture, as the data builder makes one, and its removal.

#include "Runtime/objects/model/Object.h"
#include "Runtime/text/font/Font.h"
#include "Runtime/text/freetype/FontFileInfo.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <vector>

inline Font* MakeBenchFont(const std::vector<char>& bytes, int size)
{
    Texture2D* texture = ProduceObject<Texture2D>();
    texture->Reset();
    texture->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    Font* font = ProduceObject<Font>();
    font->Reset();
    font->SetConvertCase(kDynamicFontConvertCase);
    font->SetFontSize(size);
    font->GetFontData().assign(bytes.begin(), bytes.end());
    float ascent = 0, lineSpacing = 0;
    ReadFontMemoryMetrics(bytes.data(), bytes.size(), size, ascent, lineSpacing);
    font->SetAscent(ascent);
    font->SetRawLineSpacing(lineSpacing);
    font->SetTexture(texture);
    font->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return font;
}

inline void DestroyBenchFont(Font* font)
{
    Texture* texture = font->GetTexture();
    DestroyObjectAndFree(font);
    DestroyObjectAndFree(texture);
}
