/*
 * Carries a script instance's fields through a transfer by running the class's compiled commands
 * on the pinned object. Type tree, write and remap transfers run the whole list directly through
 * TransferWithKey. The binary read first measures the list against the bytes left and runs it only
 * on an exact fit. Reading with a stored layout instead goes field by field in stored order: a
 * field whose type tree matches the current one is measured and run by itself, and another is
 * skipped with the stored tree as its guide.
 */
#include "Runtime/Mono/serialization/ScriptFieldTransfer.h"

#include "Runtime/Mono/serialization/ScriptFieldDataMeasure.h"
#include "Runtime/Mono/runtime/ScriptingGCHandle.h"
#include "Runtime/Mono/runtime/ScriptingUtility.h"
#include "Runtime/Mono/serialization/SerializationCommandList.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/serialize/BinaryReadTransfer.h"
#include "Runtime/objects/serialize/BinaryWriteTransfer.h"
#include "Runtime/objects/serialize/IDRemapTransfer.h"
#include "Runtime/objects/serialize/TypeTreeTransfer.h"

#include <map>
#include <string>

namespace
{
/// The cache's list of the key, or a list built for this transfer only.
class ScopedCommandList
{
public:
    // A cached list is borrowed and m_Owned stays null, which the destructor's call accepts; a
    // list built from klass is held in both pointers and freed with this object. With neither
    // argument Get() returns null.
    ScopedCommandList(MonoScriptCache* cache, MonoClass* klass, SerializationKindKey key)
    {
        if (cache != nullptr)
            m_List = GetSerializationCommandList(cache, key);
        else if (klass != nullptr)
            m_List = m_Owned = CreateSerializationCommandList(klass, key);
    }
    ~ScopedCommandList() { DestroySerializationCommandList(m_Owned); }
    ScopedCommandList(const ScopedCommandList&) = delete;
    ScopedCommandList& operator=(const ScopedCommandList&) = delete;
    const SerializationCommandList* Get() const { return m_List; }

private:
    const SerializationCommandList* m_List = nullptr;
    SerializationCommandList* m_Owned = nullptr;
};

// The range includes nested children, not just top-level commands. The transfer travels as void*,
// so the list must have been built with the key of the transfer's actual type.
void RunCommands(const SerializationCommand* first, size_t count, void* transfer, MonoObject* instance)
{
    ScriptTransferContext context;
    context.isObject = true;
    context.data = instance;
    context.current = first;
    context.first = first;
    context.end = first + count;
    context.commandsLeft = static_cast<int>(count);
    context.transfer = transfer;
    ExecuteSerializationCommands(context);
}

template <class TF>
void TransferWithKey(TF& transfer, SerializationKindKey key, MonoObject* instance, MonoClass* klass,
                     MonoScriptCache* cache)
{
    ScopedCommandList list(cache, klass, key);
    if (list.Get() == nullptr || list.Get()->empty())
        return;
    ScriptingObjectHandle pin(instance, ScriptingObjectHandle::kPinned);
    RunCommands(list.Get()->data(), list.Get()->size(), &transfer, pin.Get());
}

std::string ClassNameForMessage(MonoClass* klass)
{
    return klass != nullptr ? GetScriptingClassFullName(klass) : std::string("(unknown)");
}

/// Span of the command at index: itself and the commands that belong to it.
size_t CommandSpan(const SerializationCommandList& list, size_t index)
{
    return 1 + static_cast<size_t>(list[index].childCount);
}

/// The rest of the reader's data, for measuring.
ScriptFieldDataSpan MakeSpan(BinaryReadTransfer& transfer)
{
    // The span keeps its own position, so measuring does not advance the reader, and the commands
    // can still start at the same byte.
    CachedReader& reader = transfer.GetCachedReader();
    ScriptFieldDataSpan span;
    span.source = reader.GetCacher();
    span.position = reader.GetPosition();
    span.end = span.position + reader.GetBytesLeft();
    span.alignmentBase = reader.GetAlignmentBase();
    span.swapEndian = transfer.ConvertEndianess();
    return span;
}

bool IsCallbackCommand(const SerializationCommand& command)
{
    return command.form == ScriptFieldForm::kBeforeSerialize || command.form == ScriptFieldForm::kAfterDeserialize;
}

/// Moves past the data of one stored field laid out by node; false when the
/// data cannot hold it.
bool SkipStoredField(const TypeTree& node, CachedReader& reader)
{
    // A known size can be skipped in one step unless something below the node aligns: that padding
    // depends on the position, so such a node is walked child by child.
    if (node.m_ByteSize >= 0 && (node.m_MetaFlag & kAnyChildUsesAlignBytesFlag) == 0)
    {
        if (static_cast<size_t>(node.m_ByteSize) > reader.GetBytesLeft())
            return false;
        reader.Skip(static_cast<size_t>(node.m_ByteSize));
    }
    else if (node.m_IsArray != 0)
    {
        // An array node has two children; the count is read here as four bytes, and the last child
        // describes an element.
        if (node.m_Children.size() != 2 || reader.GetBytesLeft() < 4)
            return false;
        SInt32 count = 0;
        reader.Read(count);
        // Keeps a corrupt count from driving the loop far beyond what the data could hold.
        if (count < 0 || static_cast<size_t>(count) > reader.GetBytesLeft())
            return false;
        const TypeTree& element = node.m_Children.back();
        for (SInt32 i = 0; i < count; ++i)
        {
            if (!SkipStoredField(element, reader))
                return false;
        }
    }
    else if (node.m_Children.empty())
        return false;
    else
    {
        for (const TypeTree& child : node.m_Children)
        {
            if (!SkipStoredField(child, reader))
                return false;
        }
    }
    // The node's own padding follows its content, whichever way that was passed over.
    if ((node.m_MetaFlag & kAlignBytesFlag) != 0)
        reader.Align4();
    return !reader.IsOutOfBounds();
}
} // namespace

