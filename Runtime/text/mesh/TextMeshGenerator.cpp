/*
 * Lays text out once per set of parameters and hands the same entry back while it stays in use. A
 * lookup hashes the text and a few parameters, walks the index's chain for that key and, on a
 * miss, fills a new or recycled entry and builds its vertices, cursor positions and mesh. The
 * cache and the key index run in parallel: position i means the same entry in both, so an entry is
 * added to or removed from both together. A reference from a lookup holds until garbage collection
 * or a flush drops its entry.
 */
#include "Runtime/text/mesh/TextMeshGenerator.h"
#include "Runtime/text/mesh/TextMeshKeyIndex.h"

#include "Runtime/core/geometry/AABB.h"
#include "Runtime/core/geometry/MinMaxAABB.h"
#include "Runtime/core/memory/MurmurHash64A.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/GfxDeviceTypes.h"
#include "Runtime/gfxdevice/buffers/DynamicVBO.h"
#include "Runtime/objects/model/ClassIDs.h"
#include "Runtime/player/resources/BuiltinResourceManager.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/text/font/Font.h"
#include "Runtime/text/font/FontFrame.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{

// The entries are freed by FlushAll at the text module's cleanup, never by
// the list's end: a list destroyed with the program's statics would drop its
// entries before the leak checker of sanitized builds looks, in a program that
// exits without that cleanup. So the list is never destroyed.
std::vector<TextMeshGenerator*>& Cache()
{
    static std::vector<TextMeshGenerator*>* cache = new std::vector<TextMeshGenerator*>();
    return *cache;
}

// Each cached entry's key (a hash of what a lookup matches apart from the
// anchor and alignment, which a lookup of any anchor leaves open), indexed:
// a lookup compares whole entries only where the key is its own. Never
// destroyed, as the cache.
TextMeshKeyIndex& KeyIndex()
{
    static TextMeshKeyIndex* index = new TextMeshKeyIndex();
    return *index;
}

// The hash of the four fields seeds the hash of the text. Wrap width, tab size, line spacing and
// the two flags are left out too, so entries that differ just in those share a key, and Matches
// has to tell them apart.
uint64_t KeyOf(const UTF16String& text, int fontID, int fontSize, int fontStyle, ColorRGBA32 color)
{
    const int32_t fields[4] = {fontID, fontSize, fontStyle, static_cast<int32_t>(color.AsUInt32())};
    return MurmurHash64A(text.data(), sizeof(UInt16) * static_cast<size_t>(text.length()),
                         MurmurHash64A(fields, sizeof(fields), 0));
}

// Entries dropped unused, kept with their mesh and arrays for the next texts
// laid out: a label whose text changes every frame (a counter) takes a new
// entry every frame, and would otherwise make and free a mesh with it.
// Never destroyed, as the cache.
constexpr size_t kRecycledEntries = 8;

std::vector<TextMeshGenerator*>& Recycled()
{
    static std::vector<TextMeshGenerator*>* recycled = new std::vector<TextMeshGenerator*>();
    return *recycled;
}

// The mesh's channels as BuildMesh writes them, kept between builds.
struct MeshChannels
{
    dynamic_array<Vector3f> positions = dynamic_array<Vector3f>(kMemFont);
    dynamic_array<UInt32> colors = dynamic_array<UInt32>(kMemFont);
    dynamic_array<Vector2f> uvs = dynamic_array<Vector2f>(kMemFont);
};

MeshChannels& KeptMeshChannels()
{
    static MeshChannels* channels = new MeshChannels();
    return *channels;
}

constexpr UInt32 kTextMeshChannels =
    (1u << kVertexChannelPosition) | (1u << kVertexChannelColor) | (1u << kVertexChannelTexCoord0);

PPtr<Font> g_DefaultFont;

// Anchors count three to a row, so the remainder is the column: anchor 5 gives 2. A negative
// anchor has a remainder of zero or less and gives 0.
int AlignmentForAnchor(int anchor)
{
    const int column = anchor % 3;
    return column < 0 ? 0 : column;
}
} // namespace

