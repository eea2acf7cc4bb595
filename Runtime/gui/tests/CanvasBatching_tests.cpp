// The UI canvas without a device: rect transform layout in a hierarchy, a
// renderer's pushes into its entry, the order of mask registrations, and the
// batching of canvas entries (depth, order, runs of one material and texture,
// whole quads, integer colour modulation, canvas-space positions).

#include "Runtime/camera/component/tests/CameraTestSupport.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/gui/canvas/Canvas.h"
#include "Runtime/gui/canvas/CanvasBatchBuilder.h"
#include "Runtime/gui/canvas/CanvasEntryOrder.h"
#include "Runtime/gui/canvas/RectTransform.h"
#include "Runtime/gui/canvas/UIRenderer.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Compares within gtest's tolerance of four units in the last place, so computed edges need not be
// bit-exact. The last two numbers are a size, not the far corner.
void ExpectRect(const Rectf& rect, float x, float y, float width, float height)
{
    EXPECT_FLOAT_EQ(rect.x, x);
    EXPECT_FLOAT_EQ(rect.y, y);
    EXPECT_FLOAT_EQ(rect.width, width);
    EXPECT_FLOAT_EQ(rect.height, height);
}

// Creates an object with a rect transform under the given parent, or as a root when it is null.
// The parent is set before the component is added, so the layout done on adding already sees the
// parent's rect.
UI::RectTransform& AddRectObject(const char* name, Transform* parent)
{
    GameObject* gameObject = CreateGameObjectWithTransform(name);
    if (parent != nullptr)
        gameObject->GetTransformPtr()->SetParent(parent, 0);
    return *static_cast<UI::RectTransform*>(
        GetComponentServices().AddComponent(*gameObject, ClassID(RectTransform), nullptr, nullptr));
}

TEST(CanvasRectTransform, LaysOutAgainstTheParentsRectOrAnEmptyOne)
{
    // Without a parent: the defaults give a 100 x 100 square around a pivot at the origin.
    UI::RectTransform& root = AddRectObject("root", nullptr);
    // Only x and y belong to the layout: the 7 and 8 are overwritten with 0, while the z of 3 has
    // to survive.
    root.GetGameObject().GetTransformPtr()->SetLocalPosition(Vector3f(7, 8, 3));
    // Laid out when it was added; the next layout moves the transform back.
    root.UpdateLayout();
    ExpectRect(root.GetRect(), -50, -50, 100, 100);
    EXPECT_EQ(root.GetGameObject().GetTransformPtr()->GetLocalPosition(), Vector3f(0, 0, 3));

    // Stretched over a 200 x 100 parent, then a child pinned to the
    // stretched one's top right corner with its pivot at its own corner.
    root.SetSizeDelta(Vector2f(200, 100));
    root.UpdateLayout();
    UI::RectTransform& stretched = AddRectObject("stretched", root.GetGameObject().GetTransformPtr());
    // Anchors at opposite corners of the parent with a size delta of zero make the rect exactly as
    // large as the parent.
    stretched.SetAnchors(Vector2f(0, 0), Vector2f(1, 1));
    stretched.SetSizeDelta(Vector2f(0, 0));
    UI::RectTransform& corner = AddRectObject("corner", stretched.GetGameObject().GetTransformPtr());
    corner.SetAnchors(Vector2f(1, 1), Vector2f(1, 1));
    corner.SetPivot(Vector2f(1, 1));
    corner.SetSizeDelta(Vector2f(40, 20));
    corner.SetPosition(Vector2f(-5, -5));
    // Only the middle object is laid out here; the checks on the corner below rely on the call
    // reaching its children.
    stretched.UpdateLayout();
    ExpectRect(stretched.GetRect(), -100, -50, 200, 100);
    // A rect is measured from its own pivot. With the pivot at the top right corner the whole 40 x
    // 20 area lies to the left and below, hence the negative origin.
    ExpectRect(corner.GetRect(), -40, -20, 40, 20);
    // The parent's top right corner is at (100, 50) from its pivot, and the position of (-5, -5)
    // is added: 95 and 45.
    EXPECT_EQ(corner.GetGameObject().GetTransformPtr()->GetLocalPosition(), Vector3f(95, 45, 0));

    // Growing the root moves the grandchild through the layout alone.
    root.SetSizeDelta(Vector2f(300, 100));
    root.UpdateLayout();
    ExpectRect(stretched.GetRect(), -150, -50, 300, 100);
    // The root's width of 300 puts the right edge at 150, so x becomes 150 - 5 = 145; the height
    // is unchanged, and so is y.
    EXPECT_EQ(corner.GetGameObject().GetTransformPtr()->GetLocalPosition(), Vector3f(145, 45, 0));
    // Zero means that the layout above left nothing to update.
    EXPECT_EQ(root.UpdateTransform(), 0);

    // Children are destroyed before their parents, so no step handles an object whose parent is
    // already gone.
    for (UI::RectTransform* rect : {&corner, &stretched, &root})
        cameratest::DestroyWithComponents(rect->GetGameObject());
}

