/*
 * Walks the passes of a source's shaders and draws each distinct ordinary pass once per entry of
 * one variant list, or once when it has no list. The triangle is taken before the matrices are
 * touched, so a refusal leaves nothing to undo. Global keywords are the shared state: the walk
 * overwrites them per variant and puts them back at the end of each shader.
 */
#include "Runtime/camera/warmup/ShaderWarmup.h"

#include "Runtime/core/utilities/LogReport.h"

#include <set>

ShaderWarmupResult WarmupAllShaders(ShaderWarmupSource& source)
{
    ShaderWarmupResult result;
    const double start = source.GetTimeSinceStartup();
    if (!source.PrepareTriangle())
        return result;
    source.BeginMatrices();
    // Both sets live for the whole call, so a pass or variant list met in one shader is also
    // skipped in the later ones.
    std::set<const void*> warmedPasses;
    std::set<const void*> warmedPrograms;
    const int shaderCount = source.GetShaderCount();
    for (int shader = 0; shader < shaderCount; ++shader)
    {
        if (!source.HasParsedForm(shader))
            continue;
        const std::uint64_t savedKeywords = source.GetGlobalKeywords();
        const int passCount = source.GetPassCount(shader);
        for (int p = 0; p < passCount; ++p)
        {
            const ShaderWarmupPass pass = source.GetPass(shader, p);
            // The kind is tested first, so a pass of another kind never enters the set.
            if (pass.kind != 0 || !warmedPasses.insert(pass.identity).second)
                continue;
            // The list with more variants covers the other program's keywords too.
            const void* variants = pass.vertexVariants;
            int variantCount = pass.vertexVariantCount;
            // Equal counts keep the vertex list: 3 vertex and 2 fragment variants give the vertex
            // list, 1 and 2 the fragment list.
            if (pass.fragmentVariants != nullptr &&
                (variants == nullptr || pass.fragmentVariantCount > variantCount))
            {
                variants = pass.fragmentVariants;
                variantCount = pass.fragmentVariantCount;
            }
            if (variants == nullptr)
            {
                source.DrawPass(shader, p);
                ++result.combinations;
                continue;
            }
            if (!warmedPrograms.insert(variants).second)
                continue;
            for (int v = 0; v < variantCount; ++v)
            {
                source.SetGlobalKeywords(source.GetVariantKeywords(variants, v));
                source.DrawPass(shader, p);
            }
            result.combinations += variantCount;
        }
        source.SetGlobalKeywords(savedKeywords);
        // Counts every parsed shader, even one whose passes were all warmed through an earlier
        // shader.
        ++result.shaders;
    }
    PrintConsole("Shader warmup: %i shaders %i combinations %.3fs\n", result.shaders, result.combinations,
                 source.GetTimeSinceStartup() - start);
    source.EndMatrices();
    return result;
}

bool ArePassRequirementsMet(UInt32 requirements, bool softVegetation)
{
    constexpr UInt32 kSoftVegetation = 1;
    // 0x8001 leaves 0x8000 here and fails even with soft vegetation on, while 0x10000 is masked to
    // 0 and passes.
    if ((requirements & 0xFFFF & ~kSoftVegetation) != 0)
        return false;
    return (requirements & kSoftVegetation) == 0 || softVegetation;
}
