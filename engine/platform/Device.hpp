#pragma once
#include <string_view>

namespace engine {

enum class NetworkReachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork,
};

// Languages as the platform names them (ToString gives "English", "German", ...).
enum class SystemLanguage {
  Afrikaans,
  Arabic,
  Basque,
  Belarusian,
  Bulgarian,
  Catalan,
  Chinese,
  Czech,
  Danish,
  Dutch,
  English,
  Estonian,
  Faroese,
  Finnish,
  French,
  German,
  Greek,
  Hebrew,
  Hungarian,
  Icelandic,
  Indonesian,
  Italian,
  Japanese,
  Korean,
  Latvian,
  Lithuanian,
  Norwegian,
  Polish,
  Portuguese,
  Romanian,
  Russian,
  SerboCroatian,
  Slovak,
  Slovenian,
  Spanish,
  Swedish,
  Thai,
  Turkish,
  Ukrainian,
  Vietnamese,
  ChineseSimplified,
  ChineseTraditional,
  Unknown,
};

std::string_view ToString(SystemLanguage language);
std::string_view ToString(NetworkReachability reachability);

// What the game may ask of the device. Memory and processors are read from the machine unless
// overridden (tests, device profiles of the demo); reachability and language can be set, as the
// simulated network and locale. Thread-safe: service threads ask too.
class Device {
public:
  // Megabytes of physical memory.
  static int SystemMemorySize();
  static int ProcessorCount();
  // A value of 0 or less returns to the machine's.
  static void OverrideSystemMemorySize(int megabytes);
  static void OverrideProcessorCount(int count);

  // Reachable over a local network until set.
  static NetworkReachability InternetReachability();
  static void SetInternetReachability(NetworkReachability reachability);

  // From the locale (LC_ALL, LC_MESSAGES, LANG) until set; Unknown when it names none.
  static SystemLanguage Language();
  static void SetLanguage(SystemLanguage language);
  // The language of a locale name such as "de_DE.UTF-8" or "pt-BR".
  static SystemLanguage LanguageOfLocale(std::string_view locale);

  // Back to the machine's values, reachable, the locale's language (tests).
  static void Reset();
};

} // namespace engine
