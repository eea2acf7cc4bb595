#pragma once
// The program-binary cache: linked programs kept on disk so later runs load
// them instead of compiling. One file per program variant in the folder
// "VeltoShaderCache" of the application's caches folder, named by a digest
// of that variant's vertex and fragment sources, so fog variants have files
// of their own. A file holds the driver's 32-bit binary format code and then
// the binary exactly as the driver gave it. Main thread.

#include "Runtime/gfxdevice/gles/GLESIncludes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct GraphicsCaps;

/// Decides at device start-up whether the cache is used and makes its folder
/// in the caches folder. Off for drivers known to break it, without the
/// program-binary entry points, without a binary format, or when there is no
/// caches folder.
bool InitProgramBinaryCache(const GraphicsCaps& caps);
/// The same with the caches folder given: an empty one turns the cache off.
bool InitProgramBinaryCacheInFolder(const GraphicsCaps& caps, const std::string& cachesFolder);
/// The cache is off from now on (a device went away; tests).
void ShutdownProgramBinaryCache();

/// The cache folder ("<caches>/VeltoShaderCache/"), empty while the cache is off.
const std::string& GetProgramBinaryCacheFolder();

/// Removes the cache folder with everything in it and makes it again; nothing
/// while the cache is off. What scripts' Handheld.ClearShaderCache calls.
void ClearShaderCache();

/// The file name of a variant: 32 hexadecimal digits of a digest of both sources.
std::string GetProgramBinaryFileName(const std::string& vertexSource, const std::string& fragmentSource);

/// A cache file read back: the format code and where its binary starts.
struct ProgramBinaryFile
{
    GLenum format = 0;
    const uint8_t* binary = nullptr;
    size_t binarySize = 0;
};
/// Splits a file's bytes; false for a file too short to hold a binary.
bool ParseProgramBinaryFile(const uint8_t* bytes, size_t size, ProgramBinaryFile& file);

/// Loads the variant's cached binary into program; false when the cache is
/// off, there is no file, the file is short or the driver refuses the binary
/// (the caller compiles then).
bool LoadProgramBinaryFromCache(GLuint program, const std::string& vertexSource, const std::string& fragmentSource);
/// Writes the linked program's binary to the variant's file; failures are
/// ignored (the next run compiles again).
void StoreProgramBinaryInCache(GLuint program, const std::string& vertexSource, const std::string& fragmentSource);