// The texture coordinates repeat the position, so a test can still tell which corner a vertex was
// after it has been moved into canvas space.
UIVertex Vertex(float x, float y, ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255))
{
    UIVertex vertex;
    vertex.position = Vector3f(x, y, 0);
    vertex.color = color;
    vertex.u = x;
    vertex.v = y;
    return vertex;
}

/// A renderer entry of one quad over rect, in canvas space already.
CanvasEntry QuadEntry(std::vector<UIVertex>& storage, const Rectf& rect, SInt32 material, SInt32 texture)
{
    // The corners go around the quad: lower left, upper left, upper right, lower right. The index
    // pattern 0 1 2, 2 3 0 depends on this order. The entry keeps a raw pointer into storage, so
    // storage must outlive it and must not grow without the pointer being set again.
    storage = {Vertex(rect.x, rect.y), Vertex(rect.x, rect.GetYMax()), Vertex(rect.GetXMax(), rect.GetYMax()),
               Vertex(rect.GetXMax(), rect.y)};
    CanvasEntry entry;
    entry.material = material;
    entry.texture = texture;
    entry.rect = rect;
    entry.vertices = storage.data();
    entry.vertexCount = 4;
    return entry;
}

// One planning case. The rects and materials run in parallel, one of each per entry, and the first
// field labels the case in failure messages.
struct PlanCase
{
    const char* what;
    std::vector<Rectf> rects;
    std::vector<SInt32> materials;
    /// Entry indices in drawing order, and each batch's entry count.
    std::vector<SInt32> order;
    std::vector<SInt32> batchSizes;
};

// An entry that overlaps an earlier one gets a greater depth, and depth sorts before material. In
// the second case entry 2 lies over entry 1 and shares its material, yet entry 0 with material 2
// is drawn between them, which leaves three batches of one entry.
TEST(CanvasBatching, DepthThenMaterialDecideOrderAndRunsOfOneMaterialMerge)
{
    // The last rect starts at x 10, exactly where the first one ends, to pin down that a shared
    // edge counts as overlap.
    const Rectf a(0, 0, 10, 10), b(20, 0, 10, 10), c(40, 0, 10, 10), overB(25, 5, 10, 10), touchA(10, 0, 5, 5);
    const PlanCase cases[] = {
        {"apart: the two of material 1 share a batch", {a, b, c}, {1, 2, 1}, {0, 2, 1}, {2, 1}},
        {"one over an earlier one comes after it", {a, b, overB}, {2, 1, 1}, {1, 0, 2}, {1, 1, 1}},
        {"touching edges overlap", {a, touchA}, {2, 1}, {0, 1}, {1, 1}},
        {"negative material IDs sort first", {a, b}, {5, -3}, {1, 0}, {1, 1}},
    };
    for (const PlanCase& test : cases)
    {
        // Sized once before the loop, so the vertex arrays that the entries point into stay where
        // they are while entries grows.
        std::vector<std::vector<UIVertex>> storage(test.rects.size());
        std::vector<CanvasEntry> entries;
        // Every entry gets the same texture, so only depth and material can split a batch here.
        for (size_t i = 0; i < test.rects.size(); ++i)
            entries.push_back(QuadEntry(storage[i], test.rects[i], test.materials[i], 7));
        CanvasBatchPlan plan;
        PlanCanvasBatches(entries.data(), static_cast<int>(entries.size()), plan);
        EXPECT_EQ(std::vector<SInt32>(plan.sorted.begin(), plan.sorted.end()), test.order) << test.what;
        std::vector<SInt32> sizes;
        for (const CanvasBatch& batch : plan.batches)
        {
            sizes.push_back(batch.entryCount);
            // Every entry is a single quad, so a batch holds four vertices for each of its
            // entries.
            EXPECT_EQ(batch.vertexCount, 4 * batch.entryCount) << test.what;
        }
        EXPECT_EQ(sizes, test.batchSizes) << test.what;
        EXPECT_EQ(plan.totalVertexCount, 4 * static_cast<SInt32>(entries.size())) << test.what;
    }
}

