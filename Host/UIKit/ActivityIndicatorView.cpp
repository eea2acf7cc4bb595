/*
 * Sizes the wheel as a square from its style and ties its visibility to starting and stopping.
 */
#include "Host/UIKit/ActivityIndicatorView.h"

namespace HostUIKit
{
float ActivityIndicatorView::SideForStyle(int style)
{
    return style == kActivityIndicatorWhiteLarge ? 37.0f : 20.0f;
}

ActivityIndicatorView::ActivityIndicatorView(int style)
    : View({{0.0f, 0.0f}, {SideForStyle(style), SideForStyle(style)}}), m_Style(style)
{
    // A new wheel is not animating, so it starts out hidden under the default setting.
    hidden = hidesWhenStopped;
}

void ActivityIndicatorView::StartAnimating()
{
    m_Animating = true;
    hidden = false;
}

void ActivityIndicatorView::StopAnimating()
{
    m_Animating = false;
    if (hidesWhenStopped)
        hidden = true;
}

Point ActivityIndicatorView::GetCenter() const
{
    const Rect frame = GetFrame();
    return {frame.origin.x + frame.size.width * 0.5f, frame.origin.y + frame.size.height * 0.5f};
}

// Only the origin moves: a 20-point wheel centred at (100, 50) gets its origin at (90, 40).
void ActivityIndicatorView::SetCenter(Point center)
{
    Rect frame = GetFrame();
    frame.origin = {center.x - frame.size.width * 0.5f, center.y - frame.size.height * 0.5f};
    SetFrame(frame);
}
} // namespace HostUIKit
