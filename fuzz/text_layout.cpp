// Random UTF-16 through the rich-text parser and the text layout, with
// random settings (anchor, alignment, wrap width, tab size, line spacing,
// pixel correction, size and style, fit mode and extents; sizes and a fit
// mode's search bounded unless a byte of the input is 0xF0) over a dynamic
// font of a Debian font file: the bounds must come out finite and every
// vertex, cursor and record must lie inside its array (the sanitizers see a
// write outside).

#include "fuzz/FuzzEngineStart.h"
#include "fuzz/FuzzTextFrame.h"
#include "Runtime/camera/CameraClasses.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/Object.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/renderers/RendererClasses.h"
#include "Runtime/shaders/RegisterShaders.h"
#include "Runtime/text/RegisterText.h"
#include "Runtime/text/font/Font.h"
#include "Runtime/text/freetype/FontFileInfo.h"
#include "Runtime/text/generation/TextGeneration.h"
#include "Runtime/text/mesh/TextMeshGenerator.h"
#include "Runtime/text/richtext/RichTextParser.h"
#include "Runtime/textures/RegisterTextures.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{
Font* g_Font = nullptr;

Font* MakeFont()
{
    std::ifstream file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Texture2D* texture = ProduceObject<Texture2D>();
    texture->Reset();
    texture->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    Font* font = ProduceObject<Font>();
    font->Reset();
    font->SetConvertCase(kDynamicFontConvertCase);
    font->SetFontSize(16);
    font->GetFontData().assign(bytes.begin(), bytes.end());
    float ascent = 0, lineSpacing = 0;
    ReadFontMemoryMetrics(bytes.data(), bytes.size(), 16, ascent, lineSpacing);
    font->SetAscent(ascent);
    font->SetRawLineSpacing(lineSpacing);
    font->SetTexture(texture);
    font->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return font;
}

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

bool Finite(const Rectf& r)
{
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

struct Settings
{
    // range sits where the struct had its padding byte, so the fields
    // after it keep their places in the seeds.
    std::uint8_t anchor, alignment, flags, style, fitMode, range;
    std::int16_t wrap, tab, spacing, size, extentX, extentY;
};
static_assert(sizeof(Settings) == 18 && offsetof(Settings, wrap) == 6);

/// The value of a byte that lifts one of the bounds below: one value, not a
/// bit, as the fuzzer writes runs of 0xFF.
constexpr std::uint8_t kFullRange = 0xF0;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzEngine();
    InitializeTextures();
    InitializeShaders();
    RegisterCameraClasses();
    RegisterRendererClasses();
    InitializeText();
    RegisterAllClasses();
    Object::CallClassInitializers();
    MessageDispatchTable::Create();
    ManagerSlotTable::ResolveClassIDs();
    Object::CallClassPostInitializers();
    MessageDispatchTable::Build();
    g_Font = MakeFont();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Settings s{};
    if (size < sizeof(s))
        return 0;
    std::memcpy(&s, data, sizeof(s));
    const size_t units = (size - sizeof(s)) / 2;
    std::vector<UInt16> text(units);
    if (units > 0)
        std::memcpy(text.data(), data + sizeof(s), units * 2);

    FormatChanges changes(kMemTempAlloc);
    ParseRichText(text.data(), static_cast<int>(text.size()), 1.0f, changes);
    // A tag left open at the end reaches one past it; the layout stops there.
    for (const FormatChange& change : changes)
        Check(change.position >= 0 && change.position < static_cast<int>(text.size()) && change.length >= 0 &&
              change.position + change.length <= static_cast<int>(text.size()) + 1);

    const UTF16String string(text.data(), text.size());
    // Sizes stay small enough for the glyphs to be made quickly: up to 55,
    // or 119 when the size's high byte asks (seed plain_largest_size; a
    // glyph's cost and its room in the texture grow with its area, and a
    // fuller texture rebuilds more often). Asked by a bit, the larger sizes
    // came with half the inputs, and with a fit search over them were most
    // of the target's time.
    const bool largeSizes = static_cast<std::uint16_t>(s.size) >> 8 == kFullRange;
    const int fontSize = (s.size & (largeSizes ? 0x7f : 0x3f)) - 8;
    TextMeshGenerator& entry = TextMeshGenerator::Get(
        string, g_Font, s.anchor % 10, s.alignment % 4, s.wrap / 8.0f, s.tab / 16.0f, s.spacing / 256.0f,
        (s.flags & 1) != 0, (s.flags & 2) != 0, ColorRGBA32(255, 255, 255, 255), fontSize, s.style % 4);
    Check(Finite(entry.GetRect()));
    for (const TextVertex& vertex : entry.GetVertices())
        Check(std::isfinite(vertex.position.x) && std::isfinite(vertex.position.y));
    for (UInt16 index : entry.GetIndices())
        Check(index < entry.GetVertices().size());
    const Rectf box(0, 0, 200, 100);
    entry.GetCursorPosition(box, static_cast<int>(s.extentX % 64));
    entry.GetCursorIndexAtPosition(box, Vector2f(s.extentX, s.extentY));

    TextGenerationOutput output;
    TextGenerationSettings settings;
    settings.text = text.data();
    settings.length = static_cast<int>(text.size());
    settings.font = g_Font;
    settings.fontSize = fontSize;
    settings.fontStyle = s.style % 4;
    settings.richText = (s.flags & 4) != 0;
    settings.fitMode = s.fitMode % 5;
    settings.anchor = s.anchor % 9;
    // Small extents: the fit modes search one size after another, each laid
    // out in full and each size's characters added to the font's texture,
    // so large ones only make an input slow. A search from the largest
    // sizes down was most of the target's time: unless the range byte asks
    // for the full range (seed best_fit_full_search), one starts at 24 at
    // most within extents of 64 texels at most, where every size still runs
    // the same code. (Asked by a bit of the style, the full range came with
    // half of the fit inputs and was two thirds of the target's time.)
    const bool boundedSearch = settings.fitMode >= kTextFitShrink && s.range != kFullRange;
    if (boundedSearch)
        settings.fontSize = std::min(fontSize, 24);
    const int extentMask = boundedSearch ? 0xff : 0x3ff;
    settings.extents = Vector2f((s.extentX & extentMask) / 4.0f, (s.extentY & extentMask) / 4.0f);
    settings.pivot = Vector2f((s.flags >> 4) / 15.0f, (s.style >> 4) / 15.0f);
    PopulateTextGeneration(output, settings);
    Check(std::isfinite(output.extents.x) && std::isfinite(output.extents.y));
    Check(output.vertexCount >= 0 && static_cast<size_t>(output.vertexCount) <= output.vertices.size());
    if ((s.flags & 8) != 0)
        TextMeshGenerator::FlushAll();
    EndFuzzTextFrame();
    return 0;
}
