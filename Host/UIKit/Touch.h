#pragma once
// One finger on the screen, as the view system reports it. A touch keeps its
// identity (its address) from Began to Ended or Cancelled; the touch set of a
// callback and the event's allTouches hold pointers to the live touches.

#include "Host/UIKit/Geometry.h"

#include <vector>

namespace HostUIKit
{
class View;

enum TouchPhase
{
    kTouchBegan = 0,
    kTouchMoved = 1,
    kTouchStationary = 2,
    kTouchEnded = 3,
    kTouchCancelled = 4,
};

class Touch
{
public:
    TouchPhase phase = kTouchBegan;
    /// Seconds on the host clock (HostFoundation::AbsoluteTime) of the last change.
    double timestamp = 0.0;
    int tapCount = 1;
    /// The view the touch began in; it keeps receiving the touch.
    View* view = nullptr;
    /// Location and previous location in the window's coordinates (points).
    Point windowLocation;
    Point previousWindowLocation;

    /// The location converted into the coordinates of `inView` (its window
    /// space when null).
    Point LocationInView(const View* inView) const;
    Point PreviousLocationInView(const View* inView) const;
};

/// The touches of one callback, in delivery order.
using TouchSet = std::vector<Touch*>;

struct TouchEvent
{
    /// Every touch currently on the screen, this callback's included.
    TouchSet allTouches;
    double timestamp = 0.0;
};
} // namespace HostUIKit
