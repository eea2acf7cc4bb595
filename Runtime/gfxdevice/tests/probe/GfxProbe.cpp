// gfx_probe: what the graphics device sees of this machine's OpenGL ES
// driver, headless. For each context level it prints the capabilities the
// shared capability step found and the extension list, then generates the
// fixed-function programs of the key catalogue at that level's GLSL version
// and has the driver compile and link them. With --cache it instead builds
// a program and its fog variants through the program-binary cache in the
// given caches folder and says how many stages it had to compile, so that a
// second run can show it compiled none.
//
//   gfx_probe [--level 2|3] [--hide-extension NAME]... [--cache FOLDER]
//
// Exit code 0 when every program compiled and linked.

#include "Host/OpenGLES/GLContext.h"
#include "Host/OpenGLES/GLDisplay.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/gfxdevice/gles/FFProgramGLES.h"
#include "Runtime/gfxdevice/gles/GLESCaps.h"
#include "Runtime/gfxdevice/gles/GLESExtensions.h"
#include "Runtime/gfxdevice/gles/GLProgramState.h"
#include "Runtime/gfxdevice/gles/GLSLCompile.h"
#include "Runtime/gfxdevice/gles/GlslGpuProgramGLES.h"
#include "Runtime/gfxdevice/gles/ProgramBinaryCache.h"
#include "Runtime/gfxdevice/tests/probe/FFKeyCatalogue.h"
#include "Runtime/gfxdevice/programs/GpuProgramCreateInfo.h"
#include "Runtime/gfxdevice/programs/GpuProgramParameters.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
// What the command line asks for. By default both levels run in turn, and an empty cacheFolder
// means the normal probe, not the cache run.
struct Options
{
    std::vector<int> levels = {2, 3};
    std::vector<std::string> hidden;
    std::string cacheFolder;
};

// Fills options over their defaults. A repeated --level or --cache replaces the earlier value,
// while --hide-extension adds one name each time.
bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string option = argv[i];
        // An option that needs a value but comes last matches no branch and ends in the usage
        // message.
        const bool hasValue = i + 1 < argc;
        if (option == "--level" && hasValue)
            options.levels = {std::atoi(argv[++i])};
        else if (option == "--hide-extension" && hasValue)
            options.hidden.push_back(argv[++i]);
        else if (option == "--cache" && hasValue)
            options.cacheFolder = argv[++i];
        else
        {
            std::fprintf(stderr, "gfx_probe: unknown option '%s'\n"
                                 "usage: gfx_probe [--level 2|3] [--hide-extension NAME]... [--cache FOLDER]\n",
                         option.c_str());
            return false;
        }
    }
    // atoi turns a word that is no number into 0, so "--level x" is rejected here along with
    // levels such as 4.
    for (int level : options.levels)
    {
        if (level != 2 && level != 3)
        {
            std::fprintf(stderr, "gfx_probe: the level is 2 or 3\n");
            return false;
        }
    }
    return true;
}

// Reads the global capabilities, so they must already have been filled from the context of this
// level.
void PrintCaps(int level)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const GraphicsCapsGLES& gles = caps.gles;
    std::printf("caps es%d: driver \"%s\", vertex attributes %d, varying vectors %d, vertex texture units %d, "
                "texture units %d, max texture %d\n",
                level, caps.driverString.c_str(), gles.maxVertexAttributes, caps.maxVaryingVectors,
                gles.maxVertexTextureUnits, gles.maxTextureImageUnits, caps.maxTextureSize);
    std::printf("caps es%d: multisample %d (samples %d), program binaries %d, binary cache %d, debug output %d, "
                "debug markers %d, alpha test %d, PowerVR flag %d\n",
                level, gles.hasMultisample, gles.maxSamples, gles.hasProgramBinary, gles.useProgramBinaryCache,
                gles.hasDebugOutput, gles.hasDebugMarkers, gles.hasAlphaTestQCOM, gles.isPowerVR);
}

