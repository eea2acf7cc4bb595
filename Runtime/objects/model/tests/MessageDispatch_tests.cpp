/*
 * Checks how declared messages get their indices, how the dispatch table records which classes
 * handle them, and how a GameObject delivers them to its components. The descriptor tests read the
 * table as built at start, while the conflict test adds declarations, rebuilds the table and must
 * restore it for the tests that follow. Delivery is observed through the shared RecordedEvents
 * list and through fields on the test components. Because that list and the table outlive each
 * test, the fixture and the tests themselves clear or restore what they touch.
 */
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/tests/GameObjectTestSupport.h"
#include "Runtime/objects/model/tests/ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// Holds reports from the table build that ran before the tests. A fixture's own m_Log starts too
// late to see them.
extern std::vector<LogCapture::Entry> g_BuildReports;

namespace
{
using Events = std::vector<std::string>;

const MessageDispatchTable& Table()
{
    // Fetched on each call, so callers hold no table pointer across MessageDispatchTable::Create.
    return *GetMessageDispatchTable();
}

int CountDeclared()
{
    int count = 0;
    // Walks the list of declarations, not the table, so messages without an index are counted too.
    for (MessageDescriptor::ListNode* node = MessageDescriptor::GetFirstDeclared(); node; node = node->next)
        ++count;
    return count;
}

// Gives each test an empty event list, its own log capture and automatic destruction of objects
// obtained from Make. Objects made in other ways are left to the test.
class MessageFixture : public ::testing::Test
{
protected:
    void SetUp() override { RecordedEvents().clear(); }
    void TearDown() override
    {
        // Last made goes first, so objects are taken down in the reverse of their creation order.
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
            DestroyTestGameObject(**it);
    }
    GameObject& Make(const char* name)
    {
        GameObject& gameObject = MakeTestGameObject(name);
        m_Made.push_back(&gameObject);
        return gameObject;
    }

    LogCapture m_Log;
    std::vector<GameObject*> m_Made;
};

using MessageDispatchTableTest = MessageFixture;
using GameObjectMessages = MessageFixture;

TEST(MessageDescriptor, NumberingSortsNamesBytewiseAndSkipsExcludedMessages)
{
    ASSERT_NE(GetMessageDispatchTable(), nullptr);
    // One more declared than numbered: kOnDestroyedComponent is left out of the numbering and
    // keeps index -1, as checked below.
    EXPECT_EQ(CountDeclared(), 56);
    EXPECT_EQ(Table().GetMessageCount(), 55);

    struct Case
    {
        const MessageDescriptor* message;
        int index;
    };
    // The samples include both ends, 0 and 54, and a name that is a prefix of another:
    // OnCollisionEnter at 9 comes directly before OnCollisionEnter2D at 10.
    const Case cases[] = {
        {&kForceRecreateCollider, 0}, {&kOnAnimatorIK, 1},      {&kOnCollisionEnter, 9},
        {&kOnCollisionEnter2D, 10},   {&kOnDidAddComponent, 17}, {&kOnLayersChanged, 31},
        {&kOnTransformChanged, 44},   {&kOnTriggerEnter, 45},    {&kShiftLightmapIndex, 54},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.message->index, c.index) << c.message->name;
        EXPECT_STREQ(Table().GetMessageName(c.index), c.message->name);
        EXPECT_EQ(Table().FindMessageIndex(c.message->name), c.index);
    }
    // Strictly less, so this also proves that no name appears twice.
    for (int i = 1; i < Table().GetMessageCount(); ++i)
        EXPECT_LT(std::strcmp(Table().GetMessageName(i - 1), Table().GetMessageName(i)), 0) << i;

    EXPECT_EQ(kOnDestroyedComponent.index, -1);
    EXPECT_EQ(Table().FindMessageIndex("OnDestroyedComponent"), -1);
    // With 55 messages the last valid index is 54, so 55 is the first one past the end.
    EXPECT_EQ(Table().GetMessageName(55), nullptr);
    EXPECT_EQ(Table().GetMessageName(-1), nullptr);
}

