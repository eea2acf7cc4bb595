#pragma once
// A pointing device beside the touch screen (a mouse or a trackpad attached
// to the device): moves, button changes and wheel steps. Positions are
// key-window points. Events go to one handler (the shell feeds the engine's
// mouse state from it); with none set they are dropped. Main thread only.

#include "Host/UIKit/Geometry.h"

#include <functional>

namespace HostUIKit
{
enum class PointerEventKind
{
    Move,
    ButtonDown,
    ButtonUp,
    /// `wheel` holds the steps, positive away from the user.
    Wheel,
};

struct PointerEvent
{
    PointerEventKind kind = PointerEventKind::Move;
    /// 0 primary, 1 secondary, 2 middle; unused by Move and Wheel.
    int button = 0;
    Point location;
    float wheel = 0.0f;
};

using PointerHandler = std::function<void(const PointerEvent& event)>;
void SetPointerHandler(PointerHandler handler);
void DispatchPointerEvent(const PointerEvent& event);
} // namespace HostUIKit
