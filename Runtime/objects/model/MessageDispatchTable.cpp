/*
 * Turns declared messages and per-class registrations into a bit table and merged handler lists
 * used for sending. Create numbers the messages, component classes then register handlers under
 * those numbers, and Build merges inherited handlers and sets the bits; registering before Create
 * is refused. Registrations gather in a separate vector indexed by class ID, which Build empties
 * once the table has its own copy. SendMessageToObject tests the receiver's class bit and calls
 * the handler only if it is set.
 */
#include "Runtime/objects/model/MessageDispatchTable.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/Object.h"

#include <algorithm>

namespace
{
MessageDispatchTable* g_DispatchTable = nullptr;
// What component classes registered, by class ID, until Build merges it into the table.
std::vector<MessageHandlers>* g_Registration = nullptr;
// -1 means not computed yet. GrowRegistration fills it on the first registration and Create resets
// it.
int g_HighestComponentClassID = -1;

// Sizes the vector for the highest component class at once, so that registering many classes
// seldom reallocates. With a highest ID of 120, a first registration for class 8 makes 121
// entries; a later one for class 130 grows it to 131.
void GrowRegistration(int classID)
{
    if (g_HighestComponentClassID < 0)
    {
        std::vector<int> componentClasses;
        Object::CollectDerivedClassIDs(ClassID(Component), componentClasses, 0);
        // Taking the last element as the highest relies on the IDs being collected in ascending
        // order.
        g_HighestComponentClassID = componentClasses.empty() ? 0 : componentClasses.back();
    }
    const size_t needed = static_cast<size_t>(std::max(classID, g_HighestComponentClassID)) + 1;
    if (g_Registration->size() < needed)
        g_Registration->resize(needed);
}

bool CheckRegistration(int classID)
{
    if (g_Registration == nullptr)
    {
        ErrorString("Message handlers can only be registered after the dispatch table was created.");
        return false;
    }
    if (classID < 0)
    {
        ErrorString(FormatString("Cannot register message handlers for the class ID %d.", classID));
        return false;
    }
    return true;
}

// Fills what `derived` lacks from `base`: per index, the handler with its
// parameter type, and the all-messages handler with its check.
void InheritHandlers(MessageHandlers& derived, const MessageHandlers& base)
{
    if (derived.handlers.size() < base.handlers.size())
    {
        derived.handlers.resize(base.handlers.size(), nullptr);
        derived.parameterTypes.resize(base.handlers.size(), 0);
    }
    for (size_t i = 0; i < base.handlers.size(); ++i)
    {
        // Only gaps are filled, so a handler the class already has wins. The parameter type moves
        // together with its handler, because BuildTable checks that pair against the message.
        if (derived.handlers[i] == nullptr && base.handlers[i] != nullptr)
        {
            derived.handlers[i] = base.handlers[i];
            derived.parameterTypes[i] = base.parameterTypes[i];
        }
    }
    // The check belongs to the handler it came with, so a class with its own all-messages handler
    // does not pick up a base class's check.
    if (derived.allMessagesHandler == nullptr)
    {
        derived.allMessagesHandler = base.allMessagesHandler;
        derived.canHandleMessage = base.canHandleMessage;
    }
}

// Shared empty record, so GetHandlers can return a reference even for a class outside the table.
const MessageHandlers kNoHandlers;
} // namespace

// Answers for the class alone, without a receiver; BuildTable sets the bits from it. An
// all-messages handler counts only for messages that carry kSendToAllMessagesHandler.
bool MessageHandlers::HasHandler(const MessageDescriptor& message) const
{
    if (HasOwnHandler(message.index))
        return true;
    return allMessagesHandler != nullptr && (message.options & kSendToAllMessagesHandler) != 0;
}

// Same test as HasHandler, but for one object: when only the all-messages handler applies, its
// check function has the last word. Without a check function the answer is yes.
bool MessageHandlers::CanHandleMessage(Object& receiver, const MessageDescriptor& message) const
{
    if (HasOwnHandler(message.index))
        return true;
    if (allMessagesHandler == nullptr || (message.options & kSendToAllMessagesHandler) == 0)
        return false;
    if (canHandleMessage == nullptr)
        return true;
    // The check gets default-constructed data, since nothing is being sent at this point.
    MessageData empty;
    return canHandleMessage(receiver, message.index, empty);
}

void MessageDispatchTable::Create()
{
    if (g_DispatchTable == nullptr)
        g_DispatchTable = new MessageDispatchTable();
    if (g_Registration == nullptr)
        g_Registration = new std::vector<MessageHandlers>();
    // Forces the highest component class to be looked up again at the next registration.
    g_HighestComponentClassID = -1;
    g_DispatchTable->NumberMessages();
}

