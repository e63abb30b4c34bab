#pragma once
#include <exception>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// Logs an exception that escaped a subscriber as an error line.
void ReportSubscriberException(const std::exception_ptr& error);

// A list of subscribers called in subscription order. Subscribing or unsubscribing from inside a
// call is safe: changes apply to the next Emit. A subscriber that throws is logged and the others
// are still called, as with hooks.
template <class... Args> class Signal {
public:
  using Slot = std::function<void(Args...)>;

  int Connect(Slot slot) {
    int id = nextId_++;
    slots_.push_back({id, std::move(slot)});
    return id;
  }
  void Disconnect(int id) {
    std::erase_if(slots_, [id](const Entry& e) { return e.id == id; });
  }
  void Clear() { slots_.clear(); }
  size_t Count() const { return slots_.size(); }

  void Emit(Args... args) const {
    auto snapshot = slots_;
    for (auto& entry : snapshot) {
      try {
        entry.slot(args...);
      } catch (...) {
        ReportSubscriberException(std::current_exception());
      }
    }
  }

private:
  struct Entry {
    int id;
    Slot slot;
  };
  std::vector<Entry> slots_;
  int nextId_ = 1;
};

} // namespace engine
