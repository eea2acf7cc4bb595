#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/platform/ios/app/UserAuthorizationManager.h"
#include "Runtime/platform/ios/app/tests/DialogScriptStandIn.h"

namespace
{
// A mode outside the two granted from the start.
constexpr int kUngrantedMode = 4;

// Must outlive the operation it is attached to, which holds only a raw pointer to it. The optional
// onResume runs inside the continuation, so a test can call the manager in the middle of a reply.
struct Waiter
{
    int resumed = 0;
    int cleanedUp = 0;
    std::function<void()> onResume;
};

void Resume(Object*, void* data)
{
    Waiter& waiter = *static_cast<Waiter*>(data);
    ++waiter.resumed;
    if (waiter.onResume)
        waiter.onResume();
}

void CleanUp(void* data)
{
    ++static_cast<Waiter*>(data)->cleanedUp;
}

class UserAuthorizationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both are installed before the reset, which may have to destroy a leftover dialog through
        // the player loop.
        SetComponentServices(&m_Services);
        SetPlayerLoop(&m_Destruction);
        Manager().ResetForTests();
    }
    void TearDown() override
    {
        Manager().ResetForTests();
        SetPlayerLoop(nullptr);
        SetComponentServices(nullptr);
    }

    static UserAuthorizationManager& Manager() { return GetUserAuthorizationManager(); }

    // A pending request with a waiting script.
    AsyncOperation* RequestAndWait(int modes, Waiter& waiter)
    {
        AsyncOperation* operation = Manager().RequestUserAuthorization(modes);
        // The null is the object handed to Resume, which ignores it; the waiter goes to both
        // callbacks as their data.
        if (operation != nullptr)
            operation->SetContinuation(&Resume, nullptr, &waiter, &CleanUp);
        return operation;
    }

    DialogScriptServices m_Services;
    PlayerDestruction m_Destruction;
    testsupport::LogCapture m_Log;
};

TEST_F(UserAuthorizationTest, GrantedModesAreAnsweredAtOnceWithoutDialog)
{
    // Modes 1, 2 and 3 lie within the granted 3, and 0 has no bit that could be missing: 3 & 0
    // equals 0.
    for (int modes : {1, 2, 3, 0})
    {
        AsyncOperation* operation = Manager().RequestUserAuthorization(modes);
        ASSERT_NE(operation, nullptr);
        EXPECT_TRUE(operation->IsDone()) << modes;
        EXPECT_EQ(operation->GetProgress(), 0.0F);
        EXPECT_EQ(operation->GetReferenceCount(), 1) << "the manager keeps nothing";
        EXPECT_EQ(Manager().GetRequestedModes(), 0);
        EXPECT_TRUE(Manager().HasUserAuthorization(modes));
        EXPECT_EQ(Manager().GetAuthorizationDialog(), nullptr);
        operation->Release();
    }
    EXPECT_EQ(m_Services.m_DialogScriptsAdded, 0);
    EXPECT_EQ(m_Log.Count(), 0u);
}

TEST_F(UserAuthorizationTest, AGrantedRequestShowsTheDialogUntilTheReply)
{
    Waiter waiter;
    AsyncOperation* operation = RequestAndWait(kUngrantedMode, waiter);
    ASSERT_NE(operation, nullptr);
    EXPECT_FALSE(operation->IsDone());
    // One reference is the test's and one the manager's, held until the reply.
    EXPECT_EQ(operation->GetReferenceCount(), 2);
    EXPECT_EQ(Manager().GetRequestedModes(), kUngrantedMode);
    EXPECT_FALSE(Manager().HasUserAuthorization(kUngrantedMode));

    Component* script = Manager().GetAuthorizationDialog();
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->GetClassID(), ClassID(MonoBehaviour));
    GameObject* dialog = script->GetGameObjectPtr();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetHideFlags(), 1);
    EXPECT_STREQ(dialog->GetName(), "");
    EXPECT_NE(dialog->GetTransformPtr(), nullptr);
    // The ID is kept because the pointer may not be used once the dialog is destroyed; looking up
    // the ID is still possible then.
    const int dialogID = dialog->GetInstanceID();
    EXPECT_EQ(Manager().GetAuthorizationDialog(), script) << "every GUI pass gets the same dialog";
    EXPECT_EQ(m_Services.m_DialogScriptsAdded, 1);

    Manager().ReplyToUserAuthorizationRequest(true, false);
    EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ(waiter.resumed, 1);
    EXPECT_EQ(waiter.cleanedUp, 1);
    // The manager has dropped its reference, and the test's keeps the operation alive for these
    // checks.
    EXPECT_EQ(operation->GetReferenceCount(), 1);
    EXPECT_EQ(Manager().GetRequestedModes(), 0);
    // The new mode joins the old ones: 3 | 4 is 7.
    EXPECT_TRUE(Manager().HasUserAuthorization(kUngrantedMode | 3));

    EXPECT_NE(Object::FindObjectByInstanceID(dialogID), nullptr) << "the dialog goes at the next GUI pass";
    // This call is what destroys the dialog, so the lookups before and after it differ.
    EXPECT_EQ(Manager().GetAuthorizationDialog(), nullptr);
    EXPECT_EQ(Object::FindObjectByInstanceID(dialogID), nullptr);
    operation->Release();
}

