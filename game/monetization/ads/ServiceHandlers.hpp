#pragma once
#include "engine/core/Ref.hpp"
#include "game/monetization/services/ThreadDispatcher.hpp"
#include "sdk/ServiceEvent.hpp"

#include <functional>
#include <utility>
#include <vector>

// What the advert adapters' service handlers share: an event handed to the main thread, and
// subscriptions that undo themselves.
namespace ServiceHandlers {

using Unsubscribe = std::function<void()>;

// A handler that hands the event, with a copy of what it carries, to the adapter on the main
// thread; nothing happens when the adapter is gone by then.
template <class Adapter, class Work> auto OnMainThread(Adapter& adapter, Work work) {
  return [target = engine::Ref<Adapter>(adapter), work](const auto&... args) {
    ThreadDispatcher::Enqueue([target, work, ... args = args] {
      if (Adapter* self = target.Get()) work(*self, args...);
    });
  };
}

template <class... Args, class Handler>
Unsubscribe Subscribe(sdk::ServiceEvent<Args...>& event, Handler handler) {
  const sdk::EventSubscription subscription = event.Subscribe(std::move(handler));
  return [&event, subscription] { event.Unsubscribe(subscription); };
}

inline void UnsubscribeAll(std::vector<Unsubscribe>& subscriptions) {
  for (auto& unsubscribe : subscriptions)
    unsubscribe();
  subscriptions.clear();
}

} // namespace ServiceHandlers
