#include "Host/SDL/SDLLibrary.h"

#include "Runtime/core/utilities/DynamicLibrary.h"

#include <cassert>

namespace
{
DynamicLibraryLoad<SDLFunctions>& State()
{
    static DynamicLibraryLoad<SDLFunctions> state;
    return state;
}

bool Load(const std::string& name, SDLFunctions& functions, std::string& error)
{
    const std::string what = "the window system's library " + name;
    // Never closed: SDL's state and the windows it made live as long as the process.
    void* library = OpenDynamicLibrary(name, what, error);
    if (library == nullptr)
        return false;
    DynamicSymbols symbols(library);
#define VELTO_SDL_RESOLVE(name, field) symbols.Resolve(functions.field, "SDL_" #name);
    VELTO_SDL_FUNCTIONS(VELTO_SDL_RESOLVE)
#undef VELTO_SDL_RESOLVE
    return symbols.AllFound(what, error);
}
} // namespace

const SDLFunctions* GetSDL(std::string& error)
{
    return State().Get(kSDLLibraryName, &Load, error);
}

const SDLFunctions& LoadedSDL()
{
    const SDLFunctions& functions = State().Loaded();
    // Set once by the first load that succeeded and never cleared.
    assert(functions.pollEvent != nullptr);
    return functions;
}
