#pragma once
// The links between game objects, components and transforms as a file gives
// them are trusted by everything that walks a hierarchy: activation follows
// the parent chain, destruction follows the children and the component
// lists, and neither survives a cycle, a child listed twice or a component
// listed by a game object it does not belong to. The persistent manager runs
// this check over every batch of such objects it reads, before any of them
// is awakened.
//
// Every link must be returned by the object it names: a game object's entry
// by the component's owner link, a child slot by the child's parent link,
// and the other way round. A link that is not returned, that names an object
// of the wrong class, that repeats, that gives a game object a second
// Transform, or that closes a parent cycle is dropped, with one report naming
// the file, the object and the field. Only a component without an owner is
// given the game object that lists it, and a Transform whose game object has
// none is listed as its Transform. Links to objects the check cannot see
// (not loaded, or outside a loading thread's batch) are left for a later
// check: the one of the batch that brings them, or the one the main thread
// runs when a loading thread's objects enter memory.

#include <string>
#include <vector>

class Object;

class LoadedHierarchyCheck
{
public:
    /// What the check may look at, how it names an object and where its reports go.
    class Objects
    {
    public:
        virtual ~Objects() = default;
        /// The object of an instance ID when the check may read and change it; null otherwise.
        virtual Object* Find(int instanceID) = 0;
        /// The object's file and path ID; false when it comes from no file.
        virtual bool Locate(const Object& object, std::string& file, int& pathID) = 0;
        /// One fault of a field of object ("m_Children[1]"), and what the
        /// check did about it. By default an error naming the object's file
        /// and path ID: "mainData: object 103 (Transform): m_Father: ...".
        virtual void Report(const Object& object, const std::string& field, const std::string& fault,
                            const std::string& remedy);
        /// "object 105" when it lies in the file of `from`, else "object 105 of sharedassets0.assets".
        std::string NameOf(int instanceID, const Object& from);
    };

    /// Game objects and components: the classes whose links are checked.
    static bool IsHierarchyObject(const Object& object);

    /// IsHierarchyObject asked once per run of one class: a load's objects
    /// come in such runs, and the answer walks the class tree.
    class ClassFilter
    {
    public:
        bool Takes(const Object& object);

    private:
        int m_ClassID = -1;
        bool m_Takes = false;
    };
    /// Appends the instance IDs the object's hierarchy links name (owner,
    /// component entries, parent, children); nothing for other classes.
    static void CollectLinks(const Object& object, std::vector<int>& out);
    /// Checks the links of the batch's objects against whatever objects can
    /// find and repairs them; the number of faults reported.
    static int Run(const std::vector<Object*>& batch, Objects& objects);
};
