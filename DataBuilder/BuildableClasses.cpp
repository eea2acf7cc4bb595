/*
 * Lists the classes by trying each one out: it makes an object, takes its type tree and its
 * written bytes, and keeps the class if the bytes decode exactly by the tree. For a class that
 * passes, DescribeField prints a line per field and walks down the tree, while TypeText words the
 * type and picks the node to descend into. Making an object can disturb the global manager slots,
 * so they are saved and put back around it.
 */
#include "DataBuilder/BuildableClasses.h"

#include "DataBuilder/TypeTreeValueCodec.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/Object.h"
#include "Runtime/objects/serialize/TransferUtility.h"
#include "Runtime/objects/serialize/TypeTreeTransfer.h"

#include <algorithm>
#include <vector>

namespace
{
constexpr size_t kTypeColumn = 36;

// A container field is a node whose single child is the array node; this recognises the outer one.
bool IsArrayWrapper(const TypeTree& node)
{
    return node.m_Children.size() == 1 && node.m_Children.front().m_IsArray != 0;
}

void DescribeField(const TypeTree& node, int depth, std::string& out);

/// How a field's value is written in a source, and the node whose members follow.
std::string TypeText(const TypeTree& node, const TypeTree*& members)
{
    // Stays null for strings and references, so their inner nodes are not printed as fields.
    members = nullptr;
    const std::string type = node.m_Type.c_str();
    if (type == "string" && IsArrayWrapper(node))
        return "string";
    if (type.compare(0, 5, "PPtr<") == 0)
    {
        // Takes off "PPtr<" and the closing ">": "PPtr<Transform>" has 15 characters, so 9 are
        // kept. A leading "$" marks a script class.
        const std::string held = type.substr(5, type.size() - 6);
        return held.empty() || held[0] != '$' ? "reference to " + held : "reference to script class " + held.substr(1);
    }
    if (node.m_IsArray != 0 || IsArrayWrapper(node))
    {
        const TypeTree* element = TypeTreeValueCodec::ArrayElement(node.m_IsArray != 0 ? node : node.m_Children.front());
        if (element == nullptr)
            return "array";
        // The recursion also passes members on, so an array of structures lists the fields of its
        // element.
        return "array of " + TypeText(*element, members);
    }
    if (!node.m_Children.empty())
        members = &node;
    if (type == "Quaternionf")
        return type + " (or {\"euler\": [x, y, z]} in degrees)";
    return type;
}

void DescribeField(const TypeTree& node, int depth, std::string& out)
{
    const TypeTree* members = nullptr;
    const std::string type = TypeText(node, members);
    std::string line(static_cast<size_t>(depth) * 2, ' ');
    line += node.m_Name.c_str();
    // Types line up at column 36; a longer name pushes its type right but keeps two spaces
    // between.
    line.resize(std::max(line.size() + 2, kTypeColumn), ' ');
    out += line + type + "\n";
    if (members == nullptr)
        return;
    for (const TypeTree& child : members->m_Children)
        DescribeField(child, depth + 1, out);
}
} // namespace

std::string DescribeBuildableClasses()
{
    std::vector<int> classIDs;
    Object::CollectDerivedClassIDs(ClassID(Object), classIDs, 1);
    std::string out;
    for (int classID : classIDs)
    {
        // Managers put themselves in their slots when made; the running ones keep theirs.
        GameManager* slots[kManagerSlotCount];
        for (int slot = 0; slot < kManagerSlotCount; ++slot)
            slots[slot] = GetManagerFromSlot(slot);
        Object* object = Object::CreateByClassID(classID);
        // Put back before the null test, so a class that could not be made leaves the slots intact
        // too.
        for (int slot = 0; slot < kManagerSlotCount; ++slot)
            SetManagerInSlot(slot, slots[slot]);
        if (object == nullptr)
            continue;
        object->Reset();
        TypeTree tree;
        GenerateTypeTree(*object, tree);
        dynamic_array<UInt8> bytes;
        WriteObjectToBuffer(*object, bytes);
        nlohmann::json value;
        std::string error;
        // Only the verdict is used; the decoded value and the error text are dropped. The object
        // is freed before the verdict is acted on, so a skipped class does not leak.
        const bool writable = TypeTreeValueCodec::DecodeExactly(tree, bytes, value, error);
        DestroyObjectAndFree(object);
        if (!writable)
            continue;
        out += Object::GetClassNameByID(classID) + " (" + std::to_string(classID) + ")\n";
        // The root node stands for the object itself, so the list starts with its children, one
        // step in.
        for (const TypeTree& field : tree.m_Children)
            DescribeField(field, 1, out);
        if (classID == ClassID(MonoBehaviour))
        {
            out += "  ...and the serialized fields of its script's class, by their names\n";
            // The engine's own script components are MonoBehaviours too; a source names their script.
            out += "  the engine's script components: VeltoEngine.Terrain (m_Script a MonoScript of class Terrain,\n"
                   "  namespace VeltoEngine, assembly VeltoEngine.dll; fields in docs/source-format.md, Terrains)\n";
        }
        out += "\n";
    }
    return out;
}
