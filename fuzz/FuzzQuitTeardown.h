#pragma once
// The quit's teardown after an input: every object the input made and left
// (game objects, their components, assets) destroyed as the engine's end
// destroys them, through DestroyListedObjects, in the object table's order
// turned to start where the input says, so components come before their
// game objects in some runs and after them in others.

#include "Runtime/objects/model/ClassIDs.h"
#include "Runtime/objects/model/Object.h"
#include "Runtime/player/components/DestroyObjectImmediately.h"

#include <algorithm>
#include <cstddef>
#include <vector>

class FuzzQuitTeardown
{
public:
    /// Notes the objects alive before the input.
    FuzzQuitTeardown() : m_Before(AliveIDs()) { std::sort(m_Before.begin(), m_Before.end()); }

    /// Destroys what the input made, starting at its start-th object (modulo their count).
    void Run(std::size_t start) const
    {
        std::vector<int> made;
        for (int id : AliveIDs())
        {
            if (!std::binary_search(m_Before.begin(), m_Before.end(), id))
                made.push_back(id);
        }
        if (made.empty())
            return;
        std::rotate(made.begin(), made.begin() + std::ptrdiff_t(start % made.size()), made.end());
        DestroyListedObjects(made);
    }

private:
    static std::vector<int> AliveIDs()
    {
        std::vector<Object*> objects;
        Object::FindObjectsOfClass(ClassID(Object), &objects, true);
        std::vector<int> ids;
        ids.reserve(objects.size());
        for (Object* object : objects)
            ids.push_back(object->GetInstanceID());
        return ids;
    }

    std::vector<int> m_Before;
};
