/*
 * Maps class names to delegate factories and request providers, and hands out the pair selected by
 * name. One table holds both maps and both selected names. The setters only store a name and the
 * lookup happens in each Find call, so a class may be registered after it is selected. A name that
 * finds nothing raises an assertion and gets the default.
 */
#include "Classes/Velto/WWWConnectionClasses.h"

#include "Classes/Velto/VeltoWWWConnectionDelegate.h"
#include "Classes/Velto/VeltoWWWConnectionSelfSignedCertDelegate.h"
#include "Classes/Velto/VeltoWWWRequestProvider.h"
#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/LogReport.h"

#include <map>

namespace
{
constexpr const char* kDefaultDelegateClass = "VeltoWWWConnectionDelegate";
constexpr const char* kSelfSignedDelegateClass = "VeltoWWWConnectionSelfSignedCertDelegate";
constexpr const char* kDefaultProviderClass = "VeltoWWWRequestDefaultProvider";

// Gives each delegate type a plain function of the same signature. The memory label matches the
// one WWWConnectionDestroy frees with.
template <class Delegate>
VeltoWWWConnectionDelegate* MakeDelegate(const std::optional<URL>& url, iPhoneWWW* udata)
{
    return VELTO_NEW(Delegate, kMemNetwork)(url, udata);
}

struct ClassTable
{
    std::map<std::string, WWWConnectionDelegateFactory> delegates;
    std::map<std::string, VeltoWWWRequestProvider*> providers;
    std::string delegateClassName = kDefaultDelegateClass;
    std::string providerClassName = kDefaultProviderClass;
    VeltoWWWRequestDefaultProvider defaultProvider;

    ClassTable()
    {
        delegates[kDefaultDelegateClass] = &MakeDelegate<VeltoWWWConnectionDelegate>;
        delegates[kSelfSignedDelegateClass] = &MakeDelegate<VeltoWWWConnectionSelfSignedCertDelegate>;
        // Points into the table itself, so the table must not be copied or moved.
        providers[kDefaultProviderClass] = &defaultProvider;
    }
};

ClassTable& GetClassTable()
{
    // Built on the first call, so registration also works from another file's static initializers.
    static ClassTable table;
    return table;
}
} // namespace

void RegisterWWWConnectionDelegateClass(const std::string& name, WWWConnectionDelegateFactory factory)
{
    GetClassTable().delegates[name] = factory;
}

void RegisterWWWRequestProviderClass(const std::string& name, VeltoWWWRequestProvider* provider)
{
    // The pointer is kept as it is and never deleted here: the provider must outlive its use. A
    // repeated name replaces the earlier entry.
    GetClassTable().providers[name] = provider;
}

void SetWWWConnectionDelegateClassName(const std::string& name)
{
    GetClassTable().delegateClassName = name;
}

const std::string& GetWWWConnectionDelegateClassName()
{
    return GetClassTable().delegateClassName;
}

void SetWWWRequestProviderClassName(const std::string& name)
{
    GetClassTable().providerClassName = name;
}

const std::string& GetWWWRequestProviderClassName()
{
    return GetClassTable().providerClassName;
}

WWWConnectionDelegateFactory FindWWWConnectionDelegateFactory()
{
    ClassTable& table = GetClassTable();
    auto found = table.delegates.find(table.delegateClassName);
    if (found != table.delegates.end() && found->second != nullptr)
        return found->second;
    AssertString("You MUST subclass VeltoWWWConnectionDelegate");
    // Read from the map, so a factory registered under the default name is the one returned; the
    // provider fallback uses the table's own member instead.
    return table.delegates[kDefaultDelegateClass];
}

VeltoWWWRequestProvider& FindWWWRequestProvider()
{
    ClassTable& table = GetClassTable();
    auto found = table.providers.find(table.providerClassName);
    if (found != table.providers.end() && found->second != nullptr)
        return *found->second;
    AssertString("You MUST implement VeltoWWWRequestProvider protocol");
    return table.defaultProvider;
}
