#pragma once
// The per-process message dispatch table: for every class and every numbered
// message one bit telling whether the class handles it, and per class its
// handler functions. Component classes register handlers in their
// post-initialize callbacks; Build merges what base classes registered into
// every derived class, so sending is one bit test per component and one call.

#include "Runtime/objects/model/MessageIdentifier.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class Object;

using MessageHandlerFunction = void (*)(Object& receiver, int messageIndex, MessageData& data);
/// Whether the all-messages handler would really handle the message for this object.
using CanHandleMessageFunction = bool (*)(Object& receiver, int messageIndex, MessageData& data);

struct MessageHandlers
{
    /// By message index; null = none.
    std::vector<MessageHandlerFunction> handlers;
    /// By message index: what the own handler expects; 0 = no check.
    std::vector<int> parameterTypes;
    MessageHandlerFunction allMessagesHandler = nullptr;
    CanHandleMessageFunction canHandleMessage = nullptr;

    bool HasOwnHandler(int messageIndex) const
    {
        return messageIndex >= 0 && static_cast<size_t>(messageIndex) < handlers.size() &&
               handlers[static_cast<size_t>(messageIndex)] != nullptr;
    }
    /// The own handler for the index, else the all-messages handler.
    void HandleMessage(Object& receiver, int messageIndex, MessageData& data) const
    {
        if (HasOwnHandler(messageIndex))
            handlers[static_cast<size_t>(messageIndex)](receiver, messageIndex, data);
        else if (allMessagesHandler != nullptr)
            allMessagesHandler(receiver, messageIndex, data);
    }
    bool HasHandler(const MessageDescriptor& message) const;
    bool CanHandleMessage(Object& receiver, const MessageDescriptor& message) const;
};

class MessageDispatchTable
{
public:
    /// Makes the table and the registration vector and numbers the messages.
    /// A second call numbers them again (the table's handlers are kept).
    static void Create();
    /// Merges inherited handlers and fills the supported bits.
    static void Build();
    /// Frees the table and the registration vector.
    static void Destroy();

    /// Bit (classID + index x class count); false for anything outside the built table.
    bool HasMessageCallback(int classID, int messageIndex) const
    {
        if (static_cast<unsigned>(classID) >= static_cast<unsigned>(m_ClassCount) ||
            static_cast<unsigned>(messageIndex) >= static_cast<unsigned>(m_MessageCount))
            return false;
        const size_t bit = static_cast<size_t>(classID) + static_cast<size_t>(messageIndex) * m_ClassCount;
        return (m_SupportedBits[bit >> 5] >> (bit & 31)) & 1u;
    }
    bool HasMessageCallback(int classID, const MessageDescriptor& message) const
    {
        return HasMessageCallback(classID, message.index);
    }

    /// One message's bits over all classes, for senders that test many
    /// components: Has(classID) is the same test as HasMessageCallback.
    struct MessageRow
    {
        const std::uint32_t* bits;
        size_t base;
        unsigned classCount;

