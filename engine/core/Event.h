#pragma once
// Multicast event with subscription tokens. A subscription can be tied to an
// owner object and then dies with it.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

struct Subscription {
    int id = 0;
    explicit operator bool() const { return id != 0; }
};

template <class... Args>
class Event {
public:
    Subscription Subscribe(std::function<void(Args...)> fn, const Object* owner = nullptr) {
        Entry e{next_++, std::move(fn), owner ? owner->life() : nullptr, owner != nullptr};
        entries_.push_back(std::move(e));
        return {entries_.back().id};
    }
    void Unsubscribe(Subscription s) {
        for (auto& e : entries_)
            if (e.id == s.id) e.fn = nullptr;
    }
    void Clear() { entries_.clear(); }
    // Handlers added while invoking run from the next invoke on.
    void Invoke(Args... args) {
        ++depth_;
        size_t n = entries_.size();
        for (size_t i = 0; i < n; ++i) {
            if (!entries_[i].fn) continue;
            if (entries_[i].owned && (!entries_[i].owner || !entries_[i].owner->ptr)) {
                entries_[i].fn = nullptr;
                continue;
            }
            auto fn = entries_[i].fn;  // a handler may unsubscribe itself
            fn(args...);
        }
        if (--depth_ == 0) std::erase_if(entries_, [](const Entry& e) { return !e.fn; });
    }
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        int id;
        std::function<void(Args...)> fn;
        std::shared_ptr<ObjectLife> owner;
        bool owned;
    };
    std::vector<Entry> entries_;
    int next_ = 1;
    int depth_ = 0;
};

}  // namespace engine
