#pragma once
// A rectangle of the view tree: frame, bounds, scale, subviews, the backing
// layer, touch delivery and layout. Views are owned by whoever created them;
// a superview does not own its subviews. Main thread only.

#include "Host/UIKit/Geometry.h"
#include "Host/UIKit/Layer.h"
#include "Host/UIKit/Touch.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace HostUIKit
{
class Window;

/// Autoresizing mask bits: flexible width 2, flexible height 16.
enum AutoresizingMask
{
    kAutoresizingFlexibleWidth = 2,
    kAutoresizingFlexibleHeight = 16,
};

class View
{
public:
    /// A view with a plain layer; subclasses that need another layer pass it.
    explicit View(const Rect& frame, std::unique_ptr<Layer> layer = nullptr);
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    Rect GetFrame() const { return m_Frame; }
    /// Moves and resizes; the bounds follow the size, and a size change asks for layout.
    void SetFrame(const Rect& frame);
    /// Origin (0, 0) and the frame's size, unless SetBounds changed it.
    Rect GetBounds() const { return m_Bounds; }
    void SetBounds(const Rect& bounds);
    /// Rotation of the view about its centre, in radians (orientation changes).
    float GetRotation() const { return m_Rotation; }
    /// Turns the view about its centre; the frame becomes the turned bounds' extent.
    void SetRotation(float radians);

    float GetContentScaleFactor() const { return m_ContentScale; }
    void SetContentScaleFactor(float scale);
    int autoresizingMask = 0;
    bool multipleTouchEnabled = false;
    bool exclusiveTouch = false;
    bool userInteractionEnabled = true;
    bool isAccessibilityElement = false;
    unsigned accessibilityTraits = 0;
    bool hidden = false;

    Layer& GetLayer() { return *m_Layer; }
    const Layer& GetLayer() const { return *m_Layer; }

    void AddSubview(View* view);
    /// Like AddSubview, at `index` among the subviews (0 is the back).
    void InsertSubview(View* view, size_t index);
    void RemoveFromSuperview();
    void BringSubviewToFront(View* view);
    View* GetSuperview() const { return m_Superview; }
    const std::vector<View*>& GetSubviews() const { return m_Subviews; }
    /// The window this view is in (itself for a window); null when detached.
    virtual Window* GetWindow() const;

    /// Marks the view for layout; the run loop lays out marked views before
    /// the next display refresh. LayoutIfNeeded does it at once.
    void SetNeedsLayout();
    void LayoutIfNeeded();
    bool NeedsLayout() const { return m_NeedsLayout; }
    /// Resizes flexible subviews to the bounds; subclasses extend it.
    virtual void LayoutSubviews();

    /// The deepest visible, interaction-enabled view containing the point
    /// (in this view's coordinates); null when outside.
    View* HitTest(Point point);
    /// Converts a point from window coordinates into this view's and back.
    Point ConvertFromWindow(Point windowPoint) const;
    Point ConvertToWindow(Point viewPoint) const;
    /// Converts between the superview's coordinates and this view's.
    Point ConvertFromSuperview(Point superPoint) const;
    Point ConvertToSuperview(Point viewPoint) const;

    // Touch delivery; the defaults pass the touches to the superview.
    virtual void TouchesBegan(const TouchSet& touches, const TouchEvent& event);
    virtual void TouchesMoved(const TouchSet& touches, const TouchEvent& event);
    virtual void TouchesEnded(const TouchSet& touches, const TouchEvent& event);
    virtual void TouchesCancelled(const TouchSet& touches, const TouchEvent& event);

    /// Whether view animations are on (the platform's process-wide switch);
    /// animations complete at once here, the switch is only recorded.
    static void SetAnimationsEnabled(bool enabled);
    static bool AreAnimationsEnabled();

protected:
    virtual void WillMoveToWindow(Window*) {}

private:
    void NotifyWillMoveToWindow(Window* window);
    void SyncLayer();

    Rect m_Frame;
    Rect m_Bounds;
    float m_Rotation = 0.0f;
    float m_ContentScale = 1.0f;
    std::unique_ptr<Layer> m_Layer;
    View* m_Superview = nullptr;
    std::vector<View*> m_Subviews;
    bool m_NeedsLayout = true;
    /// The superview's bounds size this view's flexible sizes last followed.
    Size m_FittedToSuperviewSize;
};
} // namespace HostUIKit
