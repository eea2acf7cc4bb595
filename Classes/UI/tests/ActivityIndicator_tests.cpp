#include "Classes/UI/ActivityIndicator.h"
#include "Classes/UI/tests/ShellUITestSupport.h"

#include "Host/UIKit/View.h"

namespace
{
using ActivityIndicatorTest = ShellUIFixture;

TEST_F(ActivityIndicatorTest, LoadingStyleComesFromTheBundle)
{
    struct Case
    {
        nlohmann::json info;
        int style;
        bool warns;
    };
    const Case cases[] = {
        {nlohmann::json::object(), -1, false},
        {{{"Velto_LoadingActivityIndicatorStyle", 0}}, 0, false},
        {{{"Velto_LoadingActivityIndicatorStyle", 2}}, 2, false},
        {{{"Velto_LoadingActivityIndicatorStyle", -1}}, -1, false},
        {{{"Velto_LoadingActivityIndicatorStyle", 1.9}}, 1, false},
        {{{"Velto_LoadingActivityIndicatorStyle", "1"}}, 1, false},
        {{{"Velto_LoadingActivityIndicatorStyle", "large"}}, -1, true},
        {{{"Velto_LoadingActivityIndicatorStyle", true}}, -1, true},
        {{{"Velto_LoadingActivityIndicatorStyle", nlohmann::json::array({2})}}, -1, true},
    };
    for (const Case& c : cases)
    {
        testsupport::LogCapture log;
        WriteInfo(c.info);
        EXPECT_EQ(LoadingActivityIndicatorStyleFromBundle(), c.style) << c.info.dump();
        EXPECT_EQ(log.Contains("Velto_LoadingActivityIndicatorStyle"), c.warns) << c.info.dump();
    }
}

TEST_F(ActivityIndicatorTest, ShowsOneIndicatorCentredInItsParent)
{
    HostUIKit::View parent({{0.0f, 0.0f}, {320.0f, 480.0f}});

    ShowActivityIndicator(&parent, 0);
    ActivityIndicator* indicator = ActivityIndicator::Instance();
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(indicator->GetStyle(), 0);
    EXPECT_TRUE(indicator->IsAnimating());
    EXPECT_FALSE(indicator->hidden);
    EXPECT_EQ(indicator->GetSuperview(), &parent);
    EXPECT_EQ(indicator->GetContentScaleFactor(), 2.0f);

    indicator->LayoutIfNeeded();
    EXPECT_FLOAT_EQ(indicator->GetCenter().x, 160.0f);
    EXPECT_FLOAT_EQ(indicator->GetCenter().y, 240.0f);
    EXPECT_EQ(indicator->GetFrame().size, (HostUIKit::Size{37.0f, 37.0f}));

    // A second show, even of another style, keeps the first.
    ShowActivityIndicator(&parent, 2);
    EXPECT_EQ(ActivityIndicator::Instance(), indicator);
    EXPECT_EQ(parent.GetSubviews().size(), 1u);

    HideActivityIndicator();
    EXPECT_EQ(ActivityIndicator::Instance(), nullptr);
    EXPECT_TRUE(parent.GetSubviews().empty());
    HideActivityIndicator();

    ShowActivityIndicator(&parent, 2);
    ASSERT_NE(ActivityIndicator::Instance(), nullptr);
    EXPECT_EQ(ActivityIndicator::Instance()->GetStyle(), 2);
    EXPECT_EQ(ActivityIndicator::Instance()->GetFrame().size, (HostUIKit::Size{20.0f, 20.0f}));
}

TEST_F(ActivityIndicatorTest, NegativeStyleOrNoParentShowsNothing)
{
    HostUIKit::View parent({{0.0f, 0.0f}, {320.0f, 480.0f}});
    ShowActivityIndicator(&parent, -1);
    ShowActivityIndicator(&parent, -5);
    EXPECT_EQ(ActivityIndicator::Instance(), nullptr);
    // Nor does a missing parent, which would block the next show.
    ShowActivityIndicator(nullptr, 1);
    EXPECT_EQ(ActivityIndicator::Instance(), nullptr);
    EXPECT_TRUE(parent.GetSubviews().empty());
}

TEST_F(ActivityIndicatorTest, OutlivesAParentThatGoesFirst)
{
    {
        HostUIKit::View parent({{0.0f, 0.0f}, {100.0f, 100.0f}});
        ShowActivityIndicator(&parent, 1);
    }
    ActivityIndicator* indicator = ActivityIndicator::Instance();
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(indicator->GetSuperview(), nullptr);
    indicator->SetNeedsLayout();
    indicator->LayoutIfNeeded();
    HideActivityIndicator();
    EXPECT_EQ(ActivityIndicator::Instance(), nullptr);
}

TEST_F(ActivityIndicatorTest, ScriptStartWithoutPlayerSettingsShowsNothing)
{
    // Before the player settings load the setting reads -1: no indicator.
    StartActivityIndicator();
    EXPECT_EQ(ActivityIndicator::Instance(), nullptr);
    StopActivityIndicator();
}
} // namespace