// The font found is remembered by reference and looked up again once that no longer resolves. When
// the built-in font is not found the result is null, and the next call searches again.
Font* TextMeshGenerator::GetDefaultFont()
{
    if (Font* font = g_DefaultFont.Resolve())
        return font;
    Object* object = GetBuiltinResourceManager().FindResource(ClassID(Font), "Arial.ttf");
    Font* font = object != nullptr && object->IsDerivedFromClassID(ClassID(Font)) ? static_cast<Font*>(object) : nullptr;
    g_DefaultFont = font;
    return font;
}

void TextMeshGenerator::SetDefaultFont(Font* font)
{
    g_DefaultFont = font;
}

int TextMeshGenerator::GetCacheSize()
{
    return static_cast<int>(Cache().size());
}

// The entry owns its mesh. Going through the reference skips a mesh that has already been
// destroyed elsewhere.
TextMeshGenerator::~TextMeshGenerator()
{
    if (Mesh* mesh = m_Mesh.Resolve())
        DestroyObjectAndFree(mesh);
}

// kTextAnchorAny also leaves the alignment open. Floats are compared exactly, so a NaN parameter
// matches no entry and is laid out anew at each lookup. The text comes last, compared once
// everything cheaper agrees.
bool TextMeshGenerator::Matches(const UTF16String& text, int fontID, int anchor, int alignment, float wordWrapWidth,
                                float tabSize, float lineSpacing, bool richText, bool pixelCorrect, ColorRGBA32 color,
                                int fontSize, int fontStyle) const
{
    return m_Font.GetInstanceID() == fontID &&
           (anchor == kTextAnchorAny || (m_Anchor == anchor && m_Alignment == alignment)) &&
           m_WordWrapWidth == wordWrapWidth && m_TabSize == tabSize && m_LineSpacing == lineSpacing &&
           m_FontSize == fontSize && m_FontStyle == fontStyle && m_RichText == richText &&
           m_PixelCorrect == pixelCorrect && m_Color == color && m_Text == text;
}

TextMeshGenerator& TextMeshGenerator::Get(const UTF16String& text, Font* font, int anchor, int alignment,
                                          float wordWrapWidth, float tabSize, float lineSpacing, bool richText,
                                          bool pixelCorrect, ColorRGBA32 color, int fontSize, int fontStyle)
{
    // Resolved before the key is made, so a null font and the default font passed by name share
    // their entries.
    if (font == nullptr)
        font = GetDefaultFont();
    if (alignment == kTextAlignmentFromAnchor)
        alignment = AlignmentForAnchor(anchor);
    const bool overrides = fontSize != 0 || fontStyle != 0;
    // Cleared before the lookup, so requests for sizes 20 and 30 of a font that is not dynamic
    // find one entry. The flag above remembers that an override was asked for.
    if (font == nullptr || !font->IsDynamic())
        fontSize = fontStyle = 0;
    const int fontID = font != nullptr ? font->GetInstanceID() : 0;
    const uint64_t key = KeyOf(text, fontID, fontSize, fontStyle, color);
    const TextMeshKeyIndex& index = KeyIndex();
    for (int i = index.First(key); i != TextMeshKeyIndex::kNone; i = index.Next(i))
    {
        TextMeshGenerator* entry = Cache()[static_cast<size_t>(i)];
        if (entry->Matches(text, fontID, anchor, alignment, wordWrapWidth, tabSize, lineSpacing, richText, pixelCorrect,
                           color, fontSize, fontStyle))
        {
            entry->m_LastUsedFrame = GetFontFrameCount();
            return *entry;
        }
    }
    // Reached on a miss, so a label drawn from its cached entry does not repeat the warning every
    // frame.
    if (overrides && font != nullptr && !font->IsDynamic())
        WarningStringObject("Font size and style overrides are only supported for dynamic fonts.",
                            font->GetInstanceID());

    TextMeshGenerator* entry = nullptr;
    if (Recycled().empty())
        entry = new TextMeshGenerator();
    else
    {
        entry = Recycled().back();
        Recycled().pop_back();
    }
    // Every parameter is assigned, because a recycled entry still holds those of its previous
    // text.
    entry->m_WordWrapWidth = wordWrapWidth;
    entry->m_Anchor = anchor == kTextAnchorAny ? 0 : anchor;
    entry->m_Alignment = alignment;
    entry->m_LineSpacing = lineSpacing;
    entry->m_TabSize = tabSize;
    entry->m_RichText = richText;
    entry->m_Font = font;
    entry->m_FontSize = fontSize;
    entry->m_FontStyle = fontStyle;
    entry->m_Color = color;
    entry->m_PixelCorrect = pixelCorrect;
    entry->m_Text = text;
    entry->m_LastUsedFrame = GetFontFrameCount();
    // The entry is in neither list while it is built, so a FlushAll reached from the layout would
    // not delete it. It then takes the same position in the cache and the index.
    entry->Build();
    Cache().push_back(entry);
    KeyIndex().Append(key);
    return *entry;
}