void TransferScriptFields(TypeTreeTransfer& transfer, MonoObject* instance, MonoClass* klass, MonoScriptCache* cache)
{
    TransferWithKey(transfer, kTypeTreeKindKey, instance, klass, cache);
}

void TransferScriptFields(BinaryWriteTransfer& transfer, MonoObject* instance, MonoClass* klass,
                          MonoScriptCache* cache)
{
    TransferWithKey(transfer, kBinaryWriteKindKey, instance, klass, cache);
}

void TransferScriptFields(IDRemapTransfer& transfer, MonoObject* instance, MonoClass* klass, MonoScriptCache* cache)
{
    TransferWithKey(transfer, kIDRemapKindKey, instance, klass, cache);
}

void TransferScriptFields(BinaryReadTransfer& transfer, MonoObject* instance, MonoClass* klass,
                          MonoScriptCache* cache)
{
    ScopedCommandList list(cache, klass, kBinaryReadKindKey);
    if (list.Get() == nullptr)
        return;
    CachedReader& reader = transfer.GetCachedReader();
    if (reader.IsOutOfBounds())
        return;
    const size_t start = reader.GetPosition();
    const size_t stored = reader.GetBytesLeft();

    // Measure first: data written for another layout would otherwise be read
    // as whatever the current layout says, field after field.
    ScriptFieldDataSpan span = MakeSpan(transfer);
    const bool fits = MeasureScriptFieldData(list.Get()->data(), list.Get()->size(), span);
    // Too few bytes is as much a mismatch as too many: if 20 bytes remain and the fields measure
    // 16, nothing is read.
    if (!fits || span.position - start != stored)
    {
        // After a failed measurement position is only where the walk stopped, so no figure is
        // given.
        const std::string measured = fits ? std::to_string(span.position - start) : std::string("more than that");
        ErrorString(FormatString("The serialized fields of the script '%s' do not match the data stored for them "
                                 "(%d bytes stored, the script's fields read %s): fields were added, removed or "
                                 "changed since the data was written. The fields keep their values.",
                                 ClassNameForMessage(klass).c_str(), static_cast<int>(stored), measured.c_str()));
        // Leaves the reader at the end of the data, as a successful read does.
        reader.Skip(stored);
        return;
    }
    // With no instance the checked data has nowhere to go. For an empty list the measured size is
    // 0, so stored is 0 here as well.
    if (instance == nullptr || list.Get()->empty())
    {
        reader.Skip(stored);
        return;
    }
    ScriptingObjectHandle pin(instance, ScriptingObjectHandle::kPinned);
    RunCommands(list.Get()->data(), list.Get()->size(), &transfer, pin.Get());
}

