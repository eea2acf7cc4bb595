// The check reads links as instance IDs and never resolves them: on a loading
// thread the objects are not in the instance-ID table yet, and on the main
// thread resolving a link would load its object before it could be checked.
//
// It goes in this order, so each fault is met once: the game objects' entries,
// the components' owner links, the transforms' children, their parent links,
// and last the parent cycles. By then every parent link is returned by its
// parent's children, so breaking a cycle drops one parent link and the child
// slot that returns it.

#include "Runtime/objects/serialize/LoadedHierarchyCheck.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/Component.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"

#include <algorithm>
#include <unordered_map>

namespace
{
// Holds the passes that Run makes over a batch and repairs what they find. The later passes rely
// on the earlier ones being done for the whole batch. A target that m_Objects cannot find is no
// fault in itself, since its side of the link cannot be read.
class Checker
{
public:
    explicit Checker(LoadedHierarchyCheck::Objects& objects) : m_Objects(objects) {}

    void CheckComponentEntries(GameObject& gameObject);
    void CheckOwner(Component& component);
    void CheckChildren(Transform& transform);
    void CheckParent(Transform& transform);
    void BreakCycles(const std::vector<Transform*>& transforms);

    int Faults() const { return m_Faults; }

private:
    std::string NameOf(int instanceID, const Object& from) { return m_Objects.NameOf(instanceID, from); }
    std::string ClassOf(const Object& object) const { return Object::GetClassNameByID(object.GetClassID()); }
    // Counting here ties Faults to the reports, one for one, also when the remedy sets a missing
    // link instead of dropping one.
    void Report(const Object& object, const std::string& field, const std::string& fault, const std::string& remedy)
    {
        ++m_Faults;
        m_Objects.Report(object, field, fault, remedy);
    }

    // Null stands for an ID that is not found as well as for an object that is no Transform; both
    // end a parent walk in BreakCycles. The class test must come before the cast, which checks
    // nothing itself.
    Transform* FindTransform(int instanceID)
    {
        Object* object = m_Objects.Find(instanceID);
        return object != nullptr && object->IsDerivedFromClassID(ClassID(Transform)) ? static_cast<Transform*>(object)
                                                                                     : nullptr;
    }

