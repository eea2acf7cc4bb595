/*
 * Computes atlas positions by trial. Input sizes are first cut down to the maximum side and ranked
 * by area, then a root node is given a size estimated from the total area and each rectangle is
 * inserted in turn. One failed insert abandons the pass: the tree is emptied, the atlas grows or
 * the inputs shrink, and everything is placed again. Leaf pointers belong to the root's tree, so
 * they are read only after a pass that placed everything and before the root goes away. Duplicate
 * entries are folded by a separate helper that shares no state with the packing.
 */
#include "Runtime/core/geometry/AtlasPacking.h"

#include "Runtime/core/math/PowerOfTwo.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace
{
// Inputs with a side below 5 no longer shrink, so a set of many tiny inputs could fail at the
// maximum size forever without this limit.
constexpr int kMaxShrinkPasses = 100;

int RoundUpToFour(int value)
{
    // Adding 3 and clearing the two low bits gives 5 -> 8 and leaves 8 at 8.
    return (value + 3) & ~3;
}

// The power of two at or above value, at most the maximum and at least 1.
int PowerOfTwoSide(long long value, int maximum)
{
    // The clamp comes before the narrowing cast, so a huge area cannot wrap around in 32 bits.
    const long long limited = std::clamp(value, 0LL, static_cast<long long>(maximum));
    const long long side = NextPowerOfTwo(static_cast<std::uint32_t>(limited));
    return static_cast<int>(std::clamp(side, 1LL, static_cast<long long>(maximum)));
}

// Halves a side larger than the maximum until it fits (or is small).
bool ReduceToMaximum(int& side, int maximum)
{
    if (side <= maximum || side < 5)
        return false;
    for (;;)
    {
        // With a maximum of 2048, a side of 5000 goes to 2500 and then to 1250, the first half
        // that fits.
        const int half = side / 2;
        if (half <= maximum || side <= 9)
        {
            side = half;
            return true;
        }
        side = half;
    }
}

// Hands back null when the allocation fails; Insert checks both children after a split.
AtlasNode* MakeChild(float x, float y, float width, float height)
{
    AtlasNode* node = VELTO_NEW(AtlasNode, kMemNewDelete)();
    if (node != nullptr)
    {
        node->x = x;
        node->y = y;
        node->width = width;
        node->height = height;
    }
    return node;
}
} // namespace

int ClampAtlasPadding(int padding, int maximumSize)
{
    // The upper bound is the same floor of 8 that PackAtlasLayout puts under the maximum side.
    return std::clamp(padding, 0, std::max(maximumSize, 8));
}

AtlasNode* AtlasNode::Insert(float w, float h, float padding, bool align)
{
    // Below 0 (or NaN) a leaf narrower than w + padding splits again and again.
    if (!(padding >= 0.0f))
        padding = 0.0f;
    // The casts drop any fraction before the rounding to 4, so 61 + 2 gives 63 and, with align,
    // 64.
    const int wp = static_cast<int>(w + padding);
    const int hp = static_cast<int>(h + padding);
    const int wa = align ? RoundUpToFour(wp) : wp;
    const int ha = align ? RoundUpToFour(hp) : hp;

    // Depth first, child0 before child1, without recursion: deep trees of
    // many small inputs stay off the call stack.
    dynamic_array<AtlasNode*> pending(kMemNewDelete);
    pending.push_back(this);
    while (!pending.empty())
    {
        AtlasNode* node = pending.back();
        pending.pop_back();
        // Testing child0 is enough, because a split that fails to make both children is undone
        // below. child1 is pushed first so that child0 is popped first.
        if (node->child0 != nullptr)
        {
            pending.push_back(node->child1);
            pending.push_back(node->child0);
            continue;
        }
        // A leaf: take it, or split it and go on with the part that fits.
        for (AtlasNode* leaf = node; leaf != nullptr;)
        {
            // The padding is required even at the atlas edge: a 1024 wide input with padding 2
            // does not fit a 1024 wide leaf, since 1022.5 < 1024. The 0.5 absorbs rounding in the
            // float sizes.
            if (leaf->used || leaf->width - padding + 0.5f < w || leaf->height - padding + 0.5f < h)
                break;
            const float dw = leaf->width - w;
            const float dh = leaf->height - h;
            // The leaf is taken whole once the leftover on both axes is too small to be worth
            // splitting off: up to twice the padding, or under one 4-pixel block with align.
            if ((dw <= 2 * padding && dh <= 2 * padding) || (align && dw < 4 && dh < 4))
            {
                leaf->used = 1;
                return leaf;
            }
            const float x = leaf->x, y = leaf->y;
            // The cut goes across the axis with more room left, which keeps the larger remainder
            // in one piece. Inserting 61 x 61 with padding 2 and align into 128 x 128 first cuts
            // off a row 63 high, with child1 starting at y = 64; then that row is cut at x = 63
            // and x = 64, and the 63 x 63 leaf is taken.
            if (dw > dh)
            {
                leaf->child0 = MakeChild(x, y, (x + w + padding) - x, (y + leaf->height) - y);
                leaf->child1 = MakeChild(x + wa, y, (x + leaf->width) - (x + wa), (y + leaf->height) - y);
            }
            else
            {
                leaf->child0 = MakeChild(x, y, (x + leaf->width) - x, (y + h + padding) - y);
                leaf->child1 = MakeChild(x, y + ha, (x + leaf->width) - x, (y + leaf->height) - (y + ha));
            }
            if (leaf->child0 == nullptr || leaf->child1 == nullptr)
            {
                // Frees whichever child was made and turns the node back into a plain leaf, so no
                // node is left with a single child.
                leaf->Reset();
                return nullptr;
            }
            leaf = leaf->child0;
        }
    }
    return nullptr;
}

