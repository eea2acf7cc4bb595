#include "Runtime/core/utilities/StaticInitList.h"

#include "Runtime/core/utilities/LogReport.h"

#include <algorithm>

namespace
{
struct Entry
{
    int order;
    StaticInitList::Function init;
    StaticInitList::Function cleanup;
};

// Plain zero-initialised storage: registrations arrive from static
// constructors of other files, possibly before any dynamic initialiser here.
Entry g_Entries[StaticInitList::kCapacity];
int g_Count;
int g_Dropped;
} // namespace

StaticInitList& StaticInitList::Add(StaticInitList& registration, Function init, Function cleanup, int order)
{
    // Reporting is not safe this early in the program, so an overflow is only
    // counted here and reported when the initialisers run.
    if (g_Count >= kCapacity)
    {
        ++g_Dropped;
        return registration;
    }
    g_Entries[g_Count++] = Entry{order, init, cleanup};
    return registration;
}

void StaticInitList::RunInitializers()
{
    if (g_Dropped > 0)
    {
        ErrorString(FormatString("Too many static initializers: %d of them were not registered (capacity %d)",
                                 g_Dropped, kCapacity));
    }
    std::sort(g_Entries, g_Entries + g_Count, [](const Entry& a, const Entry& b) { return a.order < b.order; });
    // The count is read again after each call: an init may register more.
    for (int i = 0; i < g_Count; ++i)
    {
        if (g_Entries[i].init)
            g_Entries[i].init();
    }
}

void StaticInitList::RunCleanups()
{
    for (int i = g_Count - 1; i >= 0; --i)
    {
        if (g_Entries[i].cleanup)
            g_Entries[i].cleanup();
    }
}

int StaticInitList::GetCount()
{
    return g_Count;
}

void StaticInitList::ResetForTests()
{
    g_Count = 0;
    g_Dropped = 0;
}
