/*
 * Turns the names in a shader text into subshaders or passes, using a per-thread stack of the
 * names now being built. AppendFallback and ResolveUsePass check that stack before they ask for a
 * shader, and the lookup itself goes through the local Find, which may start a nested build. A
 * fallback hands over copied subshaders, while a UsePass hands over retained pointers to the same
 * passes. CheckDependencies changes nothing in the shader and just reports.
 */
#include "Runtime/shaders/runtime/ShaderReferences.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/shaders/passes/RuntimePass.h"
#include "Runtime/shaders/runtime/RuntimeShader.h"
#include "Runtime/shaders/runtime/ShaderBuilder.h"
#include "Runtime/shaders/runtime/ShaderDependencies.h"
#include "Runtime/shaders/tintora/ParserPass.h"
#include "Runtime/shaders/tintora/ShaderErrors.h"
#include "Runtime/shaders/tintora/ShaderParser.h"

#include <algorithm>
#include <vector>

namespace Tintora
{
namespace
{
std::vector<std::string>& BuildsUnderWay()
{
    // A list, since a lookup may build another shader inside the current build; per thread, so
    // builds elsewhere are not taken for cycles.
    thread_local std::vector<std::string> names;
    return names;
}

ShaderDependencies::Found Find(ShaderDependencies* dependencies, const std::string& name)
{
    if (dependencies == nullptr)
        return {};
    // The lookup may build the shader it finds, which parses another text.
    const std::string current = CurrentShaderName();
    ShaderDependencies::Found found = dependencies->Find(name);
    // Put back so that messages after the lookup name the shader being built, not the one just
    // parsed.
    SetCurrentShaderName(current);
    return found;
}
} // namespace

ShaderBuildScope::ShaderBuildScope(const std::string& name)
{
    BuildsUnderWay().push_back(name);
}

ShaderBuildScope::~ShaderBuildScope()
{
    // Drops the newest name whatever it is, so scopes must end in the reverse order of their
    // start, as local variables do.
    BuildsUnderWay().pop_back();
}

bool ShaderBuildScope::IsBeingBuilt(const std::string& name)
{
    const std::vector<std::string>& names = BuildsUnderWay();
    return std::find(names.begin(), names.end(), name) != names.end();
}

void AppendFallback(RuntimeShader& shader, ShaderDependencies* dependencies)
{
    if (shader.fallbackName.empty())
        return;
    const char* name = CurrentShaderName().c_str();
    if (ShaderBuildScope::IsBeingBuilt(shader.fallbackName))
    {
        PrintConsole("Shader '%s': fallback shader '%s' is being built itself (a cycle of fallbacks); not used\n",
                     name, shader.fallbackName.c_str());
        return;
    }
    const ShaderDependencies::Found found = Find(dependencies, shader.fallbackName);
    if (!found.found)
    {
        PrintConsole("Shader '%s': fallback shader '%s' not found\n", CurrentShaderName().c_str(),
                     shader.fallbackName.c_str());
        return;
    }
    // A shader that exists but has no runtime form adds nothing, and no message is printed.
    if (found.runtime == nullptr)
        return;
    // The copies go behind the shader's own subshaders, which keep their indices.
    shader.subShaders.reserve(shader.subShaders.size() + found.runtime->subShaders.size());
    for (const auto& subShader : found.runtime->subShaders)
        shader.subShaders.push_back(OwnSubShader(RuntimeSubShader::Copy(*subShader)));
}

void CheckDependencies(const RuntimeShader& shader, ShaderDependencies* dependencies)
{
    for (const auto& dependency : shader.dependencies)
    {
        // A shader being built evidently exists, and asking for it could start its build again.
        if (ShaderBuildScope::IsBeingBuilt(dependency.second))
            continue;
        if (!Find(dependencies, dependency.second).found)
            PrintConsole("Shader '%s': dependency '%s' shader '%s' not found\n", CurrentShaderName().c_str(),
                         dependency.first.c_str(), dependency.second.c_str());
    }
}

int ResolveUsePass(const ParserUsePass& parsed, ShaderDependencies* dependencies, ShaderErrors& errors,
                   RuntimeSubShader& subShader)
{
    const std::string& reference = parsed.name;
    // Splits at the last slash, as shader names may hold slashes: "A/B/P" gives shader "A/B" and
    // pass "P".
    const size_t slash = reference.rfind('/');
    if (slash == std::string::npos || slash == 0)
    {
        errors.AddError("UsePass: unable to separate shader/passname part in '" + reference + "'", -1, false);
        return 0;
    }
    // The index of the slash is the length of the shader name, so 255 passes and 256 is refused.
    if (slash > kMaxUsePassShaderName)
    {
        errors.AddError("UsePass: shader name longer than 255 characters in '" + reference + "'", -1, false);
        return 0;
    }
    const std::string shaderName = reference.substr(0, slash);
    const std::string passName = reference.substr(slash + 1);
    if (ShaderBuildScope::IsBeingBuilt(shaderName))
    {
        errors.AddError("UsePass: shader '" + shaderName + "' is being built itself (a cycle) in '" + reference + "'",
                        -1, false);
        return 0;
    }
    const ShaderDependencies::Found found = Find(dependencies, shaderName);
    // No error is added here; the caller learns of it from the 0.
    if (!found.found || found.runtime == nullptr || found.runtime->subShaders.empty())
        return 0;
    int appended = 0;
    // Goes through to the end, so passes sharing the name are all taken, in their order. The
    // comparison is exact, case included.
    for (RuntimePass* pass : found.runtime->subShaders.front()->passes)
    {
        if (pass->GetName() == passName)
        {
            // The pass now sits in two subshaders, and each needs its own reference.
            pass->Retain();
            subShader.passes.push_back(pass);
            ++appended;
        }
    }
    subShader.passCount += appended;
    return appended;
}
} // namespace Tintora
