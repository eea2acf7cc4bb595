#pragma once
// Small queries on game objects for the script bindings and engine modules:
// find by tag, the main camera, components up and down the hierarchy, scripts
// of a class, tag names, object descriptions, and a broadcast of an engine
// message to every active game object. Main thread only.

#include "Runtime/player/components/ComponentScriptingInterface.h"

#include <string>
#include <vector>

class Behaviour;
class Component;
class GameObject;
class Object;
struct MessageData;
struct MessageDescriptor;

/// In ascending instance-ID order to the game objects active when it starts;
/// a game object destroyed or deactivated by an earlier handler is skipped.
void SendMessageToEveryActiveGameObject(const MessageDescriptor& message, MessageData& data);

/// The first active game object with the tag, in list order; null for none.
GameObject* FindGameObjectWithTag(int tag);
/// Appends every active game object with the tag, in list order.
void FindGameObjectsWithTag(int tag, std::vector<GameObject*>& out);
/// The enabled camera of the first "MainCamera"-tagged game object that has one.
Behaviour* FindMainCamera();

/// The first component derived from the class on the game object or, in turn,
/// on each parent. Null for a game object without a Transform.
Component* FindComponentInParents(GameObject& gameObject, int classID);
/// The same with an exact class match.
Component* FindComponentOfExactClassInParents(GameObject& gameObject, int classID);
/// Appends the components derived from the class of the game object and, depth
/// first in child order, of its descendants. Without includeInactive only game
/// objects active in the hierarchy contribute (their children are still visited).
void GetComponentsInChildren(GameObject& gameObject, bool includeInactive, int classID, std::vector<Component*>& out);
void GetComponentsInChildrenIncludingInactive(GameObject& gameObject, int classID, std::vector<Component*>& out);

/// For class 114 the first script behaviour whose managed instance is of the
/// script's class (null when the script or its class is missing); otherwise
/// the first component derived from the class.
Component* FindMonoBehaviourOfScriptClass(GameObject& gameObject, int classID, Object* script);
/// The component when its class derives from the script behaviour class; null otherwise and for null.
Component* CastToMonoBehaviour(Component* component);
bool IsMonoBehaviour(const Object* object);

/// The tag number; an undefined name raises "Tag: %s is not defined!" and gives -1.
int TagNameToTagOrRaise(const std::string& tagName);
/// "<name> (VeltoEngine.<class>)", a script's full class name for scripts; "null" for null.
std::string GetObjectDescription(Object* object);
/// Logs that opening the console file is not supported here.
void OpenConsoleFileUnsupported();