// All three rects are apart and so share one depth. The nested canvas is second in the list but
// comes first in the plan, which leaves the two quads of equal material and texture next to each
// other, free to merge.
TEST(CanvasBatching, ANestedCanvasIsABatchOfItsOwnFirstAmongItsDepth)
{
    std::vector<UIVertex> s0, s1;
    CanvasEntry entries[3] = {QuadEntry(s0, Rectf(0, 0, 10, 10), 4, 1), CanvasEntry(),
                              QuadEntry(s1, Rectf(50, 0, 10, 10), 4, 1)};
    entries[1].isNestedCanvas = true;
    entries[1].material = 9; // never read for a nested canvas
    entries[1].rect = Rectf(20, 0, 10, 10);
    CanvasBatchPlan plan;
    PlanCanvasBatches(entries, 3, plan);
    // An assertion that ends the test, since the lines below index both batches.
    ASSERT_EQ(plan.batches.size(), 2u);
    EXPECT_TRUE(plan.batches[0].isNested);
    EXPECT_EQ(plan.batches[0].vertexCount, 0);
    EXPECT_EQ(plan.batches[1].entryCount, 2);
    // Two quads of four vertices; the nested canvas adds none to this mesh.
    EXPECT_EQ(plan.totalVertexCount, 8);
}

TEST(CanvasBatching, OnlyWholeQuadsAreWrittenAndIndexed)
{
    std::vector<UIVertex> s0, s1;
    CanvasEntry entries[2] = {QuadEntry(s0, Rectf(0, 0, 10, 10), 1, 1), QuadEntry(s1, Rectf(50, 0, 10, 10), 1, 1)};
    // Six vertices: the trailing two are not drawn, and no index points past the mesh.
    s0.push_back(Vertex(99, 99));
    s0.push_back(Vertex(98, 98));
    // Growing the vector may have moved its storage, so the pointer taken by QuadEntry is set
    // anew.
    entries[0].vertices = s0.data();
    entries[0].vertexCount = 6;
    CanvasBatchPlan plan;
    PlanCanvasBatches(entries, 2, plan);
    // The six vertices count as one whole quad, which gives 4 + 4 and not 6 + 4.
    ASSERT_EQ(plan.totalVertexCount, 8);
    std::vector<UIVertex> out(plan.totalVertexCount);
    // The last argument is optional: null skips the untransformed positions that the colour test
    // below asks for.
    WriteCanvasBatchVertices(entries, plan, 1.0F, out.data(), nullptr);
    // The second entry begins right at vertex 4, so the two leftover vertices took no room in the
    // output.
    EXPECT_EQ(out[4].position, Vector3f(50, 0, 0));
    dynamic_array<UInt32> indices(kMemTempAlloc);
    WriteCanvasQuadIndices(plan.totalVertexCount, indices);
    // Two triangles per quad; the second group is the first one with 4 added.
    const std::vector<UInt32> expected = {0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4};
    EXPECT_EQ(std::vector<UInt32>(indices.begin(), indices.end()), expected);
}

