/*
 * Finds the video encoder library, checks that its table fits this program and hands that table
 * out. GetVideoEncoder passes Load to one process-wide state object, and
 * SetVideoEncoderLibraryPath resets that same object.
 */
#include "Host/Reelcast/VideoEncoderLibrary.h"

#include "Host/Foundation/HostFoundation.h"
#include "Runtime/core/utilities/DynamicLibrary.h"

namespace HostReelcast
{
namespace
{
struct LoadedEncoder
{
    const VideoEncoderTable* table = nullptr;
};

DynamicLibraryLoad<LoadedEncoder>& State()
{
    static DynamicLibraryLoad<LoadedEncoder> state;
    return state;
}

bool Load(const std::string& requested, LoadedEncoder& loaded, std::string& error)
{
    const std::string path = requested.empty() ? DefaultVideoEncoderLibraryPath() : requested;
    const std::string what = "the video encoder library " + path;
    // Never closed: encoders it handed out may still be writing.
    const LoadedObjects before;
    // The snapshot above must come before this call, or the new library would count as already
    // loaded when pages are dropped below.
    void* library = OpenDynamicLibrary(path, what, error);
    if (library == nullptr)
        return false;
    DynamicSymbols symbols(library);
    VideoEncoderEntry entry = nullptr;
    symbols.Resolve(entry, kVideoEncoderEntryName);
    if (!symbols.AllFound(what, error))
        return false;
    const VideoEncoderTable* table = entry();
    // The version is compared before open is read, since a table of another version may be laid
    // out differently.
    if (table == nullptr || table->version != kVideoEncoderTableVersion || table->open == nullptr)
    {
        error = what + " is of another build";
        return false;
    }
    // The entry set FFmpeg's codec list up, which reads each codec
    // library's code once.
    before.DropReadOnlyPagesOfThoseLoadedSince();
    // Set only after every check has passed, so a failed load leaves no table behind.
    loaded.table = table;
    return true;
}
} // namespace

std::string DefaultVideoEncoderLibraryPath()
{
    return HostFoundation::GetExecutableFolder() + "/../lib/" + kVideoEncoderLibraryName;
}

void SetVideoEncoderLibraryPath(const std::string& path)
{
    State().Reset(path);
}

const VideoEncoderTable* GetVideoEncoder(std::string& error)
{
    const LoadedEncoder* loaded = State().Get(std::string(), &Load, error);
    return loaded != nullptr ? loaded->table : nullptr;
}
} // namespace HostReelcast
