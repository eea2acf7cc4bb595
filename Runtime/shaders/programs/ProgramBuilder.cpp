#include "Runtime/shaders/programs/ProgramBuilder.h"

#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/programs/GpuProgram.h"
#include "Runtime/gfxdevice/programs/GpuProgramCreateInfo.h"
#include "Runtime/gfxdevice/programs/GpuProgramFactory.h"
#include "Runtime/gfxdevice/programs/GpuProgramParameters.h"
#include "Runtime/shaders/keywords/ShaderKeywords.h"
#include "Runtime/shaders/programs/Program.h"
#include "Runtime/shaders/programs/SubProgram.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/shaders/tintora/ParserProgram.h"
#include "Runtime/shaders/tintora/ShaderErrors.h"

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

SubProgram* BuildSubProgram(const ParserSubProgram& parsed, ShaderErrors& errors,
                            ShaderPropertyNameSet* usedProperties)
{
    SubProgram* subProgram = new SubProgram();
    GpuProgramCreateInfo info(usedProperties);
    subProgram->SetGpuProgram(GetGfxDevice().CreateGpuProgram(parsed.programText, info));
    // A program that takes the record makes fog variants on demand.
    subProgram->MakeParameterLists(info.m_Kind != 0);
    if (info.GetParameters() != nullptr)
        subProgram->GetParameters() = *info.GetParameters();
    if (info.GetChannelAssigns() != nullptr)
        subProgram->GetChannels() = *info.GetChannelAssigns();
    if (!info.GetErrors().empty())
    {
        errors.Clear();
        for (const GpuProgramError& error : info.GetErrors())
            errors.AddError(error.message, error.line, error.warning);
    }

    ChannelAssigns& channels = subProgram->GetChannels();
    if (channels.IsEmpty())
        CopyParsedChannels(parsed.channels, channels);
    if (channels.IsEmpty())
        channels.Bind(kShaderChannelVertex, kVertexCompVertex);

    GpuProgramParameters& params = subProgram->GetParameters();
    // A program that read its parameters from the linked program keeps them
    // as they are: the text's parameter lines give locations the driver never
    // chose, and added on top they would send values to other uniforms and
    // move the built-in matrices.
    if (info.GetParameters() == nullptr)
        AddParsedParameters(parsed, params, usedProperties);
    else
        params.MakeReady();
    if (params.GetTextureParamCount() > GetGraphicsCaps().gles.maxTextureImageUnits)
        subProgram->MarkUnsupported();
    return subProgram;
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
                      ShaderPropertyNameSet* usedProperties)
{
    static const int nativeShadowKeyword = ShaderKeywords::GetOrCreate("SHADOWS_NATIVE");
    const int renderer = GetGfxDevice().GetRenderer();

    struct KeywordSetVariants
    {
        uint64_t keywords;
        std::vector<SubProgram*> supported, unsupported;
    };
    std::vector<KeywordSetVariants> sets;
    for (const auto& sub : parsed.subPrograms)
    {
        const uint64_t keywords = KeywordMask(sub->keywords);
        size_t index = 0;
        while (index < sets.size() && sets[index].keywords != keywords)
            ++index;
        if (index == sets.size())
            sets.push_back({keywords, {}, {}});

        if (sub->keywords.IsEnabled(nativeShadowKeyword) && !GetGraphicsCaps().hasShadowSamplers)
            continue;
        if (!IsProgramTextSupported(renderer, sub->programText))
            continue;
        SubProgram* built = BuildSubProgram(*sub, errors, usedProperties);
        (built->IsSupported() ? sets[index].supported : sets[index].unsupported).push_back(built);
    }

    std::vector<std::pair<SubProgram*, uint64_t>> queued;
    for (const KeywordSetVariants& set : sets)
    {
        for (SubProgram* sub : set.supported.empty() ? set.unsupported : set.supported)
            queued.emplace_back(sub, set.keywords);
        if (!set.supported.empty())
        {
            for (SubProgram* dropped : set.unsupported)
                delete dropped;
        }
    }
    Program* program = VELTO_NEW(Program, kMemShader)(slot, gpuProgramID, static_cast<int>(queued.size()));
    for (const auto& [sub, keywords] : queued)
        program->AddSubProgram(sub, keywords);
    return program;
}
} // namespace Tintora