TEST(CanvasBatching, ColoursModulateInIntegersAndPositionsGoIntoCanvasSpace)
{
    // Half of 255 is 127.5, so the first check fixes that the conversion rounds up.
    EXPECT_EQ(CanvasAlphaByte(0.5F), 128);
    EXPECT_EQ(CanvasAlphaByte(1.0F), 255);
    EXPECT_EQ(CanvasAlphaByte(0.0F), 0);
    // The expected values follow from multiplying by the factor plus one and shifting right by
    // eight, which makes a factor of 255 leave a channel unchanged: 50 * 256 >> 8 = 50. In the
    // third case red is 200 * 129 >> 8 = 100 and alpha is 255 * 65 >> 8 = 64. The canvas alpha
    // touches only the alpha channel, as the last case shows.
    struct
    {
        ColorRGBA32 vertex, entry;
        float alpha;
        ColorRGBA32 expected;
    } const cases[] = {
        {{255, 255, 255, 255}, {255, 255, 255, 255}, 1.0F, {255, 255, 255, 255}},
        // Half the canvas alpha halves the vertex alpha: (255 * 129) >> 8.
        {{255, 255, 255, 255}, {255, 255, 255, 255}, 0.5F, {255, 255, 255, 128}},
        {{200, 100, 50, 255}, {128, 0, 255, 64}, 1.0F, {100, 0, 50, 64}},
        {{10, 20, 30, 40}, {255, 255, 255, 255}, 0.0F, {10, 20, 30, 0}},
    };
    for (const auto& test : cases)
    {
        // The packed value compares all four channels at once; the message casts each to int
        // because a byte would be printed as a character.
        const ColorRGBA32 got = ModulateCanvasColor(test.vertex, test.entry, CanvasAlphaByte(test.alpha));
        EXPECT_EQ(got.AsUInt32(), test.expected.AsUInt32()) << int(got.r) << " " << int(got.g) << " " << int(got.b)
                                                              << " " << int(got.a);
    }

    std::vector<UIVertex> s0;
    CanvasEntry entry = QuadEntry(s0, Rectf(0, 0, 10, 10), 1, 1);
    entry.toCanvas.SetTranslate(Vector3f(100, 200, 0));
    entry.color = ColorRGBA32(255, 255, 255, 255);
    CanvasBatchPlan plan;
    PlanCanvasBatches(&entry, 1, plan);
    std::vector<UIVertex> out(4);
    std::vector<Vector2f> own(4);
    WriteCanvasBatchVertices(&entry, plan, 0.5F, out.data(), own.data());
    // Vertex 2 is the upper right corner (10, 10), moved by the entry's translation of (100, 200).
    EXPECT_EQ(out[2].position, Vector3f(110, 210, 0));
    EXPECT_EQ(out[2].color.a, 128);
    // The second output array receives the position before the translation.
    EXPECT_EQ(own[2], Vector2f(10, 10));
    // Texture coordinates are copied as they are; the translation must not reach them.
    EXPECT_FLOAT_EQ(out[2].u, 10.0F);
}
} // namespace

