#pragma once
#include <atomic>

// Starts Firebase Analytics once per process and hands it the player's consent.
class FirebaseManager {
public:
  // Firebase passed its dependency check and collects: only then do the revenue reports send
  // their Firebase event. Written on a worker thread, read on the main thread.
  static inline std::atomic<bool> hasInitialized{false};

  // Main thread; returns at once. Collection starts on the dependency check's worker thread.
  static void Initialize();
  // Main thread. Grants or denies all four consent types as the player chose personalised
  // adverts.
  static void UpdateConsentStatus();
};
