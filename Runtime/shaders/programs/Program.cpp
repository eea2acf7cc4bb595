/*
 * Keeps a program's variants in two parallel lists, sub-programs and their keyword sets, and picks
 * one for a requested set by score. A lookup asks the cache first, then scores, builds a deferred
 * winner if needed and remembers the outcome. Remembered answers are not revised, so variants
 * belong in the lists before the first lookup.
 */
#include "Runtime/shaders/programs/Program.h"

#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/channels/ChannelAssigns.h"
#include "Runtime/gfxdevice/programs/GpuProgramParameters.h"
#include "Runtime/shaders/keywords/ShaderKeywords.h"
#include "Runtime/shaders/programs/ProgramBuilder.h"
#include "Runtime/shaders/programs/SubProgram.h"
#include "Runtime/shaders/properties/PropertySheet.h"

#include <bit>
#include <climits>

namespace Tintora
{
namespace
{
uint64_t KeywordBit(const char* name)
{
    const int index = ShaderKeywords::GetOrCreate(name);
    // A keyword without an index in the 64-bit range yields 0, a mask that matches no set.
    return index >= 0 && index < 64 ? uint64_t(1) << index : 0;
}
} // namespace

Program::Program(int kind, int gpuProgramID, int capacity) : m_GpuProgramID(gpuProgramID), m_Kind(kind)
{
    m_SubPrograms.reserve(capacity);
    m_KeywordSets.reserve(capacity);
}

Program::~Program()
{
    for (SubProgram* subProgram : m_SubPrograms)
    {
        // The device deletes the GPU program: the sub-program must not again.
        if (IsGfxDeviceCreated() && subProgram->GetGpuProgram() != nullptr)
        {
            GetGfxDevice().DestroySubProgram(subProgram->GetGpuProgram());
            subProgram->SetGpuProgram(nullptr);
        }
        delete subProgram;
    }
}

void Program::AddSubProgram(SubProgram* subProgram, uint64_t keywords)
{
    if (subProgram == nullptr)
        return;
    m_HasSubPrograms = true;
    if (subProgram->IsSupported())
    {
        m_SubPrograms.push_back(subProgram);
        m_KeywordSets.push_back(keywords);
        return;
    }
    // Nothing clears this flag, so one unsupported variant makes IsUsable false for good, even if
    // others were kept.
    m_HasFailedSubProgram = true;
    delete subProgram;
}

void Program::AddDeferredSubProgram(SubProgram* subProgram, uint64_t keywords)
{
    if (subProgram == nullptr)
        return;
    m_HasSubPrograms = true;
    m_SubPrograms.push_back(subProgram);
    m_KeywordSets.push_back(keywords);
}

int Program::GetDeferredCount() const
{
    int count = 0;
    for (const SubProgram* subProgram : m_SubPrograms)
        count += subProgram->GetDeferred() != nullptr ? 1 : 0;
    return count;
}

SubProgram* Program::GetMatchingSubProgram(uint64_t keywords)
{
    if (m_GpuProgramID == -1 && m_SubPrograms.empty())
        return nullptr;
    SubProgram* answer = nullptr;
    if (m_VariantCache.Find(keywords, &answer))
        return answer;
    ++m_ScoringCount;
    // Each failed build removes its variant before scoring again, so the loop ends with an answer
    // or with empty lists and null.
    for (int index = FindBestIndex(keywords); index >= 0; index = FindBestIndex(keywords))
    {
        SubProgram* found = m_SubPrograms[static_cast<size_t>(index)];
        const DeferredVariant* deferred = found->GetDeferred();
        if (deferred == nullptr)
        {
            answer = found;
            break;
        }
        // Only unbuilt variants leave the lists, so no remembered answer
        // ever points at one.
        SubProgram* built = BuildDeferredSubProgram(*deferred);
        // The deferred data was obtained from this placeholder, so it is deleted only after the
        // build has read it.
        delete found;
        if (built != nullptr)
        {
            // Replaced in place, so the keyword set at the same index still describes it.
            m_SubPrograms[static_cast<size_t>(index)] = built;
            answer = built;
            break;
        }
        m_SubPrograms.erase(m_SubPrograms.begin() + index);
        m_KeywordSets.erase(m_KeywordSets.begin() + index);
    }
    // A null answer is stored too, which spares the same request another scoring.
    m_VariantCache.Insert(keywords, answer);
    return answer;
}

int Program::FindBestIndex(uint64_t keywords) const
{
    int best = -1;
    int bestScore = INT_MIN;
    for (size_t i = 0; i < m_SubPrograms.size(); ++i)
    {
        const uint64_t variant = m_KeywordSets[i];
        // Example: for requested A and B, a variant with A scores 1, one with none scores 0, and
        // one with A, B and C scores 2 - 16 = -14.
        const int score = std::popcount(keywords & variant) - 16 * std::popcount(variant & ~keywords);
        // The strict comparison lets the earlier variant win a tie, so the order of adding
        // matters.
        if (score > bestScore)
        {
            bestScore = score;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// Only scores: unlike GetMatchingSubProgram it neither builds nor remembers, so the result may
// still be a deferred variant.
SubProgram* Program::FindBestMatch(uint64_t keywords) const
{
    const int index = FindBestIndex(keywords);
    return index >= 0 ? m_SubPrograms[static_cast<size_t>(index)] : nullptr;
}

bool Program::UpdateUsesShadowKeywords()
{
    // The bits are looked up once, on the first call, and shared by all programs.
    static const uint64_t shadowKeywords =
        KeywordBit("SHADOWS_DEPTH") | KeywordBit("SHADOWS_CUBE") | KeywordBit("SHADOWS_SCREEN");
    m_UsesShadowKeywords = false;
    for (uint64_t set : m_KeywordSets)
        m_UsesShadowKeywords = m_UsesShadowKeywords || (set & shadowKeywords) != 0;
    return m_UsesShadowKeywords;
}

uint32_t Program::GetChannelMask()
{
    // Refreshes the shadow flag as a side effect, so UsesShadowKeywords is current after this
    // call.
    UpdateUsesShadowKeywords();
    uint32_t mask = 0;
    for (const SubProgram* subProgram : m_SubPrograms)
        mask |= subProgram->GetChannels().GetSourceMap();
    return mask;
}

void BindTextureParamChannels(const Program& program, ChannelAssigns& channels, const PropertySheet& sheet)
{
    for (int variant = 0; variant < program.GetSubProgramCount(); ++variant)
    {
        const auto& textures = program.GetSubProgram(variant).GetParameters().GetTextureParams();
        for (size_t i = 0; i < textures.size(); ++i)
        {
            int dimension = 0, texGen = 0;
            sheet.GetTexEnvDimensionAndTexGen(textures[i].m_NameID, &dimension, &texGen);
            if (texGen == kTexGenCubeReflect || texGen == kTexGenCubeNormal || texGen == kTexGenSphereMap)
                channels.Bind(kShaderChannelNormal, kVertexCompNormal);
            else if (texGen != kTexGenObject && kVertexCompTexCoord0 + static_cast<int>(i) <= kVertexCompTexCoord7)
                channels.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0 + static_cast<int>(i));
        }
    }
}
} // namespace Tintora
