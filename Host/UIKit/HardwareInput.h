#pragma once
// Keys of a hardware keyboard and typed text. Keys go to one handler (the
// shell sets the engine's key state from it), named by the engine's
// lower-case key names ("a", "left", "space", "return", "left shift", ...).
// Typed text goes to the first responder, the text view of the on-screen
// keyboard when one is shown. Main thread only.

#include <functional>
#include <string>

namespace HostUIKit
{
using HardwareKeyHandler = std::function<void(const std::string& keyName, bool down)>;
void SetHardwareKeyHandler(HardwareKeyHandler handler);
void DispatchHardwareKey(const std::string& keyName, bool down);

class TextInputResponder
{
public:
    virtual ~TextInputResponder() = default;
    virtual void InsertText(const std::string& utf8) = 0;
    virtual void DeleteBackward() = 0;
    /// The return key.
    virtual void InsertReturn() = 0;
};
/// Null: nothing receives text.
void SetFirstResponder(TextInputResponder* responder);
TextInputResponder* GetFirstResponder();
void DispatchTextInput(const std::string& utf8);
void DispatchTextBackspace();
void DispatchTextReturn();
} // namespace HostUIKit
