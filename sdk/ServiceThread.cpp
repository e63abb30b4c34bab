/*
 * Keeps posted callbacks in a map sorted by due time and runs them on one worker per object. In
 * threaded delivery the worker takes due callbacks from the queue itself; in pumped delivery a
 * caller moves them into `batch_` and blocks until the worker has run them. The worker sleeps on
 * `wake_`, callers on `settled_`, and `mutex_` guards the state both share. A registry of live
 * objects lets one call pump or stop them all.
 */
#include "sdk/ServiceThread.hpp"

#include "engine/core/Engine.hpp"

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace sdk {
namespace {

// A callback that posts again at once is run again in the same frame; one that keeps doing so
// waits for the next frame after this many rounds.
constexpr int MaxDeliveryRounds = 64;

// Every live service thread, for DeliverDue, and the game clock they count on once one is used.
struct Threads {
  std::mutex mutex;
  std::vector<ServiceThread*> all;
  std::atomic<bool> gameClock{false};
  std::atomic<double> gameNow{0};
};

Threads& Registry() {
  static Threads threads;
  return threads;
}

} // namespace

ServiceThread::ServiceThread(std::string name) : name_(std::move(name)) {
  auto& registry = Registry();
  // Set before the worker starts, so no lock is needed.
  if (registry.gameClock) delivery_ = Delivery::Pumped;
  worker_ = std::thread([this] { Run(); });
  workerId_ = worker_.get_id();
  std::lock_guard lock(registry.mutex);
  registry.all.push_back(this);
}

ServiceThread::~ServiceThread() {
  // Joins before the registry lock is taken: a callback still running may construct another
  // ServiceThread, which needs that lock.
  Stop();
  auto& registry = Registry();
  std::lock_guard lock(registry.mutex);
  std::erase(registry.all, this);
}

void ServiceThread::UseGameClock(bool on) {
  auto& registry = Registry();
  registry.gameClock = on;
  if (!on) return;
  // Lock order is registry first, then a thread's own `mutex_`. Post calls Now() with `mutex_`
  // held, which is why the clock fields are atomics and not guarded by the registry lock.
  std::lock_guard lock(registry.mutex);
  for (ServiceThread* thread : registry.all)
    thread->SetDelivery(Delivery::Pumped);
}

size_t ServiceThread::DeliverDue(double now) {
  auto& registry = Registry();
  registry.gameNow = now;
  size_t total = 0;
  for (int round = 0; round < MaxDeliveryRounds; ++round) {
    std::vector<ServiceThread*> threads;
    {
      // A copy: a callback may make the first use of another service, which registers its thread.
      std::lock_guard lock(registry.mutex);
      threads = registry.all;
    }
    size_t ran = 0;
    for (ServiceThread* thread : threads)
      ran += thread->Pump();
    // If a callback posts one more without delay, round one runs 1, round two runs 1, round three
    // finds nothing, and the total is 2.
    if (ran == 0) break;
    total += ran;
  }
  return total;
}

ServiceThread::Clock::time_point ServiceThread::Now() {
  const auto& registry = Registry();
  if (!registry.gameClock) return Clock::now();
  return Clock::time_point(std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(registry.gameNow.load())));
}

void ServiceThread::Stop() {
  RequestStop();
  // A callback may stop its own service; the worker cannot join itself, so it only gets the
  // request. After a join the thread is no longer joinable, so a second Stop does nothing more.
  if (worker_.joinable() && std::this_thread::get_id() != workerId_) worker_.join();
}

void ServiceThread::RequestStop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  wake_.notify_all();
}

void ServiceThread::StopAll() {
  auto& registry = Registry();
  std::lock_guard lock(registry.mutex);
  for (ServiceThread* thread : registry.all)
    thread->RequestStop();
}

void ServiceThread::Post(Callback callback, Clock::duration delay) {
  {
    std::lock_guard lock(mutex_);
    // The rising order number keeps every key unique, so callbacks due at the same instant all
    // stay in the map and run in posting order.
    queue_.emplace(Key{Now() + delay, nextOrder_++}, std::move(callback));
  }
  wake_.notify_all();
}

void ServiceThread::SetDelivery(Delivery delivery) {
  {
    std::lock_guard lock(mutex_);
    delivery_ = delivery;
  }
  wake_.notify_all();
  settled_.notify_all();
}

Delivery ServiceThread::GetDelivery() const {
  std::lock_guard lock(mutex_);
  return delivery_;
}

