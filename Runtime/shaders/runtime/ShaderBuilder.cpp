/*
 * Turns shader text into a runtime shader: parse, fill the default properties, build the
 * subshaders, append the fallback's, then validate them against the device. Messages gather in the
 * ShaderErrors object that is handed through the steps. BuildSubShader returns null for a
 * subshader that cannot be built, and the shader goes on without it. ParseShaderAndBuild returns
 * null when parsing fails or no subshader is left. A returned shader belongs to the caller and was
 * allocated with VELTO_NEW under kMemShader.
 */
#include "Runtime/shaders/runtime/ShaderBuilder.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/shaders/passes/GrabPass.h"
#include "Runtime/shaders/passes/RuntimePass.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/shaders/properties/PropertySheet.h"
#include "Runtime/shaders/properties/TexEnv.h"
#include "Runtime/shaders/runtime/RuntimeShader.h"
#include "Runtime/shaders/runtime/ShaderDependencies.h"
#include "Runtime/shaders/runtime/ShaderReferences.h"
#include "Runtime/shaders/runtime/TintoraRuntime.h"
#include "Runtime/shaders/tintora/ShaderErrors.h"
#include "Runtime/shaders/tintora/ShaderParser.h"

#include <algorithm>

namespace Tintora
{
namespace
{
void BuildDefaultProperties(const ParserShader& parsed, PropertySheet& sheet)
{
    for (const ParserProperty& property : parsed.properties)
    {
        const ShaderPropertyID id = GetPropertyID(property.name);
        const float* value = property.defaultValue;
        switch (property.type)
        {
        case kPropertyColor:
            sheet.MarkColorProperty(id);
            sheet.SetVectorComponents(id, value[0], value[1], value[2], value[3]);
            break;
        case kPropertyVector:
            sheet.SetVectorComponents(id, value[0], value[1], value[2], value[3]);
            break;
        case kPropertyFloat:
        case kPropertyRange:
            sheet.SetFloat(id, value[0]);
            break;
        case kPropertyTexture:
        {
            // A reference into the sheet's own entry, so the setters below change the sheet
            // directly.
            TexEnv& env = *sheet.GetOrCreateTexEnv(id).env;
            env.SetDeclaredDimension(property.textureDimension);
            env.SetBoundDimension(property.textureDimension);
            env.SetTexGenMode(property.texGenMode);
            // Names are stored as property IDs. An empty name means the text gave none, and the
            // setter is not called.
            if (!property.defaultTexture.empty())
                env.SetDefaultTextureProperty(GetPropertyID(property.defaultTexture));
            if (!property.textureMatrix.empty())
                env.SetMatrixPropertyID(GetPropertyID(property.textureMatrix));
            break;
        }
        default:
            break;
        }
    }
}

// Validation from the last subshader to the first, then the channels and
// state properties of what remains.
void ValidateSubShaders(RuntimeShader& shader)
{
    // Going backwards keeps the remaining indices right, since erase shifts only the entries after
    // i. Erasing also destroys the subshader, which releases its passes.
    for (int i = shader.GetSubShaderCount() - 1; i >= 0; --i)
    {
        if (!shader.subShaders[i]->RemoveUnsupportedPasses(shader.GetDefaultProperties()))
            shader.subShaders.erase(shader.subShaders.begin() + i);
    }
    for (auto& subShader : shader.subShaders)
    {
        subShader->UpdateRequiredChannels(shader.GetDefaultProperties());
        for (int i = 0; i < subShader->passCount; ++i)
        {
            PassState& state = subShader->passes[i]->GetState();
            state.CollectStateProperties(shader.GetDefaultProperties());
            for (ShaderPropertyID id : state.GetStateProperties())
            {
                // Passes often share properties, and the list keeps each ID once: passes with 3, 5
                // and 5, 9 leave 3, 5, 9.
                if (std::find(shader.stateProperties.begin(), shader.stateProperties.end(), id) ==
                    shader.stateProperties.end())
                    shader.stateProperties.push_back(id);
            }
        }
    }
}
} // namespace

RuntimeSubShader* BuildSubShader(const ParserSubShader& parsed, ShaderDependencies* dependencies,
                                 ShaderErrors& errors, bool hasAlternative)
{
    RuntimeSubShader* subShader = VELTO_NEW(RuntimeSubShader, kMemShader)();
    subShader->passes.reserve(parsed.passes.size());
    for (const auto& base : parsed.passes)
    {
        switch (base->type)
        {
        case kParserPass:
            // AppendPass takes over the reference of the new pass, so there is nothing to release
            // here.
            subShader->AppendPass(
                BuildPass(static_cast<const ParserPass&>(*base), errors, subShader->stateProperties, hasAlternative));
            break;
        case kParserGrabPass:
            subShader->AppendPass(BuildGrabPass(static_cast<const ParserGrabPass&>(*base)));
            break;
        case kParserUsePass:
            // A result of 0 gives up the whole subshader. Deleting it releases the passes appended
            // so far, and the caller skips the null.
            if (ResolveUsePass(static_cast<const ParserUsePass&>(*base), dependencies, errors, *subShader) == 0)
            {
                VELTO_DELETE(subShader, kMemShader);
                return nullptr;
            }
            break;
        default:
            break;
        }
    }
    subShader->tags = parsed.tags;
    subShader->lod = parsed.lod;
    return subShader;
}

RuntimeShader* BuildRuntimeShader(const ParserShader& parsed, ShaderDependencies* dependencies, ShaderErrors& errors)
{
    InitializeRuntime();
    if (dependencies != nullptr)
        dependencies->BeginBuild();
    ShaderBuildScope scope(parsed.name);

    RuntimeShader* shader = VELTO_NEW(RuntimeShader, kMemShader)();
    // Two empty names are equal, so the emptiness test comes first to keep a nameless shader
    // without fallback from raising the error. After the error fallbackName stays empty, and
    // hasAlternative below counts on no fallback.
    if (parsed.fallbackName.empty() || parsed.fallbackName != parsed.name)
        shader->fallbackName = parsed.fallbackName;
    else
        errors.AddError("can't fallback to the same shader name '" + parsed.name + "'", 0, true);
    shader->dependencies = parsed.dependencies;
    BuildDefaultProperties(parsed, shader->GetDefaultProperties());

    shader->subShaders.reserve(parsed.subShaders.size());
    for (size_t i = 0; i < parsed.subShaders.size(); ++i)
    {
        // True while a later subshader or a fallback could still serve. With two subshaders and no
        // fallback it is true for the first and false for the second.
        const bool hasAlternative = i + 1 < parsed.subShaders.size() || !shader->fallbackName.empty();
        RuntimeSubShader* subShader = BuildSubShader(*parsed.subShaders[i], dependencies, errors, hasAlternative);
        if (subShader != nullptr)
            shader->subShaders.push_back(OwnSubShader(subShader));
    }
    // The fallback's subshaders go behind the shader's own, so selection by lowest index prefers
    // the shader's own. Validation must come after this step to check both kinds.
    AppendFallback(*shader, dependencies);
    CheckDependencies(*shader, dependencies);
    ValidateSubShaders(*shader);
    return shader;
}

RuntimeShader* ParseShaderAndBuild(const char* text, size_t length, ShaderDependencies* dependencies,
                                   std::unique_ptr<ParserShader>& parseTree, ShaderErrors& errors, int renderer)
{
    errors.Clear();
    parseTree = ParseShaderText(text, length, renderer, errors);
    // A tree with errors is not built, but it stays in the caller's parseTree.
    if (parseTree == nullptr || errors.HasErrors())
        return nullptr;
    RuntimeShader* shader = BuildRuntimeShader(*parseTree, dependencies, errors);
    // Only the subshader count decides here: errors added during the build do not hold back a
    // shader that still has one.
    if (shader == nullptr || shader->GetSubShaderCount() > 0)
        return shader;
    // With the fallback turned off an empty result is not reported as an error, but the caller
    // still gets null.
    if (!parseTree->fallbackOff)
        errors.AddError("No subshaders can run on this graphics card", -1, true);
    VELTO_DELETE(shader, kMemShader);
    return nullptr;
}
} // namespace Tintora
