#pragma once
// Where the connection's request objects come from. The provider is chosen by
// the request-provider class-name setting (WWWConnectionClasses.h), by default
// "VeltoWWWRequestDefaultProvider".

#include "Host/URLConnection/URLRequest.h"

#include <memory>
#include <optional>
#include <string>

class VeltoWWWRequestProvider
{
public:
    virtual ~VeltoWWWRequestProvider() = default;
    /// A new request for method, url (may be invalid) and header fields.
    virtual std::unique_ptr<URLRequest> AllocRequestForHTTPMethod(const std::string& method,
                                                                  const std::optional<URL>& url,
                                                                  const URLRequest::HeaderFields& headers) = 0;
};

/// URL, method and headers set; time-out, cache policy and cookies stay at
/// the connection's defaults.
class VeltoWWWRequestDefaultProvider : public VeltoWWWRequestProvider
{
public:
    std::unique_ptr<URLRequest> AllocRequestForHTTPMethod(const std::string& method, const std::optional<URL>& url,
                                                          const URLRequest::HeaderFields& headers) override;
};
