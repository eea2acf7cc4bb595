/*
 * Keeps a subshader's list of shared passes and derives from it what the render loops ask. Passes
 * are appended or inserted while building, RemoveUnsupportedPasses then drops what the device
 * cannot draw, and UpdateFlags reads the light modes and tags of what is left. Each entry in the
 * list stands for one reference, which the destructor or a removal gives back. Stored pass indices
 * and flags describe the list as it was at the last UpdateFlags, so that call belongs after
 * changes to the list.
 */
#include "Runtime/shaders/runtime/RuntimeSubShader.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/WordUtility.h"
#include "Runtime/shaders/passes/LightModes.h"
#include "Runtime/shaders/passes/PassDeviceSupport.h"
#include "Runtime/shaders/passes/RuntimePass.h"
#include "Runtime/shaders/programs/Program.h"
#include "Runtime/shaders/tags/ShaderTagRegistry.h"

#include <cstdlib>

namespace Tintora
{
namespace
{
struct QueueName
{
    const char* name;
    int value;
};
constexpr QueueName kQueueNames[] = {
    {"BACKGROUND", 1000}, {"GEOMETRY", 2000}, {"ALPHATEST", 2450}, {"TRANSPARENT", 3000}, {"OVERLAY", 4000},
};

bool PassUsesShadowKeywords(const RuntimePass& pass)
{
    for (int slot = 0; slot < PassState::kProgramSlots; ++slot)
    {
        const Program* program = pass.GetState().GetProgram(slot);
        if (program != nullptr && program->UsesShadowKeywords())
            return true;
    }
    return false;
}
} // namespace

bool ParseQueueName(const std::string& text, int* queue)
{
    const std::string upper = ToUpper(text);
    for (const QueueName& entry : kQueueNames)
    {
        // No name in the table is the start of another, so at most one entry can match and their
        // order does not matter.
        if (!BeginsWith(upper, entry.name))
            continue;
        const size_t nameLength = std::char_traits<char>::length(entry.name);
        if (upper.size() == nameLength)
        {
            *queue = entry.value;
            return true;
        }
        const char* start = upper.c_str() + nameLength;
        char* end = nullptr;
        const long offset = std::strtol(start, &end, 10);
        // strtol leaves end at start when it finds no number, so "GeometryX" is refused.
        // "Transparent-10" leaves "-10" to parse and gives 3000 - 10 = 2990.
        if (end != start)
        {
            *queue = entry.value + static_cast<int>(offset);
            return true;
        }
    }
    return false;
}

RuntimeSubShader::~RuntimeSubShader()
{
    for (RuntimePass* pass : passes)
        pass->Release();
}

RuntimeSubShader* RuntimeSubShader::Copy(const RuntimeSubShader& source)
{
    RuntimeSubShader* copy = VELTO_NEW(RuntimeSubShader, kMemShader)();
    // Only the pointers are copied. Both lists release their passes on destruction, so the copy
    // must retain each one.
    copy->passes = source.passes;
    for (RuntimePass* pass : copy->passes)
        pass->Retain();
    // The copy starts with its whole list counted, even if the source had uncounted some passes.
    copy->passCount = static_cast<int>(source.passes.size());
    copy->tags = source.tags;
    copy->lod = source.lod;
    copy->requiredChannels = source.requiredChannels;
    copy->castsShadows = source.castsShadows;
    copy->shadowCasterPass = source.shadowCasterPass;
    copy->shadowCollectorPass = source.shadowCollectorPass;
    return copy;
}

void RuntimeSubShader::AppendPass(RuntimePass* pass)
{
    // No Retain here: the caller's reference moves into the list, so the caller must not release
    // it.
    passes.push_back(pass);
    ++passCount;
}

void RuntimeSubShader::InsertPassAtFront(RuntimePass* pass)
{
    // The caller keeps its own reference, unlike with AppendPass, and the list needs one for its
    // later Release. Inserting also moves the existing passes up by one index.
    pass->Retain();
    passes.insert(passes.begin(), pass);
    ++passCount;
}

int RuntimeSubShader::GetTagValue(int tagNameID) const
{
    auto found = tags.find(tagNameID);
    return found != tags.end() ? found->second : -1;
}

bool RuntimeSubShader::RemoveUnsupportedPasses(const PropertySheet& sheet)
{
    const bool fixedFunction = GetPassDeviceSupport().fixedFunction;
    const int lightModeTag = GetShaderTagIDs().lightMode;
    const int rgbmValue = GetShaderTagID("VertexLMRGBM");
    bool removed = false;
    size_t index = 0;
    // The index advances only past passes that stay, because erase moves the next pass into the
    // current position.
    while (index < passes.size())
    {
        RuntimePass* pass = passes[index];
        if (pass->IsSupported(sheet))
        {
            ++index;
            continue;
        }
        if (IsShadowPass(*pass))
        {
            --passCount;
            ++index;
            continue;
        }
        // With fixed function one unsupported pass can reject the whole subshader, on the false
        // return below. Without it the pass is removed, and the checks after the loop decide.
        if (fixedFunction)
        {
            // Lightmapped passes in RGBM encoding are dropped quietly; any
            // other pass the device cannot draw makes the subshader unusable.
            if (pass->GetTagValue(lightModeTag) != rgbmValue)
                return false;
        }
        else
        {
            PrintUnsupported("Unsupported: '%s' - Pass '%s' removed.\n", pass->GetName().c_str());
            removed = true;
        }
        // The destructor releases only what is still listed, so the reference must be given back
        // before the entry goes.
        pass->Release();
        passes.erase(passes.begin() + static_cast<long>(index));
        --passCount;
    }
    // Quietly dropped lightmapped passes do not set the flag, so they skip the checks below.
    if (!removed)
        return true;
    if (passes.empty())
    {
        PrintUnsupported("Unsupported: '%s' - All passes removed\n");
        return false;
    }
    for (const RuntimePass* pass : passes)
    {
        if (!IsShadowPass(*pass))
        {
            PrintUnsupported("Unsupported: '%s' - Has unsupported passes\n");
            return false;
        }
    }
    // Reached when something was removed and only shadow passes remain: a list of one unsupported
    // color pass and one shadow caster ends here with just the caster.
    needsDefaultPass = true;
    return true;
}

void RuntimeSubShader::UpdateRequiredChannels(const PropertySheet& sheet)
{
    requiredChannels = 0;
    for (RuntimePass* pass : passes)
        requiredChannels |= pass->GetRequiredChannels(sheet);
}

int RuntimeSubShader::FindPassByLightMode(int mode) const
{
    const int lightModeTag = GetShaderTagIDs().lightMode;
    for (int i = 0; i < passCount && i < static_cast<int>(passes.size()); ++i)
    {
        const int value = passes[i]->GetTagValue(lightModeTag);
        // A pass without the tag has value -1 and never matches, whichever mode is asked for.
        if (value != -1 && FindLightMode(GetShaderTagName(value)) == mode)
            return i;
    }
    return -1;
}

void RuntimeSubShader::UpdateFlags()
{
    const ShaderTagIDs& ids = GetShaderTagIDs();
    renderPaths = 0;
    forwardAddShadows = false;
    readsObjectLights = false;
    bool sawAlways = false;
    for (RuntimePass* pass : passes)
    {
        const int mode = pass->GetLightMode();
        // A range test, so it depends on the order of the light mode constants: reordering them or
        // adding one in between changes which passes count as reading lights.
        readsObjectLights |= mode >= kLightModeVertex && mode <= kLightModeForwardAdd;
        switch (mode)
        {
        case kLightModeVertex:
            renderPaths |= kRenderPathVertexLit;
            break;
        case kLightModeVertexLM:
        case kLightModeVertexLMRGBM:
            renderPaths |= kRenderPathLightmapped;
            break;
        case kLightModePrepassBase:
        case kLightModePrepassFinal:
            renderPaths |= kRenderPathDeferred;
            break;
        case kLightModeForwardBase:
            renderPaths |= kRenderPathForward;
            break;
        case kLightModeForwardAdd:
            hasForwardAdd = true;
            // The tag's presence is enough, whatever its value. Otherwise a program that uses
            // shadow keywords sets the flag.
            if (PassUsesShadowKeywords(*pass) || pass->GetTagValue(ids.shadowSupport) != -1)
                forwardAddShadows = true;
            break;
        case kLightModeAlways:
            sawAlways = true;
            break;
        default:
            break;
        }
    }
    // Passes marked Always add no path of their own. Only when no other pass set a bit do they
    // serve vertex-lit and forward, 1 | 4 = 5.
    if (renderPaths == 0 && sawAlways)
        renderPaths = kRenderPathVertexLit | kRenderPathForward;
    shadowCasterPass = FindPassByLightMode(kLightModeShadowCaster);
    shadowCollectorPass = FindPassByLightMode(kLightModeShadowCollector);
    if (GetTagValue(ids.forceNoShadowCasting) == ids.trueValue)
        castsShadows = false;
    // Stays -1 without a tag or when its text does not parse, and GetSubShaderQueue then answers
    // with the shader's queue.
    queue = -1;
    const int queueValue = GetTagValue(ids.queue);
    if (queueValue != -1)
    {
        const std::string text = GetShaderTagName(queueValue);
        if (!ParseQueueName(text, &queue))
            ErrorString("Undefined Queue: '" + text + "'");
    }
}

void RuntimeSubShader::ReleaseResources()
{
    for (RuntimePass* pass : passes)
        pass->ReleaseResources();
}
} // namespace Tintora
