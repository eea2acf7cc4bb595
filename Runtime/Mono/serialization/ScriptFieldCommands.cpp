// The command callbacks of the four transfer kinds. Each is a template over
// the transfer kind, so one body describes, writes, reads and remaps a field
// form: the engine's own transfer of the matching native type does the
// stream work, which keeps script data and native data in one format.
//
// Managed objects worked on (nested objects, arrays, lists) are pinned while
// their fields are transferred: reading creates strings, arrays and objects,
// and the collector must not move what a raw data pointer addresses.
#include "Runtime/Mono/serialization/GUIStyle.h"
#include "Runtime/Mono/serialization/RectOffset.h"
#include "Runtime/Mono/serialization/ScriptFieldValues.h"
#include "Runtime/Mono/wrappers/ScriptWrappedNative.h"
#include "Runtime/Mono/serialization/SerializationCommandList.h"

#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/runtime/ScriptingGCHandle.h"
#include "Runtime/Mono/invocation/ScriptingInvocation.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/runtime/ScriptingUtility.h"
#include "Runtime/core/math/AnimationCurve.h"
#include "Runtime/core/math/Gradient.h"
#include "Runtime/objects/serialize/BinaryReadTransfer.h"
#include "Runtime/objects/serialize/BinaryWriteTransfer.h"
#include "Runtime/objects/serialize/IDRemapTransfer.h"
#include "Runtime/objects/serialize/MathSerializeTraits.h"
#include "Runtime/objects/serialize/TypeTreeTransfer.h"

