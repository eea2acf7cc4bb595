/*
 * Checks what the scene settings, occlusion portals and occlusion areas read, write and report.
 * The settings tests run hand-built byte streams through the real Transfer code, with a fake kit
 * that stores the bytes unchanged and counts loads and frees. Comparing the two counts shows
 * whether each loaded blob is released once. The portal and area tests need no kit, as they look
 * at the components' own state.
 */
#include "Runtime/camera/component/tests/CameraTestSupport.h"
#include "Runtime/camera/occlusion/OcclusionArea.h"
#include "Runtime/camera/occlusion/OcclusionCullingKit.h"
#include "Runtime/camera/occlusion/OcclusionPortal.h"
#include "Runtime/camera/occlusion/SceneSettings.h"
#include "Runtime/camera/scene/RendererScene.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/objects/model/ComponentServicesInterface.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/objects/serialize/tests/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using serializetest::AppendFloat;
using serializetest::AppendInt;
using serializetest::Bytes;
using serializetest::ReadWith;
using serializetest::WriteWith;

// The settings see this type only as a forward declaration, so the test is free to define it as a
// plain byte holder.
struct OcclusionData
{
    std::vector<UInt8> bytes;
};

namespace
{
// Keeps the bytes it is given; data starting with 0xDE are of an old format.
class BytesOcclusionKit : public NullOcclusionCullingKit
{
public:
    // Installed for the object's lifetime; it must outlive the settings, whose destructor frees
    // data through it.
    BytesOcclusionKit() { SetOcclusionCullingKit(this); }
    ~BytesOcclusionKit() override { SetOcclusionCullingKit(nullptr); }

    OcclusionData* LoadData(const UInt8* bytes, size_t size) override
    {
        ++loads;
        return new OcclusionData{std::vector<UInt8>(bytes, bytes + size)};
    }
    // Reading the first byte relies on the settings not calling the kit for an empty array.
    bool IsDeprecatedData(const OcclusionData* data) override { return data->bytes[0] == 0xDE; }
    const UInt8* GetDataBytes(const OcclusionData* data, size_t& size) override
    {
        size = data->bytes.size();
        return data->bytes.data();
    }
    void FreeData(OcclusionData* data) override
    {
        ++frees;
        delete data;
    }

    int loads = 0;
    int frees = 0;
};

// Engine objects are ended by DestroyObjectAndFree, not by delete, so the smart pointer needs its
// own deleter.
struct ObjectDeleter
{
    void operator()(Object* object) const { DestroyObjectAndFree(object); }
};
template <class T>
using ObjectPtr = std::unique_ptr<T, ObjectDeleter>;

// The settings' stream: the byte array, padding to 4, two empty reference arrays.
Bytes SettingsStream(const Bytes& data)
{
    Bytes bytes;
    AppendInt(bytes, static_cast<int>(data.size()));
    bytes.insert(bytes.end(), data.begin(), data.end());
    // Five data bytes after the 4-byte count make 9, which is padded to 12; the two empty arrays
    // then bring the stream to 20.
    while (bytes.size() % 4 != 0)
        bytes.push_back(0);
    AppendInt(bytes, 0);
    AppendInt(bytes, 0);
    return bytes;
}
} // namespace

TEST(SceneSettings, LoadsItsBytesThroughTheKitAndRefusesAnOldFormat)
{
    struct Case
    {
        Bytes data;
        bool kept;
        int loads;
        bool warns;
    };
    // Empty data do not reach the kit, plain data are kept, and the old format is loaded once,
    // refused and reported.
    const Case cases[] = {
        {{}, false, 0, false},
        {{1, 2, 3}, true, 1, false},
        {{0xDE, 1}, false, 1, true},
    };
    for (const Case& c : cases)
    {
        BytesOcclusionKit kit;
        testsupport::LogCapture capture;
        ObjectPtr<SceneSettings> settings(ProduceObject<SceneSettings>());
        ReadWith(SettingsStream(c.data), [&](BinaryReadTransfer& transfer) { settings->Transfer(transfer); });
        EXPECT_EQ(settings->GetOcclusionData() != nullptr, c.kept) << c.data.size();
        EXPECT_EQ(kit.loads, c.loads);
        ASSERT_EQ(testsupport::Logged().size(), c.warns ? 1u : 0u);
        if (c.warns)
        {
            EXPECT_EQ(testsupport::Logged()[0].message,
                      "Loading deprecated Occlusion Culling is not supported. Please rebake the occlusion culling "
                      "data.");
        }
        settings.reset();
        // Holds for all three cases: nothing to free, freed by the destructor, or freed already on
        // refusal and not again here.
        EXPECT_EQ(kit.frees, c.loads);
    }
}

