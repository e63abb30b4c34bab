#pragma once
#include <cstdint>
#include <string>

// What the second advert network reports for one paid impression: the revenue in micro-units
// of its currency, and that currency's code.
struct PaidValue {
  std::int64_t Value = 0;
  std::string CurrencyCode;
};
