// Compiles the serialized fields of a script class into command lists, and
// the per-class table of those lists that script caches hold.
#include "Runtime/Mono/serialization/SerializationCommandList.h"

#include "Runtime/Mono/runtime/CommonScriptingClasses.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/scripts/MonoScriptCache.h"
#include "Runtime/Mono/runtime/ScriptingManager.h"
#include "Runtime/Mono/runtime/ScriptingUtility.h"
#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/LogReport.h"

#include <cstring>
#include <new>

namespace
{
// Depth is 0 for the script class and grows by one per nested class. Fields at depths 0 to 7 may
// be classes, arrays or lists; at depth 8 those are dropped, which ends the recursion for classes
// that contain each other.
constexpr int kMaxNestingDepth = 8;

// A null on either side gives false, so a base class that is not set matches nothing. The false
// argument leaves interfaces out of the test.
bool DerivesFrom(MonoClass* klass, MonoClass* base)
{
    return klass != nullptr && base != nullptr && mono_class_is_subclass_of(klass, base, false);
}

bool IsClassTypeCode(int code)
{
    return code == MONO_TYPE_CLASS;
}

int TypeCodeOfClass(MonoClass* klass)
{
    return mono_type_get_type(mono_class_get_type(klass));
}

/// The value type the class comparison maps a class to, or kNone.
ScriptFieldForm MathValueForm(MonoClass* klass, const CommonScriptingClasses& classes)
{
    if (klass == nullptr)
        return ScriptFieldForm::kNone;
    const std::pair<MonoClass*, ScriptFieldForm> forms[] = {
        {classes.vector3, ScriptFieldForm::kVector3},       {classes.vector2, ScriptFieldForm::kVector2},
        {classes.vector4, ScriptFieldForm::kVector4},       {classes.rect, ScriptFieldForm::kRect},
        {classes.quaternion, ScriptFieldForm::kQuaternion}, {classes.matrix4x4, ScriptFieldForm::kMatrix4x4},
        {classes.bounds, ScriptFieldForm::kBounds},         {classes.color, ScriptFieldForm::kColor},
        {classes.color32, ScriptFieldForm::kColor32},       {classes.layerMask, ScriptFieldForm::kLayerMask},
    };
    for (const auto& [candidate, form] : forms)
    {
        if (candidate != nullptr && candidate == klass)
            return form;
    }
    return ScriptFieldForm::kNone;
}

ScriptFieldForm WrappedEngineForm(MonoClass* klass, const CommonScriptingClasses& classes)
{
    // Needed before the comparisons: a null klass would equal any entry of classes that is null.
    if (klass == nullptr)
        return ScriptFieldForm::kNone;
    if (klass == classes.animationCurve)
        return ScriptFieldForm::kAnimationCurve;
    if (klass == classes.gradient)
        return ScriptFieldForm::kGradient;
    if (klass == classes.rectOffset)
        return ScriptFieldForm::kRectOffset;
    if (klass == classes.guiStyle)
        return ScriptFieldForm::kGUIStyle;
    return ScriptFieldForm::kNone;
}

// Codes missing here give kNone. A long, MONO_TYPE_I8, then matches no later test in
// AddFieldCommand either, so the field gets no command and is not serialized.
ScriptFieldForm PrimitiveForm(int code)
{
    switch (code)
    {
        case MONO_TYPE_BOOLEAN: return ScriptFieldForm::kBool;
        case MONO_TYPE_U1: return ScriptFieldForm::kByte;
        case MONO_TYPE_I4: return ScriptFieldForm::kInt;
        case MONO_TYPE_R4: return ScriptFieldForm::kFloat;
        case MONO_TYPE_R8: return ScriptFieldForm::kDouble;
        case MONO_TYPE_STRING: return ScriptFieldForm::kString;
        default: return ScriptFieldForm::kNone;
    }
}

/// Forms that keep their command in a references-only list.
bool CanHoldReferences(ScriptFieldForm form)
{
    // Nested classes are absent because the callers decide on those by whether their child list
    // came out empty.
    return form == ScriptFieldForm::kObjectReference || form == ScriptFieldForm::kGUIStyle;
}

/// An enumeration's form by its backing type; kNone (after the error) for others.
ScriptFieldForm EnumForm(MonoClass* enumClass, MonoClassField* field)
{
    MonoClass* backing = mono_class_from_mono_type(mono_class_enum_basetype(enumClass));
    const int code = backing != nullptr ? TypeCodeOfClass(backing) : 0;
    if (code == MONO_TYPE_I4)
        return ScriptFieldForm::kInt;
    if (code == MONO_TYPE_U1)
        return ScriptFieldForm::kByte;
    ErrorString(FormatUnsupportedEnumMessage(field));
    return ScriptFieldForm::kNone;
}

// Fills in what the field and class metadata give. A null field, used for callback commands,
// leaves an empty name, type code 0 and offset 0. The caller must set form, and elementForm for
// arrays, before Append, which picks the callbacks by them.
SerializationCommand MakeCommand(MonoClassField* field, MonoClass* fieldClass, TransferMetaFlags metaFlags)
{
    SerializationCommand command{};
    command.field = field;
    command.name = field != nullptr ? mono_field_get_name(field) : "";
    command.fieldClass = fieldClass;
    command.typeName = fieldClass != nullptr ? mono_class_get_name(fieldClass) : "";
    command.typeCode = field != nullptr ? mono_type_get_type(mono_field_get_type(field)) : 0;
    command.offset = field != nullptr ? static_cast<int>(mono_field_get_offset(field)) : 0;
    command.metaFlags = metaFlags;
    return command;
}

/// Forms without callbacks (engine types this build cannot convert) get no command.
bool HasCallbacks(const SerializationCommand& command, SerializationKindKey key)
{
    const ScriptFieldCallbacks& callbacks = GetScriptFieldCallbacks(key.kind);
    if (callbacks.field[static_cast<int>(command.form)] == nullptr)
        return false;
    return command.form != ScriptFieldForm::kArray || callbacks.element[static_cast<int>(command.elementForm)] != nullptr;
}

// Drops the command silently when the key's callback table has no entry for it, so an unsupported
// form is simply missing from that kind's list.
void Append(SerializationCommandList& target, const SerializationCommand& command, SerializationKindKey key)
{
    if (!HasCallbacks(command, key))
        return;
    SerializationCommand& added = target.push_back(command);
    const ScriptFieldCallbacks& callbacks = GetScriptFieldCallbacks(key.kind);
    added.callback = callbacks.field[static_cast<int>(command.form)];
    if (command.form == ScriptFieldForm::kArray)
        added.elementCallback = callbacks.element[static_cast<int>(command.elementForm)];
}

/// The commands of a nested class built into a temporary list; false when the
/// class is not serializable (nothing is built then).
bool BuildNestedCommands(MonoClass* klass, const CommonScriptingClasses& classes, int depth, SerializationKindKey key,
                         SerializationCommandList& nested)
{
    if (!IsSerializableNestedClass(klass))
        return false;
    BuildSerializationCommands(klass, classes, depth + 1, key, nested, false);
    return true;
}

// Flattens a nested class into the target: the parent, then its finished children. childCount is
// the length of the flattened list, not the number of direct fields: an int and an inner class
// with three ints give 1 + 1 + 3 = 5, and a walker reaches the next sibling by stepping 6.
void AppendWithChildren(SerializationCommandList& target, SerializationCommand command,
                        const SerializationCommandList& children, SerializationKindKey key)
{
    command.childCount = static_cast<int>(children.size());
    // Tested before Append, which would drop the parent without a word and leave its children
    // behind as if they were fields of the enclosing class.
    if (!HasCallbacks(command, key))
        return;
    Append(target, command, key);
    for (const SerializationCommand& child : children)
        target.push_back(child);
}

/// The element form of an array or list of elementClass.
ScriptFieldForm ElementForm(MonoClass* elementClass, MonoClassField* field, const CommonScriptingClasses& classes,
                            TransferMetaFlags& metaFlags)
{
    const int code = TypeCodeOfClass(elementClass);
    ScriptFieldForm form = PrimitiveForm(code);
    // Elements of a bool array are handled as bytes with kScriptBoolMetaFlag added;
    // AddFieldCommand keeps kBool for a single field.
    if (form == ScriptFieldForm::kBool)
    {
        metaFlags |= kScriptBoolMetaFlag;
        return ScriptFieldForm::kByte;
    }
    if (form != ScriptFieldForm::kNone)
        return form;
    // The specific forms must come before the generic tests at the end: a Vector3 is also a value
    // type and would otherwise be walked as a nested class.
    if ((form = MathValueForm(elementClass, classes)) != ScriptFieldForm::kNone)
        return form;
    if (mono_class_is_enum(elementClass))
    {
        if ((form = EnumForm(elementClass, field)) != ScriptFieldForm::kNone)
            return form;
    }
    if ((form = WrappedEngineForm(elementClass, classes)) != ScriptFieldForm::kNone)
        return form;
    // Engine objects have the same type code as plain classes, so they are picked out before
    // kNested; otherwise their fields would be embedded instead of a reference.
    if (IsClassTypeCode(code) && DerivesFrom(elementClass, classes.engineObject))
        return ScriptFieldForm::kObjectReference;
    if (code == MONO_TYPE_VALUETYPE || code == MONO_TYPE_CLASS)
        return ScriptFieldForm::kNested;
    // An int[][] ends here, since its element class int[] has the code MONO_TYPE_SZARRAY: arrays
    // of arrays get no command.
    return ScriptFieldForm::kNone;
}

void AddArrayCommand(MonoClassField* field, MonoClass* fieldClass, TransferMetaFlags metaFlags,
                     const CommonScriptingClasses& classes, int depth, SerializationKindKey key,
                     SerializationCommandList& target)
{
    const bool isList = IsGenericListClass(fieldClass);
    MonoClass* elementClass = nullptr;
    if (isList)
    {
        // A list's element type is taken from the array field that backs it, so List<int> leads
        // through int[] to int.
        MonoClassField* items = GetGenericListItemsField(fieldClass);
        MonoClass* itemsClass = items != nullptr ? GetFieldClass(items) : nullptr;
        elementClass = itemsClass != nullptr ? mono_class_get_element_class(itemsClass) : nullptr;
    }
    else
        elementClass = mono_class_get_element_class(fieldClass);
    if (elementClass == nullptr)
        return;

    // Runs before MakeCommand because it may add the bool flag to metaFlags, which the command
    // copies.
    const ScriptFieldForm elementForm = ElementForm(elementClass, field, classes, metaFlags);
    if (elementForm == ScriptFieldForm::kNone)
        return;
    SerializationCommand command = MakeCommand(field, fieldClass, metaFlags);
    command.form = ScriptFieldForm::kArray;
    command.elementForm = elementForm;
    command.isList = isList;
    command.referencedClass = elementClass;
    command.elementTypeCode = TypeCodeOfClass(elementClass);

    if (elementForm == ScriptFieldForm::kNested)
    {
        // The children go into a temporary list first, since the parent stands in front of them
        // and needs their number.
        SerializationCommandList nested(kMemDynamicArray);
        if (!BuildNestedCommands(elementClass, classes, depth, key, nested))
            return;
        if (key.referencesOnly && nested.empty())
            return;
        command.elementClassName = mono_class_get_name(elementClass);
        AppendWithChildren(target, command, nested, key);
        return;
    }
    if (key.referencesOnly && !CanHoldReferences(elementForm))
        return;
    Append(target, command, key);
}

void AddFieldCommand(MonoClassField* field, TransferMetaFlags metaFlags, const CommonScriptingClasses& classes,
                     int depth, SerializationKindKey key, SerializationCommandList& target)
{
    MonoClass* fieldClass = GetFieldClass(field);
    if (fieldClass == nullptr)
        return;
    if (IsArrayOrGenericList(fieldClass))
    {
        AddArrayCommand(field, fieldClass, metaFlags, classes, depth, key, target);
        return;
    }

    const int code = mono_type_get_type(mono_field_get_type(field));
    ScriptFieldForm form = PrimitiveForm(code);
    if (form == ScriptFieldForm::kBool)
        metaFlags |= kScriptBoolMetaFlag;
    // Each test runs only while form is still kNone, so the first match wins. A Vector3 field has
    // the code MONO_TYPE_VALUETYPE, gives kNone from PrimitiveForm, then kVector3 here, and does
    // not reach the nested-class branch.
    if (form == ScriptFieldForm::kNone)
        form = MathValueForm(fieldClass, classes);
    if (form == ScriptFieldForm::kNone && mono_class_is_enum(fieldClass))
        form = EnumForm(fieldClass, field);
    if (form == ScriptFieldForm::kNone)
        form = WrappedEngineForm(fieldClass, classes);
    if (form == ScriptFieldForm::kNone && IsClassTypeCode(code) && DerivesFrom(fieldClass, classes.engineObject))
    {
        form = ScriptFieldForm::kObjectReference;
    }
    if (form == ScriptFieldForm::kNone && (code == MONO_TYPE_VALUETYPE || code == MONO_TYPE_CLASS))
    {
        SerializationCommandList nested(kMemDynamicArray);
        if (!BuildNestedCommands(fieldClass, classes, depth, key, nested))
            return;
        if (key.referencesOnly && nested.empty())
            return;
        SerializationCommand command = MakeCommand(field, fieldClass, metaFlags);
        command.form = ScriptFieldForm::kNested;
        AppendWithChildren(target, command, nested, key);
        return;
    }
    if (form == ScriptFieldForm::kNone)
        return;
    if (key.referencesOnly && !CanHoldReferences(form))
        return;

    SerializationCommand command = MakeCommand(field, fieldClass, metaFlags);
    command.form = form;
    if (form == ScriptFieldForm::kObjectReference)
        command.referencedClass = fieldClass;
    Append(target, command, key);
}

/// The class's implementation of an interface method, resolved on a temporary
/// instance made without running its constructor; false when there is none.
bool ResolveCallbackMethod(MonoClass* klass, ScriptingMethod* interfaceMethod, ScriptingMethod& out)
{
    if (interfaceMethod == nullptr || interfaceMethod->method == nullptr)
        return false;
    // The virtual lookup needs an object, as the method that implements an interface method
    // depends on the runtime class.
    MonoObject* temporary = NewScriptingObject(klass);
    if (temporary == nullptr)
        return false;
    MonoMethod* implementation = mono_object_get_virtual_method(temporary, interfaceMethod->method);
    if (implementation == nullptr)
        return false;
    out = ScriptingMethod{};
    out.method = implementation;
    out.isInstance = true;
    return true;
}

void AddCallbackCommand(MonoClass* klass, const CommonScriptingClasses& classes, bool before, SerializationKindKey key,
                        SerializationCommandList& target)
{
    // The assignability test accepts an interface implemented by a base class too, so adding the
    // command once for the most derived class is enough.
    if (mono_class_is_valuetype(klass) || classes.iSerializationCallbackReceiver == nullptr ||
        !mono_class_is_assignable_from(classes.iSerializationCallbackReceiver, klass))
        return;
    SerializationCommand command = MakeCommand(nullptr, klass, kScriptFieldMetaFlags);
    command.name = before ? "OnBeforeSerialize" : "OnAfterDeserialize";
    command.form = before ? ScriptFieldForm::kBeforeSerialize : ScriptFieldForm::kAfterDeserialize;
    if (!ResolveCallbackMethod(klass, before ? classes.onBeforeSerialize : classes.onAfterDeserialize,
                               command.callbackMethod))
        return;
    Append(target, command, key);
}

const CommonScriptingClasses* GetCommonClassesOrNull()
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    return manager != nullptr ? &manager->GetCommonClasses() : nullptr;
}

