/*
 * Appends each call to a list guarded by the recorder's mutex, stamped with a number from one
 * counter common to all recorders. Queries take the same mutex and return copies, so results stay
 * valid while other threads keep recording.
 */
#include "sdk/CallRecorder.hpp"

#include <algorithm>
#include <atomic>

namespace sdk {
namespace {

// Atomic because each recorder locks only its own mutex, so two services can draw numbers at the
// same moment.
std::atomic<std::uint64_t> nextSequence{1};

} // namespace

nlohmann::ordered_json Call::ToJson() const {
  return {{"seq", sequence}, {"service", service}, {"call", name}, {"args", args}};
}

Call CallRecorder::Record(std::string name, nlohmann::ordered_json args) {
  std::lock_guard lock(mutex_);
  // Taken under the lock so that a service's calls keep their order in its list.
  Call call{nextSequence++, service_, std::move(name), std::move(args), std::this_thread::get_id()};
  // Stored as a copy, since the caller gets the same call back with its sequence number.
  calls_.push_back(call);
  return call;
}

size_t CallRecorder::Count(std::string_view name) const {
  std::lock_guard lock(mutex_);
  return std::count_if(calls_.begin(), calls_.end(),
                       [&](const Call& call) { return call.name == name; });
}

std::optional<Call> CallRecorder::Last(std::string_view name) const {
  std::lock_guard lock(mutex_);
  // Searches from the back, so the first match is the latest call of that name.
  auto found = std::find_if(calls_.rbegin(), calls_.rend(),
                            [&](const Call& call) { return call.name == name; });
  if (found == calls_.rend()) return std::nullopt;
  return *found;
}

std::vector<Call> CallRecorder::All() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

std::vector<Call> CallRecorder::All(std::string_view name) const {
  std::lock_guard lock(mutex_);
  std::vector<Call> matching;
  std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(matching),
               [&](const Call& call) { return call.name == name; });
  return matching;
}

// The shared counter runs on, so calls recorded afterwards still sort behind the cleared ones.
void CallRecorder::Clear() {
  std::lock_guard lock(mutex_);
  calls_.clear();
}

} // namespace sdk
