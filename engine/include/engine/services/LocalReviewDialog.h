#pragma once
// Review with no store service: the game draws a small rating dialog while a request is
// open. Rating four or five stars opens the store page (setting "review.url") when one
// is configured; any answer, "not now" included, ends the flow without error, as a
// store's own review flow does.
#include <functional>

#include "engine/services/IReviewProvider.h"

namespace engine {

class LocalReviewDialog : public IReviewProvider {
public:
    /// Opens the dialog; a request while it is open fails with error code 3.
    void RequestReview(std::function<void(const ReviewResult&)> done) override;

    /// State for drawing.
    bool showing() const { return open; }
    /// The player's answer: 1..5 stars (clamped).
    void Rate(int stars);
    /// The player closed the dialog without rating.
    void NotNow();

private:
    void Finish();
    bool open = false;
    std::function<void(const ReviewResult&)> pending;
};

}  // namespace engine