SerializationCommandList* NewList()
{
    return VELTO_NEW(SerializationCommandList, kMemMono)(kMemDynamicArray);
}
} // namespace

bool IsArrayOrGenericList(MonoClass* klass)
{
    if (klass == nullptr)
        return false;
    // MONO_TYPE_SZARRAY is the one-dimensional array; an int[,] has the code MONO_TYPE_ARRAY and
    // is not accepted.
    return TypeCodeOfClass(klass) == MONO_TYPE_SZARRAY || IsGenericListClass(klass);
}

bool IsSerializableNestedClass(MonoClass* klass)
{
    if (klass == nullptr)
        return false;
    const UInt32 flags = mono_class_get_flags(klass);
    // The class must carry the serializable flag and be one that can be instantiated as declared,
    // which abstract classes and interfaces are not.
    if ((flags & MONO_TYPE_ATTR_SERIALIZABLE) == 0 || (flags & MONO_TYPE_ATTR_ABSTRACT) != 0 ||
        (flags & MONO_TYPE_ATTR_INTERFACE) != 0)
        return false;
    const int code = TypeCodeOfClass(klass);
    if (code == MONO_TYPE_VAR || code == MONO_TYPE_MVAR)
        return false;
    MonoImage* image = mono_class_get_image(klass);
    // Keeps out the runtime's own types: System.DateTime is marked serializable but belongs to
    // corlib.
    if (image == mono_get_corlib())
        return false;
    MonoManager* manager = GetMonoManagerPtr();
    return manager != nullptr && manager->GetImageIndex(image) >= 0;
}

