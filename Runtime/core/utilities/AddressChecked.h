#pragma once
// VELTO_ADDRESS_CHECKED is defined in a build under the address checker,
// whichever compiler made it: GCC says so with __SANITIZE_ADDRESS__, while
// clang (the fuzz build's) before version 16 says so only through
// __has_feature.

#if defined(__SANITIZE_ADDRESS__)
#define VELTO_ADDRESS_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELTO_ADDRESS_CHECKED 1
#endif
#endif
