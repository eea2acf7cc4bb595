// The clip stack's coordinates, its refusals and the clip texture's matrix.

#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/imgui/clip/GUIClipState.h"
#include "Runtime/imgui/clip/GUIClipTexture.h"
#include "Runtime/imgui/state/GUIEventTypes.h"
#include "Runtime/player/input/InputEvent.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The delta of (2, 3) is a recognisable value that lets a test see whether the clip stack changed
// it.
InputEvent MouseAt(float x, float y, int type = kEventMouseDrag)
{
    InputEvent event;
    event.type = type;
    event.mousePosition = Vector2f(x, y);
    event.delta = Vector2f(2.0f, 3.0f);
    return event;
}

// Applies only the scale and translation of x and y, which is enough for a matrix that maps one
// upright rectangle onto another.
Vector2f ClipPoint(const Matrix4x4f& m, float x, float y)
{
    return Vector2f(m.Get(0, 0) * x + m.Get(0, 3), m.Get(1, 1) * y + m.Get(1, 3));
}
} // namespace

TEST(GUIClip, AGroupCutByItsParentKeepsItsContentInPlace)
{
    GUIClipState clip;
    InputEvent event = MouseAt(30, 40);
    clip.BeginOnGUI(event);
    clip.Push(event, Rectf(10, 10, 100, 100), Vector2f(0, 0), Vector2f(0, 0), false);
    EXPECT_EQ(event.mousePosition, Vector2f(20, 30)) << "local to the group";
    // In absolute terms this group runs from (5, 2) to (55, 52). The parent starts at (10, 10), so
    // 5 and 8 units are cut off, leaving 45 by 42, and the visible area starts at (5, 8) in the
    // group's own coordinates. The mouse at (30, 40) minus the uncut origin (5, 2) gives (25, 38).
    clip.Push(event, Rectf(-5, -8, 50, 50), Vector2f(0, 0), Vector2f(0, 0), false);
    EXPECT_EQ(clip.GetTopmostRect(), Rectf(10, 10, 45, 42)) << "cut to the parent's visible area";
    EXPECT_EQ(clip.visibleRect, Rectf(5, 8, 45, 42)) << "the scroll offset absorbs the cut";
    EXPECT_EQ(event.mousePosition, Vector2f(25, 38));
    EXPECT_EQ(clip.Unclip(Vector2f(25, 38)), Vector2f(30, 40));
    // Clip and Unclip must be inverses of each other at any depth of the stack.
    EXPECT_EQ(clip.Clip(clip.Unclip(Vector2f(7, 9))), Vector2f(7, 9));
    EXPECT_TRUE(clip.mouseInClip);
    clip.Pop(event);
    clip.Pop(event);
    clip.EndOnGUI(event);
    EXPECT_EQ(event.mousePosition, Vector2f(30, 40)) << "absolute again after the body";
    EXPECT_EQ(event.delta, Vector2f(2, 3));
}

TEST(GUIClip, TheMatrixScalesTheMouseAndASingularOneIsRefused)
{
    GUIClipState clip;
    InputEvent event = MouseAt(40, 60);
    clip.BeginOnGUI(event);
    Matrix4x4f scale;
    scale.SetScale(Vector3f(2, 2, 1));
    clip.SetMatrix(event, scale);
    // The mouse goes through the inverse of the matrix: (40, 60) divided by 2.
    EXPECT_EQ(event.mousePosition, Vector2f(20, 30));
    testsupport::LogCapture log;
    Matrix4x4f flat;
    // A z scale of 0 makes the matrix impossible to invert, although x and y alone would still
    // map.
    flat.SetScale(Vector3f(2, 2, 0));
    clip.SetMatrix(event, flat);
    EXPECT_TRUE(log.Contains("Ignoring invalid matrix assinged to GUI.matrix"));
    EXPECT_EQ(clip.GetMatrix().Get(0, 0), 2.0f) << "the previous matrix stays";
    clip.EndOnGUI(event);
}