bool IsScriptFieldSerialized(MonoClass* walkedClass, int depth, MonoClassField* field,
                             const CommonScriptingClasses& classes, TransferMetaFlags& metaFlags)
{
    metaFlags = kScriptFieldMetaFlags;
    const UInt32 attributes = mono_field_get_flags(field);
    // These exclusions come before the attribute checks, so SerializeField on a static or readonly
    // field has no effect.
    if ((attributes & (MONO_FIELD_ATTR_STATIC | MONO_FIELD_ATTR_INIT_ONLY | MONO_FIELD_ATTR_NOT_SERIALIZED)) != 0)
        return false;
    const int code = mono_type_get_type(mono_field_get_type(field));
    MonoClass* fieldClass = GetFieldClass(field);
    if (code == MONO_TYPE_CLASS)
    {
        if (DerivesFrom(fieldClass, classes.multicastDelegate))
            return false;
        // A field of its own declaring class would embed that class in itself again and again, as
        // in a Node with a Node next. An engine object passes because it is stored as a reference.
        if (fieldClass == mono_field_get_parent(field) && !DerivesFrom(fieldClass, classes.engineObject))
            return false;
    }
    // A struct cannot contain itself by value, so value types pass at this depth; cycles have to
    // go through a class, an array or a list.
    if (depth >= kMaxNestingDepth && (code == MONO_TYPE_CLASS || IsArrayOrGenericList(fieldClass)))
        return false;
    if (std::strchr(mono_field_get_name(field), '.') != nullptr)
        return false;
    if (IsPublicFieldFlags(attributes))
        return true;
    // Reached by non-public fields: the attribute on the class admits them together,
    // SerializeField one at a time.
    if (ClassHasAttribute(walkedClass, classes.serializePrivateVariables))
        return true;
    return FieldHasAttribute(walkedClass, field, classes.serializeField);
}

