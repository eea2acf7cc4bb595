/*
 * Keeps the edited text and pairs the first-responder slot with the keyboard. The slot changes
 * before the keyboard shows or hides, so observers of its notifications already see the new state.
 */
#include "Host/UIKit/TextInputView.h"

#include "Host/UIKit/SystemKeyboard.h"

namespace HostUIKit
{
TextInputView::TextInputView(const Rect& frame) : View(frame)
{
}

TextInputView::~TextInputView()
{
    ResignFirstResponder();
}

bool TextInputView::BecomeFirstResponder()
{
    SetFirstResponder(this);
    SystemKeyboard::Shared().Show();
    return true;
}

void TextInputView::ResignFirstResponder()
{
    // Without this check, destroying an unfocused input would take the keyboard from another one.
    if (!IsFirstResponder())
        return;
    SetFirstResponder(nullptr);
    SystemKeyboard::Shared().Hide();
}

bool TextInputView::IsFirstResponder() const
{
    return GetFirstResponder() == static_cast<const TextInputResponder*>(this);
}

void TextInputView::InsertText(const std::string& utf8)
{
    m_Text += utf8;
}

void TextInputView::DeleteBackward()
{
    // Continuation bytes (10xxxxxx) belong to the character before them.
    while (!m_Text.empty() && (static_cast<unsigned char>(m_Text.back()) & 0xC0) == 0x80)
        m_Text.pop_back();
    // Drops the lead byte: of C3 A9 the loop removed A9, and C3 goes here.
    if (!m_Text.empty())
        m_Text.pop_back();
}
} // namespace HostUIKit