        bool Has(int classID) const
        {
            if (static_cast<unsigned>(classID) >= classCount)
                return false;
            const size_t bit = base + static_cast<size_t>(classID);
            return (bits[bit >> 5] >> (bit & 31)) & 1u;
        }
        /// Whether some class has the bit, a word of classes at a time.
        bool Any() const
        {
            const size_t end = base + classCount;
            for (size_t bit = base; bit < end;)
            {
                const size_t shift = bit & 31;
                const size_t span = std::min<size_t>(32 - shift, end - bit);
                const std::uint32_t mask = (span == 32 ? ~0u : (1u << span) - 1u) << shift;
                if ((bits[bit >> 5] & mask) != 0)
                    return true;
                bit += span;
            }
            return false;
        }
    };
    /// A row with no class for a message outside the built table.
    MessageRow GetMessageRow(int messageIndex) const
    {
        if (static_cast<unsigned>(messageIndex) >= static_cast<unsigned>(m_MessageCount))
            return MessageRow{nullptr, 0, 0};
        return MessageRow{m_SupportedBits.data(), static_cast<size_t>(messageIndex) * m_ClassCount,
                          static_cast<unsigned>(m_ClassCount)};
    }
    /// The class's handlers; the caller tested the bit.
    void HandleMessage(Object& receiver, int classID, int messageIndex, MessageData& data) const
    {
        m_Handlers[static_cast<size_t>(classID)].HandleMessage(receiver, messageIndex, data);
    }
    /// An empty record for a class outside the table.
    const MessageHandlers& GetHandlers(int classID) const;
    /// Switches one class's bit for one message off and on again, so a module
    /// can keep its own writes from reaching its components (the physics
    /// write-back and "OnTransformChanged"). Ignored outside the built table.
    void SetMessageCallback(int classID, int messageIndex, bool enabled)
    {
        if (static_cast<unsigned>(classID) >= static_cast<unsigned>(m_ClassCount) ||
            static_cast<unsigned>(messageIndex) >= static_cast<unsigned>(m_MessageCount))
            return;
        const size_t bit = static_cast<size_t>(classID) + static_cast<size_t>(messageIndex) * m_ClassCount;
        if (enabled)
            m_SupportedBits[bit >> 5] |= 1u << (bit & 31);
        else
            m_SupportedBits[bit >> 5] &= ~(1u << (bit & 31));
    }

    int GetClassCount() const { return m_ClassCount; }
    /// Messages the supported bits cover (set by Build).
    int GetMessageCount() const { return m_MessageCount; }
    /// Messages numbered by the last Create.
    int GetNumberedMessageCount() const { return static_cast<int>(m_Messages.size()); }
    /// -1 when the name is not numbered.
    int FindMessageIndex(const std::string& name) const;
    /// Null outside 0..count-1.
    const char* GetMessageName(int messageIndex) const;
    /// 0 outside 0..count-1.
    int GetMessageParameterType(int messageIndex) const;
    /// A default descriptor (index -1) outside 0..count-1.
    MessageDescriptor CopyMessage(int messageIndex) const;

private:
    friend void RegisterMessageHandler(int, const MessageDescriptor&, MessageHandlerFunction, int);
    friend void RegisterAllMessagesHandler(int, MessageHandlerFunction, CanHandleMessageFunction);

    void NumberMessages();
    void BuildTable();

    std::vector<std::uint32_t> m_SupportedBits;
    std::vector<MessageHandlers> m_Handlers;
    int m_ClassCount = 0;
    int m_MessageCount = 0;
    std::vector<MessageDescriptor> m_Messages;
    std::map<std::string, int> m_MessageIndices;
};

/// Null before Create and after Destroy.
MessageDispatchTable* GetMessageDispatchTable();

/// Stores handler and expected parameter type for the class at the message's
/// index; a later registration replaces it. Logged and ignored for a message
/// without index or before Create.
void RegisterMessageHandler(int classID, const MessageDescriptor& message, MessageHandlerFunction handler,
                            int parameterType);
void RegisterAllMessagesHandler(int classID, MessageHandlerFunction handler, CanHandleMessageFunction canHandle);

/// A member function `void T::OnFoo(MessageData&)` as a handler.
template <class T, void (T::*Method)(MessageData&)>
void MemberMessageHandler(Object& receiver, int, MessageData& data)
{
    (static_cast<T&>(receiver).*Method)(data);
}
template <class T, void (T::*Method)(MessageData&)>
void RegisterMessageHandler(const MessageDescriptor& message, int parameterType)
{
    RegisterMessageHandler(T::GetClassIDStatic(), message, &MemberMessageHandler<T, Method>, parameterType);
}

/// To one object, when its cached class handles the message.
void SendMessageToObject(Object& object, const MessageDescriptor& message, MessageData& data);
