#pragma once
#include "sdk/SimulatedService.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace sdk::review {

// The store review service's error codes; NoError is its first (0).
enum class ReviewErrorCode {
  NoError = 0,
  InternalError = 1,
  NetworkError = 2,
  StoreNotFound = 3,
  // A launch with review information that another client asked for, or that a launch used up.
  InvalidRequest = 4,
};
const char* ToString(ReviewErrorCode code);

// What a successful review-information request gives: a token for one launch by the client
// that asked for it.
struct ReviewInfo {
  std::uint64_t id = 0;
  std::uint64_t client = 0;
};

// A request or launch that the service answers later, on its own thread. The game polls
// isDone on the main thread, then reads the error and, for a request, the information.
// Thread-safe.
class ReviewOperation {
public:
  bool isDone() const;
  ReviewErrorCode Error() const;
  // The review information of a request that ended without an error; none otherwise.
  std::optional<ReviewInfo> GetResult() const;

  // The service's side.
  void Complete(ReviewErrorCode error, std::optional<ReviewInfo> result = std::nullopt);

private:
  mutable std::mutex mutex_;
  bool done_ = false;
  ReviewErrorCode error_ = ReviewErrorCode::NoError;
  std::optional<ReviewInfo> result_;
};

using ReviewOperationPtr = std::shared_ptr<const ReviewOperation>;

// One client of the review service, as the game makes it; each has its own id. A copy is the
// same client.
class ReviewManager {
public:
  ReviewManager();

  std::uint64_t Id() const { return id_; }
  // Asks for review information; answered as scripted under "RequestReviewFlow".
  ReviewOperationPtr RequestReviewFlow() const;
  // Launches the review flow with information this client got; answered as scripted under
  // "LaunchReviewFlow", or with InvalidRequest for information of another client or used up.
  ReviewOperationPtr LaunchReviewFlow(const ReviewInfo& info) const;

private:
  std::uint64_t id_;
};

// The simulated store review service. Calls are recorded as "CreateClient" {client},
// "RequestReviewFlow" {client} and "LaunchReviewFlow" {client, info, infoClient}. A scripted
// success answers a request with new information; an error answers with the outcome's code.
// Any thread.
class ReviewService : public SimulatedService {
public:
  ReviewService();
  ~ReviewService() override;
  void Reset() override;

  // The service's side of ReviewManager.
  std::uint64_t CreateClient();
  ReviewOperationPtr Request(std::uint64_t client);
  ReviewOperationPtr Launch(std::uint64_t client, const ReviewInfo& info);

  // Review flows shown to the player so far (launches that ended without an error).
  int FlowsShown() const;

private:
  static ReviewErrorCode CodeOf(const Outcome& outcome);
  // True once for information the client asked for; the launch uses it up.
  bool UseInfo(std::uint64_t client, const ReviewInfo& info);

  mutable std::mutex mutex_;
  std::uint64_t nextClient_ = 1;
  std::uint64_t nextInfo_ = 1;
  std::map<std::uint64_t, std::uint64_t> issued_; // information → its client, until used
  int flowsShown_ = 0;
};

ReviewService& Service();

} // namespace sdk::review
