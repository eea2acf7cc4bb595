#pragma once
// Orientation helpers of the shell: an interface orientation as the engine's
// screen orientation and mask bit, the rotation of a view for an
// orientation, and turning a view to it. Main thread only.

#include "Host/UIKit/AffineTransform.h"

namespace HostUIKit
{
class View;
class ViewController;
} // namespace HostUIKit

/// Interface orientation 1..4 gives engine orientation 1..4 and the mask bit
/// 1, 2, 4 or 8; anything else gives 1 and 1. `maskOut` may be null.
int ConvertToEngineOrientation(int interfaceOrientation, int* maskOut = nullptr);

/// 2 turns by pi, 3 by +pi/2, 4 by -pi/2; anything else is the identity.
HostUIKit::AffineTransform TransformForOrientation(int orientation);

/// Turns `view` to the orientation: its rotation becomes the orientation's,
/// and its bounds (origin 0, 0) the old size carried through the change, so a
/// quarter turn swaps width and height. The controller is not consulted.
void OrientView(HostUIKit::ViewController* controller, HostUIKit::View* view, int orientation);
