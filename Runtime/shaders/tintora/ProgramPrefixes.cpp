/*
 * Decides whether a program text is recognised, first by two whole-text cases, then by a linear
 * search of a prefix table.
 */
#include "Runtime/shaders/tintora/ProgramPrefixes.h"

#include "Runtime/core/utilities/WordUtility.h"

namespace Tintora
{
namespace
{
// The order is free, as any match gives the same answer. "!!GLES" also covers "!!GLES3".
constexpr const char* kKnownPrefixes[] = {
    "!!GLES",  "!!ARBvp1.0", "3.0-!!ARBvp1.0", "!!ARBfp1.0", "3.0-!!ARBfp1.0", "!!GLSL", "!!ATIfs1.0",
    "vs_1_1",  "vs_2_0",     "vs_3_0",         "ps_2_0",     "ps_3_0",         "vs_4_0_level_9", "ps_4_0_level_9",
    "vs_dx11", "vs_4_0",     "vs_5_0",         "ps_dx11",    "ps_4_0",         "ps_5_0", "gs_4_0",
    "gs_5_0",  "hs_5_0",     "ds_5_0",         "vs_360",     "ps_360",         "sce_vp_rsx", "sce_fp_rsx",
    "agal_vs", "agal_ps",    "sce_vp_psp2",    "sce_fp_psp2", "sce_vs",        "sce_ps", "sce_hs",
    "sce_ds",  "sce_gs",
};
} // namespace

bool IsKnownProgramText(std::string_view text)
{
    // "!!error" is compared whole: with more text after it, it matches neither this test nor a
    // prefix below.
    if (text.empty() || text == "!!error")
        return true;
    for (const char* prefix : kKnownPrefixes)
    {
        if (BeginsWith(text, prefix))
            return true;
    }
    return false;
}
} // namespace Tintora
