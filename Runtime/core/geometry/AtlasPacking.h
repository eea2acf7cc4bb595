#pragma once
// Placement of rectangles (textures) in one atlas: a binary space-partitioning
// tree (the classic light-map packer), largest area first, in an atlas whose
// sides are powers of two chosen from the total area and grown until
// everything fits; when the largest allowed atlas is too small the inputs are
// scaled down by 3/4 and the packing is tried again. Atlases made only of
// DXT1 or DXT5 inputs stay compressed and keep their positions on 4-pixel
// blocks. The pixel copies belong to the texture code; this computes where
// everything goes and what kind of atlas it goes into.

#include "Runtime/core/math/Rectf.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/core/utilities/BaseTypes.h"

/// Texture formats the packer tells apart (the texture format enumeration's numbers).
enum AtlasTextureFormat
{
    kAtlasFormatTemporaryImage = 4,
    kAtlasFormatUncompressed = 5,
    kAtlasFormatDXT1 = 10,
    kAtlasFormatDXT5 = 12,
};

enum AtlasCompression
{
    kAtlasUncompressed = 0,
    kAtlasAllDXT1 = 1,
    kAtlasDXT5 = 2,
};

/// One node of the packing tree: a leaf (both children null) or a split node
/// owning both children.
struct AtlasNode
{
    AtlasNode() = default;
    ~AtlasNode() { Reset(); }
    AtlasNode(const AtlasNode&) = delete;
    AtlasNode& operator=(const AtlasNode&) = delete;

    /// The leaf that now holds a w x h rectangle (plus padding, taken as 0
    /// when negative), or null when it does not fit. With align the split
    /// positions are rounded up to multiples of 4.
    AtlasNode* Insert(float w, float h, float padding, bool align);
    /// Deletes both subtrees and makes this an unused leaf.
    void Reset();

    AtlasNode* child0 = nullptr;
    AtlasNode* child1 = nullptr;
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    UInt8 used = 0;
};

struct AtlasInput
{
    int width;
    int height;
    int format;
    bool hasMipMap;
};

/// Where one input went: the integer parts of its leaf's rectangle and its
/// final (possibly reduced) size.
struct AtlasPlacement
{
    int x, y, leafWidth, leafHeight;
    int width, height;
};

struct AtlasLayout
{
    int width = 0;
    int height = 0;
    int compression = kAtlasUncompressed;
    bool mipMaps = false;
    /// The atlas texture's format and creation options (bit 0: mipmaps).
    int textureFormat = kAtlasFormatUncompressed;
    int creationOptions = 0;
    /// Per input, in normalised atlas coordinates.
    dynamic_array<Rectf> rects = dynamic_array<Rectf>(kMemNewDelete);
    dynamic_array<AtlasPlacement> placements = dynamic_array<AtlasPlacement>(kMemNewDelete);
};

/// The padding the packer works with: 0 to the largest atlas side. A
/// negative padding would split nodes without end.
int ClampAtlasPadding(int padding, int maximumSize);

/// Places count inputs into an atlas of at most maximumSize (at least 8) a
/// side, padding clamped by ClampAtlasPadding. False when nothing fits after
/// 100 shrink passes; layout is then left as it was.
bool PackAtlasLayout(int maximumSize, const AtlasInput* inputs, size_t count, int padding, int creationOptions,
                     AtlasLayout& layout);

/// Same entries share one slot: slots[i] is the index in unique of entries[i],
/// or -1 for a null entry.
void DeduplicateAtlasEntries(const void* const* entries, size_t count, dynamic_array<const void*>& unique,
                             dynamic_array<int>& slots);
