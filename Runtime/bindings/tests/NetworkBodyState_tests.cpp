// A network view that observes a rigid body, over the physics module itself:
// the state packet holds the body's pose and velocities as big-endian floats
// after the view ID, a second view's body takes them, and a state with a
// velocity that is not finite moves nothing.
#include "Runtime/bindings/physics/PhysicsPlayerModule.h"
#include "Runtime/network/protocol/NetworkMessages.h"
#include "Runtime/network/views/NetworkView.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/physics/bodies/Rigidbody.h"
#include "Runtime/physics/colliders/BoxCollider.h"
#include "Runtime/physics/tests/PhysicsTestSupport.h"
#include "Runtime/player/modules/ModuleInterfaces.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace
{
// A physics scene with the physics module installed, because the test reads and sets body states
// through GetIPhysics.
class NetworkBodyState : public PhysicsScene
{
protected:
    void SetUp() override
    {
        PhysicsScene::SetUp();
        InstallPhysicsPlayerModule();
    }
    void TearDown() override
    {
        // The reverse of SetUp: the module is removed before the scene is taken down.
        RemovePhysicsPlayerModule();
        PhysicsScene::TearDown();
    }
    // Makes a box whose view observes the Rigidbody itself, so the view's state is the body's
    // state. Every view made here gets the ID 5, and the test passes packets to the receiver by
    // hand.
    NetworkView& ObservedBody(const char* name, const Vector3f& position)
    {
        BoxCollider& box = MakeBox(name, position, Vector3f(1, 1, 1), true);
        GameObject& gameObject = box.GetGameObject();
        NetworkView& view = Add<NetworkView>(gameObject);
        view.SetObserved(gameObject.QueryComponent<Rigidbody>());
        view.SetViewID(NetworkViewID::AllocatedID(5));
        view.SetStateSynchronization(kNetworkStateSyncUnreliable);
        return view;
    }
};

// Lists a state in the order it has on the wire: position at 0 to 2, rotation at 3 to 6 with w
// last, velocity at 7 to 9 and angular velocity at 10 to 12.
std::vector<float> Floats(const RigidbodyStateRecord& s)
{
    return {s.position.x, s.position.y, s.position.z, s.rotation.x, s.rotation.y, s.rotation.z, s.rotation.w,
            s.velocity.x, s.velocity.y, s.velocity.z, s.angularVelocity.x, s.angularVelocity.y, s.angularVelocity.z};
}

TEST_F(NetworkBodyState, ABodysPoseAndVelocitiesTravelAsThirteenFloats)
{
    NetworkView& sender = ObservedBody("sender", Vector3f(0, 5, 0));
    NetworkView& receiver = ObservedBody("receiver", Vector3f(9, 9, 9));
    IPhysics& physics = *GetIPhysics();
    RigidbodyStateRecord sent;
    sent.position = Vector3f(1, 2, 3);
    // A unit quaternion, since 0.36 + 0.64 is 1, so normalizing it would not change the values
    // compared later.
    sent.rotation = Quaternionf(0, 0.6f, 0, 0.8f);
    sent.velocity = Vector3f(4, 0, -1);
    sent.angularVelocity = Vector3f(0, 0.5f, 0);
    physics.SetRigidbodyState(*sender.GetObserved(), sent);

    TransportKit::BitStream packet;
    ASSERT_TRUE(sender.Pack(packet, nullptr, nullptr, kStateUpdateMessage));
    // After the time stamp (1 + 8 bytes), the type and the 16-bit view ID.
    const std::vector<float> expected = Floats(sent);
    // With 13 floats this is 12 + 52 = 64 bytes. An exact size also shows that nothing follows the
    // state.
    ASSERT_EQ(packet.GetNumberOfBytesUsed(), 1u + 8 + 1 + 2 + expected.size() * 4);
    const unsigned char* state = packet.GetData() + 12;
    for (size_t i = 0; i < expected.size(); ++i)
    {
        uint32_t bits;
        std::memcpy(&bits, &expected[i], 4);
        // Rebuilds each float from its most significant byte on and compares the bits, so no
        // rounding is allowed. The first float, 1.0, is 0x3F800000 and must travel as 3F 80 00 00.
        const uint32_t wire = uint32_t(state[4 * i]) << 24 | uint32_t(state[4 * i + 1]) << 16 |
                              uint32_t(state[4 * i + 2]) << 8 | state[4 * i + 3];
        EXPECT_EQ(wire, bits) << "float " << i;
    }

    // The receiver gets the 52 state bytes alone, without the 12 bytes before them.
    TransportKit::BitStream received(state, uint32_t(expected.size() * 4));
    receiver.Unpack(received, NetworkMessageInfo(), kStateUpdateMessage);
    RigidbodyStateRecord got;
    physics.GetRigidbodyState(*receiver.GetObserved(), got);
    // A tolerance is used here because the values have passed through a physics body. The receiver
    // started at (9, 9, 9), so a match means it took the state.
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(Floats(got)[i], expected[i], 1e-5f) << "float " << i;

    // A velocity that is not finite moves nothing.
    std::vector<float> bad = expected;
    // Position x is valid but new, and velocity y is the NaN. If the position were applied before
    // the velocity was checked, x would read 7.
    bad[0] = 7.0f;
    bad[8] = std::numeric_limits<float>::quiet_NaN();
    TransportKit::BitStream poisoned;
    for (float value : bad)
        poisoned.Write(value);
    receiver.Unpack(poisoned, NetworkMessageInfo(), kStateUpdateMessage);
    physics.GetRigidbodyState(*receiver.GetObserved(), got);
    // Still the 1 from the good packet, so the whole state was refused, not just its velocity.
    EXPECT_NEAR(got.position.x, 1.0f, 1e-5f);
}
} // namespace
