#include "Classes/Velto/VeltoWWWRequestProvider.h"

std::unique_ptr<URLRequest> VeltoWWWRequestDefaultProvider::AllocRequestForHTTPMethod(
    const std::string& method, const std::optional<URL>& url, const URLRequest::HeaderFields& headers)
{
    auto request = std::make_unique<URLRequest>();
    request->SetURL(url);
    request->SetHTTPMethod(method);
    request->SetAllHTTPHeaderFields(headers);
    return request;
}
