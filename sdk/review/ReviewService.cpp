/*
 * Simulates an in-app review flow in two steps: a request issues an info tied to the client, and a
 * launch uses it up. Each step returns an operation at once, which the caller polls while the
 * scripted answer completes it later. ReviewManager only holds a client id and forwards to the
 * shared service, whose mutex guards the issued infos and counters.
 */
#include "sdk/review/ReviewService.hpp"

#include <array>

namespace sdk::review {

const char* ToString(ReviewErrorCode code) {
  static constexpr std::array names{"NoError", "InternalError", "NetworkError", "StoreNotFound",
                                    "InvalidRequest"};
  return names.at(static_cast<size_t>(code));
}

bool ReviewOperation::isDone() const {
  std::lock_guard lock(mutex_);
  return done_;
}

ReviewErrorCode ReviewOperation::Error() const {
  std::lock_guard lock(mutex_);
  return error_;
}

std::optional<ReviewInfo> ReviewOperation::GetResult() const {
  std::lock_guard lock(mutex_);
  return result_;
}

void ReviewOperation::Complete(ReviewErrorCode error, std::optional<ReviewInfo> result) {
  // All three fields change under one lock, so a caller that sees isDone return true then reads
  // the final error and result.
  std::lock_guard lock(mutex_);
  error_ = error;
  // A result passed along with an error is dropped.
  result_ = error == ReviewErrorCode::NoError ? result : std::nullopt;
  done_ = true;
}

ReviewManager::ReviewManager() : id_(Service().CreateClient()) {}

ReviewOperationPtr ReviewManager::RequestReviewFlow() const { return Service().Request(id_); }

ReviewOperationPtr ReviewManager::LaunchReviewFlow(const ReviewInfo& info) const {
  return Service().Launch(id_, info);
}

ReviewService::ReviewService() : SimulatedService("review") {}

ReviewService::~ReviewService() { Thread().Stop(); }

void ReviewService::Reset() {
  SimulatedService::Reset();
  std::lock_guard lock(mutex_);
  // The id counters are deliberately absent here: an info issued before the reset can't match one
  // issued afterwards.
  issued_.clear();
  flowsShown_ = 0;
}

std::uint64_t ReviewService::CreateClient() {
  std::uint64_t client = 0;
  {
    std::lock_guard lock(mutex_);
    client = nextClient_++;
  }
  Record("CreateClient", {{"client", client}});
  return client;
}

ReviewOperationPtr ReviewService::Request(std::uint64_t client) {
  Record("RequestReviewFlow", {{"client", client}});
  // Shared by the caller and the pending answer, so the operation survives if either lets go
  // first.
  auto operation = std::make_shared<ReviewOperation>();
  Answer("RequestReviewFlow", [this, client, operation](const Outcome& outcome) {
    if (!outcome.IsSuccess()) return operation->Complete(CodeOf(outcome));
    // Complete takes the operation's mutex while this service mutex is held. Code holding an
    // operation's mutex must therefore not lock the service's.
    std::lock_guard lock(mutex_);
    const ReviewInfo info{nextInfo_++, client};
    issued_[info.id] = client;
    operation->Complete(ReviewErrorCode::NoError, info);
  });
  return operation;
}

ReviewOperationPtr ReviewService::Launch(std::uint64_t client, const ReviewInfo& info) {
  Record("LaunchReviewFlow", {{"client", client}, {"info", info.id}, {"infoClient", info.client}});
  auto operation = std::make_shared<ReviewOperation>();
  Answer("LaunchReviewFlow", [this, client, info, operation](const Outcome& outcome) {
    if (!outcome.IsSuccess()) return operation->Complete(CodeOf(outcome));
    // Checked when the answer arrives, and only on scripted success, so a scripted failure leaves
    // the info usable for another launch.
    if (!UseInfo(client, info)) return operation->Complete(ReviewErrorCode::InvalidRequest);
    {
      std::lock_guard lock(mutex_);
      ++flowsShown_;
    }
    operation->Complete(ReviewErrorCode::NoError);
  });
  return operation;
}

int ReviewService::FlowsShown() const {
  std::lock_guard lock(mutex_);
  return flowsShown_;
}

ReviewErrorCode ReviewService::CodeOf(const Outcome& outcome) {
  // An error scripted without a code of the service's own still fails.
  const int code = outcome.code;
  // Code 3 passes through and prints as StoreNotFound, while 0, -1 or 99 becomes InternalError.
  // This keeps a failed outcome from being reported as NoError.
  if (code <= 0 || code > static_cast<int>(ReviewErrorCode::InvalidRequest))
    return ReviewErrorCode::InternalError;
  return static_cast<ReviewErrorCode>(code);
}

bool ReviewService::UseInfo(std::uint64_t client, const ReviewInfo& info) {
  std::lock_guard lock(mutex_);
  auto it = issued_.find(info.id);
  // An info presented by the wrong client stays issued for its owner. Lookup and erase share one
  // lock, so two launches can't both use the same info.
  if (it == issued_.end() || it->second != client) return false;
  issued_.erase(it);
  return true;
}

ReviewService& Service() {
  static ReviewService service;
  return service;
}

} // namespace sdk::review