TEST(MessageDescriptor, CopiesCarryTheDeclaredRecord)
{
    const MessageDescriptor copy = Table().CopyMessage(kOnPlayerConnected.index);
    EXPECT_STREQ(copy.name, "OnPlayerConnected");
    EXPECT_STREQ(copy.scriptParameterName, "NetworkPlayer");
    EXPECT_EQ(copy.parameterType, kMessageParameterInt);
    EXPECT_EQ(copy.options, kSendToAllMessagesHandler);
    EXPECT_EQ(copy.index, kOnPlayerConnected.index);
    // A parameter type may be a class ID, as here, or one of the kMessageParameter constants, as
    // in the next check.
    EXPECT_EQ(Table().GetMessageParameterType(kOnDidModifyMeshDelete.index), ClassID(Mesh));
    EXPECT_EQ(Table().GetMessageParameterType(kOnAnimatorMoveBuiltin.index), kMessageParameterAnimatorRootMotion);
    // An index out of range yields a record whose own index is -1.
    EXPECT_EQ(Table().CopyMessage(99).index, -1);
}

TEST_F(MessageDispatchTableTest, ConflictingDeclarationsAreReportedAndTheFirstWins)
{
    // Names that sort after every engine message, so no engine index moves.
    struct Case
    {
        const char* name;
        int options;
        int parameterType;
        const char* scriptType;
        int definitionReports;
        int optionReports;
    };
    static const char kOtherScriptType[] = "NetworkPlayer";
    // Each case differs from the first declaration (options 1, parameter type 0, no script type)
    // in chosen fields. ZzEverything differs in parameter type and script type, hence two
    // definition reports, and in options, hence one option report.
    const Case cases[] = {
        {"ZzSame", 1, 0, nullptr, 0, 0},
        {"ZzOptions", 0, 0, nullptr, 0, 1},
        {"ZzParameter", 1, kMessageParameterInt, nullptr, 1, 0},
        {"ZzScriptType", 1, 0, kOtherScriptType, 1, 0},
        {"ZzEverything", 4, kMessageParameterBool, kOtherScriptType, 2, 1},
    };
    std::vector<MessageDescriptor*> made;
    for (const Case& c : cases)
    {
        // Order matters: the plain declaration comes first and has to win over the case's variant.
        // Both link themselves into the declared list on construction.
        made.push_back(new MessageDescriptor(c.name, 1, 0));
        made.push_back(new MessageDescriptor(c.name, c.options, c.parameterType, c.scriptType));
    }

    // Numbers and builds again with the ten extra descriptors, which is when conflicts are
    // reported.
    MessageDispatchTable::Create();

    for (const Case& c : cases)
    {
        const std::string name = c.name;
        EXPECT_EQ(m_Log.Count("There are conflicting definitions of the message: " + name + ". The parameter"),
                  c.definitionReports)
            << name;
        EXPECT_EQ(m_Log.Count("There are conflicting options of the message: " + name), c.optionReports) << name;
        const int index = Table().FindMessageIndex(name);
        // Engine messages keep 0 to 54, so the added names start at 55.
        ASSERT_GE(index, 55) << name;
        EXPECT_EQ(Table().CopyMessage(index).options, 1) << name;
    }
    for (const LogCapture::Entry& entry : m_Log.Entries())
    {
        EXPECT_EQ(entry.mode, kLogModeError);
        EXPECT_EQ(entry.instanceID, 0);
    }
    // Two declarations of one name share a single index, even though they are separate
    // descriptors.
    EXPECT_EQ(made[1]->index, made[0]->index);

    for (MessageDescriptor* descriptor : made)
    {
        // A descriptor must leave the declared list before it is deleted, or the next walk over
        // the list would touch freed memory.
        descriptor->Unregister();
        delete descriptor;
    }
    // Rebuilding drops the added names from the table, so later tests again see 55 messages.
    MessageDispatchTable::Create();
    EXPECT_EQ(Table().GetNumberedMessageCount(), 55);
    EXPECT_EQ(kShiftLightmapIndex.index, 54);
}

