// The light manager's list: enabled and active lights in the order of their
// last addition, the query by type and layer, and lights that leave it by
// being switched off, deactivated or destroyed.

#include "Runtime/camera/lights/LightManager.h"
#include "Runtime/camera/lights/tests/LightTestSupport.h"
#include "Runtime/textures/builtin/BuiltinTextures.h"

#include <gtest/gtest.h>

using namespace lighttest;

namespace
{
// Lights made through Make belong to the fixture and are destroyed in TearDown, so a test that
// destroys a light itself must take it from MakeLight instead. The device is a member and so
// exists from before SetUp until after TearDown, while textures and lights come and go.
class LightManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { InitBuiltinTextures(); }
    void TearDown() override
    {
        // Lights go first, while the built-in textures set up for them still exist.
        for (Light* light : m_Lights)
            DestroyLight(*light);
        ReleaseBuiltinTextures();
    }
    Light& Make(int type)
    {
        Light& light = MakeLight(type);
        m_Lights.push_back(&light);
        return light;
    }
    static std::vector<Light*> Listed()
    {
        std::vector<Light*> lights;
        for (Light& light : GetLightManager())
            lights.push_back(&light);
        return lights;
    }

    LightDevice device;
    std::vector<Light*> m_Lights;
};

TEST_F(LightManagerTest, LightsAreListedInTheOrderOfTheirLastAddition)
{
    Light& a = Make(kLightTypePoint);
    Light& b = Make(kLightTypeSpot);
    Light& c = Make(kLightTypePoint);
    EXPECT_EQ(Listed(), (std::vector<Light*>{&a, &b, &c}));
    // a is already listed, so the addition moves it: a, b, c becomes b, c, a with no second entry.
    GetLightManager().AddLight(a);
    EXPECT_EQ(Listed(), (std::vector<Light*>{&b, &c, &a})) << "added again: once, at the end";
    b.SetEnabled(false);
    EXPECT_EQ(Listed(), (std::vector<Light*>{&c, &a}));
    b.SetEnabled(true);
    EXPECT_EQ(Listed(), (std::vector<Light*>{&c, &a, &b}));
    c.GetGameObject().SetActive(false);
    EXPECT_EQ(Listed(), (std::vector<Light*>{&a, &b})) << "an inactive game object takes its light out";
    // c left the list when its game object was deactivated, so this removal finds nothing to take
    // out and a and b remain.
    GetLightManager().RemoveLight(c);
    EXPECT_EQ(GetLightManager().GetLightCount(), 2) << "removing an unlisted light changes nothing";
}

TEST_F(LightManagerTest, GetLightsFiltersByTypeAndCullingMask)
{
    Light& a = Make(kLightTypePoint);
    Light& b = Make(kLightTypePoint);
    Light& c = Make(kLightTypeSpot);
    // b and c now answer to layer 4 alone, while a keeps the default mask with all 32 bits set.
    b.SetCullingMask(1u << 4);
    c.SetCullingMask(1u << 4);
    struct Case
    {
        int type;
        int layer;
        std::vector<Light*> want;
    };
    // Layers 32 and -1 have no bit in the 32-bit mask, so even a, which accepts layers 0, 4 and
    // 31, must not be found there.
    const Case cases[] = {
        {kLightTypePoint, 0, {&a}},
        {kLightTypePoint, 4, {&a, &b}},
        {kLightTypeSpot, 4, {&c}},
        {kLightTypeDirectional, 4, {}},
        {kLightTypePoint, 31, {&a}},
        {kLightTypePoint, 32, {}},
        {kLightTypePoint, -1, {}},
    };
    for (const Case& query : cases)
    {
        const dynamic_array<Light*> found = GetLightManager().GetLights(query.type, query.layer);
        EXPECT_EQ(std::vector<Light*>(found.begin(), found.end()), query.want)
            << "type " << query.type << " layer " << query.layer;
    }
}

TEST_F(LightManagerTest, ADestroyedLightLeavesTheListAndAnEmptiedManagerUnlinksAll)
{
    Light& a = Make(kLightTypePoint);
    // Made without the fixture's Make because the test destroys it; a listed b would be destroyed
    // again in TearDown.
    Light& b = MakeLight(kLightTypePoint);
    DestroyLight(b);
    EXPECT_EQ(Listed(), std::vector<Light*>{&a});

    DestroyLightManager();
    EXPECT_FALSE(a.IsInManager()) << "the light sees itself unlisted";
    // A manager has to exist again before a is switched, and for the teardown that follows.
    CreateLightManager();
    // a stayed enabled while its manager went away; switching it off and on enters it in the new
    // list.
    a.SetEnabled(false);
    a.SetEnabled(true);
    EXPECT_EQ(Listed(), std::vector<Light*>{&a});
}

} // namespace
