// The networking script API over a real network manager in its slot: values
// while stopped, the settings, the value types' layouts against the engine's
// texts, a server with one client on loopback, the buffered-call removals by
// player, group and view, network views, and the bit stream a script
// serialises through against a bit writer of the wire rules.
#include "Runtime/Mono/runtime/CommonScriptingClasses.h"
#include "Runtime/Mono/runtime/ScriptingManager.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/wrappers/ScriptWrappedNative.h"
#include "Runtime/bindings/network/tests/NetworkScriptsTest.h"
#include "Runtime/network/addresses/LocalAddresses.h"
#include "Runtime/network/bitstream/DeltaBitStream.h"
#include "Runtime/network/manager/NetworkManager.h"
#include "Runtime/network/views/NetworkView.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/player/components/DestroyObjectImmediately.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
TEST_F(NetworkScripts, AStoppedManagerAnswersNoPlayerAndNoPeer)
{
    // A player without an entry: no round trip, no address, port 0, GUID "0".
    EXPECT_EQ(CallText("Probes", "Stopped"), "-1 Disconnected False False 0 -1 -1 True 0 0");
}

TEST_F(NetworkScripts, SettingsReachTheManagerAndABadMinimumIsRefused)
{
    EXPECT_EQ(CallText("Probes", "Settings"), "pässword Informational 30.5 250 False");
    EXPECT_EQ(m_Manager->GetSendRate(), 30.5f);
    EXPECT_EQ(m_Manager->GetIncomingPassword(), "");
    EXPECT_EQ(m_Manager->GetMinimumAllocatableViewIDs(), 250);
}

TEST_F(NetworkScripts, ValueTypesLieInTheEnginesFieldOrder)
{
    // The engine's texts read the managed fields by position: a swapped
    // field would name the wrong kind or number.
    EXPECT_EQ(CallText("Probes", "ValueTypes"), "SceneID: 5 Level Prefix: 2|AllocatedID: 7|AllocatedID: 0|"
                                                "0 True False True False False False|"
                                                "-1 True 3 True False False True");
}

TEST_F(NetworkScripts, AServerStartedByAScriptSeesItsClient)
{
    ASSERT_NO_FATAL_FAILURE(StartSession());
    const std::string clientPort = std::to_string(m_Client->GetPeer().GetInternalID().port);
    const std::string clientGUID = m_Client->GetPeer().GetMyGUID().ToString();
    const std::string serverGUID = m_Manager->GetPeer().GetMyGUID().ToString();
    EXPECT_EQ(CallText("Probes", "Players"), "1 1 127.0.0.1 " + clientPort + " " + clientGUID + "|" + GetLocalIP() +
                                                 " " + serverGUID + " True -1 True");

    // A script's clock is the transport's, in seconds.
    const double before = double(TransportKit::GetTime()) / 1000.0;
    const double script = *static_cast<double*>(mono_object_unbox(Call("Probes", "Time")));
    EXPECT_GE(script, before);
    EXPECT_LT(script, before + 1.0);
}

TEST_F(NetworkScripts, ReceivingGroupsTakeTheGroupsLowBitsAndIgnoreTheRest)
{
    ASSERT_NO_FATAL_FAILURE(StartSession());
    const PlayerEntry* client = m_Manager->FindPlayerEntryByIndex(1);
    ASSERT_NE(client, nullptr);
    struct Case
    {
        int group;
        bool enabled;
        uint32_t groups;
    };
    const Case cases[] = {
        {3, false, ~0u & ~(1u << 3)},
        {40, false, ~0u & ~(1u << 3)}, // 32 to 255: no bit
        {257, false, ~0u & ~(1u << 3) & ~(1u << 1)},
        {3, true, ~0u & ~(1u << 1)},
    };
    for (const Case& c : cases)
    {
        int player = 1, group = c.group;
        MonoBoolean enabled = c.enabled;
        Call("Probes", "Receiving", {&player, &group, &enabled});
        EXPECT_EQ(client->receivingGroups, c.groups) << "group " << c.group;
    }
    int stranger = 7, group = 1;
    MonoBoolean enabled = false;
    m_Log.Clear();
    Call("Probes", "Receiving", {&stranger, &group, &enabled});
    EXPECT_EQ(m_Log.Count("SetReceivingEnabled failed because the player is not connected."), 1);
}

TEST_F(NetworkScripts, BufferedCallsAreRemovedByPlayerGroupAndView)
{
    ASSERT_NO_FATAL_FAILURE(StartSession());
    const TransportKit::SystemAddress client = m_Manager->GetPlayerAddress(1);
    struct Buffered
    {
        const char* name;
        uint32_t view;
        int group;
    };
    // Mode 6: all, buffered.
    for (const Buffered& call : {Buffered{"a", 1, 1}, Buffered{"b", 1, 2}, Buffered{"c", 2, 31}, Buffered{"d", 2, 1},
                                 Buffered{"e", 3, 4}})
        m_Manager->RelayRPC(call.name, 6, NetworkViewID::AllocatedID(call.view), call.group, 0, client,
                            TransportKit::BitStream());
    const auto names = [&] {
        std::string text;
        for (const BufferedRPC& entry : m_Manager->GetRPCBuffer())
            text += entry.name;
        return text;
    };
    ASSERT_EQ(names(), "abcde");

    int player = 1, group = 33; // group 1 by its low 5 bits
    Call("Probes", "RemovePlayerGroup", {&player, &group});
    EXPECT_EQ(names(), "bce");
    int other = 2;
    Call("Probes", "RemovePlayer", {&other});
    EXPECT_EQ(names(), "bce") << "another player's calls stay";
    int last = -1; // group 31
    Call("Probes", "RemoveGroup", {&last});
    EXPECT_EQ(names(), "be");
    uint32_t view = 1;
    Call("Probes", "RemoveView", {&view});
    EXPECT_EQ(names(), "e");
    Call("Probes", "RemovePlayer", {&player});
    EXPECT_EQ(names(), "");
}

