/*
 * Keeps the painted detail counts of a terrain in a square grid of patches and gives callers
 * rectangle reads and writes over it. Each patch pairs a list of layer indices with equally
 * ordered blocks of samples x samples bytes, so block k holds the counts of layer entry k.
 * Rectangle calls first go through ForCoveredPatches, which cuts the rectangle into local sample
 * ranges, and then work patch by patch. Writes mark changed patches dirty, notify the owner's
 * users and clear the marks again, so the marks matter only during that notification.
 */
#include "Runtime/terrain/details/DetailDatabase.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/terrain/data/TerrainChangedFlags.h"
#include "Runtime/terrain/data/TerrainData.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <algorithm>
#include <numeric>

namespace
{
/// Layer entries are bytes: no patch can hold a prototype past this.
constexpr int kMaxLayerIndex = 255;

/// What patch count patches of samples x samples take with one layer painted everywhere.
size_t PatchBytes(size_t count, size_t samples)
{
    // For example, 8 patches a side of 1000 samples take a little over 64,000,000 bytes, which
    // fits the cap of 67,108,864, while 9 a side would need over 81,000,000.
    return count * count * (sizeof(DetailPatch) + samples * samples);
}
} // namespace

int DetailDatabase::OwnerID() const
{
    return m_Owner != nullptr ? m_Owner->GetInstanceID() : 0;
}

// Discards all painted counts, even when the resolution stays the same. The grid version goes up
// so that meshes cached over the old grid can be recognised, since no user is notified here.
void DetailDatabase::SetDetailResolution(int resolution, int perPatch)
{
    // The count divides by the requested samples, so 1024 at 4 gives 256
    // patches of 8; a request of none gives no patches.
    int count = perPatch > 0 ? std::clamp(resolution / perPatch, 0, kMaxPatchCount) : 0;
    const int samples = std::clamp(perPatch, kMinPatchSamples, kMaxPatchSamples);
    if (PatchBytes(size_t(count), size_t(samples)) > kMaxPatchBytes)
    {
        const int asked = count;
        // Only the patch count shrinks; the samples per patch stay as clamped. A request of 10000
        // at 1000 starts at 10 patches a side and ends at 8.
        while (count > 0 && PatchBytes(size_t(count), size_t(samples)) > kMaxPatchBytes)
            --count;
        WarningStringObject(FormatString("A detail resolution of %d patches of %d samples passes the %d MiB the "
                                         "details may take; it keeps %d patches a side",
                                         asked, samples, int(kMaxPatchBytes >> 20), count),
                            OwnerID());
    }
    m_PatchCount = count;
    m_PatchSamples = samples;
    m_Patches.assign(size_t(count) * size_t(count), DetailPatch());
    ++m_PatchGridVersion;
}

void DetailDatabase::ValidateLoadedData()
{
    const char* fault = nullptr;
    // Computed before the range checks, so a negative stored sample count must become 0 here
    // instead of a huge size_t.
    const size_t perLayer = size_t(std::max(m_PatchSamples, 0)) * size_t(std::max(m_PatchSamples, 0));
    if (m_PatchCount < 0 || m_PatchCount > kMaxPatchCount)
        fault = "its patch count is outside 0..10000";
    else if (m_PatchSamples < kMinPatchSamples || m_PatchSamples > kMaxPatchSamples)
        fault = "its patch samples are outside 8..1000";
    else if (m_Patches.size() != size_t(m_PatchCount) * size_t(m_PatchCount))
        fault = "it does not hold patch count x patch count patches";
    else
    {
        for (const DetailPatch& patch : m_Patches)
        {
            // Sorts a copy: the stored order has to stay, because it ties each layer to its block
            // of counts. A layer named twice would be ambiguous, since SetLayers writes the first
            // match while GetLayers lets the last one win.
            std::vector<UInt8> sorted = patch.layerIndices;
            std::sort(sorted.begin(), sorted.end());
            if (patch.numberOfObjects.size() != patch.layerIndices.size() * perLayer)
                fault = "a patch's counts do not match its layers";
            else if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
                fault = "a patch names a layer twice";
            if (fault != nullptr)
                break;
        }
    }
    if (fault == nullptr)
        return;
    // Reported before the reset below, so that the message shows the values that were read.
    ErrorStringObject(FormatString("The terrain data's details (%d patches a side of %d samples) are unusable: %s; "
                                   "they are emptied",
                                   m_PatchCount, m_PatchSamples, fault),
                      OwnerID());
    // With a count of 0 the rectangle calls stop at ForCoveredPatches, and the minimum sample
    // count keeps the fields within the range checked above.
    m_PatchCount = 0;
    m_PatchSamples = kMinPatchSamples;
    m_Patches.clear();
}

