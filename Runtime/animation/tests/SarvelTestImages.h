#pragma once
// Where the unit tests find the builder's test images.

#include <string>

inline std::string SarvelTestImage(const std::string& name)
{
    return std::string(VELTO_SARVEL_IMAGES) + "/" + name;
}
