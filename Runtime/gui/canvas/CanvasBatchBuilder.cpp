/*
 * Plans the batches of a canvas and writes their vertices and indices into plain arrays, without
 * touching a mesh or the device. PlanCanvasBatches must run first, and the entries must stay
 * unchanged until WriteCanvasBatchVertices has followed the same plan through them. Because the
 * vertices of successive batches lie without gaps in plan order, WriteCanvasQuadIndices needs
 * nothing but their total number.
 */
#include "Runtime/gui/canvas/CanvasBatchBuilder.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace
{
/// Depth is quadratic in the entries: every entry looks at every earlier one.
void AssignDepths(const CanvasEntry* entries, int count, dynamic_array<SInt32>& depths)
{
    depths.resize_uninitialized(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        SInt32 depth = 0;
        for (int j = 0; j < i; ++j)
        {
            // The cheap depth test spares most rect tests. If A and B lie apart, both get 0; C
            // over B gets 1, and D over C gets 2. A and B can then share a batch, since neither
            // covers the other.
            if (depths[j] + 1 > depth && CanvasRectsOverlap(entries[i].rect, entries[j].rect))
                depth = depths[j] + 1;
        }
        depths[i] = depth;
    }
}

bool SameBatch(const CanvasEntry& a, const CanvasEntry& b)
{
    // Depth is not compared: neighbours in the sorted order merge across depths, and the deeper
    // entry still comes later within the batch. Two nested canvases never merge.
    return !a.isNestedCanvas && !b.isNestedCanvas && a.material == b.material && a.texture == b.texture;
}
} // namespace

bool CanvasRectsOverlap(const Rectf& a, const Rectf& b)
{
    // Spans of 0 to 10 and 10 to 20 overlap, 0 to 10 and 11 to 20 do not. A NaN edge fails its
    // comparisons and so cannot separate the rects.
    return !(a.GetXMax() < b.x || b.GetXMax() < a.x || a.GetYMax() < b.y || b.GetYMax() < a.y);
}

void PlanCanvasBatches(const CanvasEntry* entries, int count, CanvasBatchPlan& plan)
{
    plan.sorted.resize_uninitialized(0);
    plan.batches.resize_uninitialized(0);
    plan.totalVertexCount = 0;
    if (count <= 0)
        return;

    dynamic_array<SInt32> depths(kMemTempAlloc);
    AssignDepths(entries, count, depths);
    plan.sorted.resize_uninitialized(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        plan.sorted[i] = i;
    // A nested canvas keeps material and texture 0, so it goes first among
    // the entries of its depth. Equal keys keep their collection order, so
    // the same entries always draw the same way.
    auto key = [&](SInt32 i) {
        const CanvasEntry& e = entries[i];
        return std::make_tuple(depths[i], e.isNestedCanvas ? 0 : e.material, e.isNestedCanvas ? 0 : e.texture, i);
    };
    std::sort(plan.sorted.begin(), plan.sorted.end(), [&](SInt32 a, SInt32 b) { return key(a) < key(b); });

    for (int s = 0; s < count; ++s)
    {
        const CanvasEntry& entry = entries[plan.sorted[s]];
        if (!plan.batches.empty() && s > 0)
        {
            CanvasBatch& last = plan.batches.back();
            // The previous sorted entry is the last one in the open batch, so comparing with it is
            // enough.
            if (SameBatch(entries[plan.sorted[s - 1]], entry))
            {
                last.entryCount += 1;
                last.vertexCount += CanvasDrawnVertexCount(entry);
                plan.totalVertexCount += CanvasDrawnVertexCount(entry);
                continue;
            }
        }
        CanvasBatch& batch = plan.batches.push_back();
        batch = CanvasBatch();
        batch.firstSorted = s;
        batch.entryCount = 1;
        batch.isNested = entry.isNestedCanvas;
        batch.vertexCount = CanvasDrawnVertexCount(entry);
        batch.material = entry.isNestedCanvas ? 0 : entry.material;
        batch.texture = entry.isNestedCanvas ? 0 : entry.texture;
        plan.totalVertexCount += batch.vertexCount;
    }
}

UInt8 CanvasAlphaByte(float alpha)
{
    // 0.5 becomes 128 and 1 becomes 255. The mask wraps and does not clamp, so the alpha has to
    // lie in [0, 1].
    return static_cast<UInt8>(static_cast<int>(std::floor(alpha * 255.0F + 0.5F)) & 0xff);
}

ColorRGBA32 ModulateCanvasColor(ColorRGBA32 vertex, ColorRGBA32 entry, UInt8 alphaByte)
{
    // Adding 1 and shifting by 8 replaces a division by 255 and keeps the ends exact: 255 times
    // 256 shifted is 255, and 0 stays 0. With entry alpha 255 and alpha byte 128 this gives 128.
    // The canvas alpha touches no colour channel.
    const unsigned entryAlpha = (static_cast<unsigned>(entry.a) * (alphaByte + 1U)) >> 8;
    return ColorRGBA32(static_cast<UInt8>((vertex.r * (entry.r + 1U)) >> 8),
                       static_cast<UInt8>((vertex.g * (entry.g + 1U)) >> 8),
                       static_cast<UInt8>((vertex.b * (entry.b + 1U)) >> 8),
                       static_cast<UInt8>((vertex.a * (entryAlpha + 1U)) >> 8));
}

void WriteCanvasBatchVertices(const CanvasEntry* entries, const CanvasBatchPlan& plan, float alpha, UIVertex* out,
                              Vector2f* secondUVs)
{
    const UInt8 alphaByte = CanvasAlphaByte(alpha);
    for (const CanvasBatch& batch : plan.batches)
    {
        if (batch.isNested)
            continue;
        for (int k = 0; k < batch.entryCount; ++k)
        {
            const CanvasEntry& entry = entries[plan.sorted[batch.firstSorted + k]];
            const SInt32 drawn = CanvasDrawnVertexCount(entry);
            for (SInt32 v = 0; v < drawn; ++v)
            {
                const UIVertex& source = entry.vertices[v];
                UIVertex& target = *out++;
                target.position = entry.toCanvas.MultiplyPoint3(source.position);
                target.color = ModulateCanvasColor(source.color, entry.color, alphaByte);
                target.u = source.u;
                target.v = source.v;
                // Taken from the source position, before toCanvas is applied.
                if (secondUVs != nullptr)
                    *secondUVs++ = Vector2f(source.position.x, source.position.y);
            }
        }
    }
}

void WriteCanvasQuadIndices(SInt32 vertexCount, dynamic_array<UInt32>& indices)
{
    // Eight vertices give two quads and twelve indices: 0, 1, 2, 2, 3, 0 and then 4, 5, 6, 6, 7,
    // 4.
    const SInt32 quads = vertexCount / 4;
    indices.resize_uninitialized(static_cast<size_t>(quads) * 6);
    for (SInt32 q = 0; q < quads; ++q)
    {
        const UInt32 v = static_cast<UInt32>(q) * 4;
        UInt32* i = &indices[static_cast<size_t>(q) * 6];
        i[0] = v;
        i[1] = v + 1;
        i[2] = v + 2;
        i[3] = v + 2;
        i[4] = v + 3;
        i[5] = v;
    }
}
