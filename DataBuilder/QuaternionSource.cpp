/*
 * Converts rotations written as Euler angles to quaternion JSON and checks that a quaternion has
 * unit length. The two functions are independent: expanding does not check the length, so a
 * quaternion copied through unchanged still needs UnitQuaternionFault.
 */
#include "DataBuilder/QuaternionSource.h"

#include "DataBuilder/SourceNumbers.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/Transform.h"

#include <algorithm>
#include <cmath>

using nlohmann::json;

namespace
{
// Applied to the length, not its square: 1.0005 passes and 1.002 does not.
constexpr double kUnitTolerance = 1e-3;
const char* const kComponents[] = {"x", "y", "z", "w"};
} // namespace

bool ExpandEulerSource(const json& source, json& expanded, std::string& error)
{
    if (!source.is_object() || !source.contains("euler"))
    {
        expanded = source;
        return true;
    }
    const json& angles = source["euler"];
    if (source.size() != 1 || !angles.is_array() || angles.size() != 3 ||
        !std::all_of(angles.begin(), angles.end(), [](const json& angle) { return IsFloatNumber(angle); }))
    {
        error = "\"euler\" is an array of three angles in degrees (in float range), given alone: "
                "{\"euler\": [x, y, z]}";
        return false;
    }
    const Quaternionf rotation = Transform::RotationFromEulerDegrees(
        Vector3f(angles[0].get<float>(), angles[1].get<float>(), angles[2].get<float>()));
    // The angles have been read by now, so replacing expanded loses nothing. For [0, 90, 0] it
    // receives about x 0, y 0.7071, z 0, w 0.7071.
    expanded = json::object();
    for (int i = 0; i < 4; ++i)
        expanded[kComponents[i]] = static_cast<double>(rotation[i]);
    return true;
}

std::string UnitQuaternionFault(const json& quaternion)
{
    double squares = 0.0;
    for (const char* component : kComponents)
    {
        const json::const_iterator value = quaternion.find(component);
        // Once this loop has passed, all four components are known to be numbers, which the
        // message below needs when it reads them by name.
        if (value == quaternion.end() || !value->is_number())
            return std::string("the quaternion has no number ") + component;
        squares += value->get<double>() * value->get<double>();
    }
    const double length = std::sqrt(squares);
    if (std::fabs(length - 1.0) <= kUnitTolerance)
        return std::string();
    return FormatString("the rotation (%g, %g, %g, %g) has length %g, not 1: give a unit quaternion, or "
                        "{\"euler\": [x, y, z]} in degrees",
                        quaternion["x"].get<double>(), quaternion["y"].get<double>(), quaternion["z"].get<double>(),
                        quaternion["w"].get<double>(), length);
}
