#pragma once
// The serialized layout of a class as a tree of named, typed fields, built by
// running the class's own transfer function with TypeTreeTransfer, so it always
// matches what the binary transfers read and write. Used to check that two
// objects share a layout before copying fields, and to find a field (its type
// and byte offset) by its dotted path.

#include "Runtime/objects/serialize/SerializeTypes.h"
#include "Runtime/objects/serialize/TypeTreeAllocator.h"

#include <list>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

class TypeTree
{
public:
    using TypeTreeList = std::list<TypeTree, TypeTreeAllocator<TypeTree>>;

    TypeTree() = default;
    /// Copies the children recursively with their fathers set to the copy; byte
    /// offset and direct pointer are not copied (they describe another object).
    TypeTree(const TypeTree& other);
    TypeTree& operator=(const TypeTree& other);
    ~TypeTree() = default;

    /// Frees every descendant.
    void ClearChildren() { m_Children.clear(); }
    /// Back to a fresh node.
    void Reset();

    /// Appends a fresh child whose father is this node.
    TypeTree& AddChild();

    /// The node at a path of field names joined by "."; the first name is looked up
    /// among this node's children. Null when a name is missing.
    const TypeTree* FindByPath(std::string_view path) const;

    TypeTreeList m_Children;
    TypeTree* m_Father = nullptr;
    TypeTreeString m_Type;
    TypeTreeString m_Name;
    /// Bytes in the stream; -1 when variable.
    SInt32 m_ByteSize = -1;
    /// Number in creation order; -1 when not numbered.
    SInt32 m_Index = -1;
    SInt32 m_IsArray = 0;
    SInt32 m_Version = 1;
    TransferMetaFlags m_MetaFlag = 0;
    /// Offset of the field inside the described object, or -1.
    SInt32 m_ByteOffset = -1;
    void* m_DirectPtr = nullptr;

private:
    void CopyFrom(const TypeTree& other);
};

/// Layout equality: byte size, field name, type name, version, alignment flag and
/// the children pairwise. Indices, array flag, other meta bits and offsets are ignored.
bool TypeTreesMatch(const TypeTree& a, const TypeTree& b);

/// Start-up registries of old names that stored data may use. Nothing in the
/// player's reading path consults them.
void AddCompatibleTypeName(const std::string& oldTypeName, const std::string& newTypeName);
void AddAllowedFieldRename(const std::string& className, const std::string& oldFieldName,
                           const std::string& newFieldName);
bool IsCompatibleTypeName(const std::string& oldTypeName, const std::string& newTypeName);
bool IsAllowedFieldRename(const std::string& className, const std::string& oldFieldName,
                          const std::string& newFieldName);
/// (old, new) pairs, ordered by old name, then new name.
const std::set<std::pair<std::string, std::string>>& GetCompatibleTypeNames();
/// Empties both registries (the persistent manager's destructor).
void ClearTypeTreeRegistries();