void DetailDatabase::ResetDirtyDetails()
{
    for (DetailPatch& patch : m_Patches)
        patch.dirty = false;
}

bool DetailDatabase::IsPatchEmpty(int x, int y) const
{
    // Patches lie row by row, x running fastest. The index is not checked, so x and y must be
    // within 0..GetPatchCount() - 1.
    return m_Patches[size_t(x + y * m_PatchCount)].numberOfObjects.empty();
}

bool DetailDatabase::IsPatchDirty(int x, int y) const
{
    return m_Patches[size_t(x + y * m_PatchCount)].dirty;
}

bool DetailDatabase::ForCoveredPatches(int xBase, int yBase, int width, int height,
                                       std::vector<CoveredPatch>& out) const
{
    out.clear();
    const int count = m_PatchCount;
    if (count < 1)
    {
        ErrorString("Terrain has zero detail resolution");
        return false;
    }
    // In 64 bits, so that a rectangle at the far end of int adds up. A local
    // range starts at most at the patch's end: a rectangle past the terrain's
    // far edge covers nothing, where a start clamped to the last sample took
    // that sample and wrote or read before the caller's buffer.
    const long long s = m_PatchSamples, last = count - 1;
    // With 8 samples a patch, xBase 6 and width 4 give patches 0 and 1: local samples 6..8 of the
    // first and 0..2 of the second, ends exclusive.
    const long long firstY = std::clamp(yBase / s, 0ll, last);
    const long long lastY = std::clamp((yBase + (long long)height) / s, 0ll, last);
    const long long firstX = std::clamp(xBase / s, 0ll, last);
    const long long lastX = std::clamp((xBase + (long long)width) / s, 0ll, last);
    for (long long py = firstY; py <= lastY; ++py)
    {
        for (long long px = firstX; px <= lastX; ++px)
        {
            CoveredPatch patch{int(px + py * count), int(std::clamp(xBase - px * s, 0ll, s)),
                               int(std::clamp(xBase + (long long)width - px * s, 0ll, s)),
                               int(std::clamp(yBase - py * s, 0ll, s)),
                               int(std::clamp(yBase + (long long)height - py * s, 0ll, s))};
            // Drops the empty ranges the clamping leaves: a rectangle ending exactly on a patch
            // border also visits the next patch, with the range 0..0. A zero or negative width or
            // height yields nothing.
            if (patch.x0 < patch.x1 && patch.y0 < patch.y1)
                out.push_back(patch);
        }
    }
    return true;
}

// Works by whole patches: a layer painted elsewhere in a touched patch is listed even if the
// rectangle itself has none of it.
int DetailDatabase::GetSupportedLayers(int xBase, int yBase, int width, int height, int* out) const
{
    std::vector<CoveredPatch> covered;
    if (!ForCoveredPatches(xBase, yBase, width, height, covered))
        return 0;
    // A layer a shorter prototype list no longer holds is not listed.
    std::vector<bool> present(m_DetailPrototypes.size(), false);
    for (const CoveredPatch& patch : covered)
    {
        for (UInt8 layer : m_Patches[size_t(patch.index)].layerIndices)
        {
            if (layer < present.size())
                present[layer] = true;
        }
    }
    int found = 0;
    for (size_t layer = 0; layer < present.size(); ++layer)
    {
        if (!present[layer])
            continue;
        // A null out only counts, so a caller can ask for the number first and size its buffer by
        // it.
        if (out != nullptr)
            out[found] = int(layer);
        ++found;
    }
    return found;
}

