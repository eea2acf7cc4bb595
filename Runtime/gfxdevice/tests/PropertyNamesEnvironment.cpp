// The device's programs number their parameter names by the shaders module's
// map, as in the engine, where that module's registration joins the two.
#include "Runtime/shaders/properties/DevicePropertyNames.h"

#include <gtest/gtest.h>

namespace
{
class PropertyNamesEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { Tintora::ConnectDevicePropertyNames(); }
};

const ::testing::Environment* const s_Environment =
    ::testing::AddGlobalTestEnvironment(new PropertyNamesEnvironment());
} // namespace
