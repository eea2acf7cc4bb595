#pragma once
// The calendars scripts name by index (0 Gregorian to 10 ISO 8601) and the
// platform's calendar identifiers. Indices 7 to 10 exist only from system
// version 4.0 on. Built once, on first use.

#include <string>
#include <vector>

class CalendarIdentifierTable
{
public:
    static constexpr int kIndexCount = 11;

    static const CalendarIdentifierTable& Get();
    /// Builds the table for a system version (tests).
    explicit CalendarIdentifierTable(const std::string& systemVersion);

    /// The identifier at an index; null outside 0..10 or not on this system.
    const char* IdentifierAtIndex(int index) const;
    /// -1 for an identifier the table does not have.
    int IndexOfIdentifier(const std::string& identifier) const;

private:
    std::vector<const char*> m_Identifiers;
};
