/*
 * Gives InputEvent value semantics around its one owned resource, the heap text of the command
 * name: copies duplicate it, and each event frees only its own.
 */
#include "Runtime/player/input/InputEvent.h"

#include <cstring>

namespace
{
char* DuplicateText(const char* text)
{
    if (text == nullptr)
        return nullptr;
    const size_t length = std::strlen(text);
    char* copy = new char[length + 1];
    // The extra byte carries the terminating zero: "Copy" has length 4 and takes 5 bytes.
    std::memcpy(copy, text, length + 1);
    return copy;
}
} // namespace

InputEvent::InputEvent(const InputEvent& other)
    : type(other.type), mousePosition(other.mousePosition), delta(other.delta), button(other.button),
      modifiers(other.modifiers), pressure(other.pressure), clickCount(other.clickCount),
      character(other.character), keyCode(other.keyCode), commandName(DuplicateText(other.commandName))
{
}

InputEvent& InputEvent::operator=(const InputEvent& other)
{
    if (this == &other)
        return *this;
    type = other.type;
    mousePosition = other.mousePosition;
    delta = other.delta;
    button = other.button;
    modifiers = other.modifiers;
    pressure = other.pressure;
    clickCount = other.clickCount;
    character = other.character;
    keyCode = other.keyCode;
    // Replaces the old text and frees it; a plain pointer copy would leave two events deleting the
    // same array.
    SetCommandName(other.commandName);
    return *this;
}

InputEvent::~InputEvent()
{
    delete[] commandName;
}

void InputEvent::SetCommandName(const char* name)
{
    // Copy first: name may be this event's own text.
    char* copy = DuplicateText(name);
    // A null name arrives here as a null copy, so the old text is freed and the pointer ends up
    // null.
    delete[] commandName;
    commandName = copy;
}
