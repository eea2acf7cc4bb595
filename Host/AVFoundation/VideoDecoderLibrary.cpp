#include "Host/AVFoundation/VideoDecoderLibrary.h"

#include "Host/Foundation/HostFoundation.h"
#include "Runtime/core/utilities/DynamicLibrary.h"

namespace HostAVFoundation
{
namespace
{
struct LoadedDecoder
{
    const VideoDecoderTable* table = nullptr;
};

DynamicLibraryLoad<LoadedDecoder>& State()
{
    static DynamicLibraryLoad<LoadedDecoder> state;
    return state;
}

/// Loads from `requested`, or from beside the player when it is empty.
bool Load(const std::string& requested, LoadedDecoder& loaded, std::string& error)
{
    const std::string path = requested.empty() ? DefaultVideoDecoderLibraryPath() : requested;
    const std::string what = "the video decoder library " + path;
    // Never closed: the files it opened hand out its code for as long as they live.
    const LoadedObjects before;
    void* library = OpenDynamicLibrary(path, what, error);
    if (library == nullptr)
        return false;
    DynamicSymbols symbols(library);
    VideoDecoderEntry entry = nullptr;
    symbols.Resolve(entry, kVideoDecoderEntryName);
    if (!symbols.AllFound(what, error))
        return false;
    const VideoDecoderTable* table = entry();
    if (table == nullptr || table->version != kVideoDecoderTableVersion || table->probe == nullptr ||
        table->open == nullptr)
    {
        error = what + " is of another build";
        return false;
    }
    // The entry set FFmpeg's codec list up, which reads each codec
    // library's code once.
    before.DropReadOnlyPagesOfThoseLoadedSince();
    loaded.table = table;
    return true;
}
} // namespace

std::string DefaultVideoDecoderLibraryPath()
{
    return HostFoundation::GetExecutableFolder() + "/../lib/" + kVideoDecoderLibraryName;
}

void SetVideoDecoderLibraryPath(const std::string& path)
{
    State().Reset(path);
}

const VideoDecoderTable* GetVideoDecoder(std::string& error)
{
    // The default path is worked out by the load, once, not on every call.
    const LoadedDecoder* loaded = State().Get(std::string(), &Load, error);
    return loaded != nullptr ? loaded->table : nullptr;
}
} // namespace HostAVFoundation
