/*
 * Holds one review request open until the player answers with Rate or NotNow, both of which end in
 * Finish. A second request in the meantime is refused with code 3 and leaves the first one
 * waiting.
 */
#include "engine/services/LocalReviewDialog.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/OpenURL.h"
#include "engine/platform/Settings.h"

namespace engine {

void LocalReviewDialog::RequestReview(std::function<void(const ReviewResult&)> done) {
    if (open) {
        if (done) done({false, 3, "a review dialog is already open"});
        return;
    }
    open = true;
    pending = std::move(done);
}

void LocalReviewDialog::Rate(int stars) {
    if (!open) return;
    stars = std::clamp(stars, 1, 5);
    Log::Info("review: rated " + std::to_string(stars) + " of 5");
    const std::string url = Settings::GetString("review.url");
    if (stars >= 4 && !url.empty()) OpenURL(url);
    Finish();
}

void LocalReviewDialog::NotNow() {
    if (!open) return;
    Log::Info("review: not now");
    Finish();
}

void LocalReviewDialog::Finish() {
    // Cleared before done runs, so that done may request another review.
    open = false;
    auto done = std::move(pending);
    pending = {};
    if (done) done({true, 0, {}});
}

}  // namespace engine
