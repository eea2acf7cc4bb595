#pragma once
// The compiled field transfer of a script class: which fields are serialized,
// in which order and in which form, decided once per class and transfer kind
// from the class's metadata, then run as a flat list of commands. A command
// for a nested class or for an array of nested classes is followed by the
// commands of that class, which it runs itself (childCount of them).

#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/Mono/invocation/ScriptingMethod.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/objects/serialize/SerializeTypes.h"

#include <cstdint>

struct CommonScriptingClasses;
class MonoScriptCache;
struct SerializationCommand;
struct ScriptTransferContext;

/// A transfer kind and whether only commands that can hold object references are kept.
struct SerializationKindKey
{
    UInt8 kind;
    UInt8 referencesOnly;
    bool operator==(const SerializationKindKey& other) const
    {
        return kind == other.kind && referencesOnly == other.referencesOnly;
    }
};
constexpr SerializationKindKey kBinaryReadKindKey = {1, 0};
constexpr SerializationKindKey kBinaryWriteKindKey = {3, 0};
constexpr SerializationKindKey kTypeTreeKindKey = {6, 0};
constexpr SerializationKindKey kIDRemapKindKey = {7, 1};

/// The form a field (or an array's elements) is transferred in.
enum class ScriptFieldForm : UInt8
{
    kNone,
    kBool,
    kByte,
    kInt,
    kFloat,
    kDouble,
    kString,
    kObjectReference,
    kVector2,
    kVector3,
    kVector4,
    kRect,
    kQuaternion,
    kMatrix4x4,
    kBounds,
    kColor,
    kColor32,
    kLayerMask,
    kAnimationCurve,
    kGradient,
    kRectOffset,
    kGUIStyle,
    kNested,
    kArray,
    kBeforeSerialize,
    kAfterDeserialize,
    kCount
};

using SerializationCommandCallback = void (*)(const SerializationCommand& command, ScriptTransferContext& context);

/// Meta flags every script field starts with, and the one bools add.
constexpr TransferMetaFlags kScriptFieldMetaFlags = 0x800;
constexpr TransferMetaFlags kScriptBoolMetaFlag = 0x100;

struct SerializationCommand
{
    SerializationCommandCallback callback;
    MonoClassField* field;
    const char* name;
    /// The name of the class of the field's type.
    const char* typeName;
    MonoClass* fieldClass;
    int typeCode;
    /// From the start of a managed object (its header included).
    int offset;
    TransferMetaFlags metaFlags;
    /// The field's class for a reference, the element class for an array or list.
    MonoClass* referencedClass;
    int elementTypeCode;
    const char* elementClassName;
    SerializationCommandCallback elementCallback;
    /// Commands that follow this one and belong to it (nested classes).
    int childCount;
    ScriptFieldForm form;
    ScriptFieldForm elementForm;
    /// The field is a generic list, not an array.
    bool isList;
    /// The script's own implementation, for the callback commands.
    ScriptingMethod callbackMethod;
};

using SerializationCommandList = dynamic_array<SerializationCommand>;

/// One per script class, held by its script cache; owns its lists.
struct SerializationCommandTable
{
    static constexpr int kMaxEntries = 7;
    struct Entry
    {
        SerializationKindKey key;
        SerializationCommandList* list;
    };
    int count;
    Entry entries[kMaxEntries];
};

/// The state each command runs with.
struct ScriptTransferContext
{
    /// data is a managed object (fields at their offsets); otherwise unboxed
    /// value data (fields at their offsets less the object header).
    bool isObject = true;
    void* data = nullptr;
    MonoClass* valueClass = nullptr;
    const SerializationCommand* current = nullptr;
    const SerializationCommand* first = nullptr;
    const SerializationCommand* end = nullptr;
    int commandsLeft = 0;
    void* transfer = nullptr;
    /// While an array or list is transferred: the array and its length (-1: none).
    MonoArray* array = nullptr;
    std::intptr_t arrayLength = -1;
};

/// The list of the key; null when the cache is null or the key has no entry.
/// Builds the cache's table on first use.
const SerializationCommandList* GetSerializationCommandList(MonoScriptCache* cache, SerializationKindKey key);
/// Appends the commands of klass (walked as the starting class unless asBase).
void BuildSerializationCommands(MonoClass* klass, const CommonScriptingClasses& classes, int depth,
                                SerializationKindKey key, SerializationCommandList& target, bool asBase);
/// A new list of the class's commands for the key (the caller deletes it
/// with DestroySerializationCommandList).
SerializationCommandList* CreateSerializationCommandList(MonoClass* klass, SerializationKindKey key);
void DestroySerializationCommandList(SerializationCommandList* list);
void DestroySerializationCommandTable(SerializationCommandTable* table);

/// Runs the context's commands from its cursor to its end.
void ExecuteSerializationCommands(ScriptTransferContext& context);
/// Runs commands [first, first + count) with the context's transfer on other data.
void ExecuteChildCommands(const SerializationCommand* first, int count, ScriptTransferContext& parent, bool isObject,
                          void* data, MonoClass* valueClass);

/// The selection rule for a field declared by walkedClass; sets metaFlags.
bool IsScriptFieldSerialized(MonoClass* walkedClass, int depth, MonoClassField* field,
                             const CommonScriptingClasses& classes, TransferMetaFlags& metaFlags);
/// A one-dimensional zero-based array type, or the core library's generic list.
bool IsArrayOrGenericList(MonoClass* klass);
bool IsSerializableNestedClass(MonoClass* klass);

/// The callbacks of one transfer kind: per form, the field one and the array element one.
struct ScriptFieldCallbacks
{
    SerializationCommandCallback field[static_cast<int>(ScriptFieldForm::kCount)];
    SerializationCommandCallback element[static_cast<int>(ScriptFieldForm::kCount)];
};
const ScriptFieldCallbacks& GetScriptFieldCallbacks(UInt8 kind);
