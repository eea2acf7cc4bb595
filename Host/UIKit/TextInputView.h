#pragma once
// What the text field and the text view share: the edited text, the input
// traits and the first-responder state. Becoming the first responder brings
// up the platform keyboard and routes typed text here; resigning sends it
// away. Main thread only.

#include "Host/UIKit/HardwareInput.h"
#include "Host/UIKit/TextInputTraits.h"
#include "Host/UIKit/View.h"

#include <string>

namespace HostUIKit
{
class TextInputView : public View, public TextInputResponder
{
public:
    explicit TextInputView(const Rect& frame);
    /// Resigns first, so no text goes to a destroyed input.
    ~TextInputView() override;

    /// UTF-8.
    const std::string& GetText() const { return m_Text; }
    void SetText(const std::string& text) { m_Text = text; }

    TextInputTraits traits;
    /// The system font's size in points.
    float fontSize = 17.0f;

    /// Takes the typed text and brings up (or re-lays out) the keyboard; true.
    bool BecomeFirstResponder();
    /// Gives up the typed text and sends the keyboard away; nothing when this
    /// is not the first responder.
    void ResignFirstResponder();
    bool IsFirstResponder() const;

    void InsertText(const std::string& utf8) override;
    /// Removes the last character (a whole UTF-8 sequence).
    void DeleteBackward() override;

private:
    std::string m_Text;
};
} // namespace HostUIKit
