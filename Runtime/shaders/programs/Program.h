#pragma once
// One GPU program slot of a pass (vertex, fragment, ...) with its variants:
// for every keyword set the shader text offers, the sub-program that
// compiled. At draw time the variant best matching the requested keywords is
// picked once per distinct set and remembered; a deferred variant is built
// then, and one that builds from none of its texts leaves the program, the
// next best match answering in its place.

#include "Runtime/shaders/keywords/ShaderKeywordSet.h"
#include "Runtime/shaders/programs/KeywordVariantCache.h"
#include "Runtime/shaders/properties/ThreadSharedObject.h"

#include <cstdint>
#include <vector>

class ChannelAssigns;

namespace Tintora
{
class PropertySheet;
class SubProgram;

/// A keyword set as one 64-bit mask, word 0 low.
inline uint64_t KeywordMask(const ShaderKeywordSet& set)
{
    return static_cast<uint64_t>(set.GetWord(0)) | (static_cast<uint64_t>(set.GetWord(1)) << 32);
}

class Program : public ThreadSharedObject
{
public:
    /// kind: the slot 1..5; gpuProgramID: the pass state's, -1 none.
    Program(int kind, int gpuProgramID, int capacity = 0);
    ~Program() override;

    /// Keeps a supported variant, else drops it and makes the program
    /// unusable; null is ignored. Takes ownership.
    void AddSubProgram(SubProgram* subProgram, uint64_t keywords);
    /// Keeps a variant to build on its first request. Takes ownership.
    void AddDeferredSubProgram(SubProgram* subProgram, uint64_t keywords);
    /// The variant for a requested set (null when there is none), remembered.
    SubProgram* GetMatchingSubProgram(uint64_t keywords);
    /// Most requested keywords, each unrequested one costing 16; the first of
    /// equal scores. Null only without variants.
    SubProgram* FindBestMatch(uint64_t keywords) const;
    bool IsUsable() const { return (m_HasSubPrograms || m_GpuProgramID != -1) && !m_HasFailedSubProgram; }
    /// Whether a variant's set holds a shadow keyword; remembered.
    bool UpdateUsesShadowKeywords();
    bool UsesShadowKeywords() const { return m_UsesShadowKeywords; }
    /// The mesh channels every variant reads.
    uint32_t GetChannelMask();

    int GetKind() const { return m_Kind; }
    int GetGpuProgramID() const { return m_GpuProgramID; }
    int GetSubProgramCount() const { return static_cast<int>(m_SubPrograms.size()); }
    SubProgram& GetSubProgram(int index) const { return *m_SubPrograms[index]; }
    uint64_t GetKeywords(int index) const { return m_KeywordSets[index]; }
    const KeywordVariantCache& GetVariantCache() const { return m_VariantCache; }
    /// How often FindBestMatch scored for a lookup (the cache missed).
    int GetScoringCount() const { return m_ScoringCount; }

    /// Variants still waiting for their first request.
    int GetDeferredCount() const;

private:
    /// The index FindBestMatch answers with; -1 without variants.
    int FindBestIndex(uint64_t keywords) const;

    std::vector<SubProgram*> m_SubPrograms;
    std::vector<uint64_t> m_KeywordSets;
    KeywordVariantCache m_VariantCache;
    int m_GpuProgramID;
    int m_Kind;
    bool m_HasSubPrograms = false;
    bool m_HasFailedSubProgram = false;
    bool m_UsesShadowKeywords = false;
    int m_ScoringCount = 0;
};

/// Fixed-function texture coordinates for the texture parameters of every
/// variant: sphere and cube texgen read normals, object-linear nothing,
/// others texture coordinate set i of parameter i.
void BindTextureParamChannels(const Program& program, ChannelAssigns& channels, const PropertySheet& sheet);
} // namespace Tintora
