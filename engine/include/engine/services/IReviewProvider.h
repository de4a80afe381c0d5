#pragma once
// The store's in-app review prompt.
#include <functional>
#include <string>

namespace engine {

struct ReviewResult {
    bool ok = false;
    int errorCode = 0;
    std::string error;
};

class IReviewProvider {
public:
    virtual ~IReviewProvider() = default;
    /// Asks the store for a review flow and runs it; `done` reports how it ended.
    virtual void RequestReview(std::function<void(const ReviewResult&)> done) = 0;
};

}  // namespace engine
