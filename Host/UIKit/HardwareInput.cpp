/*
 * Routes input to two independent file-wide targets: a stored function for keys and a borrowed
 * responder pointer for text. Input that arrives while its target is unset, and empty key names or
 * text, is dropped rather than queued.
 */
#include "Host/UIKit/HardwareInput.h"

namespace HostUIKit
{
namespace
{
HardwareKeyHandler g_KeyHandler;
// Not owned: a responder must be replaced or cleared here before it is destroyed.
TextInputResponder* g_FirstResponder = nullptr;
} // namespace

void SetHardwareKeyHandler(HardwareKeyHandler handler)
{
    g_KeyHandler = std::move(handler);
}

void DispatchHardwareKey(const std::string& keyName, bool down)
{
    if (g_KeyHandler && !keyName.empty())
        g_KeyHandler(keyName, down);
}

void SetFirstResponder(TextInputResponder* responder)
{
    g_FirstResponder = responder;
}

TextInputResponder* GetFirstResponder()
{
    return g_FirstResponder;
}

void DispatchTextInput(const std::string& utf8)
{
    if (g_FirstResponder && !utf8.empty())
        g_FirstResponder->InsertText(utf8);
}

void DispatchTextBackspace()
{
    if (g_FirstResponder)
        g_FirstResponder->DeleteBackward();
}

void DispatchTextReturn()
{
    if (g_FirstResponder)
        g_FirstResponder->InsertReturn();
}
} // namespace HostUIKit
