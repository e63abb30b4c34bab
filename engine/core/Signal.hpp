#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A list of subscribers called in subscription order. Subscribing or unsubscribing from inside a
// call is safe: changes apply to the next Emit.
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
    for (auto& entry : snapshot)
      entry.slot(args...);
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
