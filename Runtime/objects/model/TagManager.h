#pragma once
// Tags, the names of the 32 layers and the sorting layers of the project.
// Game objects store a tag number and a layer index; the process-wide tables
// here translate between those numbers and names. Reading a TagManager fills
// the tables with the built-in entries and the project's own; a TagManager
// made from code leaves them as they are.

#include "Runtime/objects/model/GameManager.h"
#include "Runtime/objects/serialize/SerializeTypes.h"

#include <cstdio>
#include <string>
#include <vector>

/// Built-in tag numbers; the project's own tags start at kFirstUserTag.
enum BuiltinTag
{
    kUntagged = 0,
    kRespawnTag = 1,
    kFinishTag = 2,
    kEditorOnlyTag = 3,
    kMainCameraTag = 5,
    kPlayerTag = 6,
    kGameControllerTag = 7,
    kFirstUserTag = 20000,
    kLastUserTag = 30000,
};

/// Layers 0-7 are built in, 8-31 the project's.
constexpr int kLayerCount = 32;
constexpr int kFirstUserLayer = 8;

struct SortingLayerEntry
{
    std::string name;
    /// The number renderers store and scripts see; 0 is the default layer.
    UInt32 userID = 0;
    /// The layer's stable identity.
    UInt32 uniqueID = 0;
    /// Not serialized.
    UInt8 flag = 0;

    static const char* GetTypeString() { return "SortingLayerEntry"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "name");
        transfer.Align();
        transfer.Transfer(userID, "userID");
        transfer.Transfer(uniqueID, "uniqueID");
        transfer.Align();
    }
};

class TagManager : public GlobalGameManager
{
    REGISTER_DERIVED_CLASS(TagManager, GlobalGameManager)
    DECLARE_OBJECT_SERIALIZE()

    TagManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

    bool IsDependencyScanStop() const override { return true; }

    /// Tag name -> number, -1 when not defined.
    static int StringToTag(const std::string& name);
    /// Tag number -> name, empty when the number has no name.
    static std::string TagToString(int tag);

    // Sorting layers of the manager in slot 2 (0 or "" without one). A layer's
    // value is its position minus the default layer's position.

    /// 0 for "" and for an unknown name.
    static int GetSortingLayerValueFromName(const std::string& name);
    /// 0 out of range.
    static int GetSortingLayerUserIDFromValue(int value);
    /// "" out of range.
    static std::string GetSortingLayerNameFromValue(int value);
    /// 0 when no layer has that user ID.
    static int GetSortingLayerUniqueIDFromUserID(int userID);
    /// 0 for 0 and for an unknown unique ID.
    static int GetSortingLayerValueFromUniqueID(int uniqueID);

    /// Forgets every sorting layer but the default one.
    void ResetSortingLayersToDefault();

    /// In sorting order.
    std::vector<SortingLayerEntry> m_SortingLayers;
    /// Position of the default layer (userID 0) in m_SortingLayers.
    int m_DefaultSortingLayerIndex = 0;

private:
    void AfterSortingLayersRead();
};

/// The TagManager in manager slot 2, or null.
TagManager* GetTagManagerPtr();

/// Empties the tag and layer tables (and the slotted TagManager's sorting
/// layers), then registers the built-in tags and layers.
void RegisterDefaultTagsAndLayers();
/// First registration wins; a clash is logged and changes nothing.
void RegisterDefaultTag(int tag, const std::string& name);
/// index must be below kLayerCount. First registration wins; a clash is logged.
void RegisterDefaultLayer(int index, const std::string& name);

/// The names of the project's tags in number order, ending with one empty
/// name (the form the "tags" list is stored in).
void CollectSerializedTagNames(std::vector<std::string>& out);

/// -1 when the name is not registered.
int NameToTag(const std::string& name);
/// "" when the number is not registered.
std::string TagToName(int tag);
/// -1 when the name is not registered.
int NameToLayer(const std::string& name);
/// "" for an unnamed layer; an index of 32 or more is reported.
std::string LayerToName(unsigned index);

void RegisterClass_TagManager();

template <class TransferFunction>
void TagManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    else
    {
        constexpr TransferMetaFlags kTagsFlags = 0x800;
        constexpr TransferMetaFlags kBuiltinLayerFlags = 0x10;

        if constexpr (TransferFunction::IsReading())
            RegisterDefaultTagsAndLayers();

        std::vector<std::string> tags;
        if constexpr (!TransferFunction::IsReading())
            CollectSerializedTagNames(tags);
        transfer.Transfer(tags, "tags", kTagsFlags);
        if constexpr (TransferFunction::IsReading())
        {
            for (size_t i = 0; i < tags.size(); ++i)
                RegisterDefaultTag(kFirstUserTag + static_cast<int>(i), tags[i]);
        }

        for (int layer = 0; layer < kLayerCount; ++layer)
        {
            char fieldName[32];
            std::snprintf(fieldName, sizeof(fieldName), layer < kFirstUserLayer ? "Builtin Layer %d" : "User Layer %d",
                          layer);
            std::string name;
            if constexpr (!TransferFunction::IsReading())
                name = LayerToName(static_cast<unsigned>(layer));
            transfer.Transfer(name, fieldName, layer < kFirstUserLayer ? kBuiltinLayerFlags : kNoTransferFlags);
            transfer.Align();
            if constexpr (TransferFunction::IsReading())
            {
                if (layer >= kFirstUserLayer)
                    RegisterDefaultLayer(layer, name);
            }
        }

        transfer.Transfer(m_SortingLayers, "m_SortingLayers");
        if constexpr (TransferFunction::IsReading())
            AfterSortingLayersRead();
    }
}