TEST_F(UserAuthorizationTest, ADeniedReplyGrantsNothingAndStillCompletes)
{
    Waiter waiter;
    // Asks for 5, of which 1 is already granted. Since 3 & 5 is 1 and not 5, the whole request
    // becomes pending.
    AsyncOperation* operation = RequestAndWait(kUngrantedMode | 1, waiter);
    Manager().ReplyToUserAuthorizationRequest(false, true);
    EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ(waiter.resumed, 1);
    // Denying 5 does not take back mode 1, which was granted before.
    EXPECT_EQ(Manager().GetAuthorizedModes(), 3);
    EXPECT_FALSE(Manager().HasUserAuthorization(kUngrantedMode));
    operation->Release();
}

TEST_F(UserAuthorizationTest, ASecondRequestWhilePendingIsRefusedAndTheFirstStays)
{
    Waiter waiter;
    AsyncOperation* first = RequestAndWait(kUngrantedMode, waiter);
    // Mode 8 is not granted either, so the refusal can only come from the request still pending.
    AsyncOperation* second = Manager().RequestUserAuthorization(8);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->IsDone());
    EXPECT_EQ(second->GetReferenceCount(), 1);
    EXPECT_TRUE(m_Log.Contains("A RequestUserAuthorization is already pending."));
    ASSERT_EQ(m_Log.Count(), 1u);
    EXPECT_EQ(m_Log.Entries()[0].type, kLogTypeError);

    EXPECT_FALSE(first->IsDone());
    // The refused call must not replace the stored modes; otherwise the reply below would grant 8
    // instead of 4.
    EXPECT_EQ(Manager().GetRequestedModes(), kUngrantedMode);
    Manager().ReplyToUserAuthorizationRequest(true, false);
    EXPECT_TRUE(first->IsDone());
    EXPECT_FALSE(Manager().HasUserAuthorization(8)) << "the refused request asked nothing";
    second->Release();
    first->Release();
}

TEST_F(UserAuthorizationTest, AnAnsweredRequestStaysDoneWhenTheNextOneStarts)
{
    Waiter waiter;
    AsyncOperation* first = RequestAndWait(kUngrantedMode, waiter);
    Manager().ReplyToUserAuthorizationRequest(false, false);
    // The denial left mode 4 ungranted, so the same request opens again, with an operation of its
    // own.
    AsyncOperation* next = Manager().RequestUserAuthorization(kUngrantedMode);
    EXPECT_TRUE(first->IsDone()) << "a script still polling the old request must not see it reopen";
    EXPECT_FALSE(next->IsDone());
    Manager().ReplyToUserAuthorizationRequest(true, false);
    next->Release();
    first->Release();
}

TEST_F(UserAuthorizationTest, AResumedScriptMayAskAgainAtOnce)
{
    Waiter waiter;
    AsyncOperation* again = nullptr;
    // Runs from within the reply to the first request and asks for a mode that is still missing.
    waiter.onResume = [&again] { again = GetUserAuthorizationManager().RequestUserAuthorization(16); };
    AsyncOperation* first = RequestAndWait(kUngrantedMode, waiter);
    Manager().ReplyToUserAuthorizationRequest(true, false);

    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->IsDone());
    // Holds because the reply clears its modes and operation before it runs the continuation.
    // Clearing them afterwards would wipe out this new request.
    EXPECT_EQ(Manager().GetRequestedModes(), 16);
    EXPECT_FALSE(m_Log.Contains("already pending"));
    // Answers the second request, which has no waiter attached, so onResume does not run again.
    Manager().ReplyToUserAuthorizationRequest(false, false);
    EXPECT_TRUE(again->IsDone());
    again->Release();
    first->Release();
}

TEST_F(UserAuthorizationTest, AReplyWithNothingPendingChangesNothing)
{
    // With no requested modes, even a granting reply adds nothing: 3 | 0 stays 3.
    Manager().ReplyToUserAuthorizationRequest(true, false);
    EXPECT_EQ(Manager().GetAuthorizedModes(), 3);
    EXPECT_EQ(Manager().GetRequestedModes(), 0);
    EXPECT_EQ(Manager().GetAuthorizationDialog(), nullptr);
}

TEST_F(UserAuthorizationTest, ADialogDestroyedElsewhereIsMadeAgain)
{
    Waiter waiter;
    AsyncOperation* operation = RequestAndWait(kUngrantedMode, waiter);
    Component* script = Manager().GetAuthorizationDialog();
    ASSERT_NE(script, nullptr);
    // Destroys the dialog without telling the manager, whose stored reference must then read as
    // null.
    m_Destruction.DestroyObjectImmediately(script->GetGameObjectPtr(), true);

    Component* remade = Manager().GetAuthorizationDialog();
    ASSERT_NE(remade, nullptr);
    // A count of two shows that a second dialog was built. Comparing pointers would prove less,
    // since freed memory can be reused.
    EXPECT_EQ(m_Services.m_DialogScriptsAdded, 2);
    Manager().ReplyToUserAuthorizationRequest(true, false);
    EXPECT_EQ(Manager().GetAuthorizationDialog(), nullptr);
    operation->Release();
}
} // namespace
