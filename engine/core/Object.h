#pragma once
// Base of everything that lives in a scene, and the weak handle that reads null
// once its target is destroyed.
#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

class Object;

// Shared between an object and every handle to it; `ptr` is cleared on destroy.
struct ObjectLife {
    Object* ptr = nullptr;
};

class Object {
public:
    Object();
    // Copies (template instantiation) take the life block that the clone map
    // prepared for them, so handles inside a copied subtree point into the copy.
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // True from the moment Destroy was called (the memory lives to the end of the frame).
    bool destroyed() const { return life_->ptr == nullptr; }
    const std::shared_ptr<ObjectLife>& life() const { return life_; }

protected:
    // Used when a copy must take a life block prepared by a CloneMap.
    explicit Object(std::shared_ptr<ObjectLife> life);
    void markDestroyed() { life_->ptr = nullptr; }

private:
    std::shared_ptr<ObjectLife> life_;
    std::string name_;
};

// While a subtree is copied, maps each source life block to the copy's block.
class CloneMap {
public:
    CloneMap();
    ~CloneMap();
    CloneMap(const CloneMap&) = delete;
    CloneMap& operator=(const CloneMap&) = delete;
    void add(const std::shared_ptr<ObjectLife>& from);
    static std::shared_ptr<ObjectLife> remap(const std::shared_ptr<ObjectLife>& from);
    static std::shared_ptr<ObjectLife> takeFor(const Object& source);

private:
    std::unordered_map<ObjectLife*, std::shared_ptr<ObjectLife>> map_;
    CloneMap* previous_;
};

// Weak handle: reads null once the target is destroyed. Safe to hold across frames.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : life_(target ? static_cast<const Object*>(target)->life() : nullptr) {}
    Ref(const Ref& other) : life_(CloneMap::remap(other.life_)) {}
    Ref(Ref&& other) noexcept = default;
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.get()) {}
    Ref& operator=(const Ref& other) {
        life_ = other.life_;
        return *this;
    }
    Ref& operator=(Ref&&) noexcept = default;
    Ref& operator=(T* target) { return *this = Ref(target); }

    T* get() const { return life_ && life_->ptr ? static_cast<T*>(life_->ptr) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { life_.reset(); }

private:
    std::shared_ptr<ObjectLife> life_;
};

}  // namespace engine