void AtlasNode::Reset()
{
    // An explicit list replaces recursion, as in Insert. Position and size are not touched, so the
    // caller sets them again where they change.
    dynamic_array<AtlasNode*> doomed(kMemNewDelete);
    for (AtlasNode* child : {child0, child1})
    {
        if (child != nullptr)
            doomed.push_back(child);
    }
    child0 = child1 = nullptr;
    used = 0;
    while (!doomed.empty())
    {
        AtlasNode* node = doomed.back();
        doomed.pop_back();
        for (AtlasNode* child : {node->child0, node->child1})
        {
            if (child != nullptr)
                doomed.push_back(child);
        }
        // The destructor calls Reset too; with the children already detached it finds nothing, so
        // nothing is deleted twice and deletion does not recurse.
        node->child0 = node->child1 = nullptr;
        VELTO_DELETE(node, kMemNewDelete);
    }
}

bool PackAtlasLayout(int maximumSize, const AtlasInput* inputs, size_t count, int padding, int creationOptions,
                     AtlasLayout& layout)
{
    const int maximum = std::max(maximumSize, 8);
    padding = ClampAtlasPadding(padding, maximum);
    dynamic_array<int> widths(kMemNewDelete);
    dynamic_array<int> heights(kMemNewDelete);
    // Starts at the best case and only gets worse: one DXT5 input lowers it to DXT5, and any other
    // format, or a side that had to be reduced, makes it uncompressed for good.
    int compression = kAtlasAllDXT1;
    bool anyMips = false;
    bool allMips = true;
    for (size_t i = 0; i < count; ++i)
    {
        int w = std::max(inputs[i].width, 0);
        int h = std::max(inputs[i].height, 0);
        const bool reducedW = ReduceToMaximum(w, maximum);
        const bool reducedH = ReduceToMaximum(h, maximum);
        if (reducedW || reducedH)
            compression = kAtlasUncompressed;
        if (inputs[i].format != kAtlasFormatDXT1 && inputs[i].format != kAtlasFormatDXT5)
            compression = kAtlasUncompressed;
        if (compression == kAtlasAllDXT1 && inputs[i].format == kAtlasFormatDXT5)
            compression = kAtlasDXT5;
        anyMips = anyMips || inputs[i].hasMipMap;
        allMips = allMips && inputs[i].hasMipMap;
        widths.push_back(w);
        heights.push_back(h);
    }
    // Inputs that disagree about mipmaps also rule out a compressed atlas.
    if (anyMips && !allMips)
        compression = kAtlasUncompressed;

    // Sorting indices instead of sizes keeps widths, heights and leaves in input order. The areas
    // are compared in 64 bits because the product of two int sides can overflow an int.
    dynamic_array<size_t> order(kMemNewDelete);
    order.resize_uninitialized(count);
    std::iota(order.begin(), order.end(), size_t(0));
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return static_cast<long long>(widths[a]) * heights[a] > static_cast<long long>(widths[b]) * heights[b];
    });

    long long totalArea = 0;
    for (size_t i = 0; i < count; ++i)
        totalArea += static_cast<long long>(widths[i]) * heights[i];
    const long long side = static_cast<long long>(std::sqrt(static_cast<double>(totalArea)));
    // At least 1 a side: an atlas of empty inputs would otherwise divide by zero.
    int atlasWidth = PowerOfTwoSide(side, maximum);
    // The height covers the area the chosen width leaves over: a total of 20000 has a root of 141,
    // so the width is 256, and 20000 / 256 = 78 gives a height of 128.
    int atlasHeight = PowerOfTwoSide(totalArea / atlasWidth, maximum);

    AtlasNode root;
    dynamic_array<AtlasNode*> leaves(count, nullptr, kMemNewDelete);
    int shrinkPasses = 0;
    for (;;)
    {
        // Each pass starts from an empty tree, which makes every leaf pointer of the previous pass
        // invalid.
        root.Reset();
        root.x = root.y = 0.0f;
        root.width = static_cast<float>(atlasWidth);
        root.height = static_cast<float>(atlasHeight);
        bool placedAll = true;
        for (size_t k : order)
        {
            leaves[k] = root.Insert(static_cast<float>(widths[k]), static_cast<float>(heights[k]),
                                    static_cast<float>(padding), compression != kAtlasUncompressed);
            if (leaves[k] == nullptr)
            {
                placedAll = false;
                break;
            }
        }
        if (placedAll)
            break;
        // Grow one side, never past the maximum: a maximum that is not a power
        // of two is reached by the clamp, so the shrink passes can start.
        if (atlasWidth >= maximum && atlasHeight >= maximum)
        {
            for (size_t i = 0; i < count; ++i)
            {
                if (widths[i] >= 5 && heights[i] >= 5)
                {
                    // Integer steps, applied on top of earlier passes: 100 becomes 75, then 56.
                    widths[i] = widths[i] * 3 / 4;
                    heights[i] = heights[i] * 3 / 4;
                }
            }
            // From here on Insert runs without align, so positions need not be multiples of 4.
            compression = kAtlasUncompressed;
            ++shrinkPasses;
            atlasWidth = atlasHeight = maximum;
        }
        else if (atlasWidth >= maximum)
            atlasHeight = std::min(atlasHeight * 2, maximum);
        else if (atlasHeight >= maximum)
            atlasWidth = std::min(atlasWidth * 2, maximum);
        else if (atlasWidth >= atlasHeight)
            atlasHeight = std::min(atlasHeight * 2, maximum);
        else
            atlasWidth = std::min(atlasWidth * 2, maximum);
        if (shrinkPasses >= kMaxShrinkPasses)
            return false;
    }

    // The layout is first written here, after the last failing return.
    layout.width = atlasWidth;
    layout.height = atlasHeight;
    layout.compression = compression;
    layout.mipMaps = anyMips;
    layout.textureFormat = compression == kAtlasAllDXT1 ? kAtlasFormatDXT1
                           : compression == kAtlasDXT5  ? kAtlasFormatDXT5
                                                        : kAtlasFormatUncompressed;
    layout.creationOptions = (anyMips ? 1 : 0) | creationOptions;
    layout.rects.resize_uninitialized(count);
    layout.placements.resize_uninitialized(count);
    const float W = static_cast<float>(atlasWidth);
    const float H = static_cast<float>(atlasHeight);
    for (size_t i = 0; i < count; ++i)
    {
        // Not null: the loop above ends only when every input has a leaf.
        const AtlasNode& leaf = *leaves[i];
        const float w = static_cast<float>(widths[i]);
        const float h = static_cast<float>(heights[i]);
        // The rectangle covers the input without its padding: x = 64 and w = 32 in an atlas 128
        // wide give 0.5 and 0.25.
        layout.rects[i] = Rectf(leaf.x / W, leaf.y / H, (w + leaf.x) / W - leaf.x / W, (h + leaf.y) / H - leaf.y / H);
        layout.placements[i] = AtlasPlacement{static_cast<int>(leaf.x), static_cast<int>(leaf.y),
                                              static_cast<int>(leaf.width), static_cast<int>(leaf.height), widths[i],
                                              heights[i]};
    }
    return true;
}

void DeduplicateAtlasEntries(const void* const* entries, size_t count, dynamic_array<const void*>& unique,
                             dynamic_array<int>& slots)
{
    unique.clear();
    slots.clear();
    for (size_t i = 0; i < count; ++i)
    {
        if (entries[i] == nullptr)
        {
            slots.push_back(-1);
            continue;
        }
        // Entries are compared by address, not by content, and keep the order of first appearance:
        // {A, B, null, A} gives unique {A, B} and slots {0, 1, -1, 0}.
        const void* const* first = std::find(unique.begin(), unique.end(), entries[i]);
        if (first == unique.end())
        {
            slots.push_back(static_cast<int>(unique.size()));
            unique.push_back(entries[i]);
        }
        else
            slots.push_back(static_cast<int>(first - unique.begin()));
    }
}