TEST(GUIClip, ScrollWheelKeepsItsDelta)
{
    GUIClipState clip;
    InputEvent event = MouseAt(40, 60, kEventScrollWheel);
    // For the wheel the delta is an amount of scrolling and not a distance in the GUI, so pushing
    // a group must leave it alone.
    event.delta = Vector2f(0, 5);
    clip.BeginOnGUI(event);
    clip.Push(event, Rectf(10, 10, 100, 100), Vector2f(0, 0), Vector2f(0, 0), false);
    EXPECT_EQ(event.delta, Vector2f(0, 5));
    clip.Pop(event);
    clip.EndOnGUI(event);
}

TEST(GUIClip, UnbalancedStacksAreReportedOnceAndOnlyForRealEvents)
{
    struct Case
    {
        int pushes;
        int pops;
        int type;
        const char* report;
    };
    // The same surplus push is reported for a repaint but stays silent for used and ignored
    // events, where a body may have stopped early.
    const Case cases[] = {
        {1, 0, kEventRepaint, "You are pushing more GUIClips than you are popping"},
        {0, 0, kEventRepaint, nullptr},
        {1, 0, kEventUsed, nullptr},
        {1, 0, kEventIgnore, nullptr},
    };
    for (const Case& c : cases)
    {
        GUIClipState clip;
        InputEvent event = MouseAt(1, 1, c.type);
        clip.BeginOnGUI(event);
        for (int i = 0; i < c.pushes; ++i)
            clip.Push(event, Rectf(0, 0, 10, 10), Vector2f(0, 0), Vector2f(0, 0), false);
        // The capture starts after the pushes, so the count covers only what EndOnGUI logs.
        testsupport::LogCapture log;
        clip.EndOnGUI(event);
        if (c.report != nullptr)
            EXPECT_TRUE(log.Contains(c.report)) << c.type;
        else
            EXPECT_TRUE((log.Count() == 0)) << c.type;
    }
    GUIClipState clip;
    InputEvent event = MouseAt(1, 1);
    clip.BeginOnGUI(event);
    testsupport::LogCapture log;
    clip.Pop(event);
    EXPECT_TRUE(log.Contains("Invalid GUIClip stack popping"));
    clip.EndOnGUI(event);
    // EndOnGUI has emptied the stack, so there is no parent to cut this group against and the push
    // is refused.
    clip.Push(event, Rectf(0, 0, 1, 1), Vector2f(0, 0), Vector2f(0, 0), false);
    EXPECT_TRUE(log.Contains("GUIClip pushing empty stack not allowed."));
}

TEST(GUIClip, TheClipMatrixMapsTheRectangleOntoTheOpaqueTexels)
{
    // The corners map to 1/16 and 15/16. In x the scale is 0.875 / 100 = 0.00875 and the
    // translation 0.0625 - 10 * 0.00875 = -0.025, so 10 gives 0.0625 and 110 gives 0.9375.
    const Matrix4x4f m = CalculateGUIClipMatrix(Rectf(10, 20, 100, 50));
    const Vector2f topLeft = ClipPoint(m, 10, 20), bottomRight = ClipPoint(m, 110, 70);
    EXPECT_FLOAT_EQ(topLeft.x, 0.0625f);
    EXPECT_FLOAT_EQ(topLeft.y, 0.0625f);
    EXPECT_FLOAT_EQ(bottomRight.x, 0.9375f);
    EXPECT_FLOAT_EQ(bottomRight.y, 0.9375f);
    // A width of 0 is divided by, and the infinite scale that results is the expected outcome.
    EXPECT_TRUE(std::isinf(CalculateGUIClipMatrix(Rectf(0, 0, 0, 5)).Get(0, 0)));

    // The rectangles are apart in x, where the width stops at 0 instead of turning into -10; in y
    // they share 5 to 10.
    Rectf a(0, 0, 10, 10);
    IntersectRect(a, Rectf(20, 5, 10, 10));
    EXPECT_EQ(a.width, 0.0f);
    EXPECT_EQ(a.height, 5.0f);
}