void MessageDispatchTable::Build()
{
    if (g_DispatchTable == nullptr || g_Registration == nullptr)
    {
        ErrorString("The message dispatch table must be created before it is built.");
        return;
    }
    g_DispatchTable->BuildTable();
}

void MessageDispatchTable::Destroy()
{
    // Clearing the pointers after the delete makes GetMessageDispatchTable return null and lets a
    // later Create start afresh.
    delete g_DispatchTable;
    g_DispatchTable = nullptr;
    delete g_Registration;
    g_Registration = nullptr;
    g_HighestComponentClassID = -1;
}

// Gives each distinct message name one index, in the sort order of the map, so the numbers don't
// depend on the order of the declaration list. Declaring "OnB" and then "OnA" gives OnA 0 and OnB
// 1. Where declarations of a name disagree, the first one met is kept and the differences are only
// logged.
void MessageDispatchTable::NumberMessages()
{
    std::map<std::string, MessageDescriptor> byName;
    for (MessageDescriptor::ListNode* node = MessageDescriptor::GetFirstDeclared(); node != nullptr;
         node = node->next)
    {
        const MessageDescriptor& declared = *node->descriptor;
        if ((declared.options & kExcludeFromDispatchTable) != 0)
            continue;
        auto found = byName.find(declared.name);
        if (found == byName.end())
        {
            byName.emplace(declared.name, declared);
            continue;
        }
        const MessageDescriptor& first = found->second;
        const std::string conflict = std::string("There are conflicting definitions of the message: ") +
                                     declared.name +
                                     ". The parameter of one message has to be the same across all definitions of "
                                     "that message.";
        if (first.parameterType != declared.parameterType)
            ErrorString(conflict);
        if (first.scriptParameterName != declared.scriptParameterName)
            ErrorString(conflict);
        if (first.options != declared.options)
            ErrorString(std::string("There are conflicting options of the message: ") + declared.name);
    }

    m_Messages.clear();
    m_MessageIndices.clear();
    m_Messages.resize(byName.size());
    int index = 0;
    for (auto& [name, descriptor] : byName)
    {
        m_MessageIndices.emplace(name, index);
        descriptor.index = index;
        m_Messages[static_cast<size_t>(index)] = descriptor;
        ++index;
    }

    // Writes the index back into every declared descriptor, duplicates included, since senders and
    // registrations use the index of whichever one they hold. A name that was not numbered gets
    // -1, which RegisterMessageHandler refuses.
    for (MessageDescriptor::ListNode* node = MessageDescriptor::GetFirstDeclared(); node != nullptr;
         node = node->next)
    {
        auto found = m_MessageIndices.find(node->descriptor->name);
        node->descriptor->index = found != m_MessageIndices.end() ? found->second : -1;
    }
}

void MessageDispatchTable::BuildTable()
{
    std::vector<int> classIDs;
    Object::CollectDerivedClassIDs(ClassID(Object), classIDs, 0);
    // Class IDs index the vectors directly, so the size is the highest ID plus one, gaps included.
    // As in GrowRegistration, the last ID must be the highest.
    const int classCount = classIDs.empty() ? 1 : classIDs.back() + 1;
    std::vector<MessageHandlers>& registration = *g_Registration;
    registration.resize(static_cast<size_t>(classCount));

    // Every ancestor is walked for every class, so the merge does not depend on
    // the order in which classes are visited.
    std::vector<MessageHandlers> merged = registration;
    for (int classID : classIDs)
    {
        if (Object::FindClassTypeInfo(classID) == nullptr)
            continue;
        MessageHandlers& handlers = merged[static_cast<size_t>(classID)];
        // Goes from the nearest ancestor upwards, and InheritHandlers fills only gaps, so the
        // closest base class wins. The walk stops before Object, so handlers registered for Object
        // itself are not passed down.
        for (int ancestor = Object::GetSuperClassID(classID); ancestor != ClassID(Object);
             ancestor = Object::GetSuperClassID(ancestor))
        {
            if (ancestor < 0 || ancestor >= classCount)
                break;
            InheritHandlers(handlers, registration[static_cast<size_t>(ancestor)]);
        }
    }

    m_Handlers = std::move(merged);
    m_ClassCount = classCount;
    m_MessageCount = static_cast<int>(m_Messages.size());
    const size_t bitCount = static_cast<size_t>(m_ClassCount) * static_cast<size_t>(m_MessageCount);
    // Rounds up to whole 32-bit words: 100 classes and 3 messages need 300 bits, so 331 / 32 gives
    // 10 words. All bits start cleared.
    m_SupportedBits.assign((bitCount + 31) / 32, 0u);

    for (int classID = 0; classID < m_ClassCount; ++classID)
    {
        const MessageHandlers& handlers = m_Handlers[static_cast<size_t>(classID)];
        for (int index = 0; index < m_MessageCount; ++index)
        {
            const MessageDescriptor& message = m_Messages[static_cast<size_t>(index)];
            if (!handlers.HasHandler(message))
                continue;
            if (handlers.HasOwnHandler(index))
            {
                const int expected = handlers.parameterTypes[static_cast<size_t>(index)];
                // An expected type of 0 skips the check. On a mismatch the bit stays clear, so
                // SendMessageToObject never hands the handler data of the wrong type.
                if (expected != 0 && expected != message.parameterType)
                {
                    ErrorString(FormatString("The message: %s in the class with classID: %d uses a parameter type "
                                             "that is different from the message's parameter type: %d != %d.",
                                             message.name, classID, expected, message.parameterType));
                    continue;
                }
            }
            // Must match the formula in HasMessageCallback and MessageRow. With 100 classes, class
            // 5 and message 2 give bit 205, which is bit 13 of word 6. All classes of one message
            // lie side by side, which is what lets a row be scanned by words.
            const size_t bit = static_cast<size_t>(classID) + static_cast<size_t>(index) * m_ClassCount;
            m_SupportedBits[bit >> 5] |= 1u << (bit & 31);
        }
    }

    // The vector itself stays, so registering is still accepted, but a further Build would merge
    // only what was registered after this point.
    registration.clear();
}

