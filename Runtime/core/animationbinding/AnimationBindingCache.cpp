/*
 * Keeps two views of the registrations: a list of class and type pairs in order of registration,
 * and a fixed array with one binding pointer per type. Registering and unregistering change both,
 * so each type check comes before either is touched. The pointers are only stored and handed out,
 * never deleted here.
 */
#include "Runtime/core/animationbinding/AnimationBindingCache.h"

#include "Runtime/core/utilities/LogReport.h"

#include <string>
#include <vector>

void AnimationBindingCache::RegisterIAnimationBinding(int classID, int customType, IAnimationBinding* binding)
{
    // The slot is an array index: a type beyond it would write past the table.
    if (customType < 0 || customType >= kCustomBindingTypeCount)
    {
        ErrorString("Custom animation binding type " + std::to_string(customType) + " is out of range");
        return;
    }
    m_CustomBindings.push_back({classID, customType});
    // Registering a type again replaces its binding, while the earlier class pairs stay in the
    // list.
    m_Slots[customType] = binding;
}

void AnimationBindingCache::UnregisterIAnimationBinding(int customType)
{
    if (customType < 0 || customType >= kCustomBindingTypeCount)
        return;
    m_Slots[customType] = nullptr;
    // Drops the pairs of every class with this type, since they all shared the one slot.
    std::erase_if(m_CustomBindings, [customType](const CustomBindingEntry& entry) {
        return entry.customType == customType;
    });
}

IAnimationBinding* AnimationBindingCache::GetCustomBinding(int customType) const
{
    if (customType < 0 || customType >= kCustomBindingTypeCount)
        return nullptr;
    return m_Slots[customType];
}

int AnimationBindingCache::FindCustomType(int classID) const
{
    for (const CustomBindingEntry& entry : m_CustomBindings)
    {
        // The first match wins: a class registered with type 21 and then 22 answers 21.
        if (entry.classID == classID)
            return entry.customType;
    }
    return -1;
}

void AnimationBindingCache::Clear()
{
    m_CustomBindings.clear();
    for (IAnimationBinding*& slot : m_Slots)
        slot = nullptr;
}

AnimationBindingCache& GetAnimationBindingCache()
{
    // Made on first use, so it exists whichever class callback asks first.
    static AnimationBindingCache cache;
    return cache;
}
