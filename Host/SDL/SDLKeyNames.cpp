/*
 * Names a key in two steps: codes that equal their own ASCII character become a one-character
 * string, and the rest are looked up in a fixed table. A code found in neither gives an empty
 * string, which SDLEventSource takes as a key not to report.
 */
#include "Host/SDL/SDLKeyNames.h"

#include <unordered_map>

namespace HostSDL
{
namespace
{
// Printable keys the engine names by their character: 33 to 36, 38 to 47,
// 58 to 64 and 91 to 96 ('%' and '{' to '~' have no name).
bool IsNamedCharacter(SDL_Keycode key)
{
    // The gap at 48 to 57 holds the digits, which KeyNameForSDLKey tests itself, and 96 stops just
    // short of 'a'. A comma, 44, passes; '%', 37, does not.
    return (key >= 33 && key <= 36) || (key >= 38 && key <= 47) || (key >= 58 && key <= 64) ||
           (key >= 91 && key <= 96);
}

const std::unordered_map<SDL_Keycode, const char*>& NamedKeys()
{
    // Built on the first call and shared from then on. Two codes may share one name, as with
    // "return" and "menu", so a name does not lead back to a single key.
    static const std::unordered_map<SDL_Keycode, const char*> names = {
        {SDLK_BACKSPACE, "backspace"},
        {SDLK_TAB, "tab"},
        {SDLK_CLEAR, "clear"},
        {SDLK_RETURN, "return"},
        {SDLK_RETURN2, "return"},
        {SDLK_PAUSE, "pause"},
        {SDLK_ESCAPE, "escape"},
        {SDLK_SPACE, "space"},
        {SDLK_DELETE, "delete"},
        {SDLK_KP_0, "[0]"},
        {SDLK_KP_1, "[1]"},
        {SDLK_KP_2, "[2]"},
        {SDLK_KP_3, "[3]"},
        {SDLK_KP_4, "[4]"},
        {SDLK_KP_5, "[5]"},
        {SDLK_KP_6, "[6]"},
        {SDLK_KP_7, "[7]"},
        {SDLK_KP_8, "[8]"},
        {SDLK_KP_9, "[9]"},
        {SDLK_KP_PERIOD, "[.]"},
        {SDLK_KP_DIVIDE, "[/]"},
        {SDLK_KP_MULTIPLY, "[*]"},
        {SDLK_KP_MINUS, "[-]"},
        {SDLK_KP_PLUS, "[+]"},
        {SDLK_KP_ENTER, "enter"},
        {SDLK_KP_EQUALS, "equals"},
        {SDLK_UP, "up"},
        {SDLK_DOWN, "down"},
        {SDLK_RIGHT, "right"},
        {SDLK_LEFT, "left"},
        {SDLK_INSERT, "insert"},
        {SDLK_HOME, "home"},
        {SDLK_END, "end"},
        {SDLK_PAGEUP, "page up"},
        {SDLK_PAGEDOWN, "page down"},
        {SDLK_F1, "f1"},
        {SDLK_F2, "f2"},
        {SDLK_F3, "f3"},
        {SDLK_F4, "f4"},
        {SDLK_F5, "f5"},
        {SDLK_F6, "f6"},
        {SDLK_F7, "f7"},
        {SDLK_F8, "f8"},
        {SDLK_F9, "f9"},
        {SDLK_F10, "f10"},
        {SDLK_F11, "f11"},
        {SDLK_F12, "f12"},
        {SDLK_F13, "f13"},
        {SDLK_F14, "f14"},
        {SDLK_F15, "f15"},
        {SDLK_NUMLOCKCLEAR, "numlock"},
        {SDLK_CAPSLOCK, "caps lock"},
        {SDLK_SCROLLLOCK, "scroll lock"},
        {SDLK_RSHIFT, "right shift"},
        {SDLK_LSHIFT, "left shift"},
        {SDLK_RCTRL, "right ctrl"},
        {SDLK_LCTRL, "left ctrl"},
        {SDLK_RALT, "right alt"},
        {SDLK_LALT, "left alt"},
        {SDLK_RGUI, "right cmd"},
        {SDLK_LGUI, "left cmd"},
        {SDLK_MODE, "alt gr"},
        {SDLK_HELP, "help"},
        {SDLK_PRINTSCREEN, "print screen"},
        {SDLK_SYSREQ, "sys req"},
        {SDLK_MENU, "menu"},
        {SDLK_APPLICATION, "menu"},
        {SDLK_POWER, "power"},
        {SDLK_UNDO, "undo"},
    };
    return names;
}
} // namespace

std::string KeyNameForSDLKey(SDL_Keycode key)
{
    // The range checks must come before the cast, since codes such as the arrow keys' do not fit
    // in a char. Space, tab and delete would fit but fail the checks on purpose of their word
    // names, and so reach the table.
    if ((key >= SDLK_a && key <= SDLK_z) || (key >= SDLK_0 && key <= SDLK_9) || IsNamedCharacter(key))
        return std::string(1, static_cast<char>(key));
    auto found = NamedKeys().find(key);
    // SDLK_F16, for example, is not in the table and gives "".
    return found == NamedKeys().end() ? std::string() : std::string(found->second);
}
} // namespace HostSDL
