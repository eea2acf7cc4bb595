#include "Host/AVFoundation/VideoDecoderLibrary.h"

#include "Host/Foundation/HostFoundation.h"

#include <dlfcn.h>
#include <mutex>

namespace HostAVFoundation
{
namespace
{
struct LoadState
{
    std::mutex lock;
    std::string path;
    bool tried = false;
    const VideoDecoderTable* table = nullptr;
    std::string error;
};

LoadState& State()
{
    static LoadState state;
    return state;
}

const VideoDecoderTable* Load(const std::string& path, std::string& error)
{
    const std::string what = "the video decoder library " + path;
    // Never closed: the files it opened hand out its code for as long as they live.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
    {
        const char* reason = dlerror();
        error = what + " cannot be loaded: " + (reason != nullptr ? reason : "unknown reason");
        return nullptr;
    }
    void* symbol = dlsym(library, kVideoDecoderEntryName);
    if (symbol == nullptr)
    {
        error = what + " has no " + kVideoDecoderEntryName;
        return nullptr;
    }
    const VideoDecoderTable* table = reinterpret_cast<VideoDecoderEntry>(symbol)();
    if (table == nullptr || table->version != kVideoDecoderTableVersion || table->probe == nullptr ||
        table->open == nullptr)
    {
        error = what + " is of another build";
        return nullptr;
    }
    return table;
}
} // namespace

std::string DefaultVideoDecoderLibraryPath()
{
    return HostFoundation::GetExecutableFolder() + "/../lib/" + kVideoDecoderLibraryName;
}

void SetVideoDecoderLibraryPath(const std::string& path)
{
    LoadState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    state.path = path;
    state.tried = false;
    state.table = nullptr;
    state.error.clear();
}

const VideoDecoderTable* GetVideoDecoder(std::string& error)
{
    LoadState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    if (!state.tried)
    {
        state.tried = true;
        state.table = Load(state.path.empty() ? DefaultVideoDecoderLibraryPath() : state.path, state.error);
    }
    if (state.table == nullptr)
        error = state.error;
    return state.table;
}
} // namespace HostAVFoundation