size_t ServiceThread::Pump() { return PumpDueBy(Now()); }

size_t ServiceThread::PumpAll() { return PumpDueBy(Clock::time_point::max()); }

size_t ServiceThread::PumpDueBy(Clock::time_point limit) {
  RefuseOnWorker("Pump");
  std::unique_lock lock(mutex_);
  // There is a single batch slot, so a second pumping caller waits here until the worker has
  // finished the first batch.
  settled_.wait(lock, [&] { return !batchWaiting_ || stopping_; });
  if (stopping_) return 0;
  std::vector<Callback> due;
  while (!queue_.empty() && queue_.begin()->first.due <= limit) {
    due.push_back(std::move(queue_.begin()->second));
    queue_.erase(queue_.begin());
  }
  if (due.empty()) return 0;
  const size_t count = due.size();
  batch_ = std::move(due);
  batchWaiting_ = true;
  // With 3 batches done, this caller waits for the count to reach 4. Waiting for `batchWaiting_`
  // to turn false could miss the end, as another caller may fill the slot again before this one
  // wakes.
  const std::uint64_t ticket = batchesDone_ + 1;
  wake_.notify_all();
  settled_.wait(lock, [&] { return batchesDone_ >= ticket || stopping_; });
  return count;
}

bool ServiceThread::WaitIdle(std::chrono::milliseconds timeout) {
  RefuseOnWorker("WaitIdle");
  std::unique_lock lock(mutex_);
  return settled_.wait_for(lock, timeout, [&] { return Idle(); });
}

void ServiceThread::Clear() {
  RefuseOnWorker("Clear");
  std::unique_lock lock(mutex_);
  queue_.clear();
  // A batch already handed over is not dropped; it runs to its end first.
  settled_.wait(lock, [&] { return (!running_ && !batchWaiting_) || stopping_; });
}

size_t ServiceThread::Pending() const {
  std::lock_guard lock(mutex_);
  // Callbacks being run have already been moved out of both containers and are not counted.
  return queue_.size() + batch_.size();
}

bool ServiceThread::Idle() const {
  // A post raises `nextOrder_`, say from 2 to 3, and the thread is not idle until the worker has
  // set `seenOrder_` to 3 as well. Expects `mutex_` to be held.
  return !running_ && !batchWaiting_ && seenOrder_ == nextOrder_ &&
         (delivery_ == Delivery::Pumped || queue_.empty());
}

void ServiceThread::RefuseOnWorker(const char* what) const {
  // The worker would wait for itself.
  if (std::this_thread::get_id() == workerId_)
    throw std::logic_error(std::string(what) + " called from the service thread " + name_);
}

void ServiceThread::Run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (batchWaiting_) {
      RunUnlocked(lock, std::move(batch_));
      batch_.clear();
      // Stays true during the run, so that no other pump can use the slot until the batch is done.
      batchWaiting_ = false;
      ++batchesDone_;
      settled_.notify_all();
      continue;
    }
    if (delivery_ == Delivery::Pumped || queue_.empty()) {
      // Everything posted so far has been looked at: what remains is held for a pump.
      seenOrder_ = nextOrder_;
      settled_.notify_all();
      wake_.wait(lock);
      continue;
    }
    auto first = queue_.begin();
    if (first->first.due > Clock::now()) {
      // A new post, a delivery change or a stop can end this wait early, so the loop starts over
      // and looks up the first entry again.
      wake_.wait_until(lock, first->first.due);
      continue;
    }
    // One callback per pass, so a stop, a switch to pumped delivery or an earlier post takes
    // effect before the next one.
    std::vector<Callback> one;
    one.push_back(std::move(first->second));
    queue_.erase(first);
    RunUnlocked(lock, std::move(one));
    settled_.notify_all();
  }
  // RequestStop signals only `wake_`; callers blocked in a pump or in Clear learn of the stop
  // here.
  settled_.notify_all();
}

void ServiceThread::RunUnlocked(std::unique_lock<std::mutex>& lock,
                                std::vector<Callback> callbacks) {
  // Set before unlocking, so Clear and WaitIdle cannot mistake the unlocked stretch for idleness.
  running_ = true;
  lock.unlock();
  const std::string what = name_ + " service callback";
  for (auto& callback : callbacks)
    if (callback) engine::Engine::Guard(nullptr, what.c_str(), callback);
  // Captured state is released before the lock is taken again: its destructor may post.
  callbacks.clear();
  lock.lock();
  running_ = false;
}

} // namespace sdk
