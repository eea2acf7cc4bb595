/*
 * Checks the view tree: resizing with the superview, geometry, hit testing, window membership and
 * what happens to links when a view is destroyed. Most tests build small trees from local objects,
 * change one thing and compare frames or pointers. A resize only marks the superview, and its
 * subviews follow in the next layout, which a test starts with LayoutIfNeeded or with one refresh
 * of the run loop. Views are linked by plain pointers and owned by the tests.
 */
#include "Host/UIKit/RunLoop.h"
#include "Host/UIKit/View.h"
#include "Host/UIKit/ViewController.h"
#include "Host/UIKit/Window.h"
#include "Host/UIKit/tests/UIKitTestSupport.h"

#include <cmath>

using namespace HostUIKit;

namespace
{
using UIKitView = HostUIKitTests::UIKitTest;

Rect MakeRect(float x, float y, float w, float h)
{
    return {{x, y}, {w, h}};
}

// A failure is reported at a line in this helper, so loops that call it add a SCOPED_TRACE to tell
// their cases apart.
void ExpectRect(const Rect& rect, float x, float y, float w, float h)
{
    EXPECT_FLOAT_EQ(rect.origin.x, x);
    EXPECT_FLOAT_EQ(rect.origin.y, y);
    EXPECT_FLOAT_EQ(rect.size.width, w);
    EXPECT_FLOAT_EQ(rect.size.height, h);
}

// Records the window passed with each move, where null means that the view is leaving its window.
class MoveRecordingView : public View
{
public:
    using View::View;
    std::vector<Window*> moves;

protected:
    void WillMoveToWindow(Window* window) override { moves.push_back(window); }
};
} // namespace

TEST_F(UIKitView, FlexibleSubviewsFollowTheSuperviewSizeInLayout)
{
    struct Case
    {
        int mask;
        float width;
        float height;
    };
    // A superview of 100x200 grows to 150x260: a subview of 80x180 at (10, 10).
    for (const Case& c : {Case{0, 80, 180}, Case{kAutoresizingFlexibleWidth, 130, 180},
                          Case{kAutoresizingFlexibleHeight, 80, 240},
                          Case{kAutoresizingFlexibleWidth | kAutoresizingFlexibleHeight, 130, 240}})
    {
        SCOPED_TRACE("mask " + std::to_string(c.mask));
        View super(MakeRect(0, 0, 100, 200));
        View sub(MakeRect(10, 10, 80, 180));
        sub.autoresizingMask = c.mask;
        super.AddSubview(&sub);
        super.SetFrame(MakeRect(0, 0, 150, 260));
        EXPECT_TRUE(super.NeedsLayout());
        ExpectRect(sub.GetFrame(), 10, 10, 80, 180); // not before layout
        super.LayoutIfNeeded();
        ExpectRect(sub.GetFrame(), 10, 10, c.width, c.height);
        EXPECT_FALSE(super.NeedsLayout());
    }
}

TEST_F(UIKitView, SubviewAddedAfterAResizeFollowsOnlyLaterChanges)
{
    View super(MakeRect(0, 0, 100, 100));
    // Settles the first layout at 100 x 100, so that the resize to 300 is still pending when the
    // subview is added.
    super.LayoutIfNeeded();
    super.SetFrame(MakeRect(0, 0, 300, 300));
    View sub(MakeRect(0, 0, 300, 300));
    sub.autoresizingMask = kAutoresizingFlexibleWidth | kAutoresizingFlexibleHeight;
    super.AddSubview(&sub);
    // The pending growth of 200 must not reach the new subview, which would otherwise become 500
    // wide.
    super.LayoutIfNeeded();
    ExpectRect(sub.GetFrame(), 0, 0, 300, 300);
    // This change comes after the subview was added, so it follows by -100 and -50.
    super.SetFrame(MakeRect(0, 0, 200, 250));
    super.LayoutIfNeeded();
    ExpectRect(sub.GetFrame(), 0, 0, 200, 250);
}

TEST_F(UIKitView, RunLoopLaysOutMarkedViewsTopDownFromTheWindows)
{
    Window window(MakeRect(0, 0, 100, 100));
    View middle(MakeRect(0, 0, 100, 100));
    View inner(MakeRect(0, 0, 100, 100));
    middle.autoresizingMask = inner.autoresizingMask = kAutoresizingFlexibleWidth | kAutoresizingFlexibleHeight;
    window.AddSubview(&middle);
    middle.AddSubview(&inner);
    RunLoop::Main().SetClock(RunLoop::Clock::Virtual);
    // Clears the marks left by building the tree, so the next refresh has only the window's resize
    // to carry.
    RunLoop::Main().RunOneRefresh();
    window.SetFrame(MakeRect(0, 0, 60, 40));
    // The middle view must get its new size before the inner one is laid out. In the opposite
    // order the inner view would lag behind the resize.
    RunLoop::Main().RunOneRefresh();
    // One refresh carries the change down both levels.
    ExpectRect(inner.GetFrame(), 0, 0, 60, 40);
    EXPECT_FALSE(inner.NeedsLayout());
}

TEST_F(UIKitView, FrameAndBoundsKeepEachOtherAndTheLayer)
{
    View view(MakeRect(5, 6, 40, 30));
    ExpectRect(view.GetBounds(), 0, 0, 40, 30);
    view.SetContentScaleFactor(2.0f);
    // The centre is (5 + 20, 6 + 15) = (25, 21). With the size 60 x 20 around it, the origin
    // becomes (25 - 30, 21 - 10) = (-5, 11).
    view.SetBounds(MakeRect(0, 0, 60, 20));
    // The centre stays where it was.
    ExpectRect(view.GetFrame(), -5, 11, 60, 20);
    ExpectRect(view.GetLayer().bounds, 0, 0, 60, 20);
    EXPECT_FLOAT_EQ(view.GetLayer().contentsScale, 2.0f);
    EXPECT_EQ(view.GetLayer().owner, &view);
}

