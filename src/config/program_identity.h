#ifndef TALVORIN_CONFIG_PROGRAM_IDENTITY_H_
#define TALVORIN_CONFIG_PROGRAM_IDENTITY_H_

namespace talvorin {

// Shown in the banner and in the footer of every screen.
inline constexpr const char* kProgramName = "TALVORIN";
inline constexpr const char* kProgramVersion = "1.4";

}  // namespace talvorin

#endif  // TALVORIN_CONFIG_PROGRAM_IDENTITY_H_