void DetailDatabase::GetLayers(int xBase, int yBase, int width, int height, int layer, int* out) const
{
    std::vector<CoveredPatch> covered;
    if (!ForCoveredPatches(xBase, yBase, width, height, covered))
        return;
    const int s = m_PatchSamples;
    for (const CoveredPatch& covering : covered)
    {
        const DetailPatch& patch = m_Patches[size_t(covering.index)];
        const int px = covering.index % m_PatchCount, py = covering.index / m_PatchCount;
        for (size_t k = 0; k < patch.layerIndices.size(); ++k)
        {
            // Compared as int, so a layer outside 0..255 matches nothing and out stays untouched.
            if (patch.layerIndices[k] != layer)
                continue;
            const UInt8* counts = &patch.numberOfObjects[k * size_t(s) * size_t(s)];
            // Local sample x of patch px is terrain sample px * s + x. With s 8, xBase 6 and width
            // 4, sample 1 of patch 1 is terrain sample 9 and lands in column 3, the last.
            for (int y = covering.y0; y < covering.y1; ++y)
                for (int x = covering.x0; x < covering.x1; ++x)
                    out[(px * s + x - xBase) + (py * s + y - yBase) * width] = counts[y * s + x];
        }
    }
}

void DetailDatabase::SetLayers(int xBase, int yBase, int width, int height, int layer, const int* in)
{
    // The upper limit also keeps the cast to UInt8 below from wrapping, where layer 256 would
    // write into layer 0.
    if (layer < 0 || layer >= int(m_DetailPrototypes.size()) || layer > kMaxLayerIndex)
    {
        ErrorStringObject("Detail index out of bounds in DetailDatabase.SetLayers", OwnerID());
        return;
    }
    std::vector<CoveredPatch> covered;
    if (!ForCoveredPatches(xBase, yBase, width, height, covered))
        return;
    const int s = m_PatchSamples;
    const size_t block = size_t(s) * size_t(s);
    for (const CoveredPatch& covering : covered)
    {
        DetailPatch& patch = m_Patches[size_t(covering.index)];
        const int px = covering.index % m_PatchCount, py = covering.index / m_PatchCount;
        size_t k = size_t(std::find(patch.layerIndices.begin(), patch.layerIndices.end(), UInt8(layer)) -
                          patch.layerIndices.begin());
        if (k == patch.layerIndices.size())
        {
            // The index and its zeroed block are added together to keep the pairing. If only zeros
            // are then written, both are removed again below and the patch is not marked dirty.
            patch.layerIndices.push_back(UInt8(layer));
            patch.numberOfObjects.resize(patch.numberOfObjects.size() + block, 0);
        }
        // Taken after the resize, which may move the storage.
        UInt8* counts = &patch.numberOfObjects[k * block];
        for (int y = covering.y0; y < covering.y1; ++y)
        {
            for (int x = covering.x0; x < covering.x1; ++x)
            {
                const UInt8 value = UInt8(std::clamp(in[(px * s + x - xBase) + (py * s + y - yBase) * width], 0, 255));
                // Repainting the same value leaves the patch clean, so its meshes need not be
                // dropped.
                if (counts[y * s + x] == value)
                    continue;
                counts[y * s + x] = value;
                patch.dirty = true;
            }
        }
        // A layer left without objects leaves the patch.
        if (std::accumulate(counts, counts + block, 0u) == 0)
        {
            // The sum tested above cannot wrap: a full block of 1000 x 1000 samples at 255 adds up
            // to 255,000,000. Erasing the block makes counts invalid, so it must not be used past
            // this point.
            patch.numberOfObjects.erase(patch.numberOfObjects.begin() + std::ptrdiff_t(k * block),
                                        patch.numberOfObjects.begin() + std::ptrdiff_t((k + 1) * block));
            patch.layerIndices.erase(patch.layerIndices.begin() + std::ptrdiff_t(k));
        }
    }
    if (m_Owner != nullptr)
        m_Owner->NotifyUsers(kDetailsChanged);
    // Must follow the notification: users find the changed patches by their dirty marks, which
    // this clears on the whole grid.
    ResetDirtyDetails();
}

void DetailDatabase::SetDetailPrototypes(const std::vector<DetailPrototype>& prototypes)
{
    m_DetailPrototypes = prototypes;
    // Comes before the notification so that users rebuild from the new geometry and atlas. The
    // patches keep their layer indices, so a shorter list can leave some that name no prototype.
    RefreshPrototypes();
    if (m_Owner != nullptr)
        m_Owner->NotifyUsers(kRebuildAll);
}

// Reports an error and changes nothing, whatever the index.
void DetailDatabase::RemoveDetailPrototype(int)
{
    ErrorStringObject("only implemented in editor", OwnerID());
}

void DetailDatabase::UpdateDetailPrototypesIfDirty()
{
    // The flag starts out true, so a refresh can be due here without any call to
    // SetDetailPrototypesDirty.
    if (m_PrototypesDirty)
        RefreshPrototypes();
}
