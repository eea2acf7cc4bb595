#pragma once
// A single-line text input with a placeholder, a border and a clear button.
// The return key asks the delegate's `shouldReturn` slot; it never adds a
// line break.

#include "Host/UIKit/TextInputView.h"

#include <functional>
#include <string>

namespace HostUIKit
{
enum TextBorderStyle
{
    kTextBorderNone = 0,
    kTextBorderLine = 1,
    kTextBorderBezel = 2,
    kTextBorderRoundedRect = 3,
};

enum TextFieldViewMode
{
    kTextFieldViewModeNever = 0,
    kTextFieldViewModeWhileEditing = 1,
    kTextFieldViewModeUnlessEditing = 2,
    kTextFieldViewModeAlways = 3,
};

class TextField : public TextInputView
{
public:
    explicit TextField(const Rect& frame) : TextInputView(frame) {}

    std::string placeholder;
    int borderStyle = kTextBorderNone;
    int clearButtonMode = kTextFieldViewModeNever;

    /// The delegate's answer to the return key; empty: nothing happens.
    std::function<bool()> shouldReturn;

    void InsertReturn() override;
};
} // namespace HostUIKit
