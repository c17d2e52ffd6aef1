#pragma once
// Stand-in for the store's in-app review service. Each step is an asynchronous operation that
// completes on the main thread and reports an error code. On desktop there is no store, so the
// request fails at once; tests script both steps to succeed or fail.
#include <memory>
#include <optional>

namespace sdk {

enum class ReviewErrorCode { NoError, NotAvailable, LaunchFailed };

struct ReviewInfo {
    int id = 0;
};

struct ReviewOperation {
    bool isDone = false;
    ReviewErrorCode error = ReviewErrorCode::NoError;
};

struct ReviewInfoRequest : ReviewOperation {
    ReviewInfo info;
};

class ReviewFlow {
public:
    std::shared_ptr<ReviewInfoRequest> RequestReviewFlow();
    // The dialog, when it shows, takes the input focus away from the app.
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info);

    // A scripted store: both steps complete on the next main-thread dispatch with these outcomes.
    // nullopt restores the desktop behaviour.
    struct Script {
        bool requestSucceeds = true;
        bool launchSucceeds = true;
    };
    static void SetScriptForTests(std::optional<Script> script);
    // Launches asked for since the last SetScriptForTests.
    static int launchCountForTests();
};

}  // namespace sdk