// Before Build the handler list is empty, so every class gets the empty record.
const MessageHandlers& MessageDispatchTable::GetHandlers(int classID) const
{
    if (classID < 0 || classID >= static_cast<int>(m_Handlers.size()))
        return kNoHandlers;
    return m_Handlers[static_cast<size_t>(classID)];
}

int MessageDispatchTable::FindMessageIndex(const std::string& name) const
{
    auto found = m_MessageIndices.find(name);
    return found != m_MessageIndices.end() ? found->second : -1;
}

const char* MessageDispatchTable::GetMessageName(int messageIndex) const
{
    // Checked against the numbered count, not the built one, so names, types and copies are
    // available as soon as Create has run.
    if (messageIndex < 0 || messageIndex >= GetNumberedMessageCount())
        return nullptr;
    return m_Messages[static_cast<size_t>(messageIndex)].name;
}

int MessageDispatchTable::GetMessageParameterType(int messageIndex) const
{
    if (messageIndex < 0 || messageIndex >= GetNumberedMessageCount())
        return 0;
    return m_Messages[static_cast<size_t>(messageIndex)].parameterType;
}

MessageDescriptor MessageDispatchTable::CopyMessage(int messageIndex) const
{
    if (messageIndex < 0 || messageIndex >= GetNumberedMessageCount())
        return MessageDescriptor();
    return m_Messages[static_cast<size_t>(messageIndex)];
}

MessageDispatchTable* GetMessageDispatchTable()
{
    return g_DispatchTable;
}

void RegisterMessageHandler(int classID, const MessageDescriptor& message, MessageHandlerFunction handler,
                            int parameterType)
{
    if (!CheckRegistration(classID))
        return;
    // Descriptors get their index in Create, so this also catches messages left out of the
    // numbering.
    if (message.index < 0)
    {
        ErrorString(std::string("Cannot register a handler for the message ") + message.name +
                    ": it has no place in the dispatch table.");
        return;
    }
    GrowRegistration(classID);
    MessageHandlers& handlers = (*g_Registration)[static_cast<size_t>(classID)];
    const size_t index = static_cast<size_t>(message.index);
    // Both vectors grow together, because HasOwnHandler checks only the length of the handlers
    // before BuildTable reads the parameter type. Registering index 7 on a list of 3 leaves 3 to 6
    // null, meaning no handler.
    if (handlers.handlers.size() <= index)
    {
        handlers.handlers.resize(index + 1, nullptr);
        handlers.parameterTypes.resize(index + 1, 0);
    }
    handlers.handlers[index] = handler;
    handlers.parameterTypes[index] = parameterType;
}

void RegisterAllMessagesHandler(int classID, MessageHandlerFunction handler, CanHandleMessageFunction canHandle)
{
    if (!CheckRegistration(classID))
        return;
    GrowRegistration(classID);
    MessageHandlers& handlers = (*g_Registration)[static_cast<size_t>(classID)];
    handlers.allMessagesHandler = handler;
    handlers.canHandleMessage = canHandle;
}

// Does nothing when there is no table. Before Build the class count is 0, so the bit test fails
// for every class, and an index of -1 fails it too, as it becomes a huge unsigned number.
void SendMessageToObject(Object& object, const MessageDescriptor& message, MessageData& data)
{
    const MessageDispatchTable* table = GetMessageDispatchTable();
    if (table == nullptr)
        return;
    const int classID = object.GetCachedClassID();
    if (table->HasMessageCallback(classID, message.index))
        table->HandleMessage(object, classID, message.index, data);
}
