#pragma once
// The abstract base of animation clips: it keeps the objects that play the
// motion (controllers, animators) linked both ways, so they hear when the
// motion changes and the motion hears when they go.

#include "Runtime/objects/model/MutualLinkList.h"
#include "Runtime/objects/model/NamedObject.h"

class Motion : public NamedObject
{
    REGISTER_DERIVED_ABSTRACT_CLASS(Motion, NamedObject)

    Motion(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode), m_Users(this) {}
    ~Motion() override = default;

    /// Slot 19: links the user mutually into the list of users.
    virtual void AddUser(MutualLinkList& user) { MutualLinkList::Link(m_Users, user); }

    MutualLinkList& GetUsers() { return m_Users; }

protected:
    MutualLinkList m_Users;
};

void RegisterClass_Motion();