// Emits commands in the order the data is laid out: the before callback, the inherited fields from
// the topmost script class down, the own fields, the after callback. For C : B : MonoBehaviour
// that is B's fields, then C's. A change in this order changes the stored layout.
void BuildSerializationCommands(MonoClass* klass, const CommonScriptingClasses& classes, int depth,
                                SerializationKindKey key, SerializationCommandList& target, bool asBase)
{
    if (klass == nullptr)
        return;
    // Skipped for base parts, so an object gets its callbacks once however long its class chain
    // is.
    if (!asBase)
        AddCallbackCommand(klass, classes, true, key, target);

    MonoClass* parent = mono_class_get_parent(klass);
    // The walk up stops at the engine and system base classes, whose fields are not script data.
    // Depth stays the same, because inheritance is not nesting.
    if (parent != nullptr && parent != classes.monoBehaviour && parent != classes.scriptableObject &&
        parent != classes.systemObject && !mono_class_is_valuetype(klass))
        BuildSerializationCommands(parent, classes, depth, key, target, true);

    // Mono needs the iterator to start null, and returns the fields that klass itself declares;
    // the recursion above covers the inherited ones.
    void* iterator = nullptr;
    while (MonoClassField* field = mono_class_get_fields(klass, &iterator))
    {
        TransferMetaFlags metaFlags = kScriptFieldMetaFlags;
        if (IsScriptFieldSerialized(klass, depth, field, classes, metaFlags))
            AddFieldCommand(field, metaFlags, classes, depth, key, target);
    }

    if (!asBase)
        AddCallbackCommand(klass, classes, false, key, target);
}

