#pragma once
// Review with no store service: opens the store page named by the setting "review.url"
// in the browser; with no such setting the request fails with error code 1.
#include "engine/services/IReviewProvider.h"

namespace engine {

class LocalReviewProvider : public IReviewProvider {
public:
    void RequestReview(std::function<void(const ReviewResult&)> done) override;
};

}  // namespace engine
