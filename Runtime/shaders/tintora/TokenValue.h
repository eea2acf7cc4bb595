#pragma once
// The value a token of a shader text carries, and the values the grammar's
// rules hand on. Plain records only: the parser's stack copies them as bytes.

#include "Runtime/core/utilities/BaseTypes.h"
#include "Runtime/shaders/renderstate/StateValue.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace Tintora
{
/// A token's text inside the scanner's copy of the shader text (quotes and
/// brackets left out); valid until the scan ends.
struct TokenText
{
    const char* data;
    size_t length;

    std::string_view View() const { return std::string_view(data, length); }
    std::string String() const { return std::string(data, length); }
};

struct VectorConstant
{
    float v[4];
};

union TokenValue
{
    float number;
    int integer;
    TokenText text;
    StateValue value;
    VectorValue vector;
    VectorConstant constant;
    UInt32 combiner;
};
} // namespace Tintora
