// Script calls between a server a script started and a client on loopback:
// every argument kind read back as it was sent (the call to all also runs on
// the caller), the sender and the time stamp the receiver is given, both
// scripts of one object invoked in order, calls to one player, the refusals
// of arguments that do not match their declaration, and received calls the
// receiver cannot use.
#include "Runtime/bindings/network/tests/NetworkScriptsTest.h"
#include "Runtime/network/views/NetworkView.h"
#include "Runtime/objects/model/GameObject.h"

#include <string>
#include <vector>

namespace
{
class RemoteCalls : public NetworkScripts
{
protected:
    void SetUp() override
    {
        NetworkScripts::SetUp();
        // The scripts are cached, and their call names known, before the
        // client's peer is made.
        m_Object = MakeObject("caller", nullptr, {"NetworkView", "Receiver", "SecondReceiver"});
        m_View = m_Object->QueryComponent<NetworkView>();
        ASSERT_NO_FATAL_FAILURE(StartSession());
        m_View->SetViewID(NetworkViewID::AllocatedID(5));
        // The client finds the same view under the same ID.
        m_Client->AddNetworkView(*m_View);
        m_Client->LinkSyncList(*m_View, false);
        TakeLines();
    }
    void TearDown() override
    {
        if (m_Client != nullptr && m_View != nullptr)
            m_Client->RemoveNetworkView(*m_View);
        NetworkScripts::TearDown();
    }

    /// Pumps until the client's scripts wrote count lines, then a little
    /// more, so a line too many shows.
    std::vector<std::string> Received(size_t count)
    {
        std::vector<std::string> lines;
        PumpUntil([&] {
            for (const std::string& line : TakeLines())
                lines.push_back(line);
            return lines.size() >= count;
        });
        for (int i = 0; i < 20; ++i)
        {
            m_Manager->NetworkUpdate();
            m_Client->NetworkUpdate();
        }
        for (const std::string& line : TakeLines())
            lines.push_back(line);
        return lines;
    }
    MonoObject* Arguments(int which)
    {
        return Call("Calls", "Arguments", {&which});
    }

