#ifndef TALVORIN_TESTS_SUPPORT_FRESH_SETTINGS_H_
#define TALVORIN_TESTS_SUPPORT_FRESH_SETTINGS_H_

#include "config/settings.h"

namespace talvorin {

// The program-wide settings as a run starts with them, for as long as it
// lives; the settings from before come back when it goes.
class FreshSettings {
 public:
  FreshSettings() : saved_(settings) { settings = Settings{}; }
  ~FreshSettings() { settings = saved_; }
  FreshSettings(const FreshSettings&) = delete;
  FreshSettings& operator=(const FreshSettings&) = delete;

 private:
  Settings saved_;
};

}  // namespace talvorin

#endif  // TALVORIN_TESTS_SUPPORT_FRESH_SETTINGS_H_