/// Every catalogue key at the level's GLSL version (and with uniform blocks
/// on the ES 3 context); the number that failed.
int ProbeFixedFunction(int level)
{
    const int glslVersion = level >= 3 ? 300 : 200;
    int failed = 0;
    // Level 2 makes one pass without uniform blocks; level 3 makes a second pass with them. With
    // 34 catalogue entries that is 34 or 68 programs.
    std::vector<bool> blockModes = {false};
    if (level >= 3)
        blockModes.push_back(true);
    for (bool blocks : blockModes)
    {
        // The switch is global and is set before the inner loop, so each key and its shader texts
        // are made with this pass's setting.
        GetGraphicsCaps().gles.useUniformBuffers = blocks;
        int compiled = 0;
        for (const FFCatalogueEntry& entry : GetFFKeyCatalogue())
        {
            // A new string for each entry, so a message cannot carry over from an earlier failure.
            std::string failure;
            // The program is a temporary that dies with this test, so one catalogue program exists
            // at a time.
            if (BuildFFProgram(BuildCatalogueKey(entry), glslVersion, &failure) != nullptr)
                ++compiled;
            else
            {
                // Failures add up over both passes, while the compiled count starts again at 0 for
                // each.
                ++failed;
                std::printf("ff es%d %s%s: %s FAILED\n", level, entry.name.c_str(), blocks ? " (uniform blocks)" : "",
                            failure.c_str());
            }
        }
        std::printf("ff es%d%s: %d of %zu fixed-function programs compiled and linked at GLSL %d\n", level,
                    blocks ? " (uniform blocks)" : "", compiled, GetFFKeyCatalogue().size(), glslVersion);
    }
    // Leaves the switch off for whatever runs next, whichever passes were made.
    GetGraphicsCaps().gles.useUniformBuffers = false;
    return failed;
}

// A textured, tinted program of each kind; the cache run builds it and its fog variants.
const char kCacheProgramES100[] = "!!GLES\n"
                                  "varying mediump vec2 uv;\n"
                                  "#ifdef VERTEX\n"
                                  "uniform highp mat4 glstate_matrix_mvp;\n"
                                  "attribute highp vec4 _glesVertex;\n"
                                  "attribute mediump vec4 _glesMultiTexCoord0;\n"
                                  "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; uv = "
                                  "_glesMultiTexCoord0.xy; }\n"
                                  "#endif\n"
                                  "#ifdef FRAGMENT\n"
                                  "uniform lowp vec4 _Tint;\n"
                                  "uniform sampler2D _MainTex;\n"
                                  "void main() { gl_FragColor = texture2D(_MainTex, uv) * _Tint; }\n"
                                  "#endif\n";
// The same drawing in GLSL ES 3.00, where attribute, varying and gl_FragColor are gone: uv is
// declared separately as out and in, and the fragment stage names its own output.
const char kCacheProgramES300[] = "!!GLES3\n"
                                  "#version 300 es\n"
                                  "#ifdef VERTEX\n"
                                  "uniform highp mat4 glstate_matrix_mvp;\n"
                                  "in highp vec4 _glesVertex;\n"
                                  "in mediump vec4 _glesMultiTexCoord0;\n"
                                  "out mediump vec2 uv;\n"
                                  "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; uv = "
                                  "_glesMultiTexCoord0.xy; }\n"
                                  "#endif\n"
                                  "#ifdef FRAGMENT\n"
                                  "uniform lowp vec4 _Tint;\n"
                                  "uniform sampler2D _MainTex;\n"
                                  "in mediump vec2 uv;\n"
                                  "out lowp vec4 _glesFragColor;\n"
                                  "void main() { _glesFragColor = texture(_MainTex, uv) * _Tint; }\n"
                                  "#endif\n";