TEST(SceneSettings, WritesTheKitsBytesBackAndMarksTheSceneStaleWhenDestroyed)
{
    BytesOcclusionKit kit;
    ObjectPtr<SceneSettings> settings(ProduceObject<SceneSettings>());
    // Five bytes force padding, so the round trip also checks the alignment after the array.
    const Bytes stream = SettingsStream({9, 8, 7, 6, 5});
    ReadWith(stream, [&](BinaryReadTransfer& transfer) { settings->Transfer(transfer); });
    EXPECT_EQ(WriteWith([&](BinaryWriteTransfer& transfer) { settings->Transfer(transfer); }), stream);

    // Reading again frees the data first.
    ReadWith(SettingsStream({4}), [&](BinaryReadTransfer& transfer) { settings->Transfer(transfer); });
    EXPECT_EQ(kit.frees, 1);

    // Puts the scene into a known state first, so that the stale mark seen below comes from
    // destroying the settings.
    GetRendererScene().ClearOcclusionData();
    settings.reset();
    // One free for the five-byte data replaced by the second read and one for the single byte held
    // until the end.
    EXPECT_EQ(kit.frees, 2);
    EXPECT_TRUE(GetRendererScene().IsOcclusionStale());
}

TEST(SceneSettings, WithoutAKitEveryBlobIsAbsent)
{
    // With no kit installed the load gives null, so the four bytes are lost and writing produces
    // an empty array.
    ObjectPtr<SceneSettings> settings(ProduceObject<SceneSettings>());
    ReadWith(SettingsStream({1, 2, 3, 4}), [&](BinaryReadTransfer& transfer) { settings->Transfer(transfer); });
    EXPECT_EQ(settings->GetOcclusionData(), nullptr);
    EXPECT_EQ(WriteWith([&](BinaryWriteTransfer& transfer) { settings->Transfer(transfer); }), SettingsStream({}));
}

TEST(OcclusionPortal, StreamHoldsTheOpenByteThenCentreAndSize)
{
    ObjectPtr<OcclusionPortal> portal(ProduceObject<OcclusionPortal>());
    portal->m_Center = Vector3f(1, 2, 3);
    portal->m_Size = Vector3f(4, 5, 6);
    portal->SetOpen(false);
    Bytes expected;
    AppendInt(expected, 0); // the game object reference: none
    AppendInt(expected, 0);
    // The closed flag is a single zero byte, followed by three bytes of padding before the floats.
    expected.insert(expected.end(), {0, 0, 0, 0});
    for (float f : {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f})
        AppendFloat(expected, f);
    EXPECT_EQ(WriteWith([&](BinaryWriteTransfer& transfer) { portal->Transfer(transfer); }), expected);
}

TEST(OcclusionPortal, OnlyAnActiveClosedPortalBlocksSight)
{
    ObjectPtr<OcclusionPortal> detached(ProduceObject<OcclusionPortal>());
    // Closed, but with no game object it is not active, so culling treats it as open.
    detached->SetOpen(false);
    EXPECT_TRUE(detached->IsOpenForCulling());

    GameObject* gameObject = CreateGameObjectWithTransform("portal");
    OcclusionPortal* portal = static_cast<OcclusionPortal*>(
        GetComponentServices().AddComponent(*gameObject, ClassID(OcclusionPortal), nullptr, nullptr));
    ASSERT_NE(portal, nullptr);
    portal->SetOpen(false);
    EXPECT_FALSE(portal->IsOpenForCulling());
    // Deactivating changes only what culling sees; the closed flag itself stays as it was set.
    gameObject->SetActive(false);
    EXPECT_TRUE(portal->IsOpenForCulling());
    portal->SetOpen(true);
    EXPECT_TRUE(portal->GetOpen());
    cameratest::DestroyWithComponents(*gameObject);
}

TEST(OcclusionArea, ResetGivesAUnitViewVolume)
{
    ObjectPtr<OcclusionArea> area(ProduceObject<OcclusionArea>());
    // Size and flag are moved off their reset values first, so the checks below can tell that
    // Reset wrote them.
    area->m_Size = Vector3f(3, 3, 3);
    area->m_IsViewVolume = false;
    area->Reset();
    EXPECT_EQ(area->m_Size, Vector3f(1, 1, 1));
    EXPECT_EQ(area->m_Center, Vector3f(0, 0, 0));
    EXPECT_TRUE(area->m_IsViewVolume);
}