TEST_F(NetworkScripts, ANetworkViewsPropertiesAndLookUp)
{
    GameObject* object = MakeObject("viewed", nullptr, {"NetworkView"});
    NetworkView* view = object->QueryComponent<NetworkView>();
    ASSERT_NE(view, nullptr);
    m_Log.Clear();
    EXPECT_EQ(CallText("Probes", "View", {Wrapper(view)}),
              "0 31 31 True True True Unreliable AllocatedID: 9 True True False");
    EXPECT_EQ(view->GetViewID(), NetworkViewID::AllocatedID(9));
    EXPECT_EQ(view->GetStateSynchronization(), kNetworkStateSyncUnreliable);
    EXPECT_EQ(m_Log.Count("Groups must be between 0 and 31."), 2);
    EXPECT_EQ(m_Log.Count("View ID AllocatedID: 10 not found during lookup"), 1);
    EXPECT_EQ(m_Log.Count("Player index 4 not found when setting scope in network view AllocatedID: 9"), 1);

    MonoObject* wrapper = Wrapper(view);
    DestroyObjectImmediately(object, false);
    EXPECT_EQ(CallText("Probes", "DestroyedView", {wrapper}), "NullReferenceException:");
}

TEST_F(NetworkScripts, AMessageInfoWithoutAViewLogsOnce)
{
    m_Log.Clear();
    EXPECT_EQ(CallText("Probes", "NoNetworkView"), "True 0 0");
    EXPECT_EQ(m_Log.Count("NetworkMessageInfo has no network view: its view ID is unassigned"), 1);
}

// The wire rules written out by hand: bits from the top of each byte,
// numbers big-endian, packed fields (a view ID's) little-endian by byte, a
// kit string as a 16-bit length and its bytes.
class WireBits
{
public:
    void Bit(bool value)
    {
        if (m_Bits % 8 == 0)
            m_Bytes.push_back(0);
        if (value)
            m_Bytes.back() |= uint8_t(0x80u >> (m_Bits % 8));
        ++m_Bits;
    }
    void Field(uint64_t value, int bits)
    {
        for (int i = bits - 1; i >= 0; --i)
            Bit(((value >> i) & 1u) != 0);
    }
    /// A packed field: its low bits, least significant byte first, a last
    /// partial byte's low bits.
    void LittleField(uint32_t value, int bits)
    {
        for (int shift = 0; bits > 0; shift += 8, bits -= 8)
            Field((value >> shift) & ((1u << (bits < 8 ? bits : 8)) - 1), bits < 8 ? bits : 8);
    }
    void Float(float value)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, 4);
        Field(bits, 32);
    }
    std::vector<uint8_t> m_Bytes;
    int m_Bits = 0;
};

MonoObject* AttachedStream(DeltaBitStream& serializer)
{
    MonoObject* stream = mono_object_new(mono_domain_get(), GetCommonScriptingClassesPtr()->bitStream);
    WrappedNativeSlot<DeltaBitStream>(stream) = &serializer;
    return stream;
}

TEST_F(NetworkScripts, AScriptsBitStreamWritesTheWireFormAndReadsItBack)
{
    WireBits expected;
    expected.Bit(true);
    expected.Field(0xE9, 8); // the low byte of U+01E9
    expected.Field(0xFFFE, 16);
    expected.Field(0x01020304, 32);
    expected.Field(0xFFFFFFFF, 32); // the unassigned player, -1
    for (float value : {1.5f, 1.0f, -2.0f, 0.25f, 0.0f, 0.0f, 0.5f, -1.0f})
        expected.Float(value);
    expected.Field(0b01, 2); // an allocated ID below 16384: its 16-bit form
    expected.LittleField(300, 14);
    expected.Field(3, 16); // "hé" is 3 UTF-8 bytes
    for (uint8_t byte : {0x68, 0xC3, 0xA9})
        expected.Field(byte, 8);

    TransportKit::BitStream bits;
    DeltaBitStream writer(bits, false);
    MonoObject* stream = AttachedStream(writer);
    EXPECT_EQ(CallText("Probes", "Write", {stream}), "True False True 489 hé");
    WrappedNativeSlot<DeltaBitStream>(stream) = nullptr;
    ASSERT_EQ(bits.GetNumberOfBitsUsed(), uint32_t(expected.m_Bits));
    EXPECT_EQ(std::vector<uint8_t>(bits.GetData(), bits.GetData() + bits.GetNumberOfBytesUsed()), expected.m_Bytes);

    TransportKit::BitStream input(expected.m_Bytes.data(), uint32_t(expected.m_Bytes.size()));
    DeltaBitStream reader(input, true);
    MonoObject* readStream = AttachedStream(reader);
    // The character keeps its high byte (0x03) under the byte read.
    EXPECT_EQ(CallText("Probes", "Read", {readStream}),
              "True True 1001 -2 16909060 -1 1.5 1 -2 0.25 0 0 0.5 -1 AllocatedID: 300 hé");
    EXPECT_TRUE(reader.GetNoErrorOccurred());

    Call("Probes", "Keep", {readStream});
    WrappedNativeSlot<DeltaBitStream>(readStream) = nullptr;
    EXPECT_EQ(CallText("Probes", "Detached"), "CHECK_PTR CHECK_PTR");
}
} // namespace