    LoadedHierarchyCheck::Objects& m_Objects;
    int m_Faults = 0;
};

const char kLinkDropped[] = "the link is dropped";
const char kEntryDropped[] = "the entry is dropped";

// Walks the entries in place and erases the faulty ones. The tests form one chain and the first
// that hits names the fault, so an entry with a wrong class ID that is also a repeat is reported
// once.
void Checker::CheckComponentEntries(GameObject& gameObject)
{
    GameObject::Container& entries = gameObject.GetComponentContainerInternal();
    const int ownID = gameObject.GetInstanceID();
    // The first Transform is the game object's place in the hierarchy; a
    // second one would put it in two places.
    bool hasTransform = false;
    for (size_t i = 0; i < entries.size();)
    {
        const int componentID = entries[i].component.GetInstanceID();
        Object* found = componentID != 0 ? m_Objects.Find(componentID) : nullptr;
        // An empty entry, or one whose object is not found, stays in the list and does not count
        // as the game object's Transform.
        if (found == nullptr)
        {
            ++i;
            continue;
        }
        // Named only for a report: most entries are sound.
        const auto target = [&] { return NameOf(componentID, gameObject); };
        std::string fault;
        if (!found->IsDerivedFromClassID(ClassID(Component)))
            fault = target() + " is a " + ClassOf(*found) + ", not a component";
        else if (entries[i].classID != found->GetClassID())
            fault = FormatString("class ID %d (%s) names %s, a %s (%d)", entries[i].classID,
                                 Object::GetClassNameByID(entries[i].classID).c_str(), target().c_str(),
                                 ClassOf(*found).c_str(), found->GetClassID());
        else if (std::any_of(entries.begin(), entries.begin() + i, [componentID](const GameObject::ComponentPair& e) {
                     // Only entries before i are searched, and dropped ones are gone from there,
                     // so the first sound listing stays and later ones go.
                     return e.component.GetInstanceID() == componentID;
                 }))
            fault = target() + " is listed again";
        else if (hasTransform && IsTransformClass(entries[i].classID))
            fault = target() + " is a second Transform";
        else
        {
            // The first test of the chain has shown the object to be a Component, which makes this
            // cast valid.
            Component& component = static_cast<Component&>(*found);
            const int ownerID = component.GetGameObjectInstanceID();
            if (ownerID == ownID || ownerID == 0)
            {
                if (ownerID == 0)
                {
                    Report(gameObject, FormatString("m_Component[%zu]", i), target() + " has no game object",
                           "it is given this one");
                    // A component without an owner is adopted instead of dropped. This happens
                    // before the owner pass, so CheckOwner meets a link and an entry that already
                    // agree.
                    component.SetGameObjectInternal(&gameObject);
                }
                hasTransform = hasTransform || IsTransformClass(entries[i].classID);
                ++i;
                continue;
            }
            // The component's own link decides: if game object 10 lists component 20 and 20 names
            // 12, the entry in 10 is dropped. CheckOwner then compares 20 with the entries of 12.
            fault = target() + " belongs to " + NameOf(ownerID, gameObject);
        }
        Report(gameObject, FormatString("m_Component[%zu]", i), fault, kEntryDropped);
        // The index is not advanced, because the next entry moves into this place. Later reports
        // count in the shortened list: after entry 1 is dropped, the former entry 2 is
        // m_Component[1].
        entries.erase(entries.begin() + i);
    }
}

// Compares a component's owner link with the owner's entries as the first pass left them. When the
// owner is found but does not list the component, either the owner gains an entry or the component
// loses its link, so both sides agree afterwards.
void Checker::CheckOwner(Component& component)
{
    const int ownerID = component.GetGameObjectInstanceID();
    Object* found = ownerID != 0 ? m_Objects.Find(ownerID) : nullptr;
    if (found == nullptr)
        return;
    const auto target = [&] { return NameOf(ownerID, component); };
    if (!found->IsDerivedFromClassID(ClassID(GameObject)))
    {
        Report(component, "m_GameObject", target() + " is a " + ClassOf(*found) + ", not a game object",
               kLinkDropped);
        component.SetGameObjectInternal(nullptr);
        return;
    }
    GameObject& owner = static_cast<GameObject&>(*found);
    GameObject::Container& entries = owner.GetComponentContainerInternal();
    const int ownID = component.GetInstanceID();
    bool hasTransform = false;
    // The loop returns as soon as the component is found, so hasTransform is used only after the
    // whole list has been seen.
    for (const GameObject::ComponentPair& entry : entries)
    {
        if (entry.component.GetInstanceID() == ownID)
            return;
        hasTransform = hasTransform || IsTransformClass(entry.classID);
    }
    // An unlisted Transform is entered when its owner lists none. If two such Transforms name the
    // same game object, the first in batch order gets the entry and the second loses its link like
    // any other component.
    if (IsTransformClass(component.GetClassID()) && !hasTransform)
    {
        Report(component, "m_GameObject", target() + " does not list it and has no Transform",
               "it is listed as its Transform");
        GameObject::ComponentPair& entry = entries.push_back();
        // The entry pass is over and will not see this addition, so its class ID is taken from the
        // component itself and matches by construction.
        entry.classID = component.GetClassID();
        entry.component = LazyPtr<Component>::FromInstanceID(ownID);
        return;
    }
    Report(component, "m_GameObject", target() + " does not list it", kLinkDropped);
    component.SetGameObjectInternal(nullptr);
}

// Drops the child slots that the children do not return. The child's parent link decides, so a
// child that names no parent is removed from the list here, not adopted.
void Checker::CheckChildren(Transform& transform)
{
    Transform::TransformComList& children = transform.GetChildrenInternal();
    const int ownID = transform.GetInstanceID();
    for (size_t i = 0; i < children.size();)
    {
        const int childID = children[i].GetInstanceID();
        std::string fault;
        // The tests for itself and for repeats need only the ID, so they work for children that
        // cannot be found too. ID 0 is never a repeat: with 30 a sound child, the list 30, 30, 0
        // becomes 30, 0.
        if (childID == ownID)
            fault = "names this Transform itself";
        else if (childID != 0 &&
                 std::any_of(children.begin(), children.begin() + i,
                             [childID](const LazyPtr<Transform>& slot) { return slot.GetInstanceID() == childID; }))
            fault = NameOf(childID, transform) + " is listed again";
        else if (Object* found = childID != 0 ? m_Objects.Find(childID) : nullptr)
        {
            // This test guards the cast in the next branch, which reads the parent link of the
            // child.
            if (!found->IsDerivedFromClassID(ClassID(Transform)))
                fault = NameOf(childID, transform) + " is a " + ClassOf(*found) + ", not a Transform";
            else if (const int parentID = static_cast<Transform*>(found)->GetParentInstanceID(); parentID != ownID)
                fault = NameOf(childID, transform) +
                        (parentID == 0 ? std::string(" has no parent") : " names " + NameOf(parentID, transform) +
                                                                             " as its parent");
        }
        // No fault also covers an empty slot and a child that is not found; both stay.
        if (fault.empty())
        {
            ++i;
            continue;
        }
        Report(transform, FormatString("m_Children[%zu]", i), fault, kLinkDropped);
        // The next slot moves into index i, so the loop goes on without advancing it.
        children.erase(children.begin() + i);
    }
}

// Checks the link upwards once CheckChildren has settled the lists. A Transform whose parent is
// found but does not list it becomes a root; it is not added to the parent's children.
void Checker::CheckParent(Transform& transform)
{
    const int parentID = transform.GetParentInstanceID();
    if (parentID == 0)
        return;
    const int ownID = transform.GetInstanceID();
    // This is tested by ID before any lookup. Searching the Transform's own children would report
    // a missing child slot instead of the cycle, as CheckChildren has already dropped a slot
    // naming itself.
    if (parentID == ownID)
    {
        Report(transform, "m_Father", "names this Transform itself (a hierarchy cycle)", kLinkDropped);
        transform.SetParentInternal(nullptr);
        return;
    }
    Object* found = m_Objects.Find(parentID);
    // The link to a parent that is not found stays, as there is no child list to compare it with.
    if (found == nullptr)
        return;
    const auto target = [&] { return NameOf(parentID, transform); };
    if (!found->IsDerivedFromClassID(ClassID(Transform)))
    {
        Report(transform, "m_Father", target() + " is a " + ClassOf(*found) + ", not a Transform", kLinkDropped);
        transform.SetParentInternal(nullptr);
        return;
    }
    Transform::TransformComList& siblings = static_cast<Transform*>(found)->GetChildrenInternal();
    if (std::any_of(siblings.begin(), siblings.end(),
                    [ownID](const LazyPtr<Transform>& slot) { return slot.GetInstanceID() == ownID; }))
        return;
    Report(transform, "m_Father", target() + " does not list it among its children", kLinkDropped);
    transform.SetParentInternal(nullptr);
}

// Follows parent links upwards from each Transform and cuts the one that leads back into the
// current path. With B the parent of A, C of B and A of C, the walk from A makes the path A, B, C
// and meets A again: C loses its parent, A loses its child C, and C is the root. A Transform joins
// a path only once, so the walks together take one step per Transform met, plus one stop each.
void Checker::BreakCycles(const std::vector<Transform*>& transforms)
{
    enum State
    {
        kOnPath = 1,
        kDone = 2,
    };
    // Every Transform met, in the batch or not: a walk stops at the first one
    // an earlier walk finished.
    std::unordered_map<const Transform*, int> states;
    std::vector<Transform*> path;
    for (Transform* start : transforms)
    {
        path.clear();
        for (Transform* at = start; at != nullptr; at = FindTransform(at->GetParentInstanceID()))
        {
            // A Transform not met before is inserted with state 0, which is neither kOnPath nor
            // kDone.
            int& state = states[at];
            if (state == kDone)
                break;
            if (state == kOnPath)
            {
                // The last Transform of the path names `at`, which is already
                // on the path: its parent link closes the cycle.
                Transform& closing = *path.back();
                Report(closing, "m_Father",
                       NameOf(at->GetInstanceID(), closing) + " is one of its own descendants (a hierarchy cycle)",
                       kLinkDropped);
                closing.SetParentInternal(nullptr);
                // The child slot must go along with the parent link, or this list would name a
                // child that no longer returns it.
                Transform::TransformComList& children = at->GetChildrenInternal();
                const int closingID = closing.GetInstanceID();
                children.erase(std::remove_if(children.begin(), children.end(),
                                              [closingID](const LazyPtr<Transform>& slot) {
                                                  return slot.GetInstanceID() == closingID;
                                              }),
                               children.end());
                // A Transform has one parent, so a path can close only one cycle, at its end, and
                // the walk is over.
                break;
            }
            state = kOnPath;
            path.push_back(at);
        }
        // The whole path is marked done, whichever way the walk ended. An entry left at kOnPath
        // would look like a cycle to a later walk that merely reaches it.
        for (Transform* visited : path)
            states[visited] = kDone;
    }
}
} // namespace