namespace
{
// Follows values from the renderer's setters into the canvas's item list. The change flags must be
// raised by a real change only, since a setter called again with the same value should not cost
// the canvas an update.
TEST(CanvasUIRenderer, PushesItsValuesIntoItsEntryAndOnlyRealChanges)
{
    GameObject* gameObject = CreateGameObjectWithTransform("renderer");
    gameObject->GetTransformPtr()->SetLocalPosition(Vector3f(10, 20, 0));
    auto* renderer = static_cast<UI::UIRenderer*>(
        GetComponentServices().AddComponent(*gameObject, ClassID(UIRenderer), nullptr, nullptr));
    CanvasItemLists lists;
    lists.worldToCanvas.SetTranslate(Vector3f(-5, 0, 0));
    // Registers the renderer's entry, so that what the setters push later arrives in the lists.
    CanvasItemLists::Add(renderer->GetEntry(0), lists);

    const UIVertex quad[4] = {Vertex(0, 0), Vertex(0, 10), Vertex(30, 10), Vertex(30, 0)};
    renderer->SetVertices(quad, 4);
    // A reference into the list and not a copy, so each later check reads what the latest push
    // left there.
    const CanvasEntry& entry = lists.itemData[0].entry;
    // The object's x of 10 plus the canvas translation of -5 gives 5; y stays at 20.
    ExpectRect(entry.rect, 5, 20, 30, 10);
    EXPECT_EQ(entry.vertexCount, 4);
    // The bounds stay in the renderer's own space, so neither the object's position nor the canvas
    // translation shows up here.
    EXPECT_EQ(entry.boundsMax, Vector3f(30, 10, 0));

    // The flags were raised by the pushes above and are cleared, so the checks below see only what
    // follows.
    lists.itemsChanged = lists.itemDataChanged = false;
    // White and the zero IDs repeat what the renderer already holds, so neither call may raise the
    // flag.
    renderer->SetColor(ColorRGBA32(255, 255, 255, 255));
    EXPECT_FALSE(renderer->SetMaterialAndTexture(0, 0));
    EXPECT_FALSE(lists.itemDataChanged);
    renderer->SetColor(ColorRGBA32(1, 2, 3, 4));
    EXPECT_TRUE(renderer->SetMaterialAndTexture(11, 12));
    EXPECT_TRUE(lists.itemDataChanged);
    EXPECT_EQ(entry.color, ColorRGBA32(1, 2, 3, 4));
    EXPECT_EQ(entry.material, 11);
    EXPECT_EQ(entry.texture, 12);

    // A count that is not a multiple of four is taken whole and warned about once.
    {
        const UIVertex six[6] = {quad[0], quad[1], quad[2], quad[3], quad[0], quad[1]};
        // Lives only in this block, so it counts the messages of these two calls alone.
        testsupport::LogCapture log;
        renderer->SetVertices(six, 6);
        renderer->SetVertices(six, 6);
        EXPECT_EQ(log.Count(), 1u);
        EXPECT_TRUE(log.Contains("not a multiple of four"));
        // The entry keeps the full count of 6; the cut to whole quads happens when drawing, where
        // 6 becomes 4.
        EXPECT_EQ(entry.vertexCount, 6);
        EXPECT_EQ(CanvasDrawnVertexCount(entry), 4);
    }

    // No vertices: empty bounds and an empty rect, which overlaps nothing wider.
    renderer->SetVertices(nullptr, 0);
    EXPECT_EQ(entry.vertexCount, 0);
    // A minimum above the maximum marks the bounds as empty.
    EXPECT_GT(entry.boundsMin.x, entry.boundsMax.x);
    renderer->Clear();
    EXPECT_EQ(entry.material, 0);
    cameratest::DestroyWithComponents(*gameObject);
    // Destroying the renderer empties its slot but leaves the slot in the list, so the lists are
    // released only after this check.
    EXPECT_EQ(lists.items[0], nullptr);
    CanvasItemLists::Release(lists);
}
} // namespace

namespace
{
// One hierarchy of renderers and the registrations it should produce. The two input lists run in
// parallel, with the renderer's number as the index.
struct MaskCase
{
    const char* what;
    /// Per renderer: its parent renderer (-1: none below the canvas) and whether it masks.
    std::vector<int> parents;
    std::vector<bool> masks;
    /// "3" registers renderer 3's draw, "3m" its mask, "3c" its closing draw.
    std::vector<std::string> expected;
};

// An open mask is closed by the first renderer without a mask that is not below it, or at the end
// of the list, the latest one first. In the last case renderer 1 is outside mask 0 but is a mask
// itself, so nothing closes until renderer 2, which closes both.
TEST(CanvasEntryOrder, MasksCloseBeforeTheFirstRendererOutsideThemAndAllCloseAtTheEnd)
{
    const MaskCase cases[] = {
        {"no masks", {-1, -1}, {false, false}, {"0", "1"}},
        {"a mask over its child, then a sibling", {-1, 0, -1}, {true, false, false}, {"0m", "1", "0c", "2"}},
        // Both left open at the end are closed, the inner one first.
        {"nested masks open at the end", {-1, 0, 1}, {true, true, false}, {"0m", "1m", "2", "1c", "0c"}},
        {"a mask after a mask keeps the first open", {-1, -1, -1}, {true, true, false},
         {"0m", "1m", "1c", "0c", "2"}},
    };
    for (const MaskCase& test : cases)
    {
        // Climbs the parent chain until it passes the top at -1. It starts from the parent, so a
        // renderer is not below itself.
        const auto isBelow = [&](int child, int ancestor) {
            for (int p = test.parents[child]; p >= 0; p = test.parents[p])
                if (p == ancestor)
                    return true;
            return false;
        };
        dynamic_array<CanvasRegistration> order(kMemTempAlloc);
        OrderCanvasRegistrations(static_cast<int>(test.parents.size()), [&](int i) { return bool(test.masks[i]); },
                                 isBelow, order);
        std::vector<std::string> got;
        // Turns each registration back into the short notation of the expected list, so a failure
        // prints both in the same form.
        for (const CanvasRegistration& r : order)
            got.push_back(std::to_string(r.renderer) +
                          (r.mode == kCanvasRegisterMask ? "m" : r.mode == kCanvasRegisterMaskClose ? "c" : ""));
        EXPECT_EQ(got, test.expected) << test.what;
    }
}
} // namespace

