#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

namespace sdk {

using EventSubscription = std::uint64_t;

// An event a simulated SDK raises on its own thread while the game subscribes and unsubscribes
// on another. Any thread; a handler may subscribe or unsubscribe (itself too) while it runs.
// A handler removed while the event is being raised hears nothing more, not even from that raise.
template <class... Args> class ServiceEvent {
public:
  using Handler = std::function<void(const Args&...)>;

  EventSubscription Subscribe(Handler handler) {
    std::lock_guard lock(mutex_);
    const EventSubscription subscription = next_++;
    handlers_.emplace(subscription, std::move(handler));
    return subscription;
  }

  void Unsubscribe(EventSubscription subscription) {
    std::lock_guard lock(mutex_);
    handlers_.erase(subscription);
  }

  size_t Count() const {
    std::lock_guard lock(mutex_);
    return handlers_.size();
  }

  void Clear() {
    std::lock_guard lock(mutex_);
    handlers_.clear();
  }

  // Calls the handlers in subscription order, without holding the lock.
  void Raise(const Args&... args) const {
    std::map<EventSubscription, Handler> snapshot;
    {
      std::lock_guard lock(mutex_);
      snapshot = handlers_;
    }
    for (const auto& [subscription, handler] : snapshot)
      if (StillSubscribed(subscription) && handler) handler(args...);
  }

private:
  bool StillSubscribed(EventSubscription subscription) const {
    std::lock_guard lock(mutex_);
    return handlers_.contains(subscription);
  }

  mutable std::mutex mutex_;
  std::map<EventSubscription, Handler> handlers_;
  EventSubscription next_ = 1;
};

} // namespace sdk