TEST_F(MessageDispatchTableTest, SupportedBitsFollowHandlersAndInheritance)
{
    const MessageDispatchTable& table = Table();
    EXPECT_TRUE(table.HasMessageCallback(ClassID_RecordingComponent, kOnLayersChanged));
    EXPECT_TRUE(table.HasMessageCallback(ClassID_RecordingComponent, kOnDidAddComponent));
    // Registers nothing itself: inherited from its base class.
    EXPECT_TRUE(table.HasMessageCallback(ClassID_DerivedRecordingComponent, kOnDidAddComponent));
    EXPECT_TRUE(table.HasMessageCallback(ClassID_DerivedRecordingComponent, kOnTransformChanged));
    EXPECT_FALSE(table.HasMessageCallback(ClassID_RecordingComponent, kOnBecameVisible));

    // The all-messages handler has exactly the messages with options bit 0.
    for (int index = 0; index < table.GetMessageCount(); ++index)
    {
        const MessageDescriptor message = table.CopyMessage(index);
        // Compares each index in both directions: a set option bit needs the callback, and a clear
        // one must not have it.
        EXPECT_EQ(table.HasMessageCallback(ClassID_ScriptLikeComponent, index),
                  (message.options & kSendToAllMessagesHandler) != 0)
            << message.name;
        EXPECT_FALSE(table.HasMessageCallback(ClassID_SilentComponent, index)) << message.name;
        EXPECT_FALSE(table.HasMessageCallback(ClassID(GameObject), index)) << message.name;
    }

    // A handler expecting another parameter type is refused at build time.
    EXPECT_FALSE(table.HasMessageCallback(ClassID_MismatchedComponent, kOnLayersChanged));
    int mismatchReports = 0;
    for (const LogCapture::Entry& entry : g_BuildReports)
    {
        const std::string expected = "The message: OnLayersChanged in the class with classID: 216 uses a parameter "
                                     "type that is different from the message's parameter type: 100000 != 0.";
        // Exactly one match is wanted, so a refusal reported twice would fail as well.
        mismatchReports += entry.message == expected ? 1 : 0;
    }
    EXPECT_EQ(mismatchReports, 1);

    // A class ID below zero or at the class count, and a message with index -1, must answer false
    // and not read outside the table.
    EXPECT_FALSE(table.HasMessageCallback(-1, 0));
    EXPECT_FALSE(table.HasMessageCallback(table.GetClassCount(), 0));
    EXPECT_FALSE(table.HasMessageCallback(ClassID_RecordingComponent, kOnDestroyedComponent));
}

TEST_F(MessageDispatchTableTest, ARowHasSomeClassExactlyWhenOneOfItsBitsIsSet)
{
    MessageDispatchTable& table = *GetMessageDispatchTable();
    // The slow answer, asking class by class, that the row's own Any is measured against.
    const auto anyByBits = [&](int index) {
        for (int classID = 0; classID < table.GetClassCount(); ++classID)
        {
            if (table.HasMessageCallback(classID, index))
                return true;
        }
        return false;
    };
    int unhandled = -1;
    for (int index = 0; index < table.GetMessageCount(); ++index)
    {
        EXPECT_EQ(table.GetMessageRow(index).Any(), anyByBits(index)) << table.GetMessageName(index);
        // Remembers the last row without a handler. The bit checks below need one, because in a
        // row with other bits set Any would stay true after the clear.
        if (!anyByBits(index))
            unhandled = index;
    }
    EXPECT_FALSE(table.GetMessageRow(-1).Any());
    EXPECT_FALSE(table.GetMessageRow(table.GetMessageCount()).Any());

    // One class's bit alone, at the row's ends and across a word's edge,
    // in a row whose other bits are all clear.
    ASSERT_GE(unhandled, 0);
    const int last = table.GetClassCount() - 1;
    // 31 and 32 lie on either side of a 32-bit boundary. The remainder keeps them in range for a
    // small table: with 20 classes they become 11 and 12.
    for (int classID : {0, 1, 31 % table.GetClassCount(), 32 % table.GetClassCount(), last})
    {
        table.SetMessageCallback(classID, unhandled, true);
        EXPECT_TRUE(table.GetMessageRow(unhandled).Any()) << classID;
        // Clearing each bit before the next one is tried isolates the cases and leaves the shared
        // table as it was found.
        table.SetMessageCallback(classID, unhandled, false);
        EXPECT_FALSE(table.GetMessageRow(unhandled).Any()) << classID;
    }
}

TEST_F(MessageDispatchTableTest, MessagesWithoutIndexCannotBeRegistered)
{
    // The descriptor has index -1 and so no row to store into; registration has to report that.
    RegisterMessageHandler(ClassID_SilentComponent, kOnDestroyedComponent, nullptr, 0);
    EXPECT_EQ(m_Log.Count("Cannot register a handler for the message OnDestroyedComponent"), 1);
}

