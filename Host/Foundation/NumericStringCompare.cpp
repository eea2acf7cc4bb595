#include "Host/Foundation/NumericStringCompare.h"

namespace HostFoundation
{
namespace
{
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The run of digits at text[at], without its leading zeros; at moves past it.
std::string_view TakeNumber(std::string_view text, size_t& at)
{
    size_t begin = at;
    while (at < text.size() && IsDigit(text[at]))
        ++at;
    while (begin + 1 < at && text[begin] == '0')
        ++begin;
    return text.substr(begin, at - begin);
}
} // namespace

int CompareNumeric(std::string_view a, std::string_view b)
{
    size_t i = 0;
    size_t j = 0;
    while (i < a.size() && j < b.size())
    {
        if (IsDigit(a[i]) && IsDigit(b[j]))
        {
            // Compared as text without leading zeros, numbers of any length
            // keep their order: the longer is larger, equal lengths by digits.
            std::string_view x = TakeNumber(a, i);
            std::string_view y = TakeNumber(b, j);
            if (x.size() != y.size())
                return x.size() < y.size() ? -1 : 1;
            int order = x.compare(y);
            if (order != 0)
                return order < 0 ? -1 : 1;
            continue;
        }
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[j]);
        if (x != y)
            return x < y ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}
} // namespace HostFoundation