void GenerateScriptFieldsTypeTree(MonoObject* instance, MonoClass* klass, MonoScriptCache* cache, TypeTree& tree)
{
    tree.Reset();
    TypeTreeTransfer transfer(tree, kNoTransferInstructionFlags);
    transfer.BeginField("Base", klass != nullptr ? mono_class_get_name(klass) : "", nullptr, kNoTransferFlags);
    // Runs between BeginField and EndField so that the fields land under the root; without a
    // command list the root stays childless.
    TransferScriptFields(transfer, instance, klass, cache);
    transfer.EndField();
}

bool ReadScriptFieldsWithLayout(BinaryReadTransfer& transfer, const TypeTree& storedLayout, MonoObject* instance,
                                MonoClass* klass, MonoScriptCache* cache)
{
    ScopedCommandList list(cache, klass, kBinaryReadKindKey);
    if (list.Get() == nullptr)
        return false;
    const SerializationCommandList& commands = *list.Get();

    TypeTree current;
    GenerateScriptFieldsTypeTree(nullptr, klass, cache, current);
    // The map points into current, which must stay alive and unchanged while the map is used. For
    // a repeated name emplace keeps the first entry, here and in commandByName, so both maps pick
    // the field that comes first.
    std::map<std::string, const TypeTree*, std::less<>> currentFields;
    for (const TypeTree& field : current.m_Children)
        currentFields.emplace(field.m_Name.c_str(), &field);
    std::map<std::string, size_t, std::less<>> commandByName;
    const SerializationCommand* afterDeserialize = nullptr;
    // Steps over nested children, so a child's name cannot be mistaken for a field of the script
    // itself.
    for (size_t i = 0; i < commands.size(); i += CommandSpan(commands, i))
    {
        if (commands[i].form == ScriptFieldForm::kAfterDeserialize)
            afterDeserialize = &commands[i];
        else if (!IsCallbackCommand(commands[i]))
            commandByName.emplace(commands[i].name, i);
    }

    ScriptingObjectHandle pin(instance, ScriptingObjectHandle::kPinned);
    CachedReader& reader = transfer.GetCachedReader();
    // The stored order decides, because the data is consumed front to back.
    for (const TypeTree& stored : storedLayout.m_Children)
    {
        const auto field = currentFields.find(stored.m_Name.c_str());
        const auto command = commandByName.find(stored.m_Name.c_str());
        const bool matches = field != currentFields.end() && command != commandByName.end() &&
                             TypeTreesMatch(stored, *field->second);
        if (matches)
        {
            const SerializationCommand* first = &commands[command->second];
            const size_t span = CommandSpan(commands, command->second);
            ScriptFieldDataSpan measure = MakeSpan(transfer);
            if (MeasureScriptFieldData(first, span, measure))
            {
                // measure.position is the end of this one field, so the skip covers exactly its
                // bytes.
                if (pin.Get() != nullptr)
                    RunCommands(first, span, &transfer, pin.Get());
                else
                    reader.Skip(measure.position - reader.GetPosition());
                // Success continues the loop; a failed measurement, an overrun or a failed skip
                // falls through to the error.
                if (!reader.IsOutOfBounds())
                    continue;
            }
        }
        else if (SkipStoredField(stored, reader))
            continue;
        ErrorString(FormatString("The stored fields of the script '%s' do not fit their data at the field '%s'; "
                                 "the fields after it keep their values.",
                                 ClassNameForMessage(klass).c_str(), stored.m_Name.c_str()));
        return false;
    }
    // Held back from the per-field runs so that it runs once, after the fields have their values;
    // the failure return above bypasses it.
    if (afterDeserialize != nullptr && pin.Get() != nullptr)
        RunCommands(afterDeserialize, 1, &transfer, pin.Get());
    return true;
}
