// The sprite toolkit's text input on the real shell, run in this process:
// the scroll scene's two fields take the typing scenario, and after every
// player-loop step the keyboard the shell shows is read from the UIKit
// stand-in. The password field opens it with secure entry, so the platform
// neither shows nor keeps what is typed; the name field opens it plain.
#include "Classes/UI/Keyboard.h"
#include "Classes/tests/InProcessShell.h"
#include "Host/Scenario/ScenarioDriver.h"
#include "Host/UIKit/TextField.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <utility>

namespace
{
// What the shown keyboard's field held, with its secure-entry trait.
std::set<std::pair<bool, std::string>> g_Seen;
void (*g_PreviousSceneEnd)() = nullptr;

void SampleKeyboard()
{
    KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    if (keyboard != nullptr && keyboard->Active())
    {
        HostUIKit::TextField& field = keyboard->GetTextField();
        g_Seen.insert({field.traits.secureTextEntry, field.GetText()});
    }
    RunHook(g_PreviousSceneEnd);
}

TEST(Pix2dTextInputKeyboard, ThePasswordFieldOpensTheKeyboardSecureAndTheNameFieldPlain)
{
    setenv("VELTO_SCREEN", "480x320@2", 1);
    testsupport::TempFolder temp;
    const std::string bundle = temp.Path() + "/bundle";
    std::string output;
    ASSERT_TRUE(BuildDataFolderWithBuilder(VELTO_DATABUILD, VELTO_PIX2D_UISCROLL_SCENE, bundle + "/Data", output))
        << output;
    HostScenario::Scenario scenario;
    std::string error;
    ASSERT_TRUE(HostScenario::LoadScenario(VELTO_PIX2D_TYPING_SCENARIO, scenario, error)) << error;
    HostScenario::ScenarioDriver driver(std::move(scenario));
    ASSERT_TRUE(PrepareInProcessShell(bundle, temp.Path() + "/sandbox", error)) << error;
    PlayerSubsystemHooks& hooks = GetPlayerSubsystemHooks();
    g_PreviousSceneEnd = hooks.sceneEndFrame;
    hooks.sceneEndFrame = &SampleKeyboard;
    RunInProcessApplication(driver);
    if (hooks.sceneEndFrame == &SampleKeyboard)
        hooks.sceneEndFrame = g_PreviousSceneEnd;
    FinishInProcessShell();
    ASSERT_TRUE(driver.IsFinished());

    // The name field: "abc" typed, then a backspace, on a plain keyboard.
    EXPECT_TRUE(g_Seen.count({false, "abc"})) << "the name field's keyboard was not plain";
    // The password field: its keyboard, and only its, is secure.
    bool secure = false;
    for (const auto& [isSecure, text] : g_Seen)
    {
        secure |= isSecure;
        EXPECT_FALSE(isSecure && text.find('c') != std::string::npos) << "the name field's keyboard was secure";
    }
    EXPECT_TRUE(secure) << "the password field's keyboard was not secure";
    EXPECT_TRUE(g_Seen.count({true, "ab"})) << "the password field's keyboard never held what was typed";
}
} // namespace
