/*
 * Copies, searches and compares layout trees, and keeps two registries of old type and field
 * names. Children point back at their father by address, so a copy rebuilds each level through
 * AddChild instead of copying the list. The registries live behind accessors that create them on
 * demand, and the functions below reach them through those accessors, whatever the order of static
 * construction.
 */
#include "Runtime/objects/serialize/TypeTree.h"

#include "Runtime/core/utilities/StaticInitList.h"

TypeTree::TypeTree(const TypeTree& other)
{
    CopyFrom(other);
}

TypeTree& TypeTree::operator=(const TypeTree& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

// This node's own m_Father is left alone, so assigning to a node inside a tree keeps it attached
// where it is.
void TypeTree::CopyFrom(const TypeTree& other)
{
    m_Children.clear();
    m_Type = other.m_Type;
    m_Name = other.m_Name;
    m_ByteSize = other.m_ByteSize;
    m_Index = other.m_Index;
    m_IsArray = other.m_IsArray;
    m_Version = other.m_Version;
    m_MetaFlag = other.m_MetaFlag;
    for (const TypeTree& child : other.m_Children)
        AddChild().CopyFrom(child);
}

void TypeTree::Reset()
{
    ClearChildren();
    m_Father = nullptr;
    m_Type.clear();
    m_Name.clear();
    m_ByteSize = -1;
    m_Index = -1;
    m_IsArray = 0;
    m_Version = 1;
    m_MetaFlag = 0;
    m_ByteOffset = -1;
    m_DirectPtr = nullptr;
}

TypeTree& TypeTree::AddChild()
{
    // A list never moves its elements as it grows, so father pointers and references handed out
    // earlier stay valid.
    TypeTree& child = m_Children.emplace_back();
    child.m_Father = this;
    return child;
}

// Each round resolves one name among the children of the node found so far. For "m_A.m_B" the
// first dot is at 3, giving "m_A" and a new start of 4; no dot follows, so "m_B" is the last name
// and its node is returned. Among siblings of the same name the first wins.
const TypeTree* TypeTree::FindByPath(std::string_view path) const
{
    const TypeTree* node = this;
    size_t start = 0;
    while (true)
    {
        const size_t dot = path.find('.', start);
        const std::string_view name = path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        const TypeTree* found = nullptr;
        for (const TypeTree& child : node->m_Children)
        {
            if (std::string_view(child.m_Name.data(), child.m_Name.size()) == name)
            {
                found = &child;
                break;
            }
        }
        if (found == nullptr)
            return nullptr;
        node = found;
        if (dot == std::string_view::npos)
            return node;
        start = dot + 1;
    }
}

bool TypeTreesMatch(const TypeTree& a, const TypeTree& b)
{
    if (a.m_ByteSize != b.m_ByteSize || a.m_Name != b.m_Name || a.m_Type != b.m_Type ||
        a.m_Version != b.m_Version || (a.m_MetaFlag & kAlignBytesFlag) != (b.m_MetaFlag & kAlignBytesFlag) ||
        a.m_Children.size() != b.m_Children.size())
        return false;
    // The child counts were found equal above, so checking one iterator against its end covers
    // both.
    auto left = a.m_Children.begin();
    for (auto right = b.m_Children.begin(); right != b.m_Children.end(); ++left, ++right)
    {
        if (!TypeTreesMatch(*left, *right))
            return false;
    }
    return true;
}

namespace
{
using CompatibleTypeNames = std::set<std::pair<std::string, std::string>>;
// (class name, new field name) -> the old names stored data may use.
using AllowedFieldRenames = std::map<std::pair<std::string, std::string>, std::set<std::string>>;

CompatibleTypeNames* g_CompatibleTypeNames = nullptr;
AllowedFieldRenames* g_AllowedFieldRenames = nullptr;

// Registrations may come from static constructors before the initialiser list
// runs, so the registries are also made on first use.
CompatibleTypeNames& CompatibleNames()
{
    if (g_CompatibleTypeNames == nullptr)
        g_CompatibleTypeNames = new CompatibleTypeNames();
    return *g_CompatibleTypeNames;
}

AllowedFieldRenames& FieldRenames()
{
    if (g_AllowedFieldRenames == nullptr)
        g_AllowedFieldRenames = new AllowedFieldRenames();
    return *g_AllowedFieldRenames;
}

void CreateTypeTreeRegistries()
{
    // Creates only what no earlier registration has created, so names added by static constructors
    // are kept.
    CompatibleNames();
    FieldRenames();
}

void DestroyTypeTreeRegistries()
{
    delete g_CompatibleTypeNames;
    // With the pointer null, a later access builds a new empty registry instead of using freed
    // memory.
    g_CompatibleTypeNames = nullptr;
    delete g_AllowedFieldRenames;
    g_AllowedFieldRenames = nullptr;
}

StaticInitList s_TypeTreeRegistriesInit(CreateTypeTreeRegistries, DestroyTypeTreeRegistries);
} // namespace

void AddCompatibleTypeName(const std::string& oldTypeName, const std::string& newTypeName)
{
    // The pair is directional, and adding it twice changes nothing.
    CompatibleNames().emplace(oldTypeName, newTypeName);
}

void AddAllowedFieldRename(const std::string& className, const std::string& oldFieldName,
                           const std::string& newFieldName)
{
    // Keyed by the new name: renaming "a" and then "b" to "c" in one class leaves a single entry
    // for "c" holding both old names.
    FieldRenames()[std::make_pair(className, newFieldName)].insert(oldFieldName);
}

bool IsCompatibleTypeName(const std::string& oldTypeName, const std::string& newTypeName)
{
    // An exact lookup that follows no chains: registering (A, B) and (B, C) does not make (A, C)
    // compatible, and a name matches itself only if that pair was added.
    return CompatibleNames().count(std::make_pair(oldTypeName, newTypeName)) != 0;
}

bool IsAllowedFieldRename(const std::string& className, const std::string& oldFieldName,
                          const std::string& newFieldName)
{
    // Uses find rather than operator[], so a query never inserts an empty entry.
    const AllowedFieldRenames& renames = FieldRenames();
    auto found = renames.find(std::make_pair(className, newFieldName));
    return found != renames.end() && found->second.count(oldFieldName) != 0;
}

const std::set<std::pair<std::string, std::string>>& GetCompatibleTypeNames()
{
    return CompatibleNames();
}

void ClearTypeTreeRegistries()
{
    // Only the contents go, so a reference obtained from GetCompatibleTypeNames remains usable.
    CompatibleNames().clear();
    FieldRenames().clear();
}