// Locate decides how the object is named: by file and path ID when it succeeds, otherwise by
// instance ID. The instance ID goes along with the message in both cases.
void LoadedHierarchyCheck::Objects::Report(const Object& object, const std::string& field, const std::string& fault,
                                           const std::string& remedy)
{
    std::string file;
    int pathID = 0;
    const std::string className = Object::GetClassNameByID(object.GetClassID());
    const std::string name = Locate(object, file, pathID)
                                 ? FormatString("%s: object %d (%s)", file.c_str(), pathID, className.c_str())
                                 : FormatString("object with instance ID %d (%s)", object.GetInstanceID(),
                                                className.c_str());
    ErrorStringObject(name + ": " + field + ": " + fault + "; " + remedy, object.GetInstanceID());
}

// Names an object as seen from another one. The file is left out when both are in the same one, so
// path ID 7 reads "object 7" there and "object 7 of" the file elsewhere. An object that cannot be
// found or located falls back to its instance ID.
std::string LoadedHierarchyCheck::Objects::NameOf(int instanceID, const Object& from)
{
    Object* object = Find(instanceID);
    std::string file;
    int pathID = 0;
    if (object == nullptr || !Locate(*object, file, pathID))
        return FormatString("the object with instance ID %d", instanceID);
    std::string fromFile;
    int fromPathID = 0;
    if (Locate(from, fromFile, fromPathID) && fromFile == file)
        return FormatString("object %d", pathID);
    return FormatString("object %d of %s", pathID, file.c_str());
}

