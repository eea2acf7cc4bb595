/*
 * Decides by a text's prefix whether a renderer can use a program, and makes a GLSL program object
 * when it can. The three entry points each test the GLSL prefixes themselves, so a change to those
 * prefixes or their renderers has to be made in all three. Only CreateGpuProgramForRenderer adds
 * errors to the info.
 */
#include "Runtime/gfxdevice/programs/GpuProgramFactory.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GfxDeviceTypes.h"
#include "Runtime/gfxdevice/gles/GlslGpuProgramGLES.h"
#include "Runtime/gfxdevice/programs/GpuProgramCreateInfo.h"

#include <iterator>

namespace
{
// Renderer codes 10 and 4 belong to no device here; the shared code still
// answers for them as for the devices it was written with.
constexpr int kRendererOpenGLES20Desktop = 10;
// Only IsProgramTextSupported tests for this code; creation has no case for it.
constexpr int kRendererAcceptsAll = 4;

const char* const kRefusedPrefixes[] = {"!!ARBvp1.0", "3.0-!!ARBvp1.0", "!!ARBfp1.0", "3.0-!!ARBfp1.0", "!!GLSL"};

// The other platforms' program kinds.
const char* const kOtherPlatformPrefixes[] = {
    "vs_1_1",     "vs_2_0",     "vs_3_0", "ps_2_0", "ps_3_0", "vs_4_0_level_9", "ps_4_0_level_9", "vs_dx11",
    "vs_4_0",     "vs_5_0",     "ps_dx11", "ps_4_0", "ps_5_0", "gs_4_0",        "gs_5_0",         "hs_5_0",
    "ds_5_0",     "vs_360",     "ps_360",  "sce_vp_rsx", "sce_fp_rsx", "agal_vs", "agal_ps",    "sce_vp_psp2",
    "sce_fp_psp2", "sce_vs",    "sce_ps", "sce_hs", "sce_ds", "sce_gs",
};

bool StartsWith(const std::string& text, const char* prefix)
{
    // Searching backwards from position 0 tests the start alone, without scanning the text.
    return text.rfind(prefix, 0) == 0;
}

bool HasAnyPrefix(const std::string& text, const char* const* prefixes, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        if (StartsWith(text, prefixes[i]))
            return true;
    }
    return false;
}

bool IsES2Renderer(int renderer)
{
    return renderer == kGfxRendererOpenGLES20 || renderer == kRendererOpenGLES20Desktop;
}

void PrintATIRefusal()
{
    PrintConsole("@TODO: found ATIfs1.0 shader; those are not supported anymore\n");
}
} // namespace

// The caller gets a new object or null. A known prefix that this renderer cannot use gives null
// without an error entry; only empty and unrecognised texts add one.
GpuProgram* CreateGpuProgramForRenderer(int renderer, const std::string& source, GpuProgramCreateInfo& outInfo)
{
    if (HasAnyPrefix(source, kRefusedPrefixes, std::size(kRefusedPrefixes)))
        return nullptr;
    // "!!GLES3" before "!!GLES", which it starts with.
    if (StartsWith(source, "!!GLES3"))
        return renderer == kGfxRendererOpenGLES30 ? new GlslGpuProgramGLES(source.substr(7), outInfo) : nullptr;
    if (StartsWith(source, "!!GLES"))
        return IsES2Renderer(renderer) ? new GlslGpuProgramGLES(source.substr(6), outInfo) : nullptr;
    if (StartsWith(source, "!!ATIfs1.0"))
    {
        PrintATIRefusal();
        return nullptr;
    }
    if (HasAnyPrefix(source, kOtherPlatformPrefixes, std::size(kOtherPlatformPrefixes)))
        return nullptr;
    if (source == "!!error")
        PrintConsole("Shader had programs with errors, disabling subshader\n");
    else if (source.empty())
        outInfo.AddError("Empty program string", 0, false, 0);
    else
        outInfo.AddError(FormatString("Unrecognized program string: %s ...", source.substr(0, 10).c_str()), 0, false,
                         0);
    return nullptr;
}

bool IsProgramTextSupported(int renderer, const std::string& source)
{
    // Comes before the prefix tests, so even refused prefixes pass for this code.
    if (renderer == kRendererAcceptsAll)
        return true;
    if (HasAnyPrefix(source, kRefusedPrefixes, std::size(kRefusedPrefixes)))
        return false;
    if (StartsWith(source, "!!GLES3"))
        return renderer == kGfxRendererOpenGLES30;
    if (StartsWith(source, "!!GLES"))
        return IsES2Renderer(renderer);
    if (StartsWith(source, "!!ATIfs1.0"))
    {
        PrintATIRefusal();
        return false;
    }
    // Empty and unrecognised texts also answer true here, though creating a program from them
    // gives null.
    return !HasAnyPrefix(source, kOtherPlatformPrefixes, std::size(kOtherPlatformPrefixes));
}

bool ReadDeferrableProgramChannels(int renderer, const std::string& source, ChannelAssigns& channels)
{
    // Zero stands for a text this device does not build. A "!!GLES3" text on an ES 2 renderer
    // stays at 0 and does not fall through to the shorter prefix.
    size_t prefix = 0;
    if (StartsWith(source, "!!GLES3"))
        prefix = renderer == kGfxRendererOpenGLES30 ? 7 : 0;
    else if (StartsWith(source, "!!GLES"))
        prefix = IsES2Renderer(renderer) ? 6 : 0;
    // A text of nothing but its prefix has no stage to read and is not deferred either.
    if (prefix == 0 || source.size() == prefix)
        return false;
    GlslGpuProgramGLES::ReadChannels(source.substr(prefix), channels);
    return true;
}
