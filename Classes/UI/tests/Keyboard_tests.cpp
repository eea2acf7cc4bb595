#include "Classes/UI/Keyboard.h"
#include "Classes/UI/tests/KeyboardTestSupport.h"

#include "Classes/UI/NativeTouchKeyboard.h"
#include "Classes/UI/SoftKeyboard.h"
#include "Host/UIKit/Application.h"
#include "Host/UIKit/HardwareInput.h"
#include "Host/UIKit/NotificationCenter.h"
#include "Host/UIKit/SystemKeyboard.h"
#include "Host/UIKit/TextField.h"
#include "Host/UIKit/TextView.h"
#include "Host/UIKit/Toolbar.h"
#include "Host/UIKit/TouchInjector.h"

#include <algorithm>

namespace
{
using HostUIKit::Rect;
using HostUIKit::Size;

class KeyboardTest : public KeyboardFixture
{
protected:
    static KeyboardDelegate& Keyboard() { return *KeyboardDelegate::Existing(); }
    bool InMainView(const HostUIKit::View& view) const { return view.GetSuperview() == m_MainView.get(); }
    /// Opens the keyboard and lets the platform keyboard come up.
    static void Open(int type, bool multiline, const char* text = "")
    {
        ShowSoftKeyboard(type, true, multiline, false, false, text, "");
        RunOneRefresh();
    }
    static void PressToolbarButton(int systemItem)
    {
        for (const HostUIKit::BarButtonItem& item : Keyboard().GetToolbar().GetItems())
            if (item.GetSystemItem() == systemItem)
            {
                item.Trigger();
                return;
            }
        ADD_FAILURE() << "no toolbar button " << systemItem;
    }
};

void ExpectRect(const Rect& actual, float x, float y, float w, float h)
{
    EXPECT_FLOAT_EQ(actual.origin.x, x);
    EXPECT_FLOAT_EQ(actual.origin.y, y);
    EXPECT_FLOAT_EQ(actual.size.width, w);
    EXPECT_FLOAT_EQ(actual.size.height, h);
}

TEST_F(KeyboardTest, NothingIsReportedBeforeTheKeyboardExists)
{
    HideSoftKeyboard();
    EXPECT_EQ(KeyboardDelegate::Existing(), nullptr);
    EXPECT_FALSE(SoftKeyboardActive());
    EXPECT_FALSE(SoftKeyboardDone());
    EXPECT_FALSE(SoftKeyboardCanceled());
    EXPECT_EQ(SoftKeyboardArea(), Rectf(0, 0, 0, 0));
    EXPECT_EQ(KeyboardDelegate::Existing(), nullptr);
}

TEST_F(KeyboardTest, ShowOpensTheTextFieldWithTheRequestAfterTheCallReturns)
{
    ShowSoftKeyboard(7, false, false, true, true, "hello", "e-mail");
    KeyboardDelegate& keyboard = Keyboard();
    HostUIKit::TextField& field = keyboard.GetTextField();
    EXPECT_TRUE(SoftKeyboardActive());
    EXPECT_FALSE(SoftKeyboardDone());
    EXPECT_EQ(keyboard.GetInputView(), &field);
    EXPECT_EQ(field.GetText(), "hello");
    EXPECT_EQ(field.placeholder, "e-mail");
    EXPECT_EQ(field.traits.keyboardType, 7);
    EXPECT_EQ(field.traits.autocorrectionType, HostUIKit::kAutocorrectionNo);
    EXPECT_TRUE(field.traits.secureTextEntry);
    EXPECT_EQ(field.traits.keyboardAppearance, HostUIKit::kKeyboardAppearanceAlert);
    EXPECT_EQ(field.borderStyle, HostUIKit::kTextBorderRoundedRect);
    ASSERT_EQ(keyboard.GetToolbar().GetItems().size(), 3u);
    EXPECT_EQ(keyboard.GetToolbar().GetItems()[0].GetCustomView(), &field);
    EXPECT_EQ(keyboard.GetToolbar().GetItems()[1].GetSystemItem(), HostUIKit::BarButtonItem::kSystemItemDone);
    EXPECT_EQ(keyboard.GetToolbar().GetItems()[2].GetSystemItem(), HostUIKit::BarButtonItem::kSystemItemCancel);
    // Deferred: nothing is up inside the script's call.
    EXPECT_FALSE(field.IsFirstResponder());
    EXPECT_FALSE(HostUIKit::SystemKeyboard::Shared().IsVisible());
    EXPECT_FALSE(InMainView(keyboard.GetToolbar()));

    RunOneRefresh();
    EXPECT_TRUE(field.IsFirstResponder());
    EXPECT_TRUE(HostUIKit::SystemKeyboard::Shared().IsVisible());
    EXPECT_TRUE(InMainView(keyboard.GetToolbar()));
    EXPECT_FALSE(InMainView(keyboard.GetTextView()));
    EXPECT_EQ(field.GetSuperview(), &keyboard.GetToolbar());
    EXPECT_TRUE(SoftKeyboardActive());

    // A 216-point keyboard at the bottom of the 375 x 667 view, the input line above it.
    EXPECT_FALSE(keyboard.GetToolbar().hidden);
    ExpectRect(keyboard.GetToolbar().GetFrame(), 0, 403, 375, 48);
    EXPECT_FLOAT_EQ(field.GetFrame().size.width, 375.0f - 154.0f);
    ExpectRect(keyboard.QueryArea(), 0, 403, 375, 264);
    // In engine pixels of the 750 x 1334 surface; x is always 0.
    EXPECT_EQ(SoftKeyboardArea(), Rectf(0, 806, 750, 528));
}

TEST_F(KeyboardTest, StatusBarMovesTheSingleLineInputUp)
{
    HostUIKit::Application::Shared().statusBarHidden = false;
    Open(0, false);
    ExpectRect(Keyboard().GetToolbar().GetFrame(), 0, 451 - 48 - 20, 375, 48);
}

TEST_F(KeyboardTest, TypedTextAndBackspaceReachTheText)
{
    Open(0, false, "ab");
    HostUIKit::DispatchTextInput("c");
    HostUIKit::DispatchTextInput("\xC3\xB6");  // ö
    EXPECT_EQ(GetSoftKeyboardText(), "abc\xC3\xB6");
    HostUIKit::DispatchTextBackspace();
    EXPECT_EQ(GetSoftKeyboardText(), "abc");
    HostUIKit::DispatchTextBackspace();
    HostUIKit::DispatchTextBackspace();
    HostUIKit::DispatchTextBackspace();
    HostUIKit::DispatchTextBackspace();
    EXPECT_EQ(GetSoftKeyboardText(), "");

    SetSoftKeyboardText("set by script");
    EXPECT_EQ(Keyboard().GetTextField().GetText(), "set by script");
    SetSoftKeyboardText(nullptr);
    EXPECT_EQ(GetSoftKeyboardText(), "");
}

TEST_F(KeyboardTest, DoneReturnAndCancelFinishTheInput)
{
    enum class Finish { DoneButton, ReturnKey, CancelButton };
    struct Case
    {
        Finish finish;
        bool canceled;
        const char* text;
    };
    const Case cases[] = {
        {Finish::DoneButton, false, "start typed"},
        {Finish::ReturnKey, false, "start typed"},
        {Finish::CancelButton, true, "start"},
    };
    for (const Case& c : cases)
    {
        Open(0, false, "start");
        HostUIKit::DispatchTextInput(" typed");
        switch (c.finish)
        {
        case Finish::DoneButton: PressToolbarButton(HostUIKit::BarButtonItem::kSystemItemDone); break;
        case Finish::ReturnKey: HostUIKit::DispatchTextReturn(); break;
        case Finish::CancelButton: PressToolbarButton(HostUIKit::BarButtonItem::kSystemItemCancel); break;
        }
        EXPECT_TRUE(SoftKeyboardDone());
        EXPECT_EQ(SoftKeyboardCanceled(), c.canceled);
        EXPECT_FALSE(SoftKeyboardActive());
        EXPECT_EQ(GetSoftKeyboardText(), c.text);
        EXPECT_FALSE(HostUIKit::SystemKeyboard::Shared().IsVisible());
        EXPECT_EQ(HostUIKit::GetFirstResponder(), nullptr);
        EXPECT_FALSE(InMainView(Keyboard().GetToolbar()));
        EXPECT_EQ(SoftKeyboardArea(), Rectf(0, 0, 0, 0));
    }
    // A new show clears done and cancelled.
    ShowSoftKeyboard(0, true, false, false, false, "", "");
    EXPECT_FALSE(SoftKeyboardDone());
    EXPECT_FALSE(SoftKeyboardCanceled());
}

TEST_F(KeyboardTest, TappingTheToolbarsButtonsFinishesTheInput)
{
    Open(0, false, "tapped");
    HostUIKit::DispatchTextInput(" away");
    const Rect bar = Keyboard().GetToolbar().GetFrame();
    const Rect cancel = Keyboard().GetToolbar().GetItemFrame(2);
    const HostUIKit::Point onCancel{bar.origin.x + cancel.origin.x + 5.0f, bar.origin.y + 20.0f};
    // A tap beside the buttons, on the bar, does nothing.
    HostUIKit::TouchInjector::Shared().Begin(1, {bar.origin.x + 225.0f, bar.origin.y + 20.0f});
    HostUIKit::TouchInjector::Shared().End(1, {bar.origin.x + 225.0f, bar.origin.y + 20.0f});
    EXPECT_FALSE(SoftKeyboardDone());

    HostUIKit::TouchInjector::Shared().Begin(2, onCancel);
    HostUIKit::TouchInjector::Shared().End(2, onCancel);
    EXPECT_TRUE(SoftKeyboardDone());
    EXPECT_TRUE(SoftKeyboardCanceled());
    EXPECT_EQ(GetSoftKeyboardText(), "tapped");
}

TEST_F(KeyboardTest, MultiLineUsesTheTextViewAboveTheToolbar)
{
    Open(0, true, "first");
    KeyboardDelegate& keyboard = Keyboard();
    HostUIKit::TextView& view = keyboard.GetTextView();
    EXPECT_EQ(keyboard.GetInputView(), &view);
    EXPECT_TRUE(view.IsFirstResponder());
    EXPECT_TRUE(InMainView(view));
    EXPECT_TRUE(InMainView(keyboard.GetToolbar()));
    EXPECT_FALSE(view.hidden);
    ASSERT_EQ(keyboard.GetToolbar().GetItems().size(), 2u);
    EXPECT_EQ(keyboard.GetToolbar().GetItems()[0].GetSystemItem(), HostUIKit::BarButtonItem::kSystemItemDone);
    // iPhone7,2 at scale 2 has 320 dots per inch: the shorter text view.
    ExpectRect(keyboard.GetToolbar().GetFrame(), 0, 403, 375, 48);
    ExpectRect(view.GetFrame(), 0, 403 - 75, 375, 75);

    HostUIKit::DispatchTextReturn();
    HostUIKit::DispatchTextInput("second");
    EXPECT_EQ(GetSoftKeyboardText(), "first\nsecond");
    EXPECT_TRUE(SoftKeyboardActive());

    PressToolbarButton(HostUIKit::BarButtonItem::kSystemItemDone);
    EXPECT_FALSE(InMainView(view));
    EXPECT_EQ(GetSoftKeyboardText(), "first\nsecond");
}

TEST_F(KeyboardTest, LowDensityScreenGetsTheTallerTextView)
{
    UseDevice(false, 320.0f, 480.0f, 1.0f);
    m_Window->SetFrame({{0, 0}, {320, 480}});
    m_MainView->SetFrame({{0, 0}, {320, 480}});
    Open(0, true);
    // 480 - 216 = 264 for the keyboard's top.
    ExpectRect(Keyboard().GetTextView().GetFrame(), 0, 264 - 48 - 100, 320, 100);
}

TEST_F(KeyboardTest, HideInputOnlyForSingleLineKeyboardsWithAReturnKey)
{
    struct Case
    {
        int type;
        bool multiline;
        bool hidden;
    };
    const Case cases[] = {{0, false, true}, {1, false, true}, {2, false, true}, {3, false, true},
                          {4, false, false}, {5, false, false}, {6, false, false}, {7, false, true},
                          {0, true, false}};
    SetSoftKeyboardInputHidden(true);
    EXPECT_TRUE(SoftKeyboardInputHidden());
    for (const Case& c : cases)
    {
        Open(c.type, c.multiline);
        KeyboardDelegate& keyboard = Keyboard();
        EXPECT_EQ(keyboard.InputHidden(), c.hidden) << c.type << " " << c.multiline;
        EXPECT_EQ(keyboard.GetToolbar().hidden, c.hidden) << c.type;
        EXPECT_EQ(keyboard.GetTextField().traits.returnKeyType,
                  c.hidden ? HostUIKit::kReturnKeyDone : HostUIKit::kReturnKeyDefault)
            << c.type;
        // Without the toolbar the area is the keyboard's alone.
        EXPECT_FLOAT_EQ(keyboard.QueryArea().origin.y, c.hidden ? 451.0f : 403.0f) << c.type;
        HideSoftKeyboard();
    }
}

TEST_F(KeyboardTest, ChangingHideInputWhileActiveUpdatesTheInputLine)
{
    Open(0, false);
    EXPECT_FALSE(Keyboard().GetToolbar().hidden);
    SetSoftKeyboardInputHidden(true);
    EXPECT_TRUE(Keyboard().InputHidden());
    EXPECT_TRUE(Keyboard().GetToolbar().hidden);
    EXPECT_EQ(Keyboard().GetTextField().traits.returnKeyType, HostUIKit::kReturnKeyDone);
    SetSoftKeyboardInputHidden(false);
    EXPECT_FALSE(Keyboard().GetToolbar().hidden);
    EXPECT_EQ(Keyboard().GetTextField().traits.returnKeyType, HostUIKit::kReturnKeyDefault);
}

TEST_F(KeyboardTest, KeyboardSlidingOffScreenIsInactiveBeforeItHides)
{
    Open(0, true);
    const Rect gone = HostUIKit::SystemKeyboard::FrameForOrientation(1, false);
    HostUIKit::NotificationCenter::Default().Post(
        HostUIKit::kKeyboardDidChangeFrameNotification, nullptr,
        {{HostUIKit::kKeyboardFrameEndUserInfoKey, {gone.origin.x, gone.origin.y, gone.size.width, gone.size.height}}});
    EXPECT_FALSE(SoftKeyboardActive());
    EXPECT_TRUE(Keyboard().GetToolbar().hidden);
    EXPECT_TRUE(Keyboard().GetTextView().hidden);
    EXPECT_FALSE(SoftKeyboardDone());

    // A did-show without a frame in it places nothing.
    HostUIKit::NotificationCenter::Default().Post(HostUIKit::kKeyboardDidShowNotification);
    EXPECT_FALSE(SoftKeyboardActive());
}

TEST_F(KeyboardTest, ReorientationHidesTheInputAndLaysTheKeyboardOutAgain)
{
    Open(0, false, "kept");
    HostUIKit::DispatchTextInput("!");

    KeyboardDelegate::StartReorientation();
    EXPECT_TRUE(Keyboard().GetToolbar().hidden);
    TurnInterface(3);
    EXPECT_EQ(m_MainView->GetBounds().size, (Size{667.0f, 375.0f}));
    KeyboardDelegate::FinishReorientation();

    KeyboardDelegate& keyboard = Keyboard();
    EXPECT_TRUE(SoftKeyboardActive());
    EXPECT_FALSE(SoftKeyboardDone());
    EXPECT_TRUE(keyboard.GetTextField().IsFirstResponder());
    EXPECT_FALSE(keyboard.GetToolbar().hidden);
    // A landscape keyboard (162 points) along the turned view's bottom.
    ExpectRect(keyboard.QueryArea(), 0, 375 - 162 - 48, 667, 162 + 48);
    EXPECT_FLOAT_EQ(keyboard.GetTextField().GetFrame().size.width, 667.0f - 154.0f);
    EXPECT_EQ(GetSoftKeyboardText(), "kept!");

    // Without an active keyboard both do nothing.
    HideSoftKeyboard();
    KeyboardDelegate::StartReorientation();
    KeyboardDelegate::FinishReorientation();
    EXPECT_FALSE(SoftKeyboardActive());
    EXPECT_FALSE(HostUIKit::SystemKeyboard::Shared().IsVisible());
}

TEST_F(KeyboardTest, HiddenBeforeItCameUpTheKeyboardStaysDown)
{
    ShowSoftKeyboard(0, true, false, false, false, "a", "");
    HideSoftKeyboard();
    RunOneRefresh();
    EXPECT_FALSE(HostUIKit::SystemKeyboard::Shared().IsVisible());
    EXPECT_EQ(HostUIKit::GetFirstResponder(), nullptr);
    EXPECT_TRUE(SoftKeyboardDone());
    EXPECT_FALSE(SoftKeyboardActive());

    // Opened twice in one frame: the second request is the one that comes up.
    ShowSoftKeyboard(0, true, false, false, false, "one", "");
    ShowSoftKeyboard(0, true, true, false, false, "two", "");
    RunOneRefresh();
    EXPECT_TRUE(Keyboard().GetTextView().IsFirstResponder());
    EXPECT_EQ(GetSoftKeyboardText(), "two");
}

TEST_F(KeyboardTest, ScriptKeyboardRecordReopensWithItsSettingsAndNoText)
{
    auto record = std::make_unique<NativeTouchKeyboard>("first", 4, true, false, false, false, "PIN");
    RunOneRefresh();
    EXPECT_EQ(GetSoftKeyboardText(), "first");
    EXPECT_EQ(Keyboard().GetTextField().placeholder, "PIN");
    EXPECT_EQ(Keyboard().GetTextField().traits.keyboardType, 4);

    record->SetActive(false);
    EXPECT_TRUE(SoftKeyboardDone());
    EXPECT_FALSE(SoftKeyboardActive());

    record->SetActive(true);
    RunOneRefresh();
    EXPECT_TRUE(SoftKeyboardActive());
    EXPECT_EQ(GetSoftKeyboardText(), "");
    EXPECT_EQ(Keyboard().GetTextField().placeholder, "PIN");
    EXPECT_EQ(Keyboard().GetTextField().traits.keyboardType, 4);

    // Destroying the record leaves the keyboard up.
    record.reset();
    EXPECT_TRUE(SoftKeyboardActive());
    EXPECT_TRUE(HostUIKit::SystemKeyboard::Shared().IsVisible());
}

TEST_F(KeyboardTest, ScriptValuesMapToThePlatformsAndUnknownTypesAreReported)
{
    for (int type = 0; type <= 7; ++type)
        EXPECT_EQ(SoftKeyboardTypeFromScript(type), type);
    EXPECT_EQ(SoftKeyboardAutocorrectionFromScript(true), 0);
    EXPECT_EQ(SoftKeyboardAutocorrectionFromScript(false), 1);
    EXPECT_EQ(SoftKeyboardAppearanceFromScript(true), 1);
    EXPECT_EQ(SoftKeyboardAppearanceFromScript(false), 0);

    testsupport::LogCapture log;
    for (int type : {8, -1, 1000})
    {
        log.Clear();
        EXPECT_EQ(SoftKeyboardTypeFromScript(type), 0);
        EXPECT_TRUE(log.Contains("Keyboard type")) << type;
    }
    ShowSoftKeyboard(12, true, false, false, false, "x", "");
    EXPECT_EQ(Keyboard().GetTextField().traits.keyboardType, 0);
}

// No fixture: a dying child would leave its scratch folder behind.
TEST(KeyboardDeathTest, OnlyOneKeyboardDelegateMayExist)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    KeyboardDelegate::Initialize();
    EXPECT_DEATH(KeyboardDelegate::Initialize(), "\\[KeyboardDelegate Initialize\\] called after creating keyboard");
    EXPECT_DEATH(KeyboardDelegate second, "You can have only one instance of KeyboardDelegate");
    KeyboardDelegate::Destroy();
}
} // namespace
