/*
 * Fills the capability record from the current context. Each device's step first makes a table of
 * entry points current, then stores the multisample findings, then calls InitGLESCaps, and turns
 * to program binaries last. That order matters, because InitGLESCaps reads both the table and the
 * multisample flags.
 */
#include "Runtime/gfxdevice/gles/GLESCaps.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/gfxdevice/gles/GLESEntryPoints.h"
#include "Runtime/gfxdevice/gles/GLESExtensions.h"
#include "Runtime/gfxdevice/gles/GLESIncludes.h"
#include "Runtime/gfxdevice/gles/ProgramBinaryCache.h"
#include "Runtime/core/os/PlatformServices.h"

#include <cstring>
#include <sstream>
#include <vector>

namespace
{
bool g_ForcePowerVR = true;

std::string DriverString(GLenum name)
{
    // glGetString gives null on an error, and building a std::string from null is undefined, hence
    // the fixed text.
    const GLubyte* text = glGetString(name);
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text)) : std::string("<unknown>");
}

void ApplyMultisample(GraphicsCaps& caps, const GLESMultisampleSupport& support)
{
    caps.gles.hasMultisampleResolve = support.resolve;
    caps.gles.hasMultisampleRenderToTexture = support.renderToTexture;
    caps.gles.maxSamplesQuery = support.maxSamplesQuery;
    caps.gles.hasMultisample = support.resolve || support.renderToTexture;
}
} // namespace

std::string GetDriverVersionFromVersionString(const std::string& version)
{
    std::istringstream stream(version);
    std::vector<std::string> words;
    // The count is tested before the read, so a fourth word stays in the stream for getline below.
    for (std::string word; words.size() < 3 && stream >> word;)
        words.push_back(word);
    // rfind with position 0 tests only for a prefix. "OpenGL ES 3.0 build 7" gives "build 7",
    // while "OpenGL ES 3.0" passes here but leaves no rest and gives "n/a".
    if (words.size() < 3 || words[0] != "OpenGL" || words[1].rfind("ES", 0) != 0 || words[2].empty() ||
        words[2][0] < '0' || words[2][0] > '9')
        return "n/a";
    std::string rest;
    std::getline(stream, rest);
    const size_t first = rest.find_first_not_of(" \t");
    return first == std::string::npos ? std::string("n/a") : rest.substr(first);
}

int FindInString(const std::string& text, const char* what, int start, int length)
{
    if (what == nullptr || start < 0 || static_cast<size_t>(start) > text.size())
        return -1;
    // The text is cut at the end but not at the start, so the result counts from the beginning of
    // text. The whole match has to fit: "reno" in "Adreno" from 2 is found with length 4, but not
    // with length 3.
    const size_t end = length < 0 ? text.size() : std::min(text.size(), static_cast<size_t>(start) + length);
    const size_t found = text.substr(0, end).find(what, static_cast<size_t>(start));
    return found == std::string::npos ? -1 : static_cast<int>(found);
}

void SetForcePowerVRFlag(bool force)
{
    g_ForcePowerVR = force;
}

