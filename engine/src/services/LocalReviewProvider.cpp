/*
 * Sends the player straight to the page in the review.url setting and reports at once: code 1
 * without an address, 2 if it cannot be opened, 0 on success.
 */
#include "engine/services/LocalReviewProvider.h"

#include "engine/platform/OpenURL.h"
#include "engine/platform/Settings.h"

namespace engine {

void LocalReviewProvider::RequestReview(std::function<void(const ReviewResult&)> done) {
    const std::string url = Settings::GetString("review.url");
    ReviewResult result;
    if (url.empty()) result = {false, 1, "no store page configured (setting review.url)"};
    else if (!OpenURL(url)) result = {false, 2, "cannot open " + url};
    else result = {true, 0, {}};
    if (done) done(result);
}

}  // namespace engine
