/*
 * Maps interface orientations to engine values and rotations, and turns views by combining the
 * two.
 */
#include "Classes/UI/OrientationSupport.h"

#include "Host/UIKit/View.h"

#include <cmath>
#include <numbers>

int ConvertToEngineOrientation(int interfaceOrientation, int* maskOut)
{
    int orientation = 1;
    int mask = 1;
    if (interfaceOrientation >= 1 && interfaceOrientation <= 4)
    {
        orientation = interfaceOrientation;
        // Orientation 3 gives 1 << 2, which is 4.
        mask = 1 << (interfaceOrientation - 1);
    }
    if (maskOut != nullptr)
        *maskOut = mask;
    return orientation;
}

HostUIKit::AffineTransform TransformForOrientation(int orientation)
{
    constexpr float pi = std::numbers::pi_v<float>;
    switch (orientation)
    {
    case 2:
        return HostUIKit::AffineTransform::MakeRotation(pi);
    case 3:
        return HostUIKit::AffineTransform::MakeRotation(pi / 2.0f);
    case 4:
        return HostUIKit::AffineTransform::MakeRotation(-pi / 2.0f);
    default:
        return HostUIKit::AffineTransform::Identity();
    }
}

void OrientView(HostUIKit::ViewController*, HostUIKit::View* view, int orientation)
{
    if (view == nullptr)
        return;
    const HostUIKit::AffineTransform target = TransformForOrientation(orientation);
    const HostUIKit::AffineTransform current = HostUIKit::AffineTransform::MakeRotation(view->GetRotation());
    // This is the turn relative to the view's present rotation, so asking for the same orientation
    // again leaves the size alone.
    const HostUIKit::AffineTransform change = HostUIKit::Concat(HostUIKit::Invert(current), target);

    const HostUIKit::Size size = view->GetBounds().size;
    view->SetRotation(target.RotationAngle());
    // Turning an upright 320 x 480 view to orientation 3 gives a = 0, b = 1, c = -1, d = 0, so the
    // width is |-480| and the height |320|. A turn can make either sum negative, hence the
    // absolute values.
    view->SetBounds({{0.0f, 0.0f},
                     {std::fabs(size.width * change.a + size.height * change.c),
                      std::fabs(size.width * change.b + size.height * change.d)}});
}
