#pragma once
// Scripted answers for the fakes of the ad SDKs. A fake asks for the answer of each call by a name
// of its own ("Load:Interstitial", "ConsentUpdate", ...) and hands over what delivering it means;
// the script decides whether that happens now, later on its own fake clock, never, twice, on
// another thread, or only when the test releases it (for instance after the owner is gone).
// Answers queued for a name are used in order; after them the name's default, else success now.
#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace servicetest {

enum class Delivery { Now, Later, Never, Twice, OtherThread, Held };

struct ScriptedAnswer {
    bool ok = true;  // success, or a fill for a load
    int code = 0;    // the error, when not ok
    std::string message;
    Delivery delivery = Delivery::Now;
    double delay = 0;  // Later: seconds of the script's clock

    static ScriptedAnswer Success() { return {}; }
    static ScriptedAnswer Failure(int code, std::string message) {
        ScriptedAnswer a;
        a.ok = false;
        a.code = code;
        a.message = std::move(message);
        return a;
    }
    ScriptedAnswer later(double seconds) const { return with(Delivery::Later, seconds); }
    ScriptedAnswer never() const { return with(Delivery::Never); }
    ScriptedAnswer twice() const { return with(Delivery::Twice); }
    ScriptedAnswer fromOtherThread() const { return with(Delivery::OtherThread); }
    ScriptedAnswer held() const { return with(Delivery::Held); }

private:
    ScriptedAnswer with(Delivery d, double seconds = 0) const {
        ScriptedAnswer a = *this;
        a.delivery = d;
        a.delay = seconds;
        return a;
    }
};

class ScriptedSdk {
public:
    using Fire = std::function<void(const ScriptedAnswer&)>;

    ScriptedSdk() = default;
    ScriptedSdk(const ScriptedSdk&) = delete;
    ScriptedSdk& operator=(const ScriptedSdk&) = delete;
    ~ScriptedSdk() { JoinThreads(); }

    void Script(const std::string& call, ScriptedAnswer answer) {
        std::lock_guard lock(mutex_);
        queued_[call].push_back(std::move(answer));
    }
    void SetDefault(const std::string& call, ScriptedAnswer answer) {
        std::lock_guard lock(mutex_);
        defaults_[call] = std::move(answer);
    }

    // Records the call, takes its answer and delivers it through `fire` as the answer says.
    void Answer(const std::string& call, Fire fire) {
        ScriptedAnswer a = take(call);
        switch (a.delivery) {
            case Delivery::Now: fire(a); break;
            case Delivery::Twice:
                fire(a);
                fire(a);
                break;
            case Delivery::Never: break;
            case Delivery::Later: {
                std::lock_guard lock(mutex_);
                pending_.push_back({clock_ + a.delay, std::move(fire), a});
                break;
            }
            case Delivery::Held: {
                std::lock_guard lock(mutex_);
                held_.push_back({0, std::move(fire), a});
                break;
            }
            case Delivery::OtherThread: {
                std::thread t([fire = std::move(fire), a] { fire(a); });
                std::lock_guard lock(mutex_);
                threads_.push_back(std::move(t));
                break;
            }
        }
    }

    // Moves the script's clock on and delivers (on this thread) every later answer now due.
    void Advance(double seconds) {
        std::vector<Pending> due;
        {
            std::lock_guard lock(mutex_);
            clock_ += seconds;
            auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                               [this](const Pending& p) { return p.at > clock_; });
            due.assign(std::make_move_iterator(split), std::make_move_iterator(pending_.end()));
            pending_.erase(split, pending_.end());
        }
        for (auto& p : due) p.fire(p.answer);
    }
    // Delivers every held answer now; returns how many there were.
    int ReleaseHeld() {
        std::vector<Pending> held;
        {
            std::lock_guard lock(mutex_);
            held.swap(held_);
        }
        for (auto& p : held) p.fire(p.answer);
        return static_cast<int>(held.size());
    }
    // Waits for every answer sent from another thread.
    void JoinThreads() {
        std::vector<std::thread> threads;
        {
            std::lock_guard lock(mutex_);
            threads.swap(threads_);
        }
        for (auto& t : threads) t.join();
    }

    int Calls(const std::string& call) const {
        std::lock_guard lock(mutex_);
        return static_cast<int>(std::count(calls_.begin(), calls_.end(), call));
    }
    std::vector<std::string> AllCalls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    size_t Waiting() const {
        std::lock_guard lock(mutex_);
        return pending_.size() + held_.size();
    }

private:
    struct Pending {
        double at;
        Fire fire;
        ScriptedAnswer answer;
    };

    ScriptedAnswer take(const std::string& call) {
        std::lock_guard lock(mutex_);
        calls_.push_back(call);
        auto q = queued_.find(call);
        if (q != queued_.end() && !q->second.empty()) {
            ScriptedAnswer a = std::move(q->second.front());
            q->second.pop_front();
            return a;
        }
        auto d = defaults_.find(call);
        return d != defaults_.end() ? d->second : ScriptedAnswer::Success();
    }

    mutable std::mutex mutex_;
    std::map<std::string, std::deque<ScriptedAnswer>> queued_;
    std::map<std::string, ScriptedAnswer> defaults_;
    std::vector<std::string> calls_;
    std::vector<Pending> pending_, held_;
    std::vector<std::thread> threads_;
    double clock_ = 0;
};

}  // namespace servicetest
