/*
 * Lets the dialog be built and destroyed without a scripting runtime: the dialog's script name
 * yields a plain MonoBehaviour, and other names go to the base class.
 */
#include "Runtime/platform/ios/app/tests/DialogScriptStandIn.h"

#include "Runtime/player/components/DestroyObjectImmediately.h"

#include <cstring>

IMPLEMENT_CLASS(MonoBehaviour)

Component* DialogScriptServices::AddComponentByName(GameObject& gameObject, const char* className, std::string* error)
{
    if (std::strcmp(className, "UserAuthorizationDialog") != 0)
        return ComponentServicesInterface::AddComponentByName(gameObject, className, error);
    ++m_DialogScriptsAdded;
    return AddComponentUnchecked(gameObject, ClassID(MonoBehaviour), nullptr, error);
}

// The leading :: selects the free function; without it this method would call itself endlessly.
void PlayerDestruction::DestroyObjectImmediately(Object* object, bool force)
{
    ::DestroyObjectImmediately(object, force);
}