#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace
{
// Added to the meta flags of single vector and quaternion fields by MakeCallbacks, but not to
// their array elements. GUIStyle passes the same value for its content offset.
constexpr TransferMetaFlags kVectorNodeMetaFlag = 0x200000;

// The context holds its transfer without a type, and nothing here checks the cast: a callback made
// for one TF must only run with a context whose transfer is that same TF.
template <class TF>
TF& TransferOf(ScriptTransferContext& context)
{
    return *static_cast<TF*>(context.transfer);
}

// These four tests are compile-time constants so that callers can use them in if constexpr. A
// branch for one kind may then call members the other transfer classes need not have, such as the
// reader behind GetCachedReader.
template <class TF>
constexpr bool IsRead()
{
    return TF::IsReading();
}
template <class TF>
constexpr bool IsWrite()
{
    return TF::IsWriting();
}
template <class TF>
constexpr bool IsRemap()
{
    return TF::IsRemapPPtrTransfer();
}
template <class TF>
constexpr bool IsTypeTree()
{
    return TF::IsBuildingTypeTree();
}

/// Where the command's field lies in the context's data; null without data.
char* FieldLocation(const SerializationCommand& command, const ScriptTransferContext& context)
{
    if (context.data == nullptr)
        return nullptr;
    // Command offsets count from the start of a managed object, header included. A bare struct has
    // no header, so its size is taken off: with a 16 byte header, offset 24 is 24 bytes into an
    // object but 8 bytes into a struct.
    const int offset = command.offset - (context.isObject ? 0 : static_cast<int>(sizeof(MonoObject)));
    return static_cast<char*>(context.data) + offset;
}

// Inside an object the store goes through the object and its field handle. Struct data has no
// object to name, so there the slot address is used; slot must be the location FieldLocation gave
// for the same command.
void StoreFieldReference(const SerializationCommand& command, const ScriptTransferContext& context, char* slot,
                         MonoObject* value)
{
    if (context.isObject)
        StoreScriptingReferenceInField(static_cast<MonoObject*>(context.data), command.field, value);
    else
        StoreScriptingReference(slot, value);
}

/// Skips the children of a command at the cursor; answers where they start.
const SerializationCommand* TakeChildren(const SerializationCommand& command, ScriptTransferContext& context)
{
    // The children lie directly behind their parent in the command list. Moving the cursor past
    // them keeps the outer loop from running them again as fields of the parent: with childCount
    // 3, a cursor at entry 10 moves to 13 and 10 is returned. It must happen even if the children
    // are never run.
    const SerializationCommand* children = context.current;
    context.current += command.childCount;
    context.commandsLeft -= command.childCount;
    return children;
}

/// A new object of the class with its parameterless constructor run.
MonoObject* NewConstructedObject(MonoClass* klass)
{
    // If no object could be made, the constructor is skipped and null is returned, so callers have
    // to cope with null.
    MonoObject* created = NewScriptingObject(klass);
    if (created != nullptr)
        InvokeDefaultConstructorLogged(created);
    return created;
}

// Tells a remap that stores its results from one that does not. Only the transfer object knows
// this, so unlike the kind tests the answer comes at run time.
template <class TF>
bool IsWriteBackRemap(ScriptTransferContext& context)
{
    if constexpr (IsRemap<TF>())
        return TransferOf<TF>(context).IsWriteBack();
    else
        return false;
}

// Puts the field's flags in force for references that are transferred without flags of their own;
// for the other kinds it does nothing. Each push needs its PopRemapFlags on every path out, or the
// flags would leak into the fields that follow.
template <class TF>
void PushRemapFlags(ScriptTransferContext& context, TransferMetaFlags flags)
{
    if constexpr (IsRemap<TF>())
        TransferOf<TF>(context).PushMetaFlag(flags);
}
template <class TF>
void PopRemapFlags(ScriptTransferContext& context)
{
    if constexpr (IsRemap<TF>())
        TransferOf<TF>(context).PopMetaFlag();
}

// ---- Fixed-size fields: primitives and the engine value structs.

template <class TF, class Native, bool kAlign, TransferMetaFlags kExtraFlags = 0>
void FixedField(const SerializationCommand& command, ScriptTransferContext& context)
{
    TF& transfer = TransferOf<TF>(context);
    // Stands in when there is no data, as when only the layout is described, so the transfer still
    // has a value of the right type to work on.
    Native temporary{};
    char* location = FieldLocation(command, context);
    // The managed memory is used directly as the native type, so reading fills the field in place.
    // This holds only while Native has the same size and layout as the managed field.
    Native& value = location != nullptr ? *reinterpret_cast<Native*>(location) : temporary;
    transfer.Transfer(value, command.name, command.metaFlags | kExtraFlags);
    // Set for the one-byte forms, bool and byte, so that the next field starts aligned.
    if constexpr (kAlign)
        transfer.Align();
}

// ---- Strings.

std::string ManagedStringText(MonoString* string)
{
    // Null and empty strings give the same text, so the difference between them is lost once
    // written.
    std::string text = string != nullptr ? ScriptingStringToStdString(string) : std::string();
    // A NUL character ends the text, as it would in the engine.
    text.resize(std::strlen(text.c_str()));
    return text;
}

// Only writing takes text from the field and only reading stores a new string. The type tree and
// remap kinds pass an empty text through the same Transfer call, which leaves the managed string
// alone.
template <class TF>
void StringField(const SerializationCommand& command, ScriptTransferContext& context)
{
    TF& transfer = TransferOf<TF>(context);
    char* location = FieldLocation(command, context);
    std::string text;
    if constexpr (IsWrite<TF>())
    {
        if (location != nullptr)
            text = ManagedStringText(*reinterpret_cast<MonoString**>(location));
    }
    transfer.Transfer(text, command.name, command.metaFlags);
    // The text can have any number of bytes, so the stream is aligned again before the next field.
    transfer.Align();
    if constexpr (IsRead<TF>())
    {
        if (location != nullptr)
            StoreFieldReference(command, context, location,
                                reinterpret_cast<MonoObject*>(CreateScriptingString(text.c_str())));
    }
}

// ---- Object references.

template <class TF>
TransferInstructionFlags FlagsOf(ScriptTransferContext& context)
{
    return TransferOf<TF>(context).GetFlags();
}

// Turns the managed reference into an instance ID, lets the transfer write, read or replace that
// ID, and for reading and remapping resolves the result back to a managed object of the field's
// class.
template <class TF>
void ReferenceField(const SerializationCommand& command, ScriptTransferContext& context)
{
    TF& transfer = TransferOf<TF>(context);
    char* location = FieldLocation(command, context);
    int instanceID = location != nullptr ? GetInstanceIDFromScriptingWrapper(*reinterpret_cast<MonoObject**>(location))
                                         : 0;
    if constexpr (IsTypeTree<TF>())
    {
        // A reference to a script class is described by its class name with "$" in front; a field
        // of class Enemy gets "$Enemy". The other kinds pass no class name.
        transfer.BeginField(command.name, "", nullptr, command.metaFlags);
        const std::string className = std::string("$") + mono_class_get_name(command.referencedClass);
        transfer.TransferPPtr(instanceID, className.c_str());
        transfer.EndField();
    }
    else
    {
        // TransferPPtr takes no meta flags, so a remap learns the field's flags from this push.
        PushRemapFlags<TF>(context, command.metaFlags);
        transfer.TransferPPtr(instanceID, nullptr);
        PopRemapFlags<TF>(context);
        if constexpr (IsRead<TF>() || IsRemap<TF>())
        {
            // The transfer may have changed the ID, so the object is looked up anew from it. The
            // referenced class and the transfer's flags go along because they bear on what the
            // field may receive.
            if (location != nullptr)
                StoreFieldReference(command, context, location,
                                    ResolveScriptFieldReference(instanceID, command.referencedClass,
                                                                FlagsOf<TF>(context)));
        }
    }
}

// ---- Nested classes and structs.

template <class TF>
void NestedField(const SerializationCommand& command, ScriptTransferContext& context)
{
    TF& transfer = TransferOf<TF>(context);
    // Taken before anything else so that the outer cursor is already past the children when they
    // run.
    const SerializationCommand* children = TakeChildren(command, context);
    char* location = FieldLocation(command, context);
    if constexpr (IsTypeTree<TF>())
        transfer.BeginField(command.name, command.typeName, nullptr, command.metaFlags);
    PushRemapFlags<TF>(context, command.metaFlags);

    // A struct lies inline in its owner, so its children work on the field's own memory with
    // isObject false, which makes FieldLocation take the header off their offsets. Without data
    // they get a null pointer and fall back to temporaries.
    if (mono_class_is_valuetype(command.fieldClass))
        ExecuteChildCommands(children, command.childCount, context, false, location, command.fieldClass);
    else
    {
        MonoObject* object = nullptr;
        // With data, the children work on the object the field refers to. Without data a blank
        // object, whose constructor is not run, is handed to them and dropped afterwards.
        if (location != nullptr)
            object = GetOrCreateFieldObject(command.field, ScriptingFieldContext{context.isObject, context.data}, true);
        else
            object = NewScriptingObject(command.fieldClass);
        // The children keep raw addresses into this object while they may allocate, so the pin has
        // to last until ExecuteChildCommands has returned.
        ScriptingObjectHandle pin(object, ScriptingObjectHandle::kPinned);
        ExecuteChildCommands(children, command.childCount, context, true, pin.Get(), nullptr);
    }

    PopRemapFlags<TF>(context);
    if constexpr (IsTypeTree<TF>())
        transfer.EndField();
}

// ---- Arrays and lists.

/// The array view of a field: the array (or a list's items) and its length.
struct ScriptArrayField
{
    // These three stay null for a plain array; only a list, whose items array and count are
    // separate fields, needs them.
    MonoObject* list = nullptr;
    MonoClassField* itemsField = nullptr;
    MonoClassField* sizeField = nullptr;
};

// Tries both spellings of the count field. If neither exists the result is null, and ArrayField
// then treats the list as having no items and stores nothing back.
MonoClassField* ListSizeField(MonoClass* listClass)
{
    MonoClassField* field = mono_class_get_field_from_name(listClass, "_size");
    return field != nullptr ? field : mono_class_get_field_from_name(listClass, "size");
}

// Finds the managed array, directly or inside a list, and hands it to the element callback in a
// context of its own. The callback may replace the array and its length there, and the end of this
// method stores them into the field or list.
template <class TF>
void ArrayField(const SerializationCommand& command, ScriptTransferContext& context)
{
    TF& transfer = TransferOf<TF>(context);
    const SerializationCommand* children = TakeChildren(command, context);
    char* location = FieldLocation(command, context);

    ScriptArrayField access;
    MonoArray* array = nullptr;
    // Minus one means there is no array, as opposed to 0 for an existing empty one; the element
    // callbacks treat both as nothing to gather.
    std::intptr_t length = -1;
    if (location != nullptr)
    {
        if (command.isList)
        {
            access.list = *reinterpret_cast<MonoObject**>(location);
            // A null list is replaced by a constructed one so that there are fields to read from
            // and store into. It reaches the script's field only if the results are stored back
            // below.
            if (access.list == nullptr)
                access.list = NewConstructedObject(command.fieldClass);
            if (access.list != nullptr)
            {
                MonoClass* listClass = mono_object_get_class(access.list);
                access.itemsField = GetGenericListItemsField(listClass);
                access.sizeField = ListSizeField(listClass);
            }
            if (access.itemsField != nullptr && access.sizeField != nullptr)
            {
                mono_field_get_value(access.list, access.itemsField, &array);
                int count = 0;
                mono_field_get_value(access.list, access.sizeField, &count);
                // The items array usually has spare room, so the list's count decides, capped by
                // the real array size. A count of 3 over 4 slots gives 3; a count of 9 over 4
                // slots gives 4, which keeps the element loops inside the array.
                if (array != nullptr)
                    length = std::min<std::intptr_t>(count, static_cast<std::intptr_t>(GetScriptingArraySize(array)));
            }
        }
        else
        {
            array = *reinterpret_cast<MonoArray**>(location);
            length = array != nullptr ? static_cast<std::intptr_t>(GetScriptingArraySize(array)) : -1;
        }
    }
    // Transferring the elements can allocate managed memory, and the list is written to again
    // afterwards, so it stays pinned until this method ends.
    ScriptingObjectHandle listPin(access.list, ScriptingObjectHandle::kPinned);

    if constexpr (IsTypeTree<TF>())
    {
        // An array of nested classes is described under its element class name, any other array as
        // "vector".
        const bool nested = command.elementForm == ScriptFieldForm::kNested;
        transfer.BeginField(command.name, nested ? command.elementClassName : "vector", nullptr, command.metaFlags);
    }

    // A copy, so that running the children once per element moves this cursor and not the outer
    // one, which TakeChildren has already moved on.
    ScriptTransferContext elements = context;
    elements.array = array;
    elements.arrayLength = length;
    elements.current = children;
    elements.first = children;
    elements.end = children + command.childCount;
    elements.commandsLeft = command.childCount;
    // Forms without an element callback, such as an array as the element of another array,
    // transfer no elements.
    if (command.elementCallback != nullptr)
        command.elementCallback(command, elements);

    if constexpr (IsTypeTree<TF>())
        transfer.EndField();

    // Writing, describing and a remap without write-back leave the field as it was, including a
    // null one.
    const bool storeBack = IsRead<TF>() || IsWriteBackRemap<TF>(context);
    if (!storeBack || location == nullptr)
        return;
    MonoArray* result = elements.array;
    // The field ends up with an empty array and not null, so a field that was null when written
    // comes back as an empty array.
    if (result == nullptr)
        result = CreateScriptingArray(command.referencedClass, 0);
    if (!command.isList)
    {
        StoreFieldReference(command, context, location, reinterpret_cast<MonoObject*>(result));
        return;
    }
    MonoObject* list = listPin.Get();
    if (list == nullptr || access.itemsField == nullptr || access.sizeField == nullptr)
        return;
    // The items array and the count have to change together: a count larger than the new array
    // would let the list reach past its end.
    StoreScriptingReferenceInField(list, access.itemsField, reinterpret_cast<MonoObject*>(result));
    int count = static_cast<int>(elements.arrayLength < 0 ? 0 : elements.arrayLength);
    mono_field_set_value(list, access.sizeField, &count);
    // The list may have been created above, in which case the field still holds null until this
    // store.
    StoreFieldReference(command, context, location, list);
}

/// Reads an element count and refuses one that cannot fit in the data left
/// (reported once by the reader as corruption): the array then reads empty.
SInt32 ReadBoundedCount(BinaryReadTransfer& transfer, size_t minimumElementSize)
{
    CachedReader& reader = transfer.GetCachedReader();
    // Remembered before the count is read, because the bounds report below has to name the place
    // where the elements would start.
    const size_t position = reader.GetPosition();
    SInt32 count = 0;
    transfer.TransferBasicData(count);
    if (count == 0)
        return 0;
    // Going through UInt32 keeps a negative count from wrapping to something small: minus one
    // becomes 4294967295. The sign is still tested on its own below.
    const size_t needed = static_cast<size_t>(static_cast<UInt32>(count)) * minimumElementSize;
    // This runs before any array is made, so a damaged count cannot ask for a huge allocation.
    // With 200 bytes left and a minimum of 1 byte, a count of 1000 is refused.
    if (count < 0 || needed > reader.GetBytesLeft())
    {
        // The elements start 4 bytes after the noted position, behind the count itself. Checking a
        // range known not to fit is what makes the reader record the error.
        reader.CheckBounds(position + 4, needed);
        return 0;
    }
    return count;
}

/// The array of the view, or a new one of exactly count elements.
MonoArray* ArrayOfLength(ScriptTransferContext& elements, MonoClass* elementClass, std::intptr_t count)
{
    // An array is reused only if the length in use already equals count. For a list with 3 items
    // in 4 slots, reading 3 keeps the array and its element objects, while reading 5 makes a new
    // array of exactly 5.
    if (elements.array == nullptr || elements.arrayLength != count ||
        static_cast<std::intptr_t>(GetScriptingArraySize(elements.array)) < count)
        elements.array = CreateScriptingArray(elementClass, static_cast<std::uintptr_t>(count));
    elements.arrayLength = count;
    return elements.array;
}

/// Elements whose managed memory equals a native value: copied as a block.
template <class TF, class Native, bool kAlign>
void FixedElements(const SerializationCommand& command, ScriptTransferContext& elements)
{
    TF& transfer = TransferOf<TF>(elements);
    dynamic_array<Native> values(kMemTempAlloc);
    const int elementSize = mono_class_array_element_size(command.referencedClass);
    // A block copy needs the managed element to be as wide as the native one. The test comes
    // before any stream work and is the same for all kinds, so a class that does not match
    // contributes nothing in any of them.
    if (elementSize != static_cast<int>(sizeof(Native)))
        return;
    if constexpr (IsWrite<TF>())
    {
        if (elements.arrayLength > 0)
        {
            // The block copy overwrites every element at once, so the values are not initialised
            // first.
            values.resize_uninitialized(static_cast<size_t>(elements.arrayLength));
            std::memcpy(static_cast<void*>(values.data()), GetScriptingArrayElementAddress(elements.array, 0, elementSize),
                        values.size() * sizeof(Native));
        }
    }
    // Describing and remapping get here with an empty array: the first needs only the element
    // type, and these values hold no references to remap.
    transfer.TransferSTLStyleArray(values, kNoTransferFlags);
    // One-byte elements can end at any position; five bools, for example, take five bytes.
    if constexpr (kAlign)
        transfer.Align();
    if constexpr (IsRead<TF>())
    {
        MonoArray* array = ArrayOfLength(elements, command.referencedClass, static_cast<std::intptr_t>(values.size()));
        // The element address is taken directly at the copy, with no managed allocation in
        // between. An empty array has no element 0 to address.
        if (array != nullptr && !values.empty())
            std::memcpy(GetScriptingArrayElementAddress(array, 0, elementSize), values.data(),
                        values.size() * sizeof(Native));
    }
}

template <class TF>
void StringElements(const SerializationCommand& command, ScriptTransferContext& elements)
{
    TF& transfer = TransferOf<TF>(elements);
    std::vector<std::string> texts;
    if constexpr (IsWrite<TF>())
    {
        // A length of minus one runs no pass, so a null array is written like an empty one. Null
        // elements become empty texts.
        for (std::intptr_t i = 0; i < elements.arrayLength; ++i)
            texts.push_back(ManagedStringText(reinterpret_cast<MonoString*>(
                GetScriptingArrayObjectElement(elements.array, static_cast<std::uintptr_t>(i)))));
    }
    transfer.TransferSTLStyleArray(texts, kNoTransferFlags);
    if constexpr (IsRead<TF>())
    {
        MonoArray* array = ArrayOfLength(elements, command.referencedClass, static_cast<std::intptr_t>(texts.size()));
        // Each string created in the loop is a managed allocation, so the array is held in place
        // while it is being filled.
        ScriptingObjectHandle pin(reinterpret_cast<MonoObject*>(array), ScriptingObjectHandle::kPinned);
        for (size_t i = 0; i < texts.size() && array != nullptr; ++i)
            SetScriptingArrayElementObject(array, i,
                                           reinterpret_cast<MonoObject*>(CreateScriptingString(texts[i].c_str())));
    }
}

/// One reference element as the binary and remap kinds see it.
struct ScriptReferenceElement
{
    int instanceID = 0;
    static const char* GetTypeString() { return "PPtr<Object>"; }
    // The elements are nothing but references, so a transfer that asks before walking an array
    // must not skip them.
    static constexpr bool MightContainPPtr() { return true; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.TransferPPtr(instanceID, nullptr);
    }
};

// The type tree kind is handled apart because its class name depends on the command, which
// ScriptReferenceElement cannot know. The other kinds gather IDs, transfer them as one array and
// resolve them back into objects.
template <class TF>
void ReferenceElements(const SerializationCommand& command, ScriptTransferContext& elements)
{
    TF& transfer = TransferOf<TF>(elements);
    if constexpr (IsTypeTree<TF>())
    {
        // Describes one element under "data", the shape the array transfer of the other kinds
        // follows in the stream.
        transfer.BeginArray("Array", "Array", nullptr, kNoTransferFlags);
        transfer.BeginField("data", "", nullptr, kNoTransferFlags);
        int instanceID = 0;
        const std::string className = std::string("$") + mono_class_get_name(command.referencedClass);
        transfer.TransferPPtr(instanceID, className.c_str());
        transfer.EndField();
        transfer.EndArray();
    }
    else
    {
        std::vector<ScriptReferenceElement> ids;
        if constexpr (IsWrite<TF>() || IsRemap<TF>())
        {
            // A remap needs the current IDs as well as a write does, since it replaces them in
            // this list.
            for (std::intptr_t i = 0; i < elements.arrayLength; ++i)
                ids.push_back({GetInstanceIDFromScriptingWrapper(
                    GetScriptingArrayObjectElement(elements.array, static_cast<std::uintptr_t>(i)))});
        }
        PushRemapFlags<TF>(elements, command.metaFlags);
        transfer.TransferSTLStyleArray(ids, kNoTransferFlags);
        PopRemapFlags<TF>(elements);
        if constexpr (IsRead<TF>() || IsRemap<TF>())
        {
            // A remap puts the objects back into the array they came from, in the same order. If
            // there was no array, ids is empty and the loop does not run.
            MonoArray* array = IsRead<TF>()
                                   ? ArrayOfLength(elements, command.referencedClass, static_cast<std::intptr_t>(ids.size()))
                                   : elements.array;
            ScriptingObjectHandle pin(reinterpret_cast<MonoObject*>(array), ScriptingObjectHandle::kPinned);
            for (size_t i = 0; i < ids.size() && array != nullptr; ++i)
                SetScriptingArrayElementObject(
                    array, i, ResolveScriptFieldReference(ids[i].instanceID, command.referencedClass, FlagsOf<TF>(elements)));
        }
    }
}

// Runs the child commands once per element. The count is written or read here and not by
// TransferSTLStyleArray, because the elements have no native type that could be transferred as a
// whole.
template <class TF>
void NestedElements(const SerializationCommand& command, ScriptTransferContext& elements)
{
    TF& transfer = TransferOf<TF>(elements);
    MonoClass* elementClass = command.referencedClass;
    const bool isStruct = mono_class_is_valuetype(elementClass);
    if constexpr (IsTypeTree<TF>())
    {
        transfer.BeginArray("Array", "Array", nullptr, kNoTransferFlags);
        transfer.BeginField("data", "Generic Mono", nullptr, kNoTransferFlags);
        // The layout is the same for every element, so the children run once without data. The
        // last argument names the struct class and is null for classes.
        ExecuteChildCommands(elements.first, command.childCount, elements, !isStruct, nullptr,
                             isStruct ? elementClass : nullptr);
        transfer.EndField();
        transfer.EndArray();
        return;
    }

    std::intptr_t count = elements.arrayLength < 0 ? 0 : elements.arrayLength;
    if constexpr (IsWrite<TF>())
    {
        // Written before the null test below, so a null array still leaves a count of 0 in the
        // stream for the reader.
        SInt32 written = static_cast<SInt32>(count);
        transfer.TransferBasicData(written);
    }
    else if constexpr (IsRead<TF>())
    {
        // One byte per element is only a lower bound, but it limits the new array to the number of
        // bytes left. The loop below catches data that runs out later.
        count = ReadBoundedCount(transfer, 1);
        ArrayOfLength(elements, elementClass, count);
    }
    if (elements.array == nullptr)
        return;
    PushRemapFlags<TF>(elements, command.metaFlags);
    ScriptingObjectHandle pin(reinterpret_cast<MonoObject*>(elements.array), ScriptingObjectHandle::kPinned);
    MonoArray* array = elements.array;
    const int elementSize = mono_class_array_element_size(elementClass);
    for (std::intptr_t i = 0; i < count; ++i)
    {
        if constexpr (IsRead<TF>())
        {
            // Once the reader has run out, further elements would hold no real data. Leaving by
            // break and not by return still reaches PopRemapFlags.
            if (transfer.GetCachedReader().IsOutOfBounds())
                break;
        }
        if (isStruct)
        {
            // A struct element is worked on inside the array's own memory, so its address is good
            // only while the array is pinned.
            ExecuteChildCommands(elements.first, command.childCount, elements, false,
                                 GetScriptingArrayElementAddress(array, static_cast<std::uintptr_t>(i), elementSize),
                                 elementClass);
            continue;
        }
        MonoObject* element = GetScriptingArrayObjectElement(array, static_cast<std::uintptr_t>(i));
        if (element == nullptr)
        {
            // A null class element is replaced in the array itself by a constructed object, when
            // writing too, because the children need an object to work on.
            element = NewConstructedObject(elementClass);
            SetScriptingArrayElementObject(array, static_cast<std::uintptr_t>(i), element);
        }
        ScriptingObjectHandle elementPin(element, ScriptingObjectHandle::kPinned);
        // Starting from elements.first makes each element run the full child list again.
        ExecuteChildCommands(elements.first, command.childCount, elements, true, elementPin.Get(), nullptr);
    }
    PopRemapFlags<TF>(elements);
}

// ---- Engine types wrapped by managed classes (curves, gradients, rect offsets).

/// Frees the value of a wrapper made only to be read, as its finalizer would,
/// so that writing a null field leaves no native block waiting for a
/// collection. A gradient's finalizer hands its value to the main thread, so
/// its temporary is left to it.
template <class Native>
void ReleaseTemporaryValue(MonoObject* object)
{
    if constexpr (std::is_same_v<Native, AnimationCurve>)
        CleanupWrappedNative<Native>(object, kMemAnimation);
    else if constexpr (std::is_same_v<Native, GUIStyle> || std::is_same_v<Native, RectOffset>)
        CleanupWrappedNative<Native>(object, kMemMono);
}

/// The native value of a managed wrapper; a null one contributes the value of
/// a freshly constructed wrapper, which is not kept.
template <class Native>
void ScriptToNative(MonoClass* klass, MonoObject* object, Native& native)
{
    if (object != nullptr)
    {
        // A wrapper without a native value leaves native as the caller initialised it.
        if (const Native* value = GetWrappedNative<Native>(object))
            native = *value;
        return;
    }
    // The handle keeps the temporary wrapper alive while its value is copied. The copy has to come
    // before the release, which frees what value points to.
    ScriptingObjectHandle temporary(NewConstructedObject(klass));
    if (const Native* value = GetWrappedNative<Native>(temporary.Get()))
        native = *value;
    ReleaseTemporaryValue<Native>(temporary.Get());
}

// Copies into the value the wrapper already owns, so the wrapper keeps its native block. Without a
// wrapped value nothing is stored.
template <class Native>
void NativeToScript(MonoObject* object, const Native& native)
{
    if (Native* value = GetWrappedNative<Native>(object))
        *value = native;
}

// Works on a native copy: the wrapper's value is copied out for writing and remapping, transferred
// by the engine's own code, and copied back after reading and remapping.
template <class TF, class Native>
void WrappedEngineField(const SerializationCommand& command, ScriptTransferContext& context)
{
    TF& transfer = TransferOf<TF>(context);
    char* location = FieldLocation(command, context);
    Native value{};
    if constexpr (IsWrite<TF>() || IsRemap<TF>())
        ScriptToNative(command.fieldClass, location != nullptr ? *reinterpret_cast<MonoObject**>(location) : nullptr,
                       value);
    // The remap kind pushes the field's meta flags around the value's references.
    transfer.Transfer(value, command.name, command.metaFlags);
    if constexpr (IsRead<TF>() || IsRemap<TF>())
    {
        if (location == nullptr)
            return;
        MonoObject* object = *reinterpret_cast<MonoObject**>(location);
        // A null field gets a wrapper made by its constructor, which brings the native value that
        // NativeToScript fills.
        if (object == nullptr)
        {
            object = NewConstructedObject(command.fieldClass);
            StoreFieldReference(command, context, location, object);
        }
        NativeToScript(object, value);
    }
}

// The array counterpart of WrappedEngineField: all values are gathered in one native array first,
// because TransferSTLStyleArray needs them side by side.
template <class TF, class Native>
void WrappedEngineElements(const SerializationCommand& command, ScriptTransferContext& elements)
{
    TF& transfer = TransferOf<TF>(elements);
    std::vector<Native> values;
    if constexpr (IsWrite<TF>() || IsRemap<TF>())
    {
        // Null elements stay at the native default.
        values.resize(static_cast<size_t>(elements.arrayLength > 0 ? elements.arrayLength : 0));
        for (size_t i = 0; i < values.size(); ++i)
        {
            if (const Native* value = GetWrappedNative<Native>(GetScriptingArrayObjectElement(elements.array, i)))
                values[i] = *value;
        }
    }
    PushRemapFlags<TF>(elements, command.metaFlags);
    transfer.TransferSTLStyleArray(values, kNoTransferFlags);
    PopRemapFlags<TF>(elements);
    if constexpr (IsRead<TF>() || IsRemap<TF>())
    {
        // After a remap the number of values is unchanged, so an existing array is normally kept
        // and only its wrappers are updated.
        MonoArray* array = ArrayOfLength(elements, command.referencedClass, static_cast<std::intptr_t>(values.size()));
        ScriptingObjectHandle pin(reinterpret_cast<MonoObject*>(array), ScriptingObjectHandle::kPinned);
        for (size_t i = 0; i < values.size() && array != nullptr; ++i)
        {
            MonoObject* element = GetScriptingArrayObjectElement(array, i);
            if (element == nullptr)
            {
                // A newly made array holds only nulls, so after reading into one, every wrapper is
                // created here.
                element = NewConstructedObject(command.referencedClass);
                SetScriptingArrayElementObject(array, i, element);
            }
            NativeToScript(element, values[i]);
        }
    }
}

// ---- Serialization callbacks.

void InvokeSerializationCallback(const SerializationCommand& command, ScriptTransferContext& context)
{
    // Callbacks run on objects only. Commands run without data, or on a struct inside its owner,
    // pass through without a call.
    if (context.data == nullptr || !context.isObject)
        return;
    ScriptingInvocationNoArgs invocation(const_cast<ScriptingMethod*>(&command.callbackMethod));
    // The object is handed over as already pinned; NestedField and NestedElements hold such a pin
    // while the child commands run.
    invocation.SetPinnedObject(static_cast<MonoObject*>(context.data));
    invocation.Invoke();
}

// Runs before a write or remap looks at the fields, so the script can first put its state into
// them. Reading and describing do not call it.
template <class TF>
void BeforeSerializeCommand(const SerializationCommand& command, ScriptTransferContext& context)
{
    if constexpr (IsWrite<TF>() || IsRemap<TF>())
        InvokeSerializationCallback(command, context);
}

template <class TF>
void AfterDeserializeCommand(const SerializationCommand& command, ScriptTransferContext& context)
{
    // An ordinary if, because whether a remap writes back is known only at run time. After such a
    // remap the script has to take up the changed fields just as after a read.
    if (IsRead<TF>() || IsWriteBackRemap<TF>(context))
        InvokeSerializationCallback(command, context);
}

// Fills the table that maps each field form to its field and element callbacks for one transfer
// kind. A new form needs an entry here.
template <class TF>
ScriptFieldCallbacks MakeCallbacks()
{
    // The braces set every entry to null, so a form missing below has null callbacks and not
    // random pointers.
    ScriptFieldCallbacks callbacks{};
    auto set = [&callbacks](ScriptFieldForm form, SerializationCommandCallback field,
                            SerializationCommandCallback element) {
        callbacks.field[static_cast<int>(form)] = field;
        callbacks.element[static_cast<int>(form)] = element;
    };
    set(ScriptFieldForm::kBool, &FixedField<TF, UInt8, true>, &FixedElements<TF, UInt8, true>);
    set(ScriptFieldForm::kByte, &FixedField<TF, UInt8, true>, &FixedElements<TF, UInt8, true>);
    set(ScriptFieldForm::kInt, &FixedField<TF, SInt32, false>, &FixedElements<TF, SInt32, false>);
    set(ScriptFieldForm::kFloat, &FixedField<TF, float, false>, &FixedElements<TF, float, false>);
    set(ScriptFieldForm::kDouble, &FixedField<TF, double, false>, &FixedElements<TF, double, false>);
    set(ScriptFieldForm::kString, &StringField<TF>, &StringElements<TF>);
    set(ScriptFieldForm::kObjectReference, &ReferenceField<TF>, &ReferenceElements<TF>);
    set(ScriptFieldForm::kVector2, &FixedField<TF, Vector2f, false, kVectorNodeMetaFlag>,
        &FixedElements<TF, Vector2f, false>);
    set(ScriptFieldForm::kVector3, &FixedField<TF, Vector3f, false, kVectorNodeMetaFlag>,
        &FixedElements<TF, Vector3f, false>);
    set(ScriptFieldForm::kVector4, &FixedField<TF, Vector4f, false, kVectorNodeMetaFlag>,
        &FixedElements<TF, Vector4f, false>);
    set(ScriptFieldForm::kQuaternion, &FixedField<TF, Quaternionf, false, kVectorNodeMetaFlag>,
        &FixedElements<TF, Quaternionf, false>);
    set(ScriptFieldForm::kRect, &FixedField<TF, Rectf, false>, &FixedElements<TF, Rectf, false>);
    set(ScriptFieldForm::kMatrix4x4, &FixedField<TF, Matrix4x4f, false>, &FixedElements<TF, Matrix4x4f, false>);
    set(ScriptFieldForm::kBounds, &FixedField<TF, AABB, false>, &FixedElements<TF, AABB, false>);
    set(ScriptFieldForm::kColor, &FixedField<TF, ColorRGBAf, false>, &FixedElements<TF, ColorRGBAf, false>);
    set(ScriptFieldForm::kColor32, &FixedField<TF, ColorRGBA32, false>, &FixedElements<TF, ColorRGBA32, false>);
    set(ScriptFieldForm::kLayerMask, &FixedField<TF, ScriptLayerMaskValue, false>,
        &FixedElements<TF, ScriptLayerMaskValue, false>);
    set(ScriptFieldForm::kAnimationCurve, &WrappedEngineField<TF, AnimationCurve>,
        &WrappedEngineElements<TF, AnimationCurve>);
    set(ScriptFieldForm::kGradient, &WrappedEngineField<TF, Gradient>, &WrappedEngineElements<TF, Gradient>);
    set(ScriptFieldForm::kRectOffset, &WrappedEngineField<TF, RectOffset>, &WrappedEngineElements<TF, RectOffset>);
    set(ScriptFieldForm::kGUIStyle, &WrappedEngineField<TF, GUIStyle>, &WrappedEngineElements<TF, GUIStyle>);
    set(ScriptFieldForm::kNested, &NestedField<TF>, &NestedElements<TF>);
    set(ScriptFieldForm::kArray, &ArrayField<TF>, nullptr);
    set(ScriptFieldForm::kBeforeSerialize, &BeforeSerializeCommand<TF>, nullptr);
    set(ScriptFieldForm::kAfterDeserialize, &AfterDeserializeCommand<TF>, nullptr);
    return callbacks;
}
} // namespace

const ScriptFieldCallbacks& GetScriptFieldCallbacks(UInt8 kind)
{
    // Each table is built on the first call and then kept for the life of the program, so callers
    // may hold on to the returned reference.
    static const ScriptFieldCallbacks kRead = MakeCallbacks<BinaryReadTransfer>();
    static const ScriptFieldCallbacks kWrite = MakeCallbacks<BinaryWriteTransfer>();
    static const ScriptFieldCallbacks kTypeTree = MakeCallbacks<TypeTreeTransfer>();
    static const ScriptFieldCallbacks kRemap = MakeCallbacks<IDRemapTransfer>();
    switch (kind)
    {
        case kBinaryReadKindKey.kind: return kRead;
        case kBinaryWriteKindKey.kind: return kWrite;
        case kTypeTreeKindKey.kind: return kTypeTree;
        // Any kind other than the three above gets the remap table; an unknown kind is not
        // reported.
        default: return kRemap;
    }
}
