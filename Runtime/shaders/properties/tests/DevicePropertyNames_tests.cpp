// The property map joined to the graphics device: the map holds the device's
// table indices and the device's programs number names by the map, whichever
// side sees a name first.

#include "Runtime/shaders/properties/DevicePropertyNames.h"

#include "Runtime/gfxdevice/programs/ShaderPropertyIDs.h"
#include "Runtime/shaders/properties/BuiltinPropertyNames.h"
#include "Runtime/shaders/properties/PropertyNames.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{
class DevicePropertyNamesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tintora::CleanupPropertyIDs();
        Tintora::ConnectDevicePropertyNames();
    }
    void TearDown() override
    {
        // The program's environment joined the two at start-up; the tests
        // after this one number names through the map as well.
        Tintora::CleanupPropertyIDs();
        Tintora::ConnectDevicePropertyNames();
    }
};

TEST_F(DevicePropertyNamesTest, BothSidesGiveOneIDAndOneNamePerName)
{
    struct Case
    {
        const char* name;
        const char* tableName;
        uint32_t id; // 0: an ordinary name
    };
    const Case cases[] = {
        {"glstate_light2_position", "velto_LightPosition2", 0x4000000Au},
        {"_Time", "_Time", 0x40000000u | 63},
        {"velto_World2Shadow1", "_World2Shadow1", 0x80000006u},
        {"velto_World2Shadow0", "_World2Shadow", 0x80000005u},
        {"bump", "bump", 0xC0000007u},
        {"_ConnectedColor", "_ConnectedColor", 0},
    };
    for (const Case& c : cases)
    {
        const int deviceID = GetShaderPropertyID(c.name);
        EXPECT_EQ(Tintora::GetPropertyID(c.name), deviceID) << c.name;
        if (c.id != 0)
            EXPECT_EQ(static_cast<uint32_t>(deviceID), c.id) << c.name;
        else
            EXPECT_FALSE(Tintora::IsBuiltinPropertyID(deviceID)) << c.name;
        EXPECT_STREQ(Tintora::GetPropertyName(deviceID), c.tableName);
        EXPECT_STREQ(GetShaderPropertyName(deviceID), c.tableName);
    }
    const ShaderPropertyID mapFirst = Tintora::GetPropertyID("_EnteredByTheMap");
    EXPECT_EQ(GetShaderPropertyID("_EnteredByTheMap"), mapFirst);
    EXPECT_STREQ(GetShaderPropertyName(Tintora::kNoProperty), "<noninit>");
}

} // namespace