// The caller owns the result and frees it with DestroySerializationCommandList. It is null when
// the allocation fails, and empty when there is no scripting manager.
SerializationCommandList* CreateSerializationCommandList(MonoClass* klass, SerializationKindKey key)
{
    SerializationCommandList* list = NewList();
    const CommonScriptingClasses* classes = GetCommonClassesOrNull();
    if (list != nullptr && classes != nullptr)
        BuildSerializationCommands(klass, *classes, 0, key, *list, false);
    return list;
}

void DestroySerializationCommandList(SerializationCommandList* list)
{
    if (list != nullptr)
        VELTO_DELETE(list, kMemMono);
}

void DestroySerializationCommandTable(SerializationCommandTable* table)
{
    if (table == nullptr)
        return;
    for (int i = 0; i < table->count; ++i)
        DestroySerializationCommandList(table->entries[i].list);
    // Returns the raw block that GetSerializationCommandList allocated with the same label.
    FreeLabelled(table, kMemMono);
}

// Returns a list that belongs to the cache, so callers must not destroy it. The first call builds
// the lists for the four keys together; later calls find the published table.
const SerializationCommandList* GetSerializationCommandList(MonoScriptCache* cache, SerializationKindKey key)
{
    if (cache == nullptr)
        return nullptr;
    SerializationCommandTable* table = cache->GetSerializationCommands();
    if (table == nullptr)
    {
        void* block = AllocateLabelled(sizeof(SerializationCommandTable), 16, kMemMono);
        if (block == nullptr)
            return nullptr;
        SerializationCommandTable* built = new (block) SerializationCommandTable{};
        for (SerializationKindKey builtKey : {kBinaryReadKindKey, kBinaryWriteKindKey, kTypeTreeKindKey, kIDRemapKindKey})
        {
            built->entries[built->count].key = builtKey;
            built->entries[built->count].list = CreateSerializationCommandList(cache->GetClass(), builtKey);
            ++built->count;
        }
        // If the cache refuses the table, this copy is destroyed and the cache's own is read
        // below. Reading it back in either case makes the result point into the table that the
        // cache holds, not into one just freed.
        if (!cache->PublishSerializationCommands(built, &DestroySerializationCommandTable))
            DestroySerializationCommandTable(built);
        table = cache->GetSerializationCommands();
        if (table == nullptr)
            return nullptr;
    }
    for (int i = 0; i < table->count; ++i)
    {
        if (table->entries[i].key == key)
            return table->entries[i].list;
    }
    return nullptr;
}

// Runs the commands from current to end. The loop moves on by one command, so passing over the
// children of a nested command is left to its callback through context.current, which already
// points at the first child when the callback is called.
void ExecuteSerializationCommands(ScriptTransferContext& context)
{
    while (context.current < context.end)
    {
        const SerializationCommand& command = *context.current;
        ++context.current;
        --context.commandsLeft;
        if (command.callback != nullptr)
            command.callback(command, context);
    }
}

// Runs a nested range with a context of its own, so the parent's current and data stay as they
// are; just the transfer is shared. For an array of a nested class the same range can be run once
// per element with different data.
void ExecuteChildCommands(const SerializationCommand* first, int count, ScriptTransferContext& parent, bool isObject,
                          void* data, MonoClass* valueClass)
{
    ScriptTransferContext child;
    child.isObject = isObject;
    child.data = data;
    child.valueClass = valueClass;
    child.current = first;
    child.first = first;
    child.end = first + count;
    child.commandsLeft = count;
    child.transfer = parent.transfer;
    ExecuteSerializationCommands(child);
}
