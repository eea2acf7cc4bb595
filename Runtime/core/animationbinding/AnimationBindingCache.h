#pragma once
// The registration table of custom animation bindings: which class uses
// which custom binding type, and the one binding object of each type. The
// curve-to-property binding of the animation module reads it; the modules
// that own the bindings fill it from their class callbacks. Main thread.

#include "Runtime/core/animationbinding/IAnimationBinding.h"

#include <vector>

class AnimationBindingCache
{
public:
    enum
    {
        /// Custom binding types 0 to 24.
        kCustomBindingTypeCount = 25,
    };

    struct CustomBindingEntry
    {
        int classID;
        int customType;
    };

    /// Remembers (classID, customType) and puts the binding in the type's
    /// slot; not owned. A type outside 0..24 is reported and nothing changes.
    void RegisterIAnimationBinding(int classID, int customType, IAnimationBinding* binding);
    /// Empties the type's slot and forgets the classes registered with it,
    /// so no freed binding stays reachable.
    void UnregisterIAnimationBinding(int customType);
    /// The binding of the type; null for an empty slot or a type out of range.
    IAnimationBinding* GetCustomBinding(int customType) const;
    /// The type the class registered, or -1.
    int FindCustomType(int classID) const;
    const std::vector<CustomBindingEntry>& GetCustomBindings() const { return m_CustomBindings; }
    /// Empties the table (the process ends, or a test starts over).
    void Clear();

private:
    std::vector<CustomBindingEntry> m_CustomBindings;
    IAnimationBinding* m_Slots[kCustomBindingTypeCount] = {};
};

/// The process-wide table; it exists before any class callback runs.
AnimationBindingCache& GetAnimationBindingCache();
