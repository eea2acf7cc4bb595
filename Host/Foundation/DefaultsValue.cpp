/*
 * Holds one typed value as a kind and the field that belongs to it: integers and booleans share
 * m_Integer, floats and doubles share m_Number, strings and data share m_Bytes. The factories set
 * the kind and that field together, and the readers switch on the kind to choose the field, so a
 * new kind needs a place in each switch. Numbers convert into one another; other kinds read as
 * zero.
 */
#include "Host/Foundation/DefaultsValue.h"

#include <cmath>
#include <limits>
#include <utility>

namespace HostFoundation
{
namespace
{
// A double outside int64's range (or NaN) has no integer value; the platform
// leaves that undefined, here it is 0 or the nearest end of the range.
int64_t TruncateToInteger(double value)
{
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(value))
        return 0;
    // As a double this literal rounds up to 2^63, one more than the largest int64_t, so the test
    // must include equality.
    if (value >= 9223372036854775807.0)
        return std::numeric_limits<int64_t>::max();
    if (value <= -9223372036854775808.0)
        return std::numeric_limits<int64_t>::min();
    // The cast drops the fraction: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<int64_t>(value);
}
} // namespace

DefaultsValue DefaultsValue::Integer(int64_t value)
{
    DefaultsValue result(Kind::Integer);
    result.m_Integer = value;
    return result;
}

DefaultsValue DefaultsValue::Float(float value)
{
    DefaultsValue result(Kind::Float);
    // Every float fits a double exactly, so FloatValue gives the same number back.
    result.m_Number = value;
    return result;
}

DefaultsValue DefaultsValue::Double(double value)
{
    DefaultsValue result(Kind::Double);
    result.m_Number = value;
    return result;
}

DefaultsValue DefaultsValue::Boolean(bool value)
{
    DefaultsValue result(Kind::Boolean);
    result.m_Integer = value ? 1 : 0;
    return result;
}

DefaultsValue DefaultsValue::String(std::string text)
{
    DefaultsValue result(Kind::String);
    result.m_Bytes = std::move(text);
    return result;
}

DefaultsValue DefaultsValue::Data(std::string bytes)
{
    DefaultsValue result(Kind::Data);
    result.m_Bytes = std::move(bytes);
    return result;
}

bool DefaultsValue::IsNumber() const
{
    return m_Kind == Kind::Integer || m_Kind == Kind::Float || m_Kind == Kind::Double || m_Kind == Kind::Boolean;
}

const char* DefaultsValue::NumberTypeCode() const
{
    switch (m_Kind)
    {
        case Kind::Integer: return "q";
        case Kind::Float: return "f";
        case Kind::Double: return "d";
        case Kind::Boolean: return "c";
        // An empty string and not null, so a caller can compare the result without a check.
        default: return "";
    }
}

int64_t DefaultsValue::Integer64Value() const
{
    switch (m_Kind)
    {
        case Kind::Integer:
        case Kind::Boolean: return m_Integer;
        case Kind::Float:
        case Kind::Double: return TruncateToInteger(m_Number);
        // Text is not parsed: the string "12" gives 0.
        default: return 0;
    }
}

// 4294967297, which is 2^32 + 1, gives 1. A double too large for 64 bits is first limited to the
// largest int64_t, whose low 32 bits are all ones, and so gives -1.
int DefaultsValue::IntValue() const
{
    // Keeps the low 32 bits, as the platform's int conversion does.
    return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(Integer64Value())));
}

double DefaultsValue::DoubleValue() const
{
    switch (m_Kind)
    {
        case Kind::Integer:
        // Above 2^53 not every integer has its own double: 9007199254740993 becomes
        // 9007199254740992.
        case Kind::Boolean: return static_cast<double>(m_Integer);
        case Kind::Float:
        case Kind::Double: return m_Number;
        default: return 0.0;
    }
}

float DefaultsValue::FloatValue() const
{
    return static_cast<float>(DoubleValue());
}

// The kinds must match first, so Integer 1 differs from Boolean true although both store 1, and
// Float 1 differs from Double 1.
bool DefaultsValue::operator==(const DefaultsValue& other) const
{
    if (m_Kind != other.m_Kind)
        return false;
    switch (m_Kind)
    {
        case Kind::Integer:
        case Kind::Boolean: return m_Integer == other.m_Integer;
        // NaN equals NaN here, so that a stored NaN compares equal after a round trip.
        case Kind::Float:
        case Kind::Double:
            return std::isnan(m_Number) ? std::isnan(other.m_Number) : m_Number == other.m_Number;
        default: return m_Bytes == other.m_Bytes;
    }
}
} // namespace HostFoundation
