#pragma once
// Answers scripts' requests for the user's authorization (camera and
// microphone use, say). A request for modes not yet granted stays pending
// until ReplyToUserAuthorizationRequest; meanwhile the GUI pass shows the
// dialog game object that GetAuthorizationDialog makes, and that dialog's
// script alone receives GUI events. There is one manager per process. Main
// thread only.

#include "Runtime/objects/model/PPtr.h"
#include "Runtime/objects/streaming/AsyncOperation.h"

class Component;
class GameObject;

class UserAuthorizationManager
{
public:
    /// The request a script waits on: done once it has been answered.
    class UserAuthorizationManagerOperation : public AsyncOperation
    {
    public:
        bool IsDone() const override { return m_Answered; }
        float GetProgress() override { return 0.0F; }

    private:
        friend class UserAuthorizationManager;
        bool m_Answered = false;
    };

    /// A request that asks nothing: done from the start.
    class UserAuthorizationManagerErrorOperation : public AsyncOperation
    {
    public:
        bool IsDone() const override { return true; }
        float GetProgress() override { return 0.0F; }
    };

    /// Both defined modes granted, nothing pending.
    UserAuthorizationManager();
    UserAuthorizationManager(const UserAuthorizationManager&) = delete;
    UserAuthorizationManager& operator=(const UserAuthorizationManager&) = delete;

    /// An operation the caller owns one reference to (null only when memory
    /// runs out). A request while another is pending is reported and gets
    /// one that is already done; so does a request for modes all granted.
    AsyncOperation* RequestUserAuthorization(int modes);
    /// Ends the pending request, adding its modes to the granted ones when
    /// granted, and completes its operation. remember is not used.
    void ReplyToUserAuthorizationRequest(bool granted, bool remember);
    /// The GUI pass's call: while a request is pending, the dialog's script
    /// (the dialog is made on first need); otherwise null, and a dialog left
    /// from an answered request is destroyed.
    Component* GetAuthorizationDialog();

    /// Takes the modes back from the granted ones (the user turned them off,
    /// or the dialog's Deny for modes granted before). A pending request is
    /// left as it is.
    void RevokeUserAuthorization(int modes) { m_AuthorizedModes &= ~modes; }

    /// True when every bit of the mode is granted.
    bool HasUserAuthorization(int modes) const { return (m_AuthorizedModes & modes) == modes; }
    int GetAuthorizedModes() const { return m_AuthorizedModes; }
    /// The modes of the pending request; 0 when none is pending.
    int GetRequestedModes() const { return m_RequestedModes; }

    /// Back to the state at start; a pending operation is completed as
    /// denied so nothing waits on it forever (tests only).
    void ResetForTests();

private:
    int m_AuthorizedModes;
    int m_RequestedModes;
    UserAuthorizationManagerOperation* m_PendingOperation;
    PPtr<GameObject> m_Dialog;
};

/// The one manager of the process.
UserAuthorizationManager& GetUserAuthorizationManager();
