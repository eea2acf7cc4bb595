#pragma once
// Copies of objects made at run time (Instantiate): an asset alone, or a game
// object with all its components and every game object below its Transform.
// No class needs copy code of its own: the clones are produced empty, the
// hierarchy links are set up directly, then each source is written into
// memory and read back into its clone with the ordinary transfer functions
// (flag kPerformCopyBetweenObjects leaves the links alone), and references
// into the cloned set are redirected onto the clones. Main thread only.

#include "Runtime/core/math/Quaternionf.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/objects/model/TempRemapTable.h"

class GameObject;
class Object;
class Transform;

/// A clone of source named with "(Clone)" and awakened; null when nothing
/// could be cloned. A component is cloned with its whole game object and the
/// clone of that component is returned.
Object* CloneObject(Object& source);
/// The same, with the clone's Transform placed at position and rotation (world space).
Object* CloneObjectWithPose(Object& source, const Vector3f& position, const Quaternionf& rotation);

/// Collection, production and data copy into table; the clone of source, not
/// yet named or awakened.
Object* CloneObjectWithTable(Object& source, TempRemapTable& table);
/// Produces the empty clones of everything source brings along and enters
/// (source, clone) pairs into table.
void CollectAndProduceClones(Object& source, TempRemapTable& table);
/// Clones gameObject with its components and, below transform, every child
/// hierarchy in sibling order. The new Transform, or null when transform is null.
Transform* CloneGameObjectHierarchy(GameObject& gameObject, Transform* transform, TempRemapTable& table);
/// An empty object of source's class with a fresh run-time ID; a script
/// behaviour is bound to its source's script first. Null when none can be made.
Object* ProduceClone(Object& source);
/// Clears every clone's hide flags and awakes the clones together with mode 4.
void AwakeClones(TempRemapTable& table);