void TextMeshGenerator::Build()
{
    Font* font = GetFont();
    if (font == nullptr)
    {
        // Nothing laid out: a recycled entry keeps nothing of its last text.
        m_Rect = Rectf(0, 0, 0, 0);
        m_Vertices.clear();
        m_CursorPositions.clear();
        m_AllIndices.clear();
        if (Mesh* mesh = m_Mesh.Resolve())
            mesh->Clear(false);
        return;
    }
    TextLayoutSettings settings;
    settings.font = font;
    settings.text = m_Text.data();
    settings.length = m_Text.length();
    settings.fontSize = m_FontSize;
    settings.style = m_FontStyle;
    settings.color = m_Color;
    settings.alignment = m_Alignment;
    settings.wrapWidth = m_WordWrapWidth;
    settings.richText = m_RichText;
    settings.pixelCorrect = m_PixelCorrect;
    // Converting a float outside int's range is undefined, hence the clamp: 2.7 becomes 2, 1e9
    // becomes 1000000, and infinity or NaN becomes 0.
    settings.tabSize = std::isfinite(m_TabSize) ? static_cast<int>(std::clamp(m_TabSize, -1e6f, 1e6f)) : 0;
    settings.lineSpacing = m_LineSpacing;
    m_Vertices.clear();
    TextLayout layout(settings, m_Vertices);
    layout.Generate(false);
    // Set before BuildMesh, which takes the mesh's bounds from it.
    m_Rect = layout.GetBounds();
    m_CursorPositions = layout.GetCursorPositions();
    BuildMesh(layout);
}

