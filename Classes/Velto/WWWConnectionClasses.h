#pragma once
// The two process-wide class-name settings of web requests: which delegate
// class runs a request's connection ("VeltoWWWConnectionDelegate" by
// default) and which provider makes its request objects
// ("VeltoWWWRequestDefaultProvider" by default). Classes are looked up by
// name among the registered ones; the engine registers its own on first use.

#include "Host/URLConnection/URL.h"

#include <optional>
#include <string>

class iPhoneWWW;
class VeltoWWWConnectionDelegate;
class VeltoWWWRequestProvider;

/// Makes a delegate in labelled memory (kMemNetwork); free it with VELTO_DELETE.
using WWWConnectionDelegateFactory = VeltoWWWConnectionDelegate* (*)(const std::optional<URL>& url,
                                                                     iPhoneWWW* udata);

/// Replaces a registration of the same name. The provider is not owned.
void RegisterWWWConnectionDelegateClass(const std::string& name, WWWConnectionDelegateFactory factory);
void RegisterWWWRequestProviderClass(const std::string& name, VeltoWWWRequestProvider* provider);

void SetWWWConnectionDelegateClassName(const std::string& name);
const std::string& GetWWWConnectionDelegateClassName();
void SetWWWRequestProviderClassName(const std::string& name);
const std::string& GetWWWRequestProviderClassName();

/// The factory of the set delegate class. A name that names no registered
/// delegate class is reported ("You MUST subclass
/// VeltoWWWConnectionDelegate") and the default class answers instead, so a
/// bad setting never loosens a request's checks.
WWWConnectionDelegateFactory FindWWWConnectionDelegateFactory();
/// The set provider; an unknown name is reported ("You MUST implement
/// VeltoWWWRequestProvider protocol") and the default provider answers.
VeltoWWWRequestProvider& FindWWWRequestProvider();
