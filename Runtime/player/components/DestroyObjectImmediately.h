#pragma once
// Immediate destruction of game objects with their hierarchies, of components
// and of other objects, with the refusals that protect the scene while physics
// callbacks, activation or destruction are under way. Main thread only.

#include <string>
#include <vector>

class Component;
class GameObject;
class Object;

/// Destroys the object now; null is ignored. force skips the check that other
/// components depend on a component. Refusals are logged and change nothing.
void DestroyObjectImmediately(Object* object, bool force);

/// Whether the component may go. replacementClassID is the class that takes its
/// place, -1 for none. On refusal error names the components depending on it.
bool CanRemoveComponent(Component& component, int replacementClassID, std::string* error);
/// "<debug name> (Script)" for a script behaviour, else the class name.
std::string GetComponentDisplayName(Component& component);

/// Deactivates, marks and frees the game object, its components and its whole
/// hierarchy: children before parents, components before their game object.
void DestroyGameObjectHierarchy(GameObject& gameObject);
/// Frees each object of the array that is in memory now (nothing is loaded).
void DeleteObjectsByInstanceID(const int* instanceIDs, int count);
/// The engine's end: destroys each listed object still alive, in the list's
/// order (an earlier one may have taken it along). A game object goes with
/// its hierarchy, a component with its game object, so that no order of the
/// list leaves anything pointing at what it freed.
void DestroyListedObjects(const std::vector<int>& instanceIDs);

/// Called with each game object about to be destroyed; null for none.
using GameObjectDestroyHook = void (*)(GameObject& gameObject);
void SetGameObjectDestroyHook(GameObjectDestroyHook hook);