namespace
{
/// The fields of one fixture line's part between bars.
std::vector<std::vector<float>> SplitFixtureLine(const std::string& line, std::string& kind)
{
    std::istringstream in(line);
    in >> kind;
    // Starts with one empty part to take the numbers before the first bar, so a line with two bars
    // always gives three parts, even if one of them is empty.
    std::vector<std::vector<float>> parts(1);
    std::string word;
    while (in >> word)
    {
        // A bar must stand as a word of its own, with spaces around it. Other words have to be
        // numbers, since std::stof throws on anything else.
        if (word == "|")
            parts.emplace_back();
        else
            parts.back().push_back(std::stof(word));
    }
    return parts;
}

// Runs the planner and the rect computation over a table of precomputed results. The first word of
// a line selects the check, and a line of another kind is passed over.
TEST(CanvasBatching, RandomEntriesAndLayoutsMatchTheOraclesTable)
{
    std::ifstream file(VELTO_CANVAS_CASES);
    ASSERT_TRUE(file.is_open()) << VELTO_CANVAS_CASES;
    std::string line;
    int batchCases = 0, rectCases = 0;
    while (std::getline(file, line))
    {
        std::string kind;
        const std::vector<std::vector<float>> parts = SplitFixtureLine(line, kind);
        if (kind == "batch")
        {
            // Three parts: the entries, the expected drawing order and the expected entry count of
            // each batch.
            ASSERT_EQ(parts.size(), 3u) << line;
            const int n = static_cast<int>(parts[0][0]);
            std::vector<std::vector<UIVertex>> storage(static_cast<size_t>(n));
            std::vector<CanvasEntry> entries;
            for (int i = 0; i < n; ++i)
            {
                // The count comes first, then seven numbers per entry: the rect's four, the
                // material, the texture and the nested flag. Entry 1 therefore starts at index 8.
                const float* f = &parts[0][1 + 7 * i];
                entries.push_back(QuadEntry(storage[i], Rectf(f[0], f[1], f[2], f[3]), static_cast<SInt32>(f[4]),
                                            static_cast<SInt32>(f[5])));
                entries.back().isNestedCanvas = f[6] != 0.0F;
            }
            CanvasBatchPlan plan;
            PlanCanvasBatches(entries.data(), n, plan);
            // The plan's integers are turned into floats to compare with the parsed table; small
            // whole numbers are exact in a float.
            std::vector<float> order(plan.sorted.begin(), plan.sorted.end()), sizes;
            for (const CanvasBatch& batch : plan.batches)
                sizes.push_back(static_cast<float>(batch.entryCount));
            EXPECT_EQ(order, parts[1]) << line;
            EXPECT_EQ(sizes, parts[2]) << line;
            ++batchCases;
        }
        else if (kind == "rect")
        {
            // The first part holds the parent's rect and five pairs, the second the expected rect
            // and the pivot's place.
            ASSERT_EQ(parts.size(), 2u) << line;
            const std::vector<float>& f = parts[0];
            const std::vector<float>& e = parts[1];
            const Rectf got = UI::RectTransform::ComputeRectInParent(Rectf(f[0], f[1], f[2], f[3]), Vector2f(f[4], f[5]),
                                                                     Vector2f(f[6], f[7]), Vector2f(f[8], f[9]),
                                                                     Vector2f(f[10], f[11]), Vector2f(f[12], f[13]));
            // The table gives the rect around the pivot and the pivot's place.
            EXPECT_NEAR(got.x, e[0] + e[4], 1e-3) << line;
            EXPECT_NEAR(got.y, e[1] + e[5], 1e-3) << line;
            EXPECT_NEAR(got.width, e[2], 1e-3) << line;
            EXPECT_NEAR(got.height, e[3], 1e-3) << line;
            // Checks the pivot separately: the left edge plus the pivot's share of the width must
            // land on the expected place.
            EXPECT_NEAR(got.x + got.width * f[12], e[4], 1e-3) << line;
            ++rectCases;
        }
    }
    // Without these two checks an empty table, or one with unknown kinds only, would pass without
    // testing anything.
    EXPECT_GT(batchCases, 0);
    EXPECT_GT(rectCases, 0);
}
} // namespace

