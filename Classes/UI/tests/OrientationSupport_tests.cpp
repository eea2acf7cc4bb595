#include "Classes/UI/OrientationSupport.h"

#include "Host/UIKit/View.h"

#include <gtest/gtest.h>

#include <numbers>

namespace
{
constexpr float kPi = std::numbers::pi_v<float>;

TEST(OrientationSupport, ConvertsInterfaceOrientationsAndFallsBackToPortrait)
{
    struct Case
    {
        int interfaceOrientation;
        int orientation;
        int mask;
    };
    const Case cases[] = {{1, 1, 1}, {2, 2, 2}, {3, 3, 4}, {4, 4, 8}, {0, 1, 1}, {5, 1, 1}, {-3, 1, 1}};
    for (const Case& c : cases)
    {
        int mask = -1;
        EXPECT_EQ(ConvertToEngineOrientation(c.interfaceOrientation, &mask), c.orientation) << c.interfaceOrientation;
        EXPECT_EQ(mask, c.mask) << c.interfaceOrientation;
        EXPECT_EQ(ConvertToEngineOrientation(c.interfaceOrientation), c.orientation);
    }
}

TEST(OrientationSupport, TransformsAreExactQuarterTurns)
{
    struct Case
    {
        int orientation;
        float a, b, c, d;
    };
    const Case cases[] = {{1, 1, 0, 0, 1}, {2, -1, 0, 0, -1}, {3, 0, 1, -1, 0}, {4, 0, -1, 1, 0}, {7, 1, 0, 0, 1}};
    for (const Case& c : cases)
    {
        const HostUIKit::AffineTransform t = TransformForOrientation(c.orientation);
        EXPECT_EQ(t.a, c.a) << c.orientation;
        EXPECT_EQ(t.b, c.b) << c.orientation;
        EXPECT_EQ(t.c, c.c) << c.orientation;
        EXPECT_EQ(t.d, c.d) << c.orientation;
    }
}

TEST(OrientationSupport, OrientViewTurnsBoundsAndBack)
{
    HostUIKit::View view({{0.0f, 0.0f}, {320.0f, 480.0f}});

    OrientView(nullptr, &view, 3);
    EXPECT_FLOAT_EQ(view.GetRotation(), kPi / 2.0f);
    EXPECT_EQ(view.GetBounds().size, (HostUIKit::Size{480.0f, 320.0f}));
    EXPECT_EQ(view.GetBounds().origin.x, 0.0f);

    // From one landscape to the other is a half turn: the size stays.
    OrientView(nullptr, &view, 4);
    EXPECT_FLOAT_EQ(view.GetRotation(), -kPi / 2.0f);
    EXPECT_EQ(view.GetBounds().size, (HostUIKit::Size{480.0f, 320.0f}));

    OrientView(nullptr, &view, 2);
    EXPECT_FLOAT_EQ(view.GetRotation(), kPi);
    EXPECT_EQ(view.GetBounds().size, (HostUIKit::Size{320.0f, 480.0f}));

    OrientView(nullptr, &view, 1);
    EXPECT_EQ(view.GetRotation(), 0.0f);
    EXPECT_EQ(view.GetBounds().size, (HostUIKit::Size{320.0f, 480.0f}));

    OrientView(nullptr, nullptr, 3);
}
} // namespace
