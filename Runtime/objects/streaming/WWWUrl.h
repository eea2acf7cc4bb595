#pragma once
// URL texts as downloads show them: never with the user and password that a
// URL may carry in its authority ("scheme://user:password@host/...").

#include <string>

/// The URL text with "user:password@" left out of its authority.
std::string RemoveURLCredentials(const std::string& url);