namespace
{
// The effective alpha is the product over the canvas and those above it: 0.5 * 0.5 = 0.25, and a
// zero on the outer canvas hides the inner one whatever its own value.
TEST(CanvasAlpha, ClampsAndMultipliesDownTheCanvases)
{
    GameObject* outer = CreateGameObjectWithTransform("outer");
    GameObject* inner = CreateGameObjectWithTransform("inner");
    inner->GetTransformPtr()->SetParent(outer->GetTransformPtr(), 0);
    auto* outerCanvas =
        static_cast<UI::Canvas*>(GetComponentServices().AddComponent(*outer, ClassID(Canvas), nullptr, nullptr));
    auto* innerCanvas =
        static_cast<UI::Canvas*>(GetComponentServices().AddComponent(*inner, ClassID(Canvas), nullptr, nullptr));
    outerCanvas->SetAlpha(0.5F);
    innerCanvas->SetAlpha(0.5F);
    EXPECT_FLOAT_EQ(innerCanvas->GetEffectiveAlpha(), 0.25F);
    outerCanvas->SetAlpha(0.0F);
    EXPECT_FLOAT_EQ(innerCanvas->GetEffectiveAlpha(), 0.0F);

    // After the consistency check alpha lies between 0 and 1, with NaN turned into 0, and the
    // scale factor is at least 0.001. The last case sits on that lower limit and must come through
    // unchanged.
    struct
    {
        float alpha, scale, expectedAlpha, expectedScale;
    } const cases[] = {
        {-1.0F, 0.0F, 0.0F, 0.001F},
        {2.0F, -5.0F, 1.0F, 0.001F},
        {std::nanf(""), 2.0F, 0.0F, 2.0F},
        {0.3F, 0.001F, 0.3F, 0.001F},
    };
    for (const auto& test : cases)
    {
        innerCanvas->SetAlpha(test.alpha);
        innerCanvas->SetScaleFactor(test.scale);
        innerCanvas->CheckConsistency();
        EXPECT_FLOAT_EQ(innerCanvas->GetAlpha(), test.expectedAlpha);
        EXPECT_FLOAT_EQ(innerCanvas->GetScaleFactor(), test.expectedScale);
    }
    // The inner object is a child of the outer one and therefore goes first.
    cameratest::DestroyWithComponents(*inner);
    cameratest::DestroyWithComponents(*outer);
}

TEST(CanvasAlpha, AnOverlayCanvasCoversTheScreenOverItsScaleFactor)
{
    GameObject* gameObject = CreateGameObjectWithTransform("overlay");
    auto* canvas =
        static_cast<UI::Canvas*>(GetComponentServices().AddComponent(*gameObject, ClassID(Canvas), nullptr, nullptr));
    // The object may already have a rect transform by now, so one is added only when the query
    // finds none.
    auto* rect = gameObject->QueryComponent<UI::RectTransform>();
    if (rect == nullptr)
        rect = static_cast<UI::RectTransform*>(
            GetComponentServices().AddComponent(*gameObject, ClassID(RectTransform), nullptr, nullptr));
    canvas->SetScaleFactor(2.0F);
    canvas->CoverScreen(750.0F, 1334.0F);
    // The size is the screen over the scale factor, 750 / 2 = 375 by 1334 / 2 = 667, placed around
    // a pivot in the middle.
    ExpectRect(rect->GetRect(), -187.5F, -333.5F, 375.0F, 667.0F);
    // The position is in screen pixels, half of 750 and of 1334, which brings the lower left
    // corner to the origin: 375 - 187.5 * 2 = 0.
    EXPECT_EQ(gameObject->GetTransformPtr()->GetLocalPosition(), Vector3f(375, 667, 0));
    EXPECT_EQ(gameObject->GetTransformPtr()->GetLocalScale(), Vector3f(2, 2, 2));
    // The same screen again changes nothing.
    canvas->CoverScreen(750.0F, 1334.0F);
    // Zero again means that no transform update was left over from the repeated call.
    EXPECT_EQ(rect->UpdateTransform(), 0);
    cameratest::DestroyWithComponents(*gameObject);
}
} // namespace
