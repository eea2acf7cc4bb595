#pragma once
// The engine's fixed rules for components on one game object: which classes
// need which other components, which exclude each other and which may appear
// more than once. Built from the class registry on the first query, after all
// classes are registered, and kept until shutdown.

#include <map>
#include <set>
#include <vector>

class ComponentRequirements
{
public:
    /// Sorted, without duplicates. A game object holding the class must hold a
    /// component derived from each entry.
    static const std::vector<int>& GetRequired(int classID);
    /// Sorted, without duplicates. The class may not be added next to a
    /// component derived from any entry.
    static const std::vector<int>& GetConflicting(int classID);
    /// By exact class ID.
    static bool AllowsMultiple(int classID);

    /// Drops the built tables; the next query builds them again.
    static void Clear();

private:
    static ComponentRequirements& Get();
    void Build();

    bool m_Built = false;
    std::map<int, std::vector<int>> m_Required;
    std::map<int, std::vector<int>> m_Conflicting;
    std::set<int> m_Multiple;
};
