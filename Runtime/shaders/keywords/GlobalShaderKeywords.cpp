/*
 * Keeps one keyword set for the whole process, made on first use; names become indexes through
 * ShaderKeywords before their bits are switched.
 */
#include "Runtime/shaders/keywords/GlobalShaderKeywords.h"

#include "Runtime/shaders/keywords/ShaderKeywords.h"

ShaderKeywordSet& GlobalShaderKeywords()
{
    static ShaderKeywordSet keywords;
    return keywords;
}

void EnableGlobalShaderKeyword(std::string_view name)
{
    GlobalShaderKeywords().Enable(ShaderKeywords::GetOrCreate(name));
}

void DisableGlobalShaderKeyword(std::string_view name)
{
    GlobalShaderKeywords().Disable(ShaderKeywords::GetOrCreate(name));
}
