#pragma once
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sdk {

// How a service thread hands out its callbacks.
enum class Delivery {
  Threaded, // the worker runs each callback as soon as it is due
  Pumped,   // callbacks wait until Pump; the worker still runs them
};

// The thread a simulated SDK answers on: one real worker per service, so callbacks reach the
// game off the main thread as a vendor SDK's would. Tests switch it to pumped delivery to choose
// the moments while the callbacks still run on the worker.
class ServiceThread {
public:
  using Clock = std::chrono::steady_clock;
  using Callback = std::function<void()>;

  explicit ServiceThread(std::string name);
  ~ServiceThread();
  ServiceThread(const ServiceThread&) = delete;
  ServiceThread& operator=(const ServiceThread&) = delete;

  // Any thread. The callback becomes due after `delay` of real time, or of the game clock.
  void Post(Callback callback, Clock::duration delay = Clock::duration::zero());

  // Frame-limited runs: from now on every service thread counts its delays on the game clock
  // that DeliverDue is given, and holds its callbacks for DeliverDue, so a scripted run gives
  // the same answers in the same frames whatever the machine's threads do. Off: real time again
  // (the delivery of each thread stays as it is).
  static void UseGameClock(bool on);
  // Main thread, once a frame, never while a callback could be waiting on the main thread:
  // `now` is the game clock's time in seconds. Every service thread runs, on its worker, what is
  // due by then, round after round, until no thread has anything due; returns how many ran.
  static size_t DeliverDue(double now);

  void SetDelivery(Delivery delivery);
  Delivery GetDelivery() const;

  // Runs every held callback that is due, in due order, on the worker; returns once they ran.
  size_t Pump();
  // As Pump, and also the callbacks still waiting out their delay: the test stands in for time.
  size_t PumpAll();

  // Waits until the worker has looked at every post and nothing runs; when threaded, also until
  // nothing is queued. False on timeout.
  bool WaitIdle(std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Drops every queued callback and waits for a running one to end.
  void Clear();
  // Ends the worker; queued callbacks never run. Owners call it before their state goes.
  void Stop();
  // At the end of the program: every worker is told to end at once, so they wind down together
  // rather than one after another as their owners go.
  static void StopAll();

  size_t Pending() const;
  std::thread::id WorkerId() const { return workerId_; }
  const std::string& Name() const { return name_; }

private:
  struct Key {
    Clock::time_point due;
    std::uint64_t order;
    bool operator<(const Key& other) const {
      return due != other.due ? due < other.due : order < other.order;
    }
  };

  // The real time, or the game clock's when one is used.
  static Clock::time_point Now();

  void Run();
  void RequestStop();
  void RunUnlocked(std::unique_lock<std::mutex>& lock, std::vector<Callback> callbacks);
  size_t PumpDueBy(Clock::time_point limit);
  void RefuseOnWorker(const char* what) const;
  bool Idle() const;

  std::string name_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;    // the worker waits here
  std::condition_variable settled_; // callers wait here for a pump or idleness
  std::map<Key, Callback> queue_;
  std::uint64_t nextOrder_ = 0;
  std::uint64_t seenOrder_ = 0; // nextOrder_ when the worker last found nothing to run
  Delivery delivery_ = Delivery::Threaded;
  std::vector<Callback> batch_;
  bool batchWaiting_ = false;
  std::uint64_t batchesDone_ = 0;
  bool running_ = false;
  bool stopping_ = false;
  std::thread worker_;
  std::thread::id workerId_;
};

} // namespace sdk
