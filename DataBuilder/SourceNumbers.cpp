/*
 * Compares magnitudes as doubles, before any narrowing to float could overflow.
 */
#include "DataBuilder/SourceNumbers.h"

#include <cmath>
#include <limits>

bool IsFloatNumber(const nlohmann::json& value)
{
    return value.is_number() && std::fabs(value.get<double>()) <= static_cast<double>(std::numeric_limits<float>::max());
}
