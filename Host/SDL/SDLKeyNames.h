#pragma once
// SDL key codes to the engine's lower-case key names ("a", "space",
// "left shift", "[0]", "f1", ...). Keys the engine has no name for give "".

#include <SDL2/SDL_keycode.h>

#include <string>

namespace HostSDL
{
std::string KeyNameForSDLKey(SDL_Keycode key);
} // namespace HostSDL