TEST_F(UIKitView, TurnedViewConvertsPointsThroughItsRotation)
{
    Window window(MakeRect(0, 0, 100, 200));
    View root(MakeRect(0, 0, 100, 200));
    window.AddSubview(&root);
    root.SetRotation(static_cast<float>(std::acos(-1.0) / 2.0)); // a quarter turn clockwise
    // The bounds are in the view's own turned axes, so 200 x 100 here covers the window's 100 x
    // 200.
    root.SetBounds(MakeRect(0, 0, 200, 100));
    ExpectRect(root.GetFrame(), 0, 0, 100, 200);
    // The window's top right corner is the turned view's top left.
    const Point topLeft = root.ConvertFromWindow({100, 0});
    EXPECT_NEAR(topLeft.x, 0.0f, 1e-4);
    EXPECT_NEAR(topLeft.y, 0.0f, 1e-4);
    // From the bounds' centre (100, 50) the point lies at (-50, -25). The quarter turn makes that
    // (25, -50), and adding the window centre (50, 100) gives (75, 50).
    const Point back = root.ConvertToWindow({50, 25});
    EXPECT_NEAR(back.x, 75.0f, 1e-4);
    EXPECT_NEAR(back.y, 50.0f, 1e-4);
}

TEST_F(UIKitView, HitTestFindsTheFrontmostEnabledVisibleView)
{
    Window window(MakeRect(0, 0, 100, 100));
    // Hit testing skips hidden views, so the window has to be shown first.
    window.hidden = false;
    View back(MakeRect(0, 0, 100, 100));
    View front(MakeRect(50, 50, 50, 50));
    View child(MakeRect(10, 10, 10, 10));
    window.AddSubview(&back);
    window.AddSubview(&front);
    front.AddSubview(&child);

    EXPECT_EQ(window.HitTest({10, 10}), &back);
    EXPECT_EQ(window.HitTest({55, 55}), &front);
    // In front's coordinates this is (15, 15), inside the child, which covers 10 to 20. The point
    // (55, 55) becomes (5, 5) and misses it.
    EXPECT_EQ(window.HitTest({65, 65}), &child);
    EXPECT_EQ(window.HitTest({150, 10}), nullptr);
    // Disabling a view takes its whole subtree out of the search, so the child is not found
    // either.
    front.userInteractionEnabled = false;
    EXPECT_EQ(window.HitTest({65, 65}), &back);
    front.userInteractionEnabled = true;
    child.hidden = true;
    EXPECT_EQ(window.HitTest({65, 65}), &front);
    // The order of the subviews decides: back now lies over front and covers the whole window.
    window.BringSubviewToFront(&back);
    EXPECT_EQ(window.HitTest({65, 65}), &back);
}

TEST_F(UIKitView, SubviewTreeKnowsItsWindowAndHearsMoves)
{
    Window window(MakeRect(0, 0, 10, 10));
    MoveRecordingView parent(MakeRect(0, 0, 10, 10));
    MoveRecordingView child(MakeRect(0, 0, 10, 10));
    parent.AddSubview(&child);
    EXPECT_EQ(child.GetWindow(), nullptr);
    window.AddSubview(&parent);
    EXPECT_EQ(child.GetWindow(), &window);
    child.RemoveFromSuperview();
    // Joining a parent that has no window is not reported. The child hears of the window only when
    // its parent is added to it.
    EXPECT_EQ(child.moves, (std::vector<Window*>{&window, nullptr}));
    EXPECT_EQ(parent.moves, (std::vector<Window*>{&window}));
    // A view cannot be put inside its own subtree.
    parent.AddSubview(&child);
    // Refused without any change, because the link would close a cycle. The parent stays in the
    // window.
    child.AddSubview(&parent);
    EXPECT_EQ(parent.GetSuperview(), &window);
}

TEST_F(UIKitView, DestroyedViewsLeaveNoDanglingLinks)
{
    Window window(MakeRect(0, 0, 10, 10));
    auto parent = std::make_unique<View>(MakeRect(0, 0, 10, 10));
    View child(MakeRect(0, 0, 10, 10));
    window.AddSubview(parent.get());
    parent->AddSubview(&child);
    // The destroyed view leaves its superview's list and clears the link in its subview. The child
    // itself lives on, since a view does not own its subviews.
    parent.reset();
    EXPECT_TRUE(window.GetSubviews().empty());
    EXPECT_EQ(child.GetSuperview(), nullptr);
}

TEST_F(UIKitView, RootControllerViewBecomesTheWindowsFirstSubview)
{
    Window window(MakeRect(0, 0, 100, 100));
    View other(MakeRect(0, 0, 10, 10));
    window.AddSubview(&other);
    ViewController controller;
    View root(MakeRect(0, 0, 20, 20));
    controller.SetView(&root);
    window.SetRootViewController(&controller);
    ASSERT_EQ(window.GetSubviews().size(), 2u);
    // The root view goes to the back, below the view that was added earlier, and grows from 20 x
    // 20 to fill the window.
    EXPECT_EQ(window.GetSubviews()[0], &root);
    ExpectRect(root.GetFrame(), 0, 0, 100, 100);
    window.MakeKeyAndVisible();
    EXPECT_TRUE(window.IsKeyWindow());
    EXPECT_FALSE(window.hidden);
}