    GameObject* m_Object = nullptr;
    NetworkView* m_View = nullptr;
};

// The values as the receiver prints them: the float bits of NaN 0x7FC00001,
// -0, the smallest denormal, FLT_MAX, epsilon and -infinity; the string
// "hé€😀" as 5 UTF-16 units from 'h' to the low surrogate.
const std::string kEveryValues = "Every True -2147483648 7FC00001 5:68:DE00 -1 AllocatedID: 5 "
                                 "80000000,00000001,7F7FFFFF 3F800000,BF800000,00000001,FF800000 "
                                 "2147483647,0,-1  2:40400000 1,0,1 from 0 at ";

TEST_F(RemoteCalls, ACallToAllCarriesEveryKindToTheCallerAndTheClient)
{
    int all = 2;
    const double sent = m_Manager->GetTime();
    Call("Calls", "Every", {Wrapper(m_View), &all});
    const std::vector<std::string> local = TakeLines();
    ASSERT_EQ(local.size(), 1u);
    EXPECT_EQ(local[0].substr(0, kEveryValues.size()), kEveryValues) << local[0];

    const std::vector<std::string> remote = Received(1);
    ASSERT_EQ(remote.size(), 1u);
    EXPECT_EQ(remote[0].substr(0, kEveryValues.size()), kEveryValues) << remote[0];
    // The client's clock: between the send and now.
    const double stamp = std::stod(remote[0].substr(kEveryValues.size()));
    EXPECT_GE(stamp, sent - 0.002);
    EXPECT_LE(stamp, m_Client->GetTime() + 0.002);
}

TEST_F(RemoteCalls, EveryScriptWithTheMethodRunsInComponentOrder)
{
    int others = 1;
    Call("Calls", "Send", {Wrapper(m_View), Text("IntInfo"), &others, Arguments(1)});
    EXPECT_TRUE(TakeLines().empty()) << "a call to the others does not run here";
    EXPECT_EQ(Received(2), (std::vector<std::string>{"IntInfo A 5 0", "IntInfo B 5 0"}));

    // To one player: the client by its index; player 9 is refused.
    int client = 1, number = 7;
    Call("Calls", "SendTo", {Wrapper(m_View), Text("IntInfo"), &client, &number});
    EXPECT_EQ(Received(2), (std::vector<std::string>{"IntInfo A 7 0", "IntInfo B 7 0"}));
    int stranger = 9;
    m_Log.Clear();
    Call("Calls", "SendTo", {Wrapper(m_View), Text("IntInfo"), &stranger, &number});
    EXPECT_EQ(m_Log.Count("Can't send RPC function because the target is not connected to the server."), 1);
}

TEST_F(RemoteCalls, AScriptThatDestroysItsObjectEndsTheWalk)
{
    // Run here by a call to all: the first script destroys the object, the
    // second is gone with it, and the call is still sent.
    int all = 2;
    const int object = m_Object->GetInstanceID();
    m_Client->RemoveNetworkView(*m_View);
    m_View = nullptr;
    Call("Calls", "Send", {Wrapper(m_Object->QueryComponent<NetworkView>()), Text("Vanish"), &all, Arguments(1)});
    EXPECT_EQ(TakeLines(), std::vector<std::string>{"Vanish A"});
    EXPECT_EQ(Object::FindObjectByInstanceID(object), nullptr);
}

TEST_F(RemoteCalls, ArgumentsThatDoNotMatchTheDeclarationSendNothing)
{
    struct Case
    {
        const char* name;
        int arguments;
        const char* report;
    };
    const Case cases[] = {
        {"IntInfo", 0, "Sending RPC 'IntInfo' failed because the number of supplied parameters doesn't match the "
                       "rpc declaration. Expected 2 but got 0 parameters."},
        {"IntInfo", 2, "Sending RPC failed because 'IntInfo' parameter 1 (VeltoEngine.NetworkMessageInfo) is not "
                       "supported."},
        {"IntInfo", 3, "Sending RPC failed because 'IntInfo' parameter 0 didn't match the RPC declaration. Expected "
                       "'System.Int32' but got 'System.Single'"},
        {"IntInfo", 4, "Sending RPC failed because 'IntInfo' parameter 0 was null"},
        {"InfoFirst", 1, "Sending RPC failed because 'InfoFirst' parameter 0 didn't match the RPC declaration. "
                         "Expected 'VeltoEngine.NetworkMessageInfo' but got 'System.Int32'"},
        {"InfoFirst", 8, "Sending RPC failed because 'InfoFirst' parameter 0 didn't match the RPC declaration."},
        // The same kind of another class: an array travels as its memory,
        // a value type as its fields, so only the declared class passes.
        {"Numbers", 9, "Sending RPC failed because 'Numbers' parameter 0 didn't match the RPC declaration. Expected "
                       "'System.Int32[]' but got 'System.Single[]'"},
        {"InfoFirst", 10, "Sending RPC failed because 'InfoFirst' parameter 0 didn't match the RPC declaration. "
                          "Expected 'VeltoEngine.NetworkMessageInfo' but got 'VeltoEngine.Vector3'"},
        {"Names", 5, "Sending RPC failed because 'Names' parameter 0 (System.String[]) is not supported."},
        {"NoAttribute", 1, "RPC call failed because the function 'NoAttribute' in 'Receiver' does not have the RPC "
                           "attribute."},
        {"Missing", 1, "RPC call failed because the function 'Missing' does not exist in the any script attached "
                       "to'caller'"},
    };
    for (const Case& c : cases)
    {
        m_Log.Clear();
        int all = 2;
        Call("Calls", "Send", {Wrapper(m_View), Text(c.name), &all, Arguments(c.arguments)});
        EXPECT_EQ(m_Log.Count(c.report), 1) << c.name << " with arguments " << c.arguments;
        EXPECT_TRUE(TakeLines().empty()) << c.name;
    }
    EXPECT_TRUE(Received(0).empty()) << "nothing reached the client";
}

TEST_F(RemoteCalls, AStringOf4096BytesIsReportedAndSentCutAtACharacter)
{
    int others = 1;
    m_Log.Clear();
    Call("Calls", "Send", {Wrapper(m_View), Text("Strings"), &others, Arguments(6)}); // 4,094 + 2 bytes
    Call("Calls", "Send", {Wrapper(m_View), Text("Strings"), &others, Arguments(7)}); // 4,093 + 2 bytes
    EXPECT_EQ(m_Log.Count("Strings sent via RPC calls may not be larger than 4096 UTF8 characters"), 1);
    // The first loses its last character whole; the second arrives as it was.
    EXPECT_EQ(Received(2), (std::vector<std::string>{"Strings 4094:61:61", "Strings 4094:61:E9"}));
}

TEST_F(RemoteCalls, ReceivedCallsTheReceiverCannotUseAreReported)
{
    // Hand-built by the client: a view no one has, a view ID cut short, a
    // call to one player without its relay flag, an int argument missing, an
    // array count past the bits left.
    struct Case
    {
        const char* name;
        uint32_t view; // 0: only the first 8 bits of a view ID
        int mode;
        std::vector<int32_t> numbers;
        const char* report;
    };
    const Case cases[] = {
        {"IntInfo", 7, 0, {}, "Could't invoke RPC function 'IntInfo' because the networkView 'AllocatedID: 7' doesn't exist"},
        {"IntInfo", 0, 0, {}, "Refused RPC 'IntInfo' from"},
        {"IntInfo", 5, 3, {}, "Refused RPC 'IntInfo': its relay flag is missing"},
        {"IntInfo", 5, 0, {}, "Failed to invoke arriving RPC method because the parameters didn't match the function "
                              "declaration. 'IntInfo' of 'Receiver'."},
        {"Numbers", 5, 0, {0x7FFFFFFF, 1}, "Failed to invoke arriving RPC method because the parameters didn't match "
                                           "the function declaration. 'Numbers' of 'Receiver'."},
    };
    for (const Case& c : cases)
    {
        TransportKit::BitStream payload;
        if (c.view == 0)
            payload.Write(uint8_t(0x41));
        else
        {
            // An allocated ID's 16-bit form: 01, then its low byte and 6 bits.
            payload.Write0();
            payload.Write1();
            const unsigned char id[2] = {static_cast<unsigned char>(c.view), 0};
            payload.WriteBits(id, 14, true);
            const unsigned char mode = static_cast<unsigned char>(c.mode);
            payload.WriteBits(&mode, 3, true);
        }
        for (int32_t number : c.numbers)
            payload.Write(number);
        const TransportKit::Time now = TransportKit::GetTime();
        m_Log.Clear();
        ASSERT_TRUE(m_Client->GetPeer().RPC(c.name, &payload, TransportKit::HIGH_PRIORITY,
                                            TransportKit::RELIABLE_ORDERED, 0, m_Client->GetServerAddress(), false,
                                            &now));
        PumpUntil([&] { return m_Log.Count(c.report) > 0; });
        EXPECT_EQ(m_Log.Count(c.report), 1) << c.report;
    }
    EXPECT_TRUE(TakeLines().empty());
}
} // namespace
