/*
 * Turns managed component wrappers and tag names into native objects and tag numbers, and tags
 * back into managed strings, for the internal calls. A failure is recorded in the ScriptingRaise
 * passed in while the function still returns normally, with null or -1, so a caller checks the
 * raise before it uses the result. The shortcut table is constant data: a caller takes a row by
 * index and hands it to FindShortcutComponent.
 */
#include "Runtime/Mono/messages/ScriptingGameObjectAccess.h"

#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/TagManager.h"

namespace
{
const ComponentShortcut kShortcuts[kComponentShortcutCount] = {
    {"get_transform", ClassID(Transform), true},
    {"get_rigidbody", ClassID(Rigidbody), false},
    {"get_rigidbody2D", ClassID(Rigidbody2D), true},
    {"get_camera", ClassID(Camera), true},
    {"get_light", ClassID(Light), true},
    {"get_animation", ClassID(Animation), true},
    {"get_constantForce", ClassID(ConstantForce), false},
    {"get_renderer", ClassID(Renderer), false},
    {"get_audio", ClassID(AudioSource), false},
    {"get_guiText", ClassID(GUIText), false},
    {"get_networkView", ClassID(NetworkView), false},
    {"get_guiElement", ClassID(GUIElement), false},
    {"get_guiTexture", ClassID(GUITexture), false},
    {"get_collider", ClassID(Collider), false},
    {"get_collider2D", ClassID(Collider2D), false},
    {"get_hingeJoint", ClassID(HingeJoint), false},
    {"get_particleEmitter", ClassID(ParticleEmitter), false},
    {"get_particleSystem", ClassID(ParticleSystem), false},
};
} // namespace

GameObject* GetComponentGameObjectOrThrow(MonoObject* component, ScriptingRaise& raise)
{
    Component* resolved = ScriptingObjectToObjectOrThrow<Component>(component, raise);
    // The conversion has already recorded its exception, so leaving here keeps a second one from
    // being raised.
    if (resolved == nullptr)
        return nullptr;
    GameObject* gameObject = resolved->GetGameObjectPtr();
    if (gameObject == nullptr)
        RaiseVeltoException(raise, "The component is not attached to any game object!");
    return gameObject;
}

int ScriptingTagNameToTag(MonoString* tagName, ScriptingRaise& raise)
{
    const std::string name = ScriptingStringToStdString(tagName);
    const int tag = TagManager::StringToTag(name);
    // An undefined name still falls through to the return, giving -1 along with the recorded
    // exception.
    if (tag == -1)
        RaiseVeltoException(raise, "Tag: %s is not defined!", name.c_str());
    return tag;
}

MonoString* GameObjectTagToScriptingString(GameObject& gameObject, ScriptingRaise& raise)
{
    const std::string name = TagManager::TagToString(gameObject.GetTag());
    if (name.empty())
    {
        RaiseVeltoException(raise, "GameObject has undefined tag!");
        return nullptr;
    }
    return CreateScriptingStringFromStdString(name);
}

const ComponentShortcut& GetComponentShortcut(int index)
{
    // The index is used as it comes and must be 0 to 17.
    return kShortcuts[index];
}

Component* FindShortcutComponent(GameObject& gameObject, const ComponentShortcut& shortcut)
{
    // For get_rigidbody exactClass is false, so a component of a class derived from Rigidbody
    // matches too; for get_camera only Camera itself does.
    return shortcut.exactClass ? gameObject.FindComponentOfExactClass(shortcut.classID)
                               : gameObject.FindComponentDerivedFrom(shortcut.classID);
}
