// The loops' sort orders, as a table of pairs: which of two pass items each
// order draws first, and which key decided.

#include "Runtime/camera/renderloop/RenderQueueSort.h"
#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/material/Material.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace
{
// A pass key holds the pass index in its low bits and this flag above them, marking an entry's
// first pass. The flag sits at bit 24 for the forward orders and bit 16 for the vertex-lit ones,
// which is why each sort call is told its bit.
constexpr UInt32 kForwardFirstPass = 1u << 24;
constexpr UInt32 kVertexLitFirstPass = 1u << 16;

// One pair of entries with their pass keys. The position of a letter in firsts is the index into
// the orders array below, so "abab" means that a is first in both opaque orders and b in both
// transparent ones.
struct SortCase
{
    const char* what;
    RenderQueueEntry a, b;
    UInt32 keyA, keyB;
    /// The expected first item for each order: forward opaque, forward
    /// transparent, vertex-lit opaque, vertex-lit transparent ('a' or 'b').
    const char* firsts;
};

// Two entries made with the same arguments tie on every key, so a case differs only in what it
// changes.
RenderQueueEntry Entry(SInt16 queue = 2000, float distance = 0.0f)
{
    RenderQueueEntry entry;
    entry.renderQueue = queue;
    entry.sortDistance = distance;
    return entry;
}

// Works on a copy, so an entry can be built and adjusted within the table. The changes are lambdas
// without captures, which convert to the plain function pointer taken here.
RenderQueueEntry With(RenderQueueEntry entry, void (*change)(RenderQueueEntry&))
{
    change(entry);
    return entry;
}
} // namespace

TEST(RenderQueueSortTest, EachLoopOrderComparesItsKeysInTurn)
{
    // Most rows tie on the keys compared earlier, so the named key decides; others set a later key
    // against it. In the first row a wins by layer -1 although its queue, 3000, is the higher. In
    // the pass index row b wins with 2 against 3 although its entry stands second, so the index is
    // compared before the position.
    const std::vector<SortCase> cases = {
        {"sorting layer first", With(Entry(3000, 5), [](RenderQueueEntry& e) { e.sortingLayerValue = -1; }),
         Entry(1000, 9), 0, 0, "aaaa"},
        {"sorting order before the queue", With(Entry(1000), [](RenderQueueEntry& e) { e.sortingOrder = 2; }),
         Entry(3000), 0, 0, "bbbb"},
        {"queue", Entry(2001), Entry(2000), 0, 0, "bbbb"},
        // Farther has the smaller key: opaque nearest first, transparent farthest first.
        {"distance", Entry(2000, -10), Entry(2000, -20), 0, 0, "abab"},
        {"distance decides transparent before the first pass", Entry(2000, -10), Entry(2000, -20),
         kForwardFirstPass | kVertexLitFirstPass, 0, "abab"},
        {"first pass before the lightmap", Entry(), With(Entry(), [](RenderQueueEntry& e) { e.lightmapIndex = 9; }),
         kForwardFirstPass | kVertexLitFirstPass, 0, "aaaa"},
        {"lightmap", With(Entry(), [](RenderQueueEntry& e) { e.lightmapIndex = 9; }), Entry(), 0, 0, "aaaa"},
        {"static batch: forward descending, vertex lit ascending",
         With(Entry(), [](RenderQueueEntry& e) { e.staticBatchIndex = 3; }), Entry(), 0, 0, "aabb"},
        {"slot while unbatched", With(Entry(), [](RenderQueueEntry& e) { e.materialSlot = 1; }), Entry(), 0, 0,
         "bbbb"},
        {"slot ignored inside a static batch, then the entry position",
         With(Entry(), [](RenderQueueEntry& e) { e.materialSlot = 1; e.staticBatchIndex = 4; }),
         With(Entry(), [](RenderQueueEntry& e) { e.staticBatchIndex = 4; }), 0, 0, "aaaa"},
        {"pass index", Entry(), Entry(), 3, 2, "bbbb"},
    };
    const RenderQueueSortOrder orders[] = {kSortForwardOpaque, kSortForwardTransparent, kSortVertexLitOpaque,
                                           kSortVertexLitTransparent};
    // Runs parallel to orders. The rows about the first pass set both flags in one key, so the
    // same row serves the forward and the vertex-lit orders.
    const UInt32 firstBits[] = {kForwardFirstPass, kForwardFirstPass, kVertexLitFirstPass, kVertexLitFirstPass};
    for (const SortCase& c : cases)
    {
        const RenderQueueEntry entries[2] = {c.a, c.b};
        // An item is the index of its entry and its pass key. Index 0 for a is what puts a first
        // when all the other keys tie.
        const RenderPassItem a = {0, c.keyA}, b = {1, c.keyB};
        for (int order = 0; order < 4; ++order)
        {
            const bool aFirst = c.firsts[order] == 'a';
            EXPECT_EQ(RenderPassItemBefore(a, b, entries, orders[order], firstBits[order]), aFirst)
                << c.what << ", order " << order;
            // The swapped pair must give the opposite answer: if both directions said true, the
            // comparison would not be a strict order and std::sort could not be used with it.
            EXPECT_EQ(RenderPassItemBefore(b, a, entries, orders[order], firstBits[order]), !aFirst)
                << c.what << ", order " << order << " (reversed)";
        }
    }
}

