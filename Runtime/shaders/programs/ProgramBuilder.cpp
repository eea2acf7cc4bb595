#include "Runtime/shaders/programs/ProgramBuilder.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/gfxdevice/programs/GpuProgram.h"
#include "Runtime/gfxdevice/programs/GpuProgramCreateInfo.h"
#include "Runtime/gfxdevice/programs/GpuProgramFactory.h"
#include "Runtime/gfxdevice/programs/GpuProgramParameters.h"
#include "Runtime/shaders/keywords/ShaderKeywords.h"
#include "Runtime/shaders/programs/DeferredVariant.h"
#include "Runtime/shaders/programs/Program.h"
#include "Runtime/shaders/programs/SubProgram.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/shaders/tintora/ParserProgram.h"
#include "Runtime/shaders/tintora/ShaderErrors.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tintora
{
namespace
{
void AddParsedParameters(const ParserSubProgram& parsed, GpuProgramParameters& params,
                         ShaderPropertyNameSet* usedProperties)
{
    for (const ParserValueParam& value : parsed.valueParams)
        params.AddVectorParam(value.index, static_cast<ShaderParamType>(value.baseType), value.dimension,
                              value.name.c_str(), -1, usedProperties);
    for (const ParserMatrixParam& matrix : parsed.matrixParams)
        params.AddMatrixParam(matrix.index, matrix.name.c_str(), matrix.rowCount, 4, -1, usedProperties);
    for (const ParserConstantBuffer& buffer : parsed.constantBuffers)
    {
        int bindIndex = -1;
        for (const ParserConstantBufferBinding& binding : parsed.constantBufferBindings)
        {
            if (binding.name == buffer.name)
                bindIndex = binding.bindIndex;
        }
        const ShaderPropertyID id = GetPropertyID(buffer.name);
        const int size = (buffer.size + 15) & ~15;
        const int cbIndex = params.AddConstantBuffer(id, size, bindIndex);
        GetGfxDevice().RegisterConstantBuffer(id, size);
        for (const ParserValueParam& value : buffer.valueParams)
            params.AddVectorParam(value.index, static_cast<ShaderParamType>(value.baseType), value.dimension,
                                  value.name.c_str(), cbIndex, usedProperties);
        for (const ParserMatrixParam& matrix : buffer.matrixParams)
            params.AddMatrixParam(matrix.index, matrix.name.c_str(), matrix.rowCount, 4, cbIndex, usedProperties);
    }
    params.MakeReady();
    for (const ParserTextureParam& texture : parsed.textureParams)
        params.AddTextureParam(texture.index, texture.samplerIndex, texture.name.c_str(), texture.dimension,
                               usedProperties);
    for (const ParserBufferParam& buffer : parsed.bufferParams)
        params.AddBufferParam(buffer.index, buffer.name.c_str(), usedProperties);
}
} // namespace

namespace
{
/// Compiles one text for a first draw under fogMode (or only checks it, as
/// GpuProgramCreateInfo::m_FirstFogMode says); parsed (may be null)
/// gives the parameters of a program that reads none from the device, errors
/// (may be null) the device's errors.
SubProgram* BuildFromText(const std::string& text, const ChannelAssigns& parsedChannels,
                          const ParserSubProgram* parsed, ShaderErrors* errors, ShaderPropertyNameSet* usedProperties,
                          int fogMode)
{
    SubProgram* subProgram = new SubProgram();
    GpuProgramCreateInfo info(usedProperties);
    info.m_FirstFogMode = fogMode;
    subProgram->SetGpuProgram(GetGfxDevice().CreateGpuProgram(text, info));
    // A program that takes the record makes fog variants on demand; the
    // lists of the modes it has not built yet are read when they are drawn.
    subProgram->MakeParameterLists(info.m_Kind != 0);
    if (info.GetParameters() != nullptr)
        subProgram->GetParameters(info.m_ParametersFogMode) = *info.GetParameters();
    if (info.GetChannelAssigns() != nullptr)
        subProgram->GetChannels() = *info.GetChannelAssigns();
    if (!info.GetErrors().empty())
    {
        if (errors != nullptr)
            errors->Clear();
        for (const GpuProgramError& error : info.GetErrors())
        {
            if (errors != nullptr)
                errors->AddError(error.message, error.line, error.warning);
            else
                ErrorString(FormatString("Shader program error (line %d): %s", error.line, error.message.c_str()));
        }
    }

    ChannelAssigns& channels = subProgram->GetChannels();
    if (channels.IsEmpty())
        channels = parsedChannels;
    if (channels.IsEmpty())
        channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    // A program that linked nothing yet reads each list when it is drawn.
    if (info.m_ParametersFogMode < 0)
        return subProgram;

    GpuProgramParameters& params = subProgram->GetParameters(info.m_ParametersFogMode);
    // A program that read its parameters from the linked program keeps them
    // as they are: the text's parameter lines give locations the driver never
    // chose, and added on top they would send values to other uniforms and
    // move the built-in matrices.
    if (info.GetParameters() == nullptr && parsed != nullptr)
        AddParsedParameters(*parsed, params, usedProperties);
    else
        params.MakeReady();
    if (params.GetTextureParamCount() > GetGraphicsCaps().gles.maxTextureImageUnits)
        subProgram->MarkUnsupported();
    return subProgram;
}

ChannelAssigns ParsedChannelsOf(const ParserSubProgram& parsed)
{
    ChannelAssigns channels;
    CopyParsedChannels(parsed.channels, channels);
    return channels;
}

/// The variant of a keyword set built on its first request, with the
/// channels its first text reads as building it would record them; null
/// when the device must build one of the texts to know them.
SubProgram* DeferKeywordSet(const std::vector<const ParserSubProgram*>& candidates,
                            ShaderPropertyNameSet* usedProperties)
{
    const int renderer = GetGfxDevice().GetRenderer();
    ChannelAssigns channels;
    auto deferred = std::make_unique<DeferredVariant>();
    deferred->usedProperties = usedProperties;
    for (const ParserSubProgram* candidate : candidates)
    {
        ChannelAssigns read;
        if (!ReadDeferrableProgramChannels(renderer, candidate->programText, read))
            return nullptr;
        if (deferred->candidates.empty())
            channels = read;
        deferred->candidates.push_back(*candidate);
    }
    if (deferred->candidates.empty())
        return nullptr;
    if (channels.IsEmpty())
        channels = ParsedChannelsOf(deferred->candidates.front());
    if (channels.IsEmpty())
        channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    SubProgram* shell = new SubProgram();
    shell->GetChannels() = channels;
    shell->Defer(std::move(deferred));
    return shell;
}
} // namespace

SubProgram* BuildSubProgram(const ParserSubProgram& parsed, ShaderErrors& errors,
                            ShaderPropertyNameSet* usedProperties, int fogMode)
{
    return BuildFromText(parsed.programText, ParsedChannelsOf(parsed), &parsed, &errors, usedProperties, fogMode);
}

SubProgram* BuildDeferredSubProgram(const DeferredVariant& deferred)
{
    // Built on its first request, for the draw that asked for it.
    const int fogMode = GetDrawFogIndex(GetGfxDevice());
    for (const ParserSubProgram& candidate : deferred.candidates)
    {
        SubProgram* built = BuildFromText(candidate.programText, ParsedChannelsOf(candidate), &candidate, nullptr,
                                          deferred.usedProperties, fogMode);
        if (built->IsSupported())
            return built;
        delete built;
    }
    return nullptr;
}

void CopyParsedChannels(const ChannelBindings& parsed, ChannelAssigns& channels)
{
    for (int source = 1; source < kSourceCount; ++source)
    {
        if ((parsed.sourceMask & (1u << source)) != 0 && parsed.sourceMap[source] >= 0)
            channels.Bind(parsed.sourceMap[source], source);
    }
}

Program* BuildProgram(const ParserProgram& parsed, int slot, int gpuProgramID, ShaderErrors& errors,
                      ShaderPropertyNameSet* usedProperties, FirstSetBuild firstSet)
{
    static const int nativeShadowKeyword = ShaderKeywords::GetOrCreate("SHADOWS_NATIVE");
    const int renderer = GetGfxDevice().GetRenderer();

    // The sub-programs the device accepts, by keyword set in the order the
    // sets first appear.
    struct KeywordSetTexts
    {
        uint64_t keywords;
        std::vector<const ParserSubProgram*> candidates;
    };
    std::vector<KeywordSetTexts> sets;
    for (const auto& sub : parsed.subPrograms)
    {
        const uint64_t keywords = KeywordMask(sub->keywords);
        size_t index = 0;
        while (index < sets.size() && sets[index].keywords != keywords)
            ++index;
        if (index == sets.size())
            sets.push_back({keywords, {}});

        if (sub->keywords.IsEnabled(nativeShadowKeyword) && !GetGraphicsCaps().hasShadowSamplers)
            continue;
        if (!IsProgramTextSupported(renderer, sub->programText))
            continue;
        sets[index].candidates.push_back(sub.get());
    }

    struct Queued
    {
        SubProgram* subProgram;
        uint64_t keywords;
        bool deferred;
    };
    std::vector<Queued> queued;
    for (size_t index = 0; index < sets.size(); ++index)
    {
        const KeywordSetTexts& set = sets[index];
        // The first set is built at once where whether the program can run
        // decides what the shader draws with; elsewhere it waits too.
        if (index > 0 || firstSet == FirstSetBuild::kOnFirstRequest)
        {
            if (SubProgram* shell = DeferKeywordSet(set.candidates, usedProperties))
            {
                queued.push_back({shell, set.keywords, true});
                continue;
            }
        }
        // Only the first variant that builds is ever matched: the rest of the
        // set are not compiled. A first set checked at load links on its
        // first draw.
        const int fogMode = index == 0 && firstSet == FirstSetBuild::kCheckedAtLoad ? GpuProgramCreateInfo::kCheckOnly
                                                                                    : ::kFogDisabled;
        std::vector<SubProgram*> unsupported;
        SubProgram* supported = nullptr;
        for (const ParserSubProgram* candidate : set.candidates)
        {
            SubProgram* built = BuildSubProgram(*candidate, errors, usedProperties, fogMode);
            if (built->IsSupported())
            {
                supported = built;
                break;
            }
            unsupported.push_back(built);
        }
        if (supported != nullptr)
        {
            queued.push_back({supported, set.keywords, false});
            for (SubProgram* dropped : unsupported)
                delete dropped;
        }
        else
        {
            for (SubProgram* failed : unsupported)
                queued.push_back({failed, set.keywords, false});
        }
    }
    Program* program = VELTO_NEW(Program, kMemShader)(slot, gpuProgramID, static_cast<int>(queued.size()));
    for (const Queued& entry : queued)
    {
        if (entry.deferred)
            program->AddDeferredSubProgram(entry.subProgram, entry.keywords);
        else
            program->AddSubProgram(entry.subProgram, entry.keywords);
    }
    return program;
}
} // namespace Tintora
