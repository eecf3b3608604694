// Whether this build runs under the address sanitizer, whose shadow memory no address-space limit admits.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define TARVEK_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARVEK_ADDRESS_SANITIZER 1
#endif
#endif
