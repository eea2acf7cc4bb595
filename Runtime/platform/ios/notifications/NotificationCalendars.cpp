/*
 * Translates between the scripts' calendar indices and the platform's identifier strings, in both
 * directions, through one table filled from the device's system version. A calendar the system
 * lacks keeps its place as a null entry, so an index means the same on every version.
 */
#include "Runtime/platform/ios/notifications/NotificationCalendars.h"

#include "Host/Foundation/NumericStringCompare.h"
#include "Host/UIKit/Device.h"

namespace
{
// The platform's identifiers, in the scripts' index order.
const char* const kCalendarIdentifiers[CalendarIdentifierTable::kIndexCount] = {
    "gregorian", "buddhist", "chinese", "hebrew", "islamic", "islamic-civil",
    "japanese",  "roc",      "persian", "indian", "iso8601",
};
constexpr int kAlwaysPresent = 7;
} // namespace

const CalendarIdentifierTable& CalendarIdentifierTable::Get()
{
    static const CalendarIdentifierTable table(HostUIKit::Device::Current().GetSystemVersion());
    return table;
}

CalendarIdentifierTable::CalendarIdentifierTable(const std::string& systemVersion)
{
    // The version is compared by number: as plain text, "10.0" would sort before "4.0" and lose
    // the last four calendars.
    const bool fullSet = HostFoundation::CompareNumeric(systemVersion, "4.0") >= 0;
    for (int i = 0; i < kIndexCount; ++i)
        m_Identifiers.push_back(i < kAlwaysPresent || fullSet ? kCalendarIdentifiers[i] : nullptr);
}

const char* CalendarIdentifierTable::IdentifierAtIndex(int index) const
{
    // Compared as unsigned, so negative indices are outside too.
    if (static_cast<unsigned>(index) >= m_Identifiers.size())
        return nullptr;
    return m_Identifiers[index];
}

int CalendarIdentifierTable::IndexOfIdentifier(const std::string& identifier) const
{
    // Null entries are skipped first, since comparing a std::string with a null pointer is
    // undefined.
    for (size_t i = 0; i < m_Identifiers.size(); ++i)
        if (m_Identifiers[i] != nullptr && identifier == m_Identifiers[i])
            return static_cast<int>(i);
    return -1;
}