TEST_F(GameObjectMessages, SendEngineMessageReachesHandlingComponentsInListOrder)
{
    GameObject& gameObject = Make("Receiver");
    RecordingComponent& a = AddTestComponent<RecordingComponent>(gameObject, "a");
    AddTestComponent<SilentComponent>(gameObject);
    ScriptLikeComponent& script = AddTestComponent<ScriptLikeComponent>(gameObject);
    DerivedRecordingComponent& b = AddTestComponent<DerivedRecordingComponent>(gameObject, "b");
    // Adding components can itself send messages, as RecordingComponent handles
    // kOnDidAddComponent, so both records are emptied before the sends under test.
    RecordedEvents().clear();
    script.m_Received.clear();

    MessageData empty;
    gameObject.SendEngineMessage(kOnLayersChanged, empty);
    EXPECT_EQ(RecordedEvents(), (Events{"layers a", "layers b"}));
    // The script component is skipped because kOnLayersChanged lacks options bit 0.
    EXPECT_TRUE(script.m_Received.empty());

    gameObject.SendEngineMessage(kOnBecameVisible, empty);
    EXPECT_EQ(script.m_Received, (std::vector<int>{kOnBecameVisible.index}));

    // Handlers may change the data; each sees what the one before left.
    a.m_TransformMasks.clear();
    b.m_TransformMasks.clear();
    // One MessageData passes through the whole chain: a receives 5 and leaves 6, b receives 6 and
    // leaves 7, and the sender reads 7 back.
    MessageData mask = MessageData::FromInt(5);
    gameObject.SendEngineMessage(kOnTransformChanged, mask);
    EXPECT_EQ(a.m_TransformMasks, (std::vector<int>{5}));
    EXPECT_EQ(b.m_TransformMasks, (std::vector<int>{6}));
    EXPECT_EQ(mask.GetInt(), 7);

    // Through a component, and to one object.
    RecordedEvents().clear();
    // Index 2 is the silent component. Sending through it still reaches the whole GameObject, so
    // both recorders answer.
    gameObject.GetComponentAtIndex(2).SendEngineMessage(kOnLayersChanged, empty);
    EXPECT_EQ(RecordedEvents(), (Events{"layers a", "layers b"}));
    RecordedEvents().clear();
    // SendMessageToObject addresses a single object: index 4 is b and records, while the silent
    // component at index 2 has no handler and adds nothing.
    SendMessageToObject(gameObject.GetComponentAtIndex(4), kOnLayersChanged, empty);
    SendMessageToObject(gameObject.GetComponentAtIndex(2), kOnLayersChanged, empty);
    EXPECT_EQ(RecordedEvents(), (Events{"layers b"}));
}

TEST_F(GameObjectMessages, HandlesMessageAsksTheAllMessagesCheck)
{
    GameObject& gameObject = Make("Asker");
    ScriptLikeComponent& script = AddTestComponent<ScriptLikeComponent>(gameObject);

    struct Case
    {
        const MessageDescriptor* message;
        bool scriptCanHandle;
        bool expected;
    };
    // The component's own answer counts only when the table has the bit. In the third case
    // m_CanHandle is true, yet the result is false.
    const Case cases[] = {
        {&kOnBecameVisible, true, true},
        {&kOnBecameVisible, false, false},
        {&kOnLayersChanged, true, false}, // no options bit 0
    };
    for (const Case& c : cases)
    {
        script.m_CanHandle = c.scriptCanHandle;
        EXPECT_EQ(gameObject.HandlesMessage(*c.message), c.expected) << c.message->name << c.scriptCanHandle;
    }

    // A single handling component is enough for the object to handle the message.
    AddTestComponent<RecordingComponent>(gameObject, "r");
    EXPECT_TRUE(gameObject.HandlesMessage(kOnLayersChanged));
}

TEST_F(GameObjectMessages, DetachedComponentsAndEmptyObjectsReceiveNothing)
{
    // Neither object comes from Make, so the test destroys both itself at the end.
    RecordingComponent* detached = ProduceObject<RecordingComponent>();
    MessageData empty;
    detached->SendEngineMessage(kOnLayersChanged, empty);
    GameObject* bare = ProduceObject<GameObject>();
    bare->SendEngineMessage(kOnLayersChanged, empty);
    // Checked before the destruction below, so nothing recorded there could affect it.
    EXPECT_TRUE(RecordedEvents().empty());
    DestroyObjectAndFree(bare);
    DestroyObjectAndFree(detached);
}

} // namespace
