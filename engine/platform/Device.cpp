/*
 * Answers questions about the machine, the network and the language from process-wide atomics that
 * can be set. Memory and processor counts come from the system while their override is 0 or less,
 * and the language comes from the locale variables while languageSet is negative; reachability is
 * just the stored value. Threads need no lock to call in, but two values are not read or changed
 * together as one step.
 */
#include "engine/platform/Device.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>

namespace engine {
namespace {

// Indexed by the enum's numeric value in ToString, so the order must match SystemLanguage entry
// for entry: Afrikaans is 0, English is 10 and Unknown is 42. A language added to the enum needs
// its name at the same place here and a larger array size.
constexpr std::array<std::string_view, 43> kLanguageNames = {"Afrikaans",
                                                             "Arabic",
                                                             "Basque",
                                                             "Belarusian",
                                                             "Bulgarian",
                                                             "Catalan",
                                                             "Chinese",
                                                             "Czech",
                                                             "Danish",
                                                             "Dutch",
                                                             "English",
                                                             "Estonian",
                                                             "Faroese",
                                                             "Finnish",
                                                             "French",
                                                             "German",
                                                             "Greek",
                                                             "Hebrew",
                                                             "Hungarian",
                                                             "Icelandic",
                                                             "Indonesian",
                                                             "Italian",
                                                             "Japanese",
                                                             "Korean",
                                                             "Latvian",
                                                             "Lithuanian",
                                                             "Norwegian",
                                                             "Polish",
                                                             "Portuguese",
                                                             "Romanian",
                                                             "Russian",
                                                             "SerboCroatian",
                                                             "Slovak",
                                                             "Slovenian",
                                                             "Spanish",
                                                             "Swedish",
                                                             "Thai",
                                                             "Turkish",
                                                             "Ukrainian",
                                                             "Vietnamese",
                                                             "ChineseSimplified",
                                                             "ChineseTraditional",
                                                             "Unknown"};

// Links a two-letter code to a language. Several codes may share one, as nb, nn and no all give
// Norwegian. Chinese has no row because its answer depends on the region too.
struct LocaleCode {
  std::string_view code;
  SystemLanguage language;
};

// ISO 639-1 codes of the languages above.
constexpr LocaleCode kLocaleCodes[] = {
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},         {"da", SystemLanguage::Danish},
    {"nl", SystemLanguage::Dutch},         {"en", SystemLanguage::English},
    {"et", SystemLanguage::Estonian},      {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},       {"fr", SystemLanguage::French},
    {"de", SystemLanguage::German},        {"el", SystemLanguage::Greek},
    {"he", SystemLanguage::Hebrew},        {"hu", SystemLanguage::Hungarian},
    {"is", SystemLanguage::Icelandic},     {"id", SystemLanguage::Indonesian},
    {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},        {"lv", SystemLanguage::Latvian},
    {"lt", SystemLanguage::Lithuanian},    {"nb", SystemLanguage::Norwegian},
    {"nn", SystemLanguage::Norwegian},     {"no", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},
    {"ro", SystemLanguage::Romanian},      {"ru", SystemLanguage::Russian},
    {"sh", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
    {"sr", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
    {"sl", SystemLanguage::Slovenian},     {"es", SystemLanguage::Spanish},
    {"sv", SystemLanguage::Swedish},       {"th", SystemLanguage::Thai},
    {"tr", SystemLanguage::Turkish},       {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese},
};

// Physical memory in whole megabytes, rounded down: 2097152 pages of 4096 bytes give 8192. The
// result is 0 when the system cannot tell, as sysconf then answers -1.
int MachineMemory() {
  long pages = sysconf(_SC_PHYS_PAGES);
  long pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  // Widened before multiplying because the byte count can exceed 32 bits on platforms where long
  // is no larger.
  return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

// hardware_concurrency may return 0 when the count is unknown, so at least one processor is
// reported.
int MachineProcessors() { return std::max(1u, std::thread::hardware_concurrency()); }

// The first variable that is set and not empty decides, even if it names no known language:
// LC_ALL=C with LANG=de_DE.UTF-8 gives Unknown, not German.
SystemLanguage LocaleLanguage() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* value = std::getenv(variable); value && *value)
      return Device::LanguageOfLocale(value);
  return SystemLanguage::Unknown;
}

// The region is what follows "zh" and its separator. Only its start is compared, so "TW.UTF-8" and
// "Hant-HK" are traditional, while "CN", "Hans-HK" and an empty region are simplified.
SystemLanguage Chinese(std::string_view region) {
  bool traditional = region.starts_with("TW") || region.starts_with("HK") ||
                     region.starts_with("MO") || region.starts_with("Hant");
  return traditional ? SystemLanguage::ChineseTraditional : SystemLanguage::ChineseSimplified;
}

std::atomic<int> memoryOverride{0};
std::atomic<int> processorOverride{0};
std::atomic<NetworkReachability> reachability{NetworkReachability::ReachableViaLocalAreaNetwork};
// SystemLanguage's values start at 0, so -1 cannot be taken for one. Setting Unknown stores 42,
// which stays in force and does not return to the locale.
std::atomic<int> languageSet{-1}; // -1: follow the locale

} // namespace

std::string_view ToString(SystemLanguage language) {
  return kLanguageNames[static_cast<size_t>(language)];
}

std::string_view ToString(NetworkReachability value) {
  switch (value) {
  case NetworkReachability::NotReachable:
    return "NotReachable";
  case NetworkReachability::ReachableViaCarrierDataNetwork:
    return "ReachableViaCarrierDataNetwork";
  case NetworkReachability::ReachableViaLocalAreaNetwork:
    return "ReachableViaLocalAreaNetwork";
  }
  return "NotReachable";
}

int Device::SystemMemorySize() {
  // Loaded once, so the test and the returned value agree even if another thread changes the
  // override in between.
  int overridden = memoryOverride.load();
  return overridden > 0 ? overridden : MachineMemory();
}

int Device::ProcessorCount() {
  int overridden = processorOverride.load();
  return overridden > 0 ? overridden : MachineProcessors();
}

void Device::OverrideSystemMemorySize(int megabytes) { memoryOverride = megabytes; }
void Device::OverrideProcessorCount(int count) { processorOverride = count; }

NetworkReachability Device::InternetReachability() { return reachability.load(); }
void Device::SetInternetReachability(NetworkReachability value) { reachability = value; }

SystemLanguage Device::Language() {
  int set = languageSet.load();
  return set >= 0 ? static_cast<SystemLanguage>(set) : LocaleLanguage();
}

void Device::SetLanguage(SystemLanguage language) { languageSet = static_cast<int>(language); }

// Takes the first two characters as the code, provided no letter follows them: "de_DE.UTF-8" and
// "de" give German, while "deu" gives Unknown. Matching is case-sensitive, so "DE" gives Unknown
// as well.
SystemLanguage Device::LanguageOfLocale(std::string_view locale) {
  std::string_view code = locale.substr(0, 2);
  // The cast is needed because isalpha is undefined for negative values, which a plain char may
  // hold.
  if (locale.size() > 2 && std::isalpha(static_cast<unsigned char>(locale[2])))
    return SystemLanguage::Unknown; // a three-letter code, or "C"/"POSIX"
  // Position 3 skips the code and its separator. The size test keeps substr inside the string,
  // since "zh" alone is shorter than that.
  if (code == "zh") return Chinese(locale.size() > 3 ? locale.substr(3) : "");
  for (auto& entry : kLocaleCodes)
    if (entry.code == code) return entry.language;
  return SystemLanguage::Unknown;
}

void Device::Reset() {
  memoryOverride = 0;
  processorOverride = 0;
  reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  languageSet = -1;
}

} // namespace engine
