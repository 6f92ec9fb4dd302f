#ifndef TALVORIN_TESTS_SUPPORT_ADDRESS_SANITIZER_H_
#define TALVORIN_TESTS_SUPPORT_ADDRESS_SANITIZER_H_

// TALVORIN_ADDRESS_SANITIZER is 1 in a build with AddressSanitizer, whose
// shadow memory and own descriptors make limits on the process meaningless.
#if defined(__SANITIZE_ADDRESS__)
#define TALVORIN_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TALVORIN_ADDRESS_SANITIZER 1
#endif
#endif

#endif  // TALVORIN_TESTS_SUPPORT_ADDRESS_SANITIZER_H_