void TextMeshGenerator::BuildMesh(const TextLayout& layout)
{
    Mesh* mesh = m_Mesh.Resolve();
    const UInt32 count = static_cast<UInt32>(m_Vertices.size());
    if (mesh != nullptr)
    {
        // A recycled entry's mesh of the same vertices and channels is written
        // over in place; another count or layout starts from an empty mesh.
        if (mesh->GetVertexCount() != count || mesh->GetAvailableChannels() != kTextMeshChannels)
            mesh->Clear(false);
    }
    else
    {
        mesh = ProduceObject<Mesh>(0, kMemBaseObject);
        if (mesh == nullptr)
            return;
        mesh->Reset();
        mesh->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        mesh->SetHideFlags(kHideAndDontSave);
        mesh->MarkDynamic();
        m_Mesh = mesh;
    }
    // One set of arrays serves every entry, so its contents mean nothing beyond this call. The
    // loop below writes each element, which is why the resize can leave them uninitialized.
    MeshChannels& kept = KeptMeshChannels();
    dynamic_array<Vector3f>& positions = kept.positions;
    dynamic_array<UInt32>& colors = kept.colors;
    dynamic_array<Vector2f>& uvs = kept.uvs;
    positions.resize_uninitialized(count);
    colors.resize_uninitialized(count);
    uvs.resize_uninitialized(count);
    for (UInt32 i = 0; i < count; ++i)
    {
        positions[i] = m_Vertices[i].position;
        std::memcpy(&colors[i], &m_Vertices[i].color, 4);
        uvs[i] = Vector2f(m_Vertices[i].u, m_Vertices[i].v);
    }
    mesh->SetVertices(positions.data(), count);
    mesh->SetColors32(colors.data(), count);
    mesh->SetUV(0, uvs.data(), count);
    mesh->SetSubMeshCount(static_cast<UInt32>(layout.GetMaterialCount()));
    // The indices of all materials are joined in material order here, for Render to draw in one
    // go, while the mesh keeps one submesh per material.
    m_AllIndices.clear();
    for (int material = 0; material < layout.GetMaterialCount(); ++material)
    {
        const dynamic_array<UInt16>& indices = layout.GetIndices(material);
        mesh->SetIndices(indices.data(), static_cast<UInt32>(indices.size()), static_cast<UInt32>(material),
                         kPrimitiveTopologyTriangles, kSetIndices16Bit);
        for (UInt16 index : indices)
            m_AllIndices.push_back(index);
    }
    // The box starts as the origin and grows to the block's corners, so it contains both: a block
    // at (2, 3) of size 10 by 4 gives a box from (0, 0) to (12, 7).
    MinMaxAABB box(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    box.Encapsulate(Vector3f(m_Rect.x, m_Rect.y, 0));
    box.Encapsulate(Vector3f(m_Rect.x + m_Rect.width, m_Rect.y + m_Rect.height, 0));
    mesh->SetBounds(box.ToAABB());
}

Mesh* TextMeshGenerator::GetMesh() const
{
    return m_Mesh.Resolve();
}

Font* TextMeshGenerator::GetFont() const
{
    if (Font* font = m_Font.Resolve())
        return font;
    return GetDefaultFont();
}

// x is the left edge, centre or right edge of r, with the block's width not taken off; y is the
// block's top. In a rect of 100 by 50 at the origin, a block 20 high with anchor 4 gets (50, 15),
// and with anchor 8 (100, 30). An anchor outside 0 to 8 gives (0, 0) wherever r lies.
Vector2f TextMeshGenerator::GetTextOffset(const Rectf& r) const
{
    const float height = m_Rect.height;
    float x = 0.0f, y = 0.0f;
    if (m_Anchor >= 0 && m_Anchor <= 8)
    {
        const int column = m_Anchor % 3, row = m_Anchor / 3;
        x = column == 0 ? r.x : column == 1 ? r.x + 0.5f * r.width : r.x + r.width;
        y = row == 0 ? r.y : row == 1 ? ((r.y + (r.y + r.height)) - height) * 0.5f : r.y + r.height - height;
    }
    if (m_PixelCorrect)
    {
        // Rounds to the nearest whole number with halves going up: 2.5 gives 3 and -2.5 gives -2.
        x = std::floor(x + 0.5f);
        y = std::floor(y + 0.5f);
    }
    return Vector2f(x, y);
}

Vector2f TextMeshGenerator::GetCursorPosition(const Rectf& r, int index) const
{
    int i = index < 0 ? 0 : std::min(index, m_Text.length());
    // First true at i = 16383, where 4 * 16383 + 4 is 65536.
    if (4 * i + 4 > 65535)
        i = kMaxLaidOutCharacters;
    // The layout may hold fewer positions than the text has characters, so the last one held is
    // the limit. With none, i becomes -1 and the offset alone is returned.
    i = std::min(i, static_cast<int>(m_CursorPositions.size()) - 1);
    const Vector2f offset = GetTextOffset(r);
    if (i < 0)
        return offset;
    return offset + m_CursorPositions[static_cast<size_t>(i)];
}

// A binary search that relies on the cursor positions being in reading order: y does not decrease,
// and x grows along a line. It first settles the line, which spans from p.y up to but not
// including p.y + lineHeight, then the character within it.
int TextMeshGenerator::GetCursorIndexAtPosition(const Rectf& r, const Vector2f& screenPoint) const
{
    const Vector2f offset = GetTextOffset(r);
    const Vector2f point(screenPoint.x - offset.x, screenPoint.y - offset.y);
    Font* font = GetFont();
    if (font == nullptr || m_CursorPositions.empty())
        return 0;
    float lineHeight = font->GetLineSpacing(m_FontSize);
    if (m_PixelCorrect)
        lineHeight = std::floor(lineHeight + 0.5f);
    const int count = static_cast<int>(m_CursorPositions.size());
    int lo = 0, hi = count - 1;
    while (lo <= hi)
    {
        const int mid = (lo + hi) / 2;
        const Vector2f& p = m_CursorPositions[static_cast<size_t>(mid)];
        if (point.y - lineHeight >= p.y)
        {
            lo = mid + 1;
            continue;
        }
        if (point.y < p.y)
        {
            hi = mid - 1;
            continue;
        }
        // A neighbour on another line counts as 10000 units away, so a point well past either end
        // of a line still lands on that line's outermost position.
        const Vector2f& next = m_CursorPositions[static_cast<size_t>(std::min(mid + 1, count - 1))];
        // mid is 0 exactly when lo + hi is at most 1; the position then stands in for its own
        // predecessor instead of reading index -1.
        const Vector2f& prev = m_CursorPositions[static_cast<size_t>(lo + hi <= 1 ? mid : mid - 1)];
        const float nextX = next.y == p.y ? next.x : 10000.0f;
        const float prevX = prev.y == p.y ? prev.x : -10000.0f;
        // The borders lie halfway between neighbours. With positions at x 0, 10 and 20, position 1
        // owns 5 to 15: a point at 14 returns 1, while 16 moves on to 2.
        if (point.x > (p.x + nextX) / 2.0f)
            lo = mid + 1;
        else if (point.x >= (p.x + prevX) / 2.0f)
            return mid;
        else
            hi = mid - 1;
    }
    // Without a direct hit, hi is the last position before the point: the final one for a point
    // below the text, and -1, raised to 0, for a point above it.
    return std::max(hi, 0);
}

void TextMeshGenerator::MarkUsed()
{
    m_LastUsedFrame = GetFontFrameCount();
}

void TextMeshGenerator::Render(const ChannelAssigns& channels)
{
    // Marked first, so an entry with nothing to draw, or one refused a chunk, still counts as
    // used.
    MarkUsed();
    if (m_AllIndices.empty() || m_Vertices.empty())
        return;
    DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    const UInt32 vertexCount = static_cast<UInt32>(m_Vertices.size());
    const UInt32 indexCount = static_cast<UInt32>(m_AllIndices.size());
    if (!vbo.GetChunk(kColoredTexturedVertexChannels, vertexCount, indexCount, kDrawIndexedTriangles, &vertices,
                      &indices))
        return;
    // Copied byte for byte, so TextVertex must keep the layout that the channels requested above
    // describe.
    std::memcpy(vertices, m_Vertices.data(), vertexCount * sizeof(TextVertex));
    std::memcpy(indices, m_AllIndices.data(), indexCount * sizeof(UInt16));
    vbo.ReleaseChunk(vertexCount, indexCount);
    vbo.DrawChunk(channels);
}

void TextMeshGenerator::GarbageCollect()
{
    std::vector<TextMeshGenerator*>& cache = Cache();
    if (cache.empty())
        return;
    const int frame = GetFontFrameCount();
    bool erased = false;
    // Walks backwards, so erasing position i moves down just the entries already visited.
    for (size_t i = cache.size(); i-- > 0;)
    {
        // An entry last used in frame 4 stays in frame 9 (a difference of 5) and goes in frame 10.
        if (frame - cache[i]->m_LastUsedFrame > kTextMeshUnusedFrames)
        {
            if (Recycled().size() < kRecycledEntries)
            {
                // Reserved once at the full limit, so later additions need no allocation.
                if (Recycled().capacity() == 0)
                    Recycled().reserve(kRecycledEntries);
                Recycled().push_back(cache[i]);
            }
            else
                delete cache[i];
            cache.erase(cache.begin() + static_cast<std::ptrdiff_t>(i));
            KeyIndex().Erase(i);
            erased = true;
        }
    }
    // The index's slots and chains hold positions that the erasures have shifted. They are rebuilt
    // once after the last drop, and no lookup may come in between.
    if (erased)
        KeyIndex().Reindex();
}

// Deletes entries whether recently used or not, along with the recycled ones, so references
// obtained from Get dangle afterwards.
void TextMeshGenerator::FlushAll()
{
    std::vector<TextMeshGenerator*>& cache = Cache();
    for (TextMeshGenerator* entry : cache)
        delete entry;
    cache.clear();
    KeyIndex().Clear();
    for (TextMeshGenerator* entry : Recycled())
        delete entry;
    Recycled().clear();
}
