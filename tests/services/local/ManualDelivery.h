#pragma once
// A delivery the test drives: work waits until the test runs what is due on its fake clock.
#include <functional>
#include <vector>

#include "services/sdk/local/AdDelivery.h"

namespace localtest {

class ManualDelivery final : public sdk::local::AdDelivery {
public:
    void After(double seconds, std::function<void()> work) override {
        pending.push_back({now + seconds, std::move(work)});
    }
    // Moves the clock on and runs, in due order, the work due by then (work added meanwhile too).
    void Advance(double seconds) {
        now += seconds;
        for (;;) {
            auto due = pending.end();
            for (auto it = pending.begin(); it != pending.end(); ++it)
                if (it->at <= now && (due == pending.end() || it->at < due->at)) due = it;
            if (due == pending.end()) return;
            auto work = std::move(due->work);
            pending.erase(due);
            work();
        }
    }

    struct Item {
        double at;
        std::function<void()> work;
    };
    double now = 0;
    std::vector<Item> pending;
};

}  // namespace localtest
