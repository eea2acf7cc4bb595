/*
 * Turns a table of class-name rules into lookups by class ID that say what a component needs, what
 * it excludes and whether it may repeat. The three queries share one instance, made by the static
 * initialiser or on demand, and each builds the tables first when the built flag is off. Build
 * resolves names through the class registry, so classes registered after it ran stay out of the
 * tables until Clear forces another build.
 */
#include "Runtime/player/components/ComponentRequirements.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/StaticInitList.h"
#include "Runtime/objects/model/Object.h"

#include <algorithm>
#include <initializer_list>
#include <new>

namespace
{
enum RuleKind
{
    kRequires,
    // Works in one direction only, so the table states each exclusion twice, once from either
    // side. A new conflict needs both entries.
    kConflicts,
    // Applies to the named class alone, not to classes derived from it, and leaves the right-hand
    // list unused.
    kMultiple,
};

// The lists only view their backing arrays. Those live as long as the static table because the
// rules are written in place; a Rule filled from a temporary list elsewhere would be left
// dangling.
struct Rule
{
    RuleKind kind;
    std::initializer_list<const char*> classes;
    std::initializer_list<const char*> others;
};

// Each class on the left, and every class derived from it, gets each class on
// the right. Order of building matters only for readability: lists are sets.
const Rule kRules[] = {
    {kRequires,
     {"Renderer", "MeshFilter", "ParticleAnimator", "EllipsoidParticleEmitter", "WorldParticleCollider",
      "ParticleSystem", "ParticleSystemRenderer", "Camera", "Light", "SpriteRenderer"},
     {"Transform"}},
    {kConflicts, {"MeshFilter", "MeshRenderer"}, {"SpriteRenderer"}},
    {kConflicts, {"SpriteRenderer"}, {"MeshFilter", "MeshRenderer"}},
    {kRequires, {"Rigidbody"}, {"Transform"}},
    {kConflicts, {"Rigidbody", "Collider", "Joint", "ConstantForce"}, {"Rigidbody2D", "Collider2D", "Joint2D"}},
    {kRequires, {"Rigidbody2D", "Collider2D", "Joint2D"}, {"Transform"}},
    {kMultiple, {"SpringJoint2D", "DistanceJoint2D", "HingeJoint2D", "SliderJoint2D", "WheelJoint2D"}, {}},
    {kRequires, {"Joint2D"}, {"Rigidbody2D"}},
    {kConflicts, {"Rigidbody2D", "Collider2D", "Joint2D"}, {"Rigidbody", "Collider", "Joint", "ConstantForce"}},
    {kRequires, {"GUIElement", "AudioSource", "AudioListener", "AudioReverbZone"}, {"Transform"}},
    {kRequires,
     {"AudioLowPassFilter", "AudioEchoFilter", "AudioDistortionFilter", "AudioReverbFilter", "AudioHighPassFilter",
      "AudioChorusFilter"},
     {"AudioBehaviour"}},
    {kRequires, {"TextMesh"}, {"Transform", "MeshRenderer"}},
    {kRequires, {"Collider"}, {"Transform"}},
    {kRequires, {"Joint", "ConstantForce"}, {"Rigidbody"}},
    {kRequires, {"FlareLayer", "GUILayer"}, {"Camera"}},
    {kRequires, {"Halo", "Cloth"}, {"Transform"}},
    {kRequires, {"Canvas"}, {"RectTransform"}},
    {kRequires, {"ClothRenderer"}, {"InteractiveCloth"}},
    {kRequires, {"SkinnedCloth"}, {"SkinnedMeshRenderer"}},
    {kMultiple,
     {"HingeJoint", "FixedJoint", "CharacterJoint", "ConfigurableJoint", "SpringJoint", "AudioSource", "OffMeshLink",
      "Skybox", "MonoBehaviour", "NetworkView", "BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider",
      "CircleCollider2D", "BoxCollider2D", "EdgeCollider2D", "PolygonCollider2D"},
     {}},
};

void InsertSorted(std::vector<int>& list, int classID)
{
    // Finds the first entry not below the new ID. Adding 5 to {2, 8} stops at 8 and gives {2, 5,
    // 8}; adding 8 finds it present and changes nothing. Callers may therefore use binary search
    // on the result.
    std::vector<int>::iterator at = std::lower_bound(list.begin(), list.end(), classID);
    if (at == list.end() || *at != classID)
        list.insert(at, classID);
}

// Entered for the class and every class derived from it, abstract ones too.
void AddToDerived(std::map<int, std::vector<int>>& table, int classID, int otherClassID)
{
    std::vector<int> derived;
    Object::CollectDerivedClassIDs(classID, derived, 0);
    for (int each : derived)
        InsertSorted(table[each], otherClassID);
}

ComponentRequirements* g_Requirements = nullptr;

void CreateRequirements()
{
    if (g_Requirements != nullptr)
        return;
    // Labelled memory with placement new has to be undone by an explicit destructor call and
    // FreeLabelled with the same label, as DestroyRequirements does.
    void* memory = AllocateLabelled(sizeof(ComponentRequirements), alignof(ComponentRequirements), kMemBaseObject);
    g_Requirements = new (memory) ComponentRequirements();
}

void DestroyRequirements()
{
    if (g_Requirements == nullptr)
        return;
    g_Requirements->~ComponentRequirements();
    FreeLabelled(g_Requirements, kMemBaseObject);
    // Clearing the pointer lets a later Get create a new instance instead of using the freed one.
    g_Requirements = nullptr;
}

StaticInitList g_RequirementsStorage(&CreateRequirements, &DestroyRequirements);
} // namespace

