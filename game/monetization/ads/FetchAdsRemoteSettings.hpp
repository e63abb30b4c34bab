#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "sdk/remoteconfig/RemoteConfig.hpp"

#include <string>

// Asks the remote configuration once per run for the advert settings under "AdsSettings" and,
// when a usable value arrives, makes it the facade's remote settings. The start-up goes on
// without waiting for the answer.
class FetchAdsRemoteSettings : public engine::Behaviour {
public:
  // The fetch's attributes: the kit sends none.
  struct userAttributes {
    static void Describe(engine::TypeInfo<userAttributes>&) {}
  };
  struct appAttributes {
    static void Describe(engine::TypeInfo<appAttributes>&) {}
  };

  // Main thread; returns at once.
  void Initialize();
  // Main thread: the remote configuration hands its notices over there.
  void OnFetchCompleted(const sdk::remoteconfig::ConfigResponse& response);
  // Ignores a text of two UTF-16 units or fewer ("{}": the key is absent) and one that is not
  // the record; anything else becomes AdsManager::RemoteSettings.
  void ParseData(const std::string& data);

protected:
  void OnDestroy() override;

private:
  bool hasInitialized = false;
  sdk::remoteconfig::Subscription subscription = 0;
};
