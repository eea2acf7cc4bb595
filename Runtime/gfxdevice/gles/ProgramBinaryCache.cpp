/*
 * Keeps linked GL programs on disk and hands them back through glProgramBinary, which spares a
 * compile. Initialisation picks the folder and puts it in g_Folder; loading, storing and clearing
 * test that string first, so an empty one switches them off. Load and store derive the same path
 * from the two sources, and the layout the store writes is the one ParseProgramBinaryFile splits.
 * A load that returns false leaves the program for the caller to compile, after which it can be
 * stored for the next run.
 */
#include "Runtime/gfxdevice/gles/ProgramBinaryCache.h"

#include "Runtime/core/utilities/DataFolders.h"
#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/PathNameUtility.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/gfxdevice/gles/GLESEntryPoints.h"
#include "Runtime/objects/streaming/Sha1Hex.h"

#include <cstring>

namespace
{
std::string g_Folder;

constexpr char kCacheFolderName[] = "/VeltoShaderCache/";
constexpr size_t kFileNameLength = 32;

bool DriverBreaksBinaries(const std::string& renderer)
{
    return renderer.find("Immersion") != std::string::npos || renderer.find("GC1000") != std::string::npos;
}

std::string FilePath(const std::string& vertexSource, const std::string& fragmentSource)
{
    return JoinPath(g_Folder, GetProgramBinaryFileName(vertexSource, fragmentSource));
}
} // namespace

bool InitProgramBinaryCache(const GraphicsCaps& caps)
{
    return InitProgramBinaryCacheInFolder(caps, GetTemporaryCacheFolder());
}

bool InitProgramBinaryCacheInFolder(const GraphicsCaps& caps, const std::string& cachesFolder)
{
    // Clearing first means that each early return below leaves the cache off, even when an earlier
    // call had turned it on.
    g_Folder.clear();
    if (DriverBreaksBinaries(caps.rendererString))
        return false;
    const GLESEntryPoints& entries = GetGLESEntryPoints();
    if (entries.glGetProgramBinary == nullptr || entries.glProgramBinary == nullptr)
        return false;
    // Starts at 0 so that a query the driver rejects, which writes nothing, counts as having no
    // formats.
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (formats <= 0)
        return false;
    // Without a caches folder the path would be "/VeltoShaderCache/" at the
    // root, which ClearShaderCache would remove with all it holds.
    if (cachesFolder.empty())
    {
        WarningString("The program-binary cache is off: the application has no caches folder");
        return false;
    }
    const std::string folder = cachesFolder + kCacheFolderName;
    if (!DirectoryExists(folder) && !MakeDirectory(folder))
    {
        WarningString("The program-binary cache is off: its folder cannot be made at " + folder);
        return false;
    }
    // Set only once the folder exists, since a non-empty value lets the other functions read and
    // write there.
    g_Folder = folder;
    return true;
}

void ShutdownProgramBinaryCache()
{
    g_Folder.clear();
}

const std::string& GetProgramBinaryCacheFolder()
{
    return g_Folder;
}

void ClearShaderCache()
{
    if (g_Folder.empty())
        return;
    RemovePath(g_Folder);
    MakeDirectory(g_Folder);
}

// The digest covers the sources alone, not the driver, so a file written under another driver can
// be found too; the link status read after loading decides whether it is used. Of the 40 digits of
// a SHA-1 the first 32 are kept.
std::string GetProgramBinaryFileName(const std::string& vertexSource, const std::string& fragmentSource)
{
    // The NUL keeps ("ab", "c") and ("a", "bc") apart.
    std::string both = vertexSource;
    both.push_back('\0');
    both += fragmentSource;
    return Sha1Hex(both.data(), both.size()).substr(0, kFileNameLength);
}

// The result points into bytes and owns nothing, so that buffer must outlive file. Four bytes or
// fewer are refused because no binary would follow the code. On false, file is left as it was.
bool ParseProgramBinaryFile(const uint8_t* bytes, size_t size, ProgramBinaryFile& file)
{
    uint32_t format = 0;
    if (bytes == nullptr || size <= sizeof(format))
        return false;
    std::memcpy(&format, bytes, sizeof(format));
    file.format = format;
    file.binary = bytes + sizeof(format);
    file.binarySize = size - sizeof(format);
    return true;
}

bool LoadProgramBinaryFromCache(GLuint program, const std::string& vertexSource, const std::string& fragmentSource)
{
    const GLESEntryPoints& entries = GetGLESEntryPoints();
    if (g_Folder.empty() || entries.glProgramBinary == nullptr)
        return false;
    const std::string path = FilePath(vertexSource, fragmentSource);
    if (!FileExists(path))
        return false;
    std::string bytes;
    ProgramBinaryFile file;
    if (!ReadFileToString(path, bytes) ||
        !ParseProgramBinaryFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), file))
        return false;
    entries.glProgramBinary(program, file.format, file.binary, static_cast<GLsizei>(file.binarySize));
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    // A binary the driver refuses leaves an error behind; the program is compiled instead.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    return linked == GL_TRUE;
}

void StoreProgramBinaryInCache(GLuint program, const std::string& vertexSource, const std::string& fragmentSource)
{
    const GLESEntryPoints& entries = GetGLESEntryPoints();
    if (g_Folder.empty() || entries.glGetProgramBinary == nullptr)
        return;
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0)
        return;
    // The code goes in front, so the driver writes from the fifth byte on. With a length of 1000
    // the buffer has 1004 bytes; if the driver then writes 900, the resize below cuts it to 904
    // and no padding reaches the file.
    std::vector<uint8_t> bytes(sizeof(uint32_t) + static_cast<size_t>(length));
    GLenum format = 0;
    GLsizei written = 0;
    entries.glGetProgramBinary(program, length, &written, &format, bytes.data() + sizeof(uint32_t));
    if (written <= 0)
        return;
    const uint32_t code = format;
    std::memcpy(bytes.data(), &code, sizeof(code));
    bytes.resize(sizeof(code) + static_cast<size_t>(written));
    // Processes sharing the cache may store the same program at once.
    WriteBytesToFileReplacing(bytes.data(), bytes.size(), FilePath(vertexSource, fragmentSource));
}
