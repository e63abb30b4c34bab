/*
 * Turns an exception caught during Emit into one error line in the log.
 */
#include "engine/core/Signal.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

#include <fmt/format.h>

namespace engine {

void ReportSubscriberException(const std::exception_ptr& error) {
  Log::Error(fmt::format("Exception in signal subscriber: {}", DescribeException(error)));
}

} // namespace engine
