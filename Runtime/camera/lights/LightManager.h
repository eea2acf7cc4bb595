#pragma once
// Every enabled light of the program in one intrusive circular list, in the
// order the lights were (last) added; camera culling and the script call for
// lights of a type walk it. Lights link themselves through their manager
// node, so adding and removing never allocates. Main thread.

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/objects/model/BehaviourManager.h"

class Light;

class LightManager
{
public:
    LightManager();
    /// Unlinks every light (each sees itself unlisted).
    ~LightManager();
    LightManager(const LightManager&) = delete;
    LightManager& operator=(const LightManager&) = delete;

    /// Moves the light to the end of the list (links it when unlisted).
    void AddLight(Light& light);
    /// Unlinks it; nothing when it is not listed.
    void RemoveLight(Light& light);
    /// The listed lights of the type whose culling mask holds the layer's bit
    /// (none for layers 32 and above), in list order.
    dynamic_array<Light*> GetLights(int type, int layer) const;
    /// All listed lights in list order, in an array of the label (TempAlloc
    /// for a caller's scratch, which then takes nothing from the heap).
    dynamic_array<Light*> GetAllLights(MemoryLabel label = kMemRenderer) const;
    int GetLightCount() const;

    /// Walks the list in order: for (Light& light : manager).
    class Iterator
    {
    public:
        explicit Iterator(const ListLinks* at) : m_At(at) {}
        Light& operator*() const;
        Light* operator->() const { return &**this; }
        Iterator& operator++()
        {
            m_At = m_At->m_Next;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return m_At != other.m_At; }
        bool operator==(const Iterator& other) const { return m_At == other.m_At; }

    private:
        const ListLinks* m_At;
    };
    Iterator begin() const { return Iterator(m_Head.m_Next); }
    Iterator end() const { return Iterator(&m_Head); }

private:
    ListLinks m_Head;
};

/// The single light manager; created with the camera module's classes.
LightManager& GetLightManager();
/// Null before it is created and after it is destroyed.
LightManager* GetLightManagerPtr();
/// Makes it when missing.
void CreateLightManager();
/// Empties it and frees it.
void DestroyLightManager();
