// The script API of Debug, Display, Behaviour and MonoBehaviour as scripts
// call it: log levels and their mode flags, the null texts, the aids that do
// nothing, the display list, and the failures of the instance calls.
#include "Runtime/Mono/behaviours/MonoBehaviour.h"
#include "Runtime/Mono/runtime/ScriptingGCHandle.h"
#include "Runtime/Mono/runtime/ScriptingManager.h"
#include "Runtime/Mono/tests/BehaviourTestSupport.h"
#include "Runtime/bindings/player/VeltoEngineDebug.h"
#include "Runtime/bindings/player/VeltoEngineDisplay.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"

#include <gtest/gtest.h>

namespace
{
using BehaviourBindingsTest = BehaviourTest;

// Entries are matched to the table by position, so the order of the script's log calls matters.
// The "plain" row expects instance ID 0 because that line is logged without a context, while the
// other four carry the behaviour's ID.
TEST_F(BehaviourBindingsTest, ScriptLogLinesCarryTheModeFlagsOfTheirLevelAndTheirContext)
{
    GameObject* gameObject = MakeGameObject("Holder");
    MonoBehaviour* context = AddScript(*gameObject, "ApiUser");
    CallStatic("ApiUser", "LogEach", {context->GetInstance()});
    struct Expected
    {
        const char* text;
        int mode;
        int instanceID;
        LogType type;
    };
    const Expected expected[] = {
        {"message", kScriptLogModeMessage, context->GetInstanceID(), kLogTypeLog},
        {"warning", kScriptLogModeWarning, context->GetInstanceID(), kLogTypeWarning},
        {"error", kScriptLogModeError, context->GetInstanceID(), kLogTypeError},
        {"plain", kScriptLogModeMessage, 0, kLogTypeLog},
        {"error2", kScriptLogModeError, context->GetInstanceID(), kLogTypeError},
    };
    const std::vector<LogRecorder::Entry>& entries = m_Log.Entries();
    // This has to stop the test on a mismatch: the loop below runs over the recorded entries and
    // indexes the table with the same i, so an extra entry would read past its end.
    ASSERT_EQ(entries.size(), std::size(expected));
    for (size_t i = 0; i < entries.size(); ++i)
    {
        EXPECT_EQ(entries[i].text, expected[i].text);
        EXPECT_EQ(entries[i].mode, expected[i].mode) << expected[i].text;
        EXPECT_EQ(entries[i].instanceID, expected[i].instanceID) << expected[i].text;
        // All five lines report the same file and line number, so these values don't tell which
        // script call logged the text.
        EXPECT_EQ(entries[i].file, "VeltoEngineDebug");
        EXPECT_EQ(entries[i].line, 49);
        EXPECT_EQ(LogTypeFromMode(entries[i].mode), expected[i].type) << expected[i].text;
    }

    // Every level above the warning's logs as an error.
    m_Log.Clear();
    ScriptingRaise raise;
    Debug_Internal_Log(raise, 7, String("seven"), nullptr);
    ASSERT_EQ(m_Log.Entries().size(), 1u);
    EXPECT_EQ(m_Log.Entries()[0].mode, kScriptLogModeError);
}

// The script returns the exception's text. The warning raises and leaves no entry, so three
// entries remain for the calls that log.
TEST_F(BehaviourBindingsTest, NullMessagesLogTheFixedTextExceptForWarningsWhichRaise)
{
    // Searching backwards from position 0 can only match at index 0, so a result of 0 means the
    // text starts with the prefix; whatever follows the colon is left open.
    EXPECT_EQ(ToStdString(CallStatic("ApiUser", "LogNulls", {})).rfind("NullReferenceException:", 0), 0u);
    const std::vector<LogRecorder::Entry>& entries = m_Log.Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].text, "Null");
    EXPECT_EQ(entries[0].mode, kScriptLogModeMessage);
    EXPECT_EQ(entries[1].text, "Null");
    EXPECT_EQ(entries[1].mode, kScriptLogModeError);
    EXPECT_EQ(entries[2].text, "Null") << "print is Debug.Log";
}

TEST_F(BehaviourBindingsTest, ALoggedExceptionNamesItsContextAndTheDebugAidsDoNothing)
{
    GameObject* gameObject = MakeGameObject("Holder");
    MonoBehaviour* context = AddScript(*gameObject, "ApiUser");
    CallStatic("ApiUser", "LogException", {context->GetInstance()});
    ASSERT_EQ(m_Log.Count("logged on purpose"), 1);
    EXPECT_EQ(m_Log.Matching("logged on purpose")[0].mode, kLogModeScriptException);
    EXPECT_EQ(m_Log.Matching("logged on purpose")[0].instanceID, context->GetInstanceID());

    // Emptied so that the check two lines down sees only what the console calls log, not the
    // exception from above.
    m_Log.Clear();
    EXPECT_FALSE(UnboxBool(CallStatic("ApiUser", "ConsoleVisibleAfterSet", {})));
    EXPECT_TRUE(m_Log.Entries().empty());
    ScriptingRaise raise;
    Debug_OpenConsoleFile(raise);
    EXPECT_EQ(CountEntries(m_Log, "Opening Console File is not supported on this platform.", kLogModeError), 1);
}

