// The text mesh cache's entries dropped unused are taken again for the next
// texts: a label whose text changes every frame must get the same geometry
// as from a fresh entry, and once the cache is warm take nothing from the heap.
// A lookup answers with the first entry of its text, whatever was dropped.

#include "Runtime/text/font/FontFrame.h"
#include "Runtime/text/mesh/TextMeshGenerator.h"
#include "Runtime/text/tests/TextTestSupport.h"

#include "Runtime/core/memory/tests/HeapCallHook.h"
#include "Runtime/renderers/mesh/Mesh.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr const char* kFontFile = "truetype/dejavu/DejaVuSans.ttf";

TextMeshGenerator& LabelOf(const UTF16String& text, Font* font)
{
    return TextMeshGenerator::Get(text, font, 0, 0, 0.0f, 4.0f, 1.0f, true, false, ColorRGBA32(255, 255, 255, 255), 0,
                                  0);
}

/// What a text's entry holds: its vertices' positions, its indices, its mesh's positions.
struct LaidOut
{
    std::vector<float> vertices;
    std::vector<UInt16> indices;
    std::vector<float> meshPositions;
    float width = 0.0f;
};

LaidOut Read(const TextMeshGenerator& entry)
{
    LaidOut out;
    for (const TextVertex& v : entry.GetVertices())
        out.vertices.insert(out.vertices.end(), {v.position.x, v.position.y, v.u, v.v});
    out.indices.assign(entry.GetIndices().begin(), entry.GetIndices().end());
    if (Mesh* mesh = entry.GetMesh())
    {
        std::vector<Vector3f> positions(mesh->GetVertexCount());
        if (!positions.empty())
            mesh->GetVertices(positions.data());
        for (const Vector3f& p : positions)
            out.meshPositions.insert(out.meshPositions.end(), {p.x, p.y});
    }
    out.width = entry.GetRect().width;
    return out;
}

/// Drops every entry unused since frame: the cache's collection some frames on.
void AgeOut(int& frame)
{
    frame += kTextMeshUnusedFrames + 1;
    SetFontFrameCountWithoutTimeManager(frame);
    TextMeshGenerator::GarbageCollect();
}
} // namespace

TEST(TextMeshCache, ATextLaidOutOnADroppedEntryMatchesAFreshEntry)
{
    Font* font = MakeDynamicFont(kFontFile, 16);
    // Each text goes onto the entry the one before it left: as many glyphs,
    // fewer, more, and none.
    const std::vector<std::string> texts = {"Frame 98", "Frame 99", "Go", "Frame 100", "", "Frame 101"};
    int frame = 1000;
    for (const std::string& text : texts)
    {
        TextMeshGenerator::FlushAll();
        SetFontFrameCountWithoutTimeManager(frame);
        const LaidOut fresh = Read(LabelOf(UTF16String(text), font));
        TextMeshGenerator::FlushAll();

        SetFontFrameCountWithoutTimeManager(frame);
        LabelOf(UTF16String("Frame 97, longer"), font);
        AgeOut(frame);
        ASSERT_EQ(TextMeshGenerator::GetCacheSize(), 0) << text;
        const LaidOut recycled = Read(LabelOf(UTF16String(text), font));
        EXPECT_EQ(recycled.vertices, fresh.vertices) << text;
        EXPECT_EQ(recycled.indices, fresh.indices) << text;
        EXPECT_EQ(recycled.meshPositions, fresh.meshPositions) << text;
        EXPECT_EQ(recycled.width, fresh.width) << text;
    }
    TextMeshGenerator::FlushAll();
    DestroyFont(font);
}

TEST(TextMeshCache, ALabelChangingEveryFrameTakesNothingFromTheHeapOnceWarm)
{
    if (!heapcalls::kHooked)
        GTEST_SKIP() << "the address sanitizer owns the heap functions";
    Font* font = MakeDynamicFont(kFontFile, 16);
    std::vector<UTF16String> texts;
    for (int i = 0; i < 40; ++i)
        texts.push_back(UTF16String("Frame " + std::to_string(200 + i)));
    int frame = 2000;
    const auto showFrames = [&](int first, int count) {
        for (int i = first; i < first + count; ++i)
        {
            SetFontFrameCountWithoutTimeManager(++frame);
            LabelOf(texts[static_cast<size_t>(i)], font);
            TextMeshGenerator::GarbageCollect();
        }
    };
    showFrames(0, 20);
    const long calls = heapcalls::CallsDuring([&] { showFrames(20, 10); });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(TextMeshGenerator::GetCacheSize(), kTextMeshUnusedFrames + 1);
    TextMeshGenerator::FlushAll();
    DestroyFont(font);
}

TEST(TextMeshCache, ALookupTakesTheFirstEntryOfItsTextBeforeAndAfterACollectionDropsSome)
{
    Font* font = MakeDynamicFont(kFontFile, 16);
    TextMeshGenerator::FlushAll();
    const auto get = [&](int label, int anchor) -> TextMeshGenerator& {
        return TextMeshGenerator::Get(UTF16String("Label " + std::to_string(label)), font, anchor, 0, 0.0f, 4.0f, 1.0f,
                                      true, false, ColorRGBA32(255, 255, 255, 255), 0, 0);
    };
    int frame = 3000;
    SetFontFrameCountWithoutTimeManager(frame);
    TextMeshGenerator* anchored = &get(3, 4);
    std::vector<TextMeshGenerator*> entries;
    for (int label = 0; label < 10; ++label)
        entries.push_back(&get(label, 0));
    EXPECT_NE(entries[3], anchored);
    EXPECT_EQ(&get(3, kTextAnchorAny), anchored);
    EXPECT_EQ(anchored->GetAnchor(), 4);
    EXPECT_EQ(&get(3, 0), entries[3]);

    // The even labels are used again; the rest, the anchored one among them, are dropped.
    SetFontFrameCountWithoutTimeManager(frame + 3);
    for (int label = 0; label < 10; label += 2)
        get(label, 0);
    SetFontFrameCountWithoutTimeManager(frame + kTextMeshUnusedFrames + 1);
    TextMeshGenerator::GarbageCollect();
    ASSERT_EQ(TextMeshGenerator::GetCacheSize(), 5);
    for (int label = 0; label < 10; label += 2)
        EXPECT_EQ(&get(label, kTextAnchorAny), entries[static_cast<size_t>(label)]) << label;
    EXPECT_EQ(TextMeshGenerator::GetCacheSize(), 5);
    // The dropped text is laid out again, on an entry of anchor 0.
    EXPECT_EQ(get(3, kTextAnchorAny).GetAnchor(), 0);
    EXPECT_EQ(TextMeshGenerator::GetCacheSize(), 6);
    TextMeshGenerator::FlushAll();
    DestroyFont(font);
}

TEST(TextMeshCache, EveryOneOfManyLabelsIsFoundAgainAsTheCacheGrows)
{
    Font* font = MakeDynamicFont(kFontFile, 16);
    TextMeshGenerator::FlushAll();
    SetFontFrameCountWithoutTimeManager(4000);
    std::vector<TextMeshGenerator*> entries;
    for (int label = 0; label < 300; ++label)
        entries.push_back(&LabelOf(UTF16String("Row " + std::to_string(label)), font));
    for (int label = 0; label < 300; ++label)
        EXPECT_EQ(&LabelOf(UTF16String("Row " + std::to_string(label)), font), entries[static_cast<size_t>(label)])
            << label;
    EXPECT_EQ(TextMeshGenerator::GetCacheSize(), 300);
    TextMeshGenerator::FlushAll();
    DestroyFont(font);
}
