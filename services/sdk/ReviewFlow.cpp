/*
 * Plays the two steps of a store review, request then launch, from an optional script. Without a
 * script an operation comes back already failed; with one it comes back pending and is finished by
 * a task on the main thread.
 */
#include "services/sdk/ReviewFlow.h"

#include "engine/core/MainThread.h"

namespace sdk {
namespace {
std::optional<ReviewFlow::Script> g_script;
int g_launches = 0;
int g_nextId = 1;

template <class Op>
void completeLater(const std::shared_ptr<Op>& op, bool ok, ReviewErrorCode failure) {
    // The task shares ownership, so the operation survives a caller that drops it. The outcome is
    // captured now; a later script change does not affect it.
    engine::MainThread::Post([op, ok, failure] {
        op->error = ok ? ReviewErrorCode::NoError : failure;
        op->isDone = true;
    });
}
}  // namespace

std::shared_ptr<ReviewInfoRequest> ReviewFlow::RequestReviewFlow() {
    auto op = std::make_shared<ReviewInfoRequest>();
    if (!g_script) {
        op->error = ReviewErrorCode::NotAvailable;
        op->isDone = true;
        return op;
    }
    op->info.id = g_nextId++;
    completeLater(op, g_script->requestSucceeds, ReviewErrorCode::NotAvailable);
    return op;
}

std::shared_ptr<ReviewOperation> ReviewFlow::LaunchReviewFlow(const ReviewInfo&) {
    // Counted before the script check, so failed launches count too.
    ++g_launches;
    auto op = std::make_shared<ReviewOperation>();
    if (!g_script) {
        op->error = ReviewErrorCode::LaunchFailed;
        op->isDone = true;
        return op;
    }
    completeLater(op, g_script->launchSucceeds, ReviewErrorCode::LaunchFailed);
    return op;
}

void ReviewFlow::SetScriptForTests(std::optional<Script> script) {
    // Ids are not restarted here, only the launch count.
    g_script = script;
    g_launches = 0;
}

int ReviewFlow::launchCountForTests() { return g_launches; }

}  // namespace sdk
