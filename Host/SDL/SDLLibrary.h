#pragma once
// SDL, loaded with dlopen when a window or its events are first wanted rather
// than linked: a headless run maps none of SDL and of the audio, X11, Wayland
// and D-Bus libraries it pulls in. The table holds the SDL functions the
// stand-ins call, typed from SDL's own declarations.

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <string>

#define VELTO_SDL_FUNCTIONS(X)                                                                                         \
    X(AddEventWatch, addEventWatch)                                                                                    \
    X(CloseAudioDevice, closeAudioDevice)                                                                              \
    X(CreateWindow, createWindow)                                                                                      \
    X(DelEventWatch, delEventWatch)                                                                                    \
    X(DestroyWindow, destroyWindow)                                                                                    \
    X(DisableScreenSaver, disableScreenSaver)                                                                          \
    X(EnableScreenSaver, enableScreenSaver)                                                                            \
    X(GameControllerClose, gameControllerClose)                                                                        \
    X(GameControllerGetJoystick, gameControllerGetJoystick)                                                            \
    X(GameControllerName, gameControllerName)                                                                          \
    X(GameControllerOpen, gameControllerOpen)                                                                          \
    X(GetError, getError)                                                                                              \
    X(GetNumAudioDevices, getNumAudioDevices)                                                                          \
    X(GetWindowFromID, getWindowFromID)                                                                                \
    X(GetWindowSize, getWindowSize)                                                                                    \
    X(GetWindowWMInfo, getWindowWMInfo)                                                                                \
    X(InitSubSystem, initSubSystem)                                                                                    \
    X(JoystickInstanceID, joystickInstanceID)                                                                          \
    X(OpenAudioDevice, openAudioDevice)                                                                                \
    X(PauseAudioDevice, pauseAudioDevice)                                                                              \
    X(PollEvent, pollEvent)                                                                                            \
    X(PushEvent, pushEvent)                                                                                            \
    X(Quit, quit)                                                                                                      \
    X(QuitSubSystem, quitSubSystem)                                                                                    \
    X(StartTextInput, startTextInput)                                                                                  \
    X(StopTextInput, stopTextInput)                                                                                    \
    X(WasInit, wasInit)

/// SDL_Name as name (X11's headers define some of SDL's names as macros).
struct SDLFunctions
{
#define VELTO_SDL_FIELD(name, field) decltype(&SDL_##name) field;
    VELTO_SDL_FUNCTIONS(VELTO_SDL_FIELD)
#undef VELTO_SDL_FIELD
};

/// The library's soname, found on the loader's usual path.
inline constexpr const char* kSDLLibraryName = "libSDL2-2.0.so.0";

/// SDL's functions, the library loaded on the first call (any thread); null
/// with the reason when it cannot be, and the same reason on every later call.
const SDLFunctions* GetSDL(std::string& error);
/// The table of a load that succeeded before; only for code that runs after one.
const SDLFunctions& LoadedSDL();
