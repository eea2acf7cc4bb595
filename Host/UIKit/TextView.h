#pragma once
// A multi-line text input: the return key adds a line break.

#include "Host/UIKit/TextInputView.h"

namespace HostUIKit
{
class TextView : public TextInputView
{
public:
    explicit TextView(const Rect& frame) : TextInputView(frame) {}

    void InsertReturn() override { InsertText("\n"); }
};
} // namespace HostUIKit
