#pragma once

// The advert network a placement event comes from. Passed along with the event; the report does
// not read it.
enum class AdNetwork {
  Admob = 0,
  Applovin = 1,
  ironSource = 2,
};
