/*
 * Keeps a tree of unowned views with their geometry, layout and touch routing. Frame, bounds and
 * rotation stay in step: a change to one recomputes what depends on it, and the layer receives
 * bounds and scale. A changed size only marks the view; LayoutIfNeeded later runs marked layouts
 * from the top down. HitTest converts a point down the tree to find the view under it, and the
 * default touch callbacks pass a touch up to the superview.
 */
#include "Host/UIKit/View.h"

#include "Host/UIKit/TouchInjector.h"
#include "Host/UIKit/Window.h"
#include "Runtime/core/utilities/WalkSnapshot.h"

#include <algorithm>
#include <cmath>

namespace HostUIKit
{
namespace
{
bool g_AnimationsEnabled = true;

struct SinCos
{
    float sin;
    float cos;
};

// Quarter turns are snapped to exact values so turned sizes stay whole.
SinCos RotationSinCos(float radians)
{
    const double quarter = std::acos(-1.0) / 2.0;
    const double turns = radians / quarter;
    const double nearest = std::round(turns);
    // A float cannot hold a quarter turn exactly, so its cosine would come out tiny but not zero.
    // Angles this close to a whole number of quarters use the exact table.
    if (std::fabs(turns - nearest) < 1e-4)
    {
        // The remainder keeps its sign in C++, hence the added 4: one quarter back gives -1, then
        // 3, which has sine -1 and cosine 0.
        switch (((static_cast<long long>(nearest) % 4) + 4) % 4)
        {
        case 0: return {0.0f, 1.0f};
        case 1: return {1.0f, 0.0f};
        case 2: return {0.0f, -1.0f};
        default: return {-1.0f, 0.0f};
        }
    }
    return {std::sin(radians), std::cos(radians)};
}

// The upright box around a turned rectangle: 320 x 480 becomes 480 x 320 after a quarter turn and
// about 566 x 566 at 45 degrees.
Size TurnedExtent(Size size, float radians)
{
    SinCos r = RotationSinCos(radians);
    return {std::fabs(size.width * r.cos) + std::fabs(size.height * r.sin),
            std::fabs(size.width * r.sin) + std::fabs(size.height * r.cos)};
}

Point CenterOf(const Rect& rect)
{
    return {rect.origin.x + rect.size.width * 0.5f, rect.origin.y + rect.size.height * 0.5f};
}

Rect RectAround(Point center, Size size)
{
    return {{center.x - size.width * 0.5f, center.y - size.height * 0.5f}, size};
}
} // namespace

View::View(const Rect& frame, std::unique_ptr<Layer> layer)
    : m_Frame(frame), m_Bounds{{0.0f, 0.0f}, frame.size}, m_Layer(layer ? std::move(layer) : std::make_unique<Layer>())
{
    // The layer is never null here: a plain one stands in when the caller passes none.
    m_Layer->owner = this;
    SyncLayer();
}

View::~View()
{
    TouchInjector::Shared().ForgetView(this);
    if (m_Superview)
        std::erase(m_Superview->m_Subviews, this);
    // Subviews are only unlinked; each becomes the root of its own tree.
    for (View* subview : m_Subviews)
        subview->m_Superview = nullptr;
    m_Layer->owner = nullptr;
}

void View::SyncLayer()
{
    m_Layer->bounds = m_Bounds;
    m_Layer->contentsScale = m_ContentScale;
}

void View::SetFrame(const Rect& frame)
{
    const Size oldSize = m_Bounds.size;
    m_Frame = frame;
    // The bounds keep their origin; a turned view's bounds are the frame turned back.
    SinCos r = RotationSinCos(m_Rotation);
    // The snapped sine is exactly 1 or -1 at odd quarter turns, so comparing with == works. A 480
    // x 320 frame then gives 320 x 480 bounds.
    m_Bounds.size = (std::fabs(r.sin) == 1.0f) ? Size{frame.size.height, frame.size.width} : frame.size;
    SyncLayer();
    if (m_Bounds.size != oldSize)
        SetNeedsLayout();
}

void View::SetBounds(const Rect& bounds)
{
    const Size oldSize = m_Bounds.size;
    m_Bounds = bounds;
    // The frame keeps its centre: in an unturned view, bounds widened from 100 to 120 move its
    // left edge 10 points left.
    m_Frame = RectAround(CenterOf(m_Frame), TurnedExtent(bounds.size, m_Rotation));
    SyncLayer();
    if (m_Bounds.size != oldSize)
        SetNeedsLayout();
}

// Changes only the frame, around its centre. Subviews are placed in bounds coordinates, which stay
// the same, so no layout is requested.
void View::SetRotation(float radians)
{
    m_Rotation = radians;
    m_Frame = RectAround(CenterOf(m_Frame), TurnedExtent(m_Bounds.size, m_Rotation));
}

void View::SetContentScaleFactor(float scale)
{
    // Zero and negative scales are ignored, and the old one stays.
    if (scale <= 0.0f)
        return;
    m_ContentScale = scale;
    SyncLayer();
}

void View::AddSubview(View* view)
{
    InsertSubview(view, m_Subviews.size());
}

void View::InsertSubview(View* view, size_t index)
{
    if (!view || view == this)
        return;
    // A view cannot hold one of its own ancestors.
    for (const View* above = m_Superview; above; above = above->m_Superview)
        if (above == view)
            return;
    Window* newWindow = GetWindow();
    // Sent before any link changes, so the moving views can still reach their old window during
    // the notice.
    if (view->GetWindow() != newWindow)
        view->NotifyWillMoveToWindow(newWindow);
    // This also takes out a view that is already a subview here, so it is reordered and not listed
    // twice.
    if (view->m_Superview)
        std::erase(view->m_Superview->m_Subviews, view);
    // The size that autoresizing measures from restarts only under a new superview. A reorder
    // keeps it, so a size change not yet laid out still reaches the view.
    if (view->m_Superview != this)
        view->m_FittedToSuperviewSize = m_Bounds.size;
    view->m_Superview = this;
    // Clamped after the erase, which may have shortened this list: in a list of three, adding a
    // member again at index 3 puts it at 2.
    index = std::min(index, m_Subviews.size());
    m_Subviews.insert(m_Subviews.begin() + static_cast<std::ptrdiff_t>(index), view);
    view->SetNeedsLayout();
}

void View::RemoveFromSuperview()
{
    if (!m_Superview)
        return;
    // The notice goes out while the view is still linked, and not at all when it is in no window.
    if (GetWindow() && GetWindow() != this)
        NotifyWillMoveToWindow(nullptr);
    std::erase(m_Superview->m_Subviews, this);
    m_Superview = nullptr;
}

void View::BringSubviewToFront(View* view)
{
    auto found = std::find(m_Subviews.begin(), m_Subviews.end(), view);
    if (found == m_Subviews.end())
        return;
    m_Subviews.erase(found);
    m_Subviews.push_back(view);
}

Window* View::GetWindow() const
{
    return m_Superview ? m_Superview->GetWindow() : nullptr;
}

void View::NotifyWillMoveToWindow(Window* window)
{
    WillMoveToWindow(window);
    for (View* subview : m_Subviews)
        subview->NotifyWillMoveToWindow(window);
}

void View::SetNeedsLayout()
{
    m_NeedsLayout = true;
}

void View::LayoutIfNeeded()
{
    if (m_NeedsLayout)
    {
        // Cleared before the call, so a request made during the layout survives for the next pass.
        m_NeedsLayout = false;
        LayoutSubviews();
    }
    // Top down: a layout may resize subviews, which then lay out their own.
    const WalkSnapshot<View> subviews(m_Subviews);
    // A layout may remove or destroy subviews, so each is looked up by address in the current list
    // before it is called.
    for (View* subview : subviews)
        if (std::find(m_Subviews.begin(), m_Subviews.end(), subview) != m_Subviews.end())
            subview->LayoutIfNeeded();
}

void View::LayoutSubviews()
{
    for (View* subview : m_Subviews)
    {
        const Size fitted = subview->m_FittedToSuperviewSize;
        // Updated even for subviews without a flexible size, so a mask set later measures from the
        // current size.
        subview->m_FittedToSuperviewSize = m_Bounds.size;
        if (!(subview->autoresizingMask & (kAutoresizingFlexibleWidth | kAutoresizingFlexibleHeight)))
            continue;
        Rect frame = subview->GetFrame();
        // The subview takes the whole change: when the superview goes from 320 to 480 wide, a
        // 300-wide subview becomes 460. Its origin stays, and the size stops at zero.
        if (subview->autoresizingMask & kAutoresizingFlexibleWidth)
            frame.size.width = std::max(0.0f, frame.size.width + m_Bounds.size.width - fitted.width);
        if (subview->autoresizingMask & kAutoresizingFlexibleHeight)
            frame.size.height = std::max(0.0f, frame.size.height + m_Bounds.size.height - fitted.height);
        if (frame.size != subview->GetFrame().size)
            subview->SetFrame(frame);
    }
}

View* View::HitTest(Point point)
{
    // The point is in this view's own coordinates. Failing here rules out the whole subtree, so a
    // subview gets no touches where it sticks out of these bounds.
    if (hidden || !userInteractionEnabled || !m_Bounds.Contains(point))
        return nullptr;
    // The last subview is in front, so it is asked first.
    for (auto it = m_Subviews.rbegin(); it != m_Subviews.rend(); ++it)
        if (View* hit = (*it)->HitTest((*it)->ConvertFromSuperview(point)))
            return hit;
    return this;
}

Point View::ConvertFromSuperview(Point superPoint) const
{
    // Both centres are the same point, and the turn goes around it. With a 480 x 320 frame at the
    // origin, turned a quarter, and 320 x 480 bounds, superview point (0, 0) has dx -240 and dy
    // -160 and becomes (0, 480).
    const Point center = CenterOf(m_Frame);
    const Point boundsCenter = CenterOf(m_Bounds);
    const SinCos r = RotationSinCos(m_Rotation);
    const float dx = superPoint.x - center.x;
    const float dy = superPoint.y - center.y;
    return {dx * r.cos + dy * r.sin + boundsCenter.x, -dx * r.sin + dy * r.cos + boundsCenter.y};
}

Point View::ConvertToSuperview(Point viewPoint) const
{
    const Point center = CenterOf(m_Frame);
    const Point boundsCenter = CenterOf(m_Bounds);
    const SinCos r = RotationSinCos(m_Rotation);
    const float dx = viewPoint.x - boundsCenter.x;
    const float dy = viewPoint.y - boundsCenter.y;
    // The inverse turn: in that example (0, 480) goes back to (0, 0).
    return {dx * r.cos - dy * r.sin + center.x, dx * r.sin + dy * r.cos + center.y};
}

Point View::ConvertFromWindow(Point windowPoint) const
{
    // The root of the tree (the window) works in its own coordinates; each
    // view below converts from its superview's (no list of the chain: a
    // touch's every location takes no memory).
    if (!m_Superview)
        return windowPoint;
    return ConvertFromSuperview(m_Superview->ConvertFromWindow(windowPoint));
}

Point View::ConvertToWindow(Point viewPoint) const
{
    Point point = viewPoint;
    // Stops at the root, whose own frame is not applied, to match ConvertFromWindow.
    for (const View* view = this; view->m_Superview; view = view->m_Superview)
        point = view->ConvertToSuperview(point);
    return point;
}

void View::TouchesBegan(const TouchSet& touches, const TouchEvent& event)
{
    // A class that overrides this without calling the base ends the climb; at a root the touch is
    // dropped. The touch's view stays the one first hit.
    if (m_Superview)
        m_Superview->TouchesBegan(touches, event);
}

void View::TouchesMoved(const TouchSet& touches, const TouchEvent& event)
{
    if (m_Superview)
        m_Superview->TouchesMoved(touches, event);
}

void View::TouchesEnded(const TouchSet& touches, const TouchEvent& event)
{
    if (m_Superview)
        m_Superview->TouchesEnded(touches, event);
}

void View::TouchesCancelled(const TouchSet& touches, const TouchEvent& event)
{
    if (m_Superview)
        m_Superview->TouchesCancelled(touches, event);
}

void View::SetAnimationsEnabled(bool enabled)
{
    // One flag shared by all views.
    g_AnimationsEnabled = enabled;
}

bool View::AreAnimationsEnabled()
{
    return g_AnimationsEnabled;
}
} // namespace HostUIKit