ComponentRequirements& ComponentRequirements::Get()
{
    // Queried before the static initialisers ran (a test's own start-up): made on demand.
    if (g_Requirements == nullptr)
        CreateRequirements();
    return *g_Requirements;
}

void ComponentRequirements::Build()
{
    m_Built = true;
    m_Required.clear();
    m_Conflicting.clear();
    m_Multiple.clear();

    for (const Rule& rule : kRules)
    {
        for (const char* name : rule.classes)
        {
            const int classID = Object::GetClassIDByName(name);
            if (rule.kind == kMultiple)
            {
                if (classID != -1)
                    m_Multiple.insert(classID);
                continue;
            }
            for (const char* otherName : rule.others)
            {
                const int otherID = Object::GetClassIDByName(otherName);
                // A rule about a class this build lacks has nothing to apply to.
                if (classID == -1 || otherID == -1)
                    continue;
                // Flattening the class tree here keeps queries to a single map lookup. The rule
                // that ConstantForce requires Rigidbody puts Rigidbody's ID in the list of
                // ConstantForce and of every class derived from it.
                AddToDerived(rule.kind == kRequires ? m_Required : m_Conflicting, classID, otherID);
            }
        }
    }
}

const std::vector<int>& ComponentRequirements::GetRequired(int classID)
{
    ComponentRequirements& requirements = Get();
    if (!requirements.m_Built)
        requirements.Build();
    // A class without rules gets an empty list inserted and returned, so callers need no missing
    // case. The reference survives later lookups, since map nodes do not move, but not the rebuild
    // that follows Clear.
    return requirements.m_Required[classID];
}

const std::vector<int>& ComponentRequirements::GetConflicting(int classID)
{
    ComponentRequirements& requirements = Get();
    if (!requirements.m_Built)
        requirements.Build();
    return requirements.m_Conflicting[classID];
}

bool ComponentRequirements::AllowsMultiple(int classID)
{
    ComponentRequirements& requirements = Get();
    if (!requirements.m_Built)
        requirements.Build();
    return requirements.m_Multiple.count(classID) != 0;
}

void ComponentRequirements::Clear()
{
    // Only the flag drops here; the old lists stay in place until the next query rebuilds them.
    // Without an instance there is nothing to mark.
    if (g_Requirements != nullptr)
        g_Requirements->m_Built = false;
}