void ScreenOf640By480(int& width, int& height)
{
    width = 640;
    height = 480;
}

// Treats the handle as a plain number, so the width shows which handle was passed in: handle 7
// gives 700x1 and handle 9 would give 900x1.
void SystemExtentByHandle(void* display, int& width, int& height)
{
    width = static_cast<int>(reinterpret_cast<intptr_t>(display)) * 100;
    height = 1;
}

TEST_F(BehaviourBindingsTest, TheMainDisplayShowsTheScreenUntilThePlatformReportsItsDisplays)
{
    PlayerSubsystemHooks& hooks = GetPlayerSubsystemHooks();
    // The hooks are shared state reached by reference, so this pointer outlives the test unless it
    // is set back to null at the end.
    hooks.getScreenSize = &ScreenOf640By480;
    EXPECT_EQ(ToStdString(CallStatic("ApiUser", "Displays", {})), "1:640x480:640x480:first:640");

    // The engine hands over the platform's displays.
    ScriptingMethod* recreate = GetScriptingManager().GetCommonClasses().recreateDisplayList;
    ASSERT_NE(recreate, nullptr);
    // The element class must be the pointer-sized integer, because the values are stored below as
    // intptr_t.
    MonoArray* handles = mono_array_new(mono_domain_get(), mono_get_intptr_class(), 2);
    mono_array_set(handles, intptr_t, 0, 7);
    mono_array_set(handles, intptr_t, 1, 9);
    // The runtime takes a reference argument as the object pointer itself, not as its address; the
    // null before the argument list means there is no instance to call on.
    void* arguments[] = {handles};
    MonoObject* exception = nullptr;
    mono_runtime_invoke(recreate->method, nullptr, arguments, &exception);
    ASSERT_EQ(exception, nullptr);
    EXPECT_EQ(ToStdString(CallStatic("ApiUser", "Displays", {})), "2:0x0:0x0:new:640")
        << "other displays report nothing without the display manager; the old main display keeps its handle";

    DisplayBindingHooks displays;
    displays.getSystemExtent = &SystemExtentByHandle;
    SetDisplayBindingHooks(displays);
    // 700x1 comes from handle 7, the first in the array. Only the system extent hook is set, so
    // the second size still reads 0x0.
    EXPECT_EQ(ToStdString(CallStatic("ApiUser", "Displays", {})), "2:700x1:0x0:new:0");
    SetDisplayBindingHooks(DisplayBindingHooks());
    hooks.getScreenSize = nullptr;
}

TEST_F(BehaviourBindingsTest, EnabledAndTheGUISwitchGoThroughTheEngineBehaviour)
{
    GameObject* gameObject = MakeGameObject("Holder");
    MonoBehaviour* life = AddScript(*gameObject, "LifeA");
    MonoBehaviour* user = AddScript(*gameObject, "ApiUser");
    // Drops what adding the two scripts traced, so that the later comparison sees only the effect
    // of the SetEnabled calls.
    TakeTrace();
    // A value-type argument is passed by its address, unlike the instances beside it, so this
    // variable must live through both calls.
    MonoBoolean off = 0;
    CallStatic("ApiUser", "SetEnabled", {life->GetInstance(), &off});
    CallStatic("ApiUser", "SetEnabled", {life->GetInstance(), &off});
    EXPECT_EQ(TakeTrace(), "0:LifeA.OnDisable") << "setting the same value again calls nothing";
    EXPECT_FALSE(life->GetEnabled());
    EXPECT_FALSE(UnboxBool(CallStatic("ApiUser", "GetEnabled", {life->GetInstance()})));
    EXPECT_TRUE(UnboxBool(CallStatic("ApiUser", "GUILayoutRoundTrip", {user->GetInstance()})));
    EXPECT_TRUE(user->GetUseGUILayout());
}

TEST_F(BehaviourBindingsTest, InstanceCallsRefuseNullArgumentsFirstAndThenADestroyedBehaviour)
{
    GameObject* gameObject = MakeGameObject("Holder");
    MonoBehaviour* user = AddScript(*gameObject, "ApiUser");
    // Holds the managed wrapper on its own, because the behaviour pointer can't be asked for it
    // once the game object is destroyed.
    ScriptingObjectHandle instance(user->GetInstance());
    const std::string nullArguments = "NullReferenceException:(null)|NullReferenceException:(null)|"
                                      "NullReferenceException:(null)|";
    // The three null calls fail even on a live behaviour. The added separator stands between two
    // empty results: the last two calls raise nothing yet.
    EXPECT_EQ(ToStdString(CallStatic("ApiUser", "CallsOn", {instance.Get()})), nullArguments + "|");

    DestroyNow(gameObject);
    // The last two calls now raise as well, with nothing after the colon, whereas a null argument
    // gives "(null)" there. That difference shows that the null checks still come first.
    EXPECT_EQ(ToStdString(CallStatic("ApiUser", "CallsOn", {instance.Get()})),
              nullArguments + "NullReferenceException:|NullReferenceException:")
        << "a destroyed behaviour's wrapper reaches no engine object";
}
} // namespace