void InitGLESCaps(GraphicsCaps& caps)
{
    caps.rendererString = DriverString(GL_RENDERER);
    caps.vendorString = DriverString(GL_VENDOR);
    caps.versionString = DriverString(GL_VERSION);
    caps.driverString = GetDriverVersionFromVersionString(caps.versionString);
    caps.gles.fullVersion = caps.versionString;
    caps.videoMemoryMB = VideoMemoryMBForSystemMemory(GetPhysicalMemoryMB());
    caps.gles.maxVertexAttributes = DriverInteger(GL_MAX_VERTEX_ATTRIBS);
    caps.maxVaryingVectors = DriverInteger(GL_MAX_VARYING_VECTORS);
    caps.gles.maxVertexTextureUnits = DriverInteger(GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS);
    caps.gles.maxSamples = 0;
    // Needs ApplyMultisample to have run. Each extension has its own enum for the limit;
    // GL_MAX_SAMPLES is asked when none was recorded.
    if (caps.gles.hasMultisample)
        caps.gles.maxSamples =
            DriverInteger(caps.gles.maxSamplesQuery != 0 ? caps.gles.maxSamplesQuery : GL_MAX_SAMPLES);

    const std::string& renderer = caps.rendererString;
    caps.gles.isPowerVR = FindInString(renderer, "PowerVR") >= 0;
    caps.gles.isMali = FindInString(renderer, "Mali") >= 0;
    caps.gles.isAdreno = FindInString(renderer, "Adreno") >= 0;
    caps.gles.isTegra = FindInString(renderer, "Tegra") >= 0;
    // Only adds the flag: an Adreno renderer then has both isAdreno and isPowerVR set.
    if (g_ForcePowerVR)
        caps.gles.isPowerVR = true;

    caps.gles.clearFrameAtStart = true;
    const GLESEntryPoints& entries = GetGLESEntryPoints();
    // A lookup can return an address for a function the driver does not support, so the extension
    // name is tested as well as the pointers.
    caps.gles.hasDebugMarkers = GLES::QueryExtension("GL_EXT_debug_marker") && entries.glPushGroupMarker != nullptr &&
                                entries.glPopGroupMarker != nullptr;
    caps.gles.hasAlphaTestQCOM = GLES::QueryExtension("GL_QCOM_alpha_test") && entries.glAlphaFuncQCOM != nullptr;
    caps.gles.hasDebugOutput = GLES::QueryExtension("GL_KHR_debug") && entries.glDebugMessageControl != nullptr &&
                               entries.glDebugMessageCallback != nullptr;
    caps.gles.useMapBufferForWrites = false;
    caps.gles.keepDynamicGeometryInBuffers = false;
}

void PrintGLESCapsReport(const GraphicsCaps& caps, bool withExtensions)
{
    PrintConsole("Renderer: %s\n", caps.rendererString.c_str());
    PrintConsole("Vendor:   %s\n", caps.vendorString.c_str());
    PrintConsole("Version:  %s\n", caps.versionString.c_str());
    if (!withExtensions)
        return;
    const std::string extensions = GLES::GetExtensionString();
    if (glGetString(GL_EXTENSIONS) == nullptr)
        PrintConsole("glGetString(GL_EXTENSIONS) - failure");
    else
        PrintConsoleLines(extensions.c_str(), -1);
}

// Loading comes before detection because it clears the table that detection writes its storage
// entry into.
void InitGLES20ExtensionCaps(GraphicsCaps& caps)
{
    LoadGLESExtensionEntryPoints();
    ApplyMultisample(caps, DetectGLESMultisampleExtensions());
    InitGLESCaps(caps);
    caps.gles.halfFloatType = GL_HALF_FLOAT_OES;
    const GLESEntryPoints& entries = GetGLESEntryPoints();
    caps.gles.hasProgramBinary = GLES::QueryExtension("GL_OES_get_program_binary") &&
                                 entries.glGetProgramBinary != nullptr && entries.glProgramBinary != nullptr;
    // Comes last so the cache gets a record with the driver strings and hasProgramBinary already
    // filled in.
    caps.gles.useProgramBinaryCache = InitProgramBinaryCache(caps);
}

void InitGLES30SharedCaps(GraphicsCaps& caps)
{
    SetGLES30CoreEntryPoints();
    GLESMultisampleSupport support;
    support.resolve = true;
    support.maxSamplesQuery = GL_MAX_SAMPLES;
    ApplyMultisample(caps, support);
    InitGLESCaps(caps);
    caps.gles.halfFloatType = GL_HALF_FLOAT;
    caps.gles.hasProgramBinary = true;
    caps.gles.useProgramBinaryCache = InitProgramBinaryCache(caps);
}

int DriverInteger(GLenum name)
{
    // A refused query leaves this at 0. The loop below is bounded because glGetError may go on
    // reporting errors when the context is lost.
    GLint value = 0;
    glGetIntegerv(name, &value);
    // A query the driver refuses must not leave its error to the next GL call.
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i)
    {
    }
    return value;
}
