#pragma once
// Every live instance of a component type, kept by the instances themselves (a copy made from a
// template registers too). Answers "is there any?" without walking the scene; the list is in
// creation order and holds destroyed and switched-off instances until they are freed, so callers
// filter with `Present`.
#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

template <class T>
class LiveInstances {
public:
    LiveInstances() : self_(static_cast<T*>(this)) { all().push_back(self_); }
    LiveInstances(const LiveInstances&) : LiveInstances() {}
    LiveInstances& operator=(const LiveInstances&) { return *this; }
    ~LiveInstances() { std::erase(all(), self_); }

    static const std::vector<T*>& Instances() { return all(); }
    // What FindObjectsOfType<T>() would return, in no particular order.
    static bool Present(const T* t) {
        return !t->destroyed() && t->gameObject() && t->gameObject()->activeInHierarchy();
    }
    static bool AnyPresent() {
        return std::any_of(all().begin(), all().end(), [](const T* t) { return Present(t); });
    }

private:
    T* self_;
    static std::vector<T*>& all() {
        static std::vector<T*> list;
        return list;
    }
};

}  // namespace engine
