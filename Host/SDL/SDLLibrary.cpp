#include "Host/SDL/SDLLibrary.h"

#include <dlfcn.h>

#include <cassert>
#include <mutex>

namespace
{
struct SDLLoadState
{
    std::mutex lock;
    bool tried = false;
    bool loaded = false;
    SDLFunctions functions{};
    std::string error;
};

SDLLoadState& State()
{
    static SDLLoadState state;
    return state;
}

bool Load(SDLFunctions& functions, std::string& error)
{
    const std::string what = std::string("the window system's library ") + kSDLLibraryName;
    // Never closed: SDL's state and the windows it made live as long as the process.
    void* library = dlopen(kSDLLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
    {
        const char* reason = dlerror();
        error = what + " cannot be loaded: " + (reason != nullptr ? reason : "unknown reason");
        return false;
    }
    const char* missing = nullptr;
#define VELTO_SDL_RESOLVE(name, field)                                                                                 \
    functions.field = reinterpret_cast<decltype(functions.field)>(dlsym(library, "SDL_" #name));                       \
    if (functions.field == nullptr && missing == nullptr)                                                              \
        missing = "SDL_" #name;
    VELTO_SDL_FUNCTIONS(VELTO_SDL_RESOLVE)
#undef VELTO_SDL_RESOLVE
    if (missing != nullptr)
    {
        error = what + " has no " + missing;
        return false;
    }
    return true;
}
} // namespace

const SDLFunctions* GetSDL(std::string& error)
{
    SDLLoadState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    if (!state.tried)
    {
        state.tried = true;
        state.loaded = Load(state.functions, state.error);
    }
    if (!state.loaded)
    {
        error = state.error;
        return nullptr;
    }
    return &state.functions;
}

const SDLFunctions& LoadedSDL()
{
    SDLLoadState& state = State();
    // Set once by the first load that succeeded and never cleared.
    assert(state.functions.pollEvent != nullptr);
    return state.functions;
}
