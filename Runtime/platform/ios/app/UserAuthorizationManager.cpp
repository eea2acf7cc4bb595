/*
 * Keeps at most one authorization request open at a time. A request stores its modes and
 * operation, the GUI pass polls for the dialog while those modes are nonzero, and the reply merges
 * or drops the modes and resumes the waiting script. The dialog is not removed by the reply but by
 * the next poll that finds no requested modes.
 */
#include "Runtime/platform/ios/app/UserAuthorizationManager.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/ClassIDs.h"
#include "Runtime/objects/model/ComponentServicesInterface.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/PlayerLoopInterface.h"

namespace
{
// Both modes the scripts can ask for (web cam and microphone).
constexpr int kAllModesGranted = 3;
constexpr int kHideInHierarchy = 1;

UserAuthorizationManager g_UserAuthorizationManager;
} // namespace

UserAuthorizationManager::UserAuthorizationManager()
    : m_AuthorizedModes(kAllModesGranted), m_RequestedModes(0), m_PendingOperation(nullptr)
{
}

AsyncOperation* UserAuthorizationManager::RequestUserAuthorization(int modes)
{
    if (m_PendingOperation != nullptr)
    {
        ErrorString("A RequestUserAuthorization is already pending.");
        return new UserAuthorizationManagerErrorOperation();
    }
    // Asking for 0 also ends here, since no bit is missing, so a pending request has nonzero
    // modes; the dialog code relies on that.
    if (HasUserAuthorization(modes))
        return new UserAuthorizationManagerErrorOperation();

    UserAuthorizationManagerOperation* operation = new UserAuthorizationManagerOperation();
    if (operation == nullptr)
        return nullptr;
    m_RequestedModes = modes;
    // The second reference is the manager's own, given up after the reply; the first belongs to
    // the caller.
    operation->Retain();
    m_PendingOperation = operation;
    return operation;
}

void UserAuthorizationManager::ReplyToUserAuthorizationRequest(bool granted, bool /*remember*/)
{
    // With 3 granted and 4 requested, the result is 7.
    if (granted)
        m_AuthorizedModes |= m_RequestedModes;
    m_RequestedModes = 0;
    if (m_PendingOperation == nullptr)
        return;
    // Cleared before the continuation runs: a script resumed by it may
    // already ask again.
    UserAuthorizationManagerOperation* operation = m_PendingOperation;
    m_PendingOperation = nullptr;
    operation->m_Answered = true;
    operation->RunContinuation();
    operation->Release();
}

Component* UserAuthorizationManager::GetAuthorizationDialog()
{
    if (m_RequestedModes == 0)
    {
        if (GameObject* dialog = m_Dialog)
            GetPlayerLoop().DestroyObjectImmediately(dialog, true);
        m_Dialog = nullptr;
        return nullptr;
    }
    GameObject* dialog = m_Dialog;
    // Also true when something else destroyed the dialog, which is then made anew.
    if (dialog == nullptr)
    {
        dialog = GetComponentServices().MakeGameObject("", {"Transform", "UserAuthorizationDialog"});
        if (dialog == nullptr)
            return nullptr;
        m_Dialog = dialog;
        dialog->SetHideFlags(kHideInHierarchy);
    }
    return dialog->FindComponentOfExactClass(ClassID(MonoBehaviour));
}

void UserAuthorizationManager::ResetForTests()
{
    if (m_PendingOperation != nullptr)
        ReplyToUserAuthorizationRequest(false, false);
    // No modes are requested by now, so this call destroys a leftover dialog.
    GetAuthorizationDialog();
    m_AuthorizedModes = kAllModesGranted;
}

UserAuthorizationManager& GetUserAuthorizationManager()
{
    return g_UserAuthorizationManager;
}