TEST(RenderQueueSortTest, SortingPassItemsLeavesTheEntriesInPlace)
{
    std::vector<RenderQueueEntry> entries;
    // The queues cycle through five values (2000, 2002, 2004, 2001, 2003) and each entry gets its
    // own distance, so every queue holds eight entries to be ordered by distance.
    for (int i = 0; i < 40; ++i)
        entries.push_back(Entry(static_cast<SInt16>(2000 + (i * 7) % 5), -static_cast<float>(i)));
    std::vector<RenderPassItem> items;
    for (UInt32 i = 0; i < entries.size(); ++i)
        items.push_back({i, 0});
    const std::vector<RenderQueueEntry> before = entries;
    SortRenderPassItems(items.data(), items.size(), entries.data(), kSortForwardOpaque, kForwardFirstPass);
    for (size_t i = 1; i < items.size(); ++i)
    {
        const RenderQueueEntry& previous = entries[items[i - 1].entryIndex];
        const RenderQueueEntry& next = entries[items[i].entryIndex];
        // The opaque order runs by rising queue and, within a queue, nearest first. Distances are
        // negated, so nearest first means falling values: 0, then -5, then -10.
        ASSERT_TRUE(previous.renderQueue < next.renderQueue ||
                    (previous.renderQueue == next.renderQueue && previous.sortDistance >= next.sortDistance));
    }
    for (size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(entries[i].sortDistance, before[i].sortDistance);
}

TEST(RenderQueueSortTest, PackedKeysSortInTheComparisonsOrder)
{
    // Few values a key, so items tie on the first keys and the later ones
    // decide; negative layers and orders, both zeros, extreme distances.
    Material* materials[2] = {ProduceObject<Material>(), ProduceObject<Material>()};
    Shader* shaders[2] = {ProduceObject<Shader>(), ProduceObject<Shader>()};
    // The seed is fixed, so the generator gives the same numbers on every run.
    std::mt19937 random(11);
    auto pick = [&](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
    // The two zeros compare equal but differ in their sign bit, so a key packed from the raw bits
    // would separate items that the comparison leaves tied.
    const float distances[] = {-0.0f, 0.0f, -2.5f, 7.0f, -1e30f, 1e30f};
    // Zero is listed twice so that about half the entries are unbatched, where the material slot
    // counts; inside a batch it is ignored.
    const SInt32 batches[] = {0, 0, 2, 5};
    std::vector<RenderQueueEntry> entries;
    for (int i = 0; i < 400; ++i)
    {
        RenderQueueEntry e;
        e.sortingLayerValue = static_cast<SInt16>(pick(3) - 1);
        e.sortingOrder = static_cast<SInt16>(pick(2) * -300);
        e.renderQueue = static_cast<SInt16>(pick(2) != 0 ? 2000 : 3000);
        e.sortDistance = distances[pick(6)];
        e.lightmapIndex = static_cast<UInt16>(pick(2) != 0 ? 255 : 3);
        e.staticBatchIndex = batches[pick(4)];
        e.materialSlot = static_cast<UInt16>(pick(2));
        // About a third of the entries have no material, and likewise no shader, so the sort must
        // order null pointers as well.
        e.material = pick(3) != 0 ? materials[pick(2)] : nullptr;
        e.shader = pick(3) != 0 ? shaders[pick(2)] : nullptr;
        entries.push_back(e);
    }
    const RenderQueueSortOrder orders[] = {kSortForwardOpaque, kSortForwardTransparent, kSortVertexLitOpaque,
                                           kSortVertexLitTransparent};
    const UInt32 firstBits[] = {kForwardFirstPass, kForwardFirstPass, kVertexLitFirstPass, kVertexLitFirstPass};
    for (int order = 0; order < 4; ++order)
    {
        // One or two passes an entry, of different indices, as the loops make them.
        std::vector<RenderPassItem> items;
        for (UInt32 i = 0; i < entries.size(); ++i)
        {
            const UInt32 first = static_cast<UInt32>(pick(3));
            // Only the first item of an entry carries the flag. A second one takes the next index
            // without it, so two items of one entry never have equal keys.
            items.push_back({i, first | firstBits[order]});
            if (pick(2) != 0)
                items.push_back({i, first + 1});
        }
        std::shuffle(items.begin(), items.end(), random);
        std::vector<RenderPassItem> expected = items;
        // The comparison itself supplies the expected order. std::sort is not stable, but no two
        // items tie, because they differ in entry or in pass key, so there is just one right
        // sequence to compare with.
        std::sort(expected.begin(), expected.end(), [&](const RenderPassItem& a, const RenderPassItem& b) {
            return RenderPassItemBefore(a, b, entries.data(), orders[order], firstBits[order]);
        });
        SortRenderPassItems(items.data(), items.size(), entries.data(), orders[order], firstBits[order]);
        ASSERT_EQ(items.size(), expected.size());
        for (size_t i = 0; i < items.size(); ++i)
        {
            ASSERT_EQ(items[i].entryIndex, expected[i].entryIndex) << "order " << order << ", position " << i;
            ASSERT_EQ(items[i].passKey, expected[i].passKey) << "order " << order << ", position " << i;
        }
    }
    for (Object* object : {static_cast<Object*>(materials[0]), static_cast<Object*>(materials[1]),
                           static_cast<Object*>(shaders[0]), static_cast<Object*>(shaders[1])})
        DestroyObjectAndFree(object);
}

TEST(RenderQueueSortTest, ThePrePassOrderSortsTheEntriesThemselves)
{
    // Sorted by queue, then lightmap, then static batch, then nearest first. Queue 1000 leads
    // although it is farthest, lightmap 2 comes before batch 3, the batched entry at -9 comes
    // before the unbatched ones, and -1 comes before -5.
    std::vector<RenderQueueEntry> entries = {
        Entry(2000, -5), With(Entry(2000, -1), [](RenderQueueEntry& e) { e.lightmapIndex = 2; }),
        With(Entry(2000, -9), [](RenderQueueEntry& e) { e.staticBatchIndex = 3; }), Entry(1000, -50),
        Entry(2000, -1)};
    // There are no pass items here: the entries themselves change places, so an index or pointer
    // taken before the call no longer names the same entry.
    SortRenderQueueForPrePass(entries.data(), entries.size());
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0].renderQueue, 1000);
    EXPECT_EQ(entries[1].lightmapIndex, 2);
    EXPECT_EQ(entries[2].staticBatchIndex, 3);
    EXPECT_FLOAT_EQ(entries[3].sortDistance, -1);
    EXPECT_FLOAT_EQ(entries[4].sortDistance, -5);
}