// Transforms need no test of their own, as Run picks them from among the Components.
bool LoadedHierarchyCheck::IsHierarchyObject(const Object& object)
{
    return object.IsDerivedFromClassID(ClassID(GameObject)) || object.IsDerivedFromClassID(ClassID(Component));
}

bool LoadedHierarchyCheck::ClassFilter::Takes(const Object& object)
{
    const int classID = object.GetCachedClassID();
    // The answer for the last class is kept, so a run of objects of one class costs one derivation
    // test. This holds because the answer depends on the class alone.
    if (classID != m_ClassID)
    {
        m_Takes = IsHierarchyObject(object);
        m_ClassID = classID;
    }
    return m_Takes;
}

// Appends the IDs an object links to. The tests do not exclude each other: a Transform gives its
// game object as a Component, then its parent and children. Repeated IDs are kept.
void LoadedHierarchyCheck::CollectLinks(const Object& object, std::vector<int>& out)
{
    if (object.IsDerivedFromClassID(ClassID(GameObject)))
    {
        for (const GameObject::ComponentPair& entry : static_cast<const GameObject&>(object).GetComponentContainer())
            out.push_back(entry.component.GetInstanceID());
    }
    if (object.IsDerivedFromClassID(ClassID(Component)))
        out.push_back(static_cast<const Component&>(object).GetGameObjectInstanceID());
    if (object.IsDerivedFromClassID(ClassID(Transform)))
    {
        const Transform& transform = static_cast<const Transform&>(object);
        out.push_back(transform.GetParentInstanceID());
        for (const LazyPtr<Transform>& child : transform.GetChildrenInternal())
            out.push_back(child.GetInstanceID());
    }
    // Zeros stand for empty links. They are removed from the whole vector, including those it held
    // before the call.
    out.erase(std::remove(out.begin(), out.end(), 0), out.end());
}

// Each pass covers the whole batch before the next one starts, because it compares links that the
// earlier passes may have changed. Null entries in the batch are skipped.
int LoadedHierarchyCheck::Run(const std::vector<Object*>& batch, Objects& objects)
{
    Checker checker(objects);
    std::vector<Transform*> transforms;
    for (Object* object : batch)
    {
        if (object != nullptr && object->IsDerivedFromClassID(ClassID(GameObject)))
            checker.CheckComponentEntries(static_cast<GameObject&>(*object));
    }
    for (Object* object : batch)
    {
        if (object == nullptr || !object->IsDerivedFromClassID(ClassID(Component)))
            continue;
        checker.CheckOwner(static_cast<Component&>(*object));
        // The Transforms are gathered in batch order, and that order settles which link of a cycle
        // is cut: a walk started at B instead of A closes at a different Transform.
        if (object->IsDerivedFromClassID(ClassID(Transform)))
            transforms.push_back(static_cast<Transform*>(object));
    }
    for (Transform* transform : transforms)
        checker.CheckChildren(*transform);
    for (Transform* transform : transforms)
        checker.CheckParent(*transform);
    checker.BreakCycles(transforms);
    // A result of 0 means that nothing was changed either, since each repair comes with a report.
    return checker.Faults();
}