/// The program and its three fog variants through the cache (when the
/// driver lets it be on); false when one of them failed.
bool ProbeProgramCache(int level, const std::string& folder)
{
    // The result decides just what is printed and whether files are counted; the programs are
    // built either way.
    const bool on = InitProgramBinaryCacheInFolder(GetGraphicsCaps(), folder);
    // Reset right before the build, so that the printed count covers this program and its variants
    // alone.
    ResetGLSLCompileCount();
    const std::string text = level >= 3 ? kCacheProgramES300 : kCacheProgramES100;
    // Skips the leading tag, "!!GLES3" with 7 characters or "!!GLES" with 6; the source passed on
    // begins at the line break after it.
    const size_t prefix = level >= 3 ? 7 : 6;
    GpuProgramCreateInfo info;
    GlslGpuProgramGLES program(text.substr(prefix), info);
    bool ok = program.IsSupported();
    int variants = 0;
    // Stops at the first fog mode that fails, and does not start at all when the base program is
    // unsupported.
    for (int mode = kFogLinear; mode < kFogModeCount && ok; ++mode)
    {
        GpuProgramParameters params;
        // Success means getting back the very mode that was asked for; any other value counts as a
        // failure.
        ok = program.GetFogVariant(mode, params, &info) == mode;
        variants += ok;
    }
    size_t files = 0;
    std::error_code error;
    if (on)
    {
        // The error code overload keeps a folder that cannot be opened from throwing; the count
        // then stays 0.
        for (const auto& entry : std::filesystem::directory_iterator(GetProgramBinaryCacheFolder(), error))
            files += entry.is_regular_file();
    }
    // When everything worked, the count is the base program plus its variants, 4 in all; after any
    // failure it is printed as 0.
    std::printf("cache es%d: %s, %d programs built, %llu stages compiled, %zu files in the cache\n", level,
                on ? "on" : "off", ok ? 1 + variants : 0, static_cast<unsigned long long>(GetGLSLCompileCount()),
                files);
    ShutdownProgramBinaryCache();
    return ok;
}
} // namespace

// Runs the levels one after another, each in its own context. A level that fails is counted and
// the next one still runs. Exit code 2 means bad options, and 1 a missing display or any counted
// failure.
int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options))
        return 2;
    // Set once, before the first context exists, so the same names are hidden at each level.
    GLES::SetHiddenExtensions(options.hidden);
    if (!HostOpenGLES::StartGLDisplay(HostOpenGLES::GLDisplayOptions{}))
    {
        ErrorString("gfx_probe: no EGL display can be made here");
        return 1;
    }
    int failures = 0;
    for (int level : options.levels)
    {
        std::unique_ptr<HostOpenGLES::GLContext> context = HostOpenGLES::GLContext::Create(level);
        // On this path the unique_ptr releases a context that was created but could not be made
        // current.
        if (context == nullptr || !HostOpenGLES::GLContext::SetCurrent(context.get()))
        {
            ErrorString(FormatString("gfx_probe: no OpenGL ES %d context", level));
            ++failures;
            continue;
        }
        // GL state tracked for the previous level's context says nothing about this new one, so it
        // is dropped before any GL work here.
        GetGLProgramState().Invalidate();
        std::printf("== OpenGL ES %d context\n", level);
        // Flushed now so that the heading is already out if the driver ends the process during the
        // steps below.
        std::fflush(stdout);
        if (!FillGraphicsCapsFromCurrentContext(level))
        {
            ErrorString("gfx_probe: the context gives no driver information");
            ++failures;
        }
        else if (!options.cacheFolder.empty())
        {
            // The cache run prints only its counts.
            ShutdownProgramBinaryCache();
            // The cache is shut down first so that ProbeProgramCache starts it afresh in the
            // folder from the command line. A failed run adds 1, however many programs it lost.
            failures += ProbeProgramCache(level, options.cacheFolder) ? 0 : 1;
        }
        else
        {
            // Reported before ProbeFixedFunction, which changes useUniformBuffers in these same
            // global capabilities.
            PrintGLESCapsReport(GetGraphicsCaps());
            PrintCaps(level);
            failures += ProbeFixedFunction(level);
        }
        std::fflush(stdout);
        // Done while the context is still current and on each path that reached it. In the cache
        // run this repeats an earlier shutdown, so the call has to tolerate repetition.
        ShutdownProgramBinaryCache();
        // Unbound before the unique_ptr destroys the context at the end of this pass.
        HostOpenGLES::GLContext::SetCurrent(nullptr);
    }
    // By now the loop has destroyed its contexts, so none outlives the display.
    HostOpenGLES::StopGLDisplay();
    // The count is folded into 0 or 1 because POSIX systems keep just the low 8 bits of an exit
    // status: 256 failures would read as 0.
    return failures == 0 ? 0 : 1;
}
