#pragma once
// The script behaviour class for the authorization dialog's script (the
// scripting runtime is not part of these tests), component services that add
// it for the dialog's script class name, and the player's immediate
// destruction, which takes a game object's components along.

#include "Runtime/objects/model/Behaviour.h"
#include "Runtime/objects/model/ComponentServicesInterface.h"
#include "Runtime/objects/model/PlayerLoopInterface.h"

class MonoBehaviour : public Behaviour
{
    REGISTER_DERIVED_CLASS(MonoBehaviour, Behaviour)
public:
    MonoBehaviour(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    // No update managers run in these tests.
    void JoinUpdateManager() override {}
    void LeaveUpdateManager() override {}
};

void RegisterClass_MonoBehaviour();

class DialogScriptServices : public ComponentServicesInterface
{
public:
    Component* AddComponentByName(GameObject& gameObject, const char* className, std::string* error) override;
    int m_DialogScriptsAdded = 0;
};

class PlayerDestruction : public PlayerLoopInterface
{
public:
    void DestroyObjectImmediately(Object* object, bool force) override;
};
