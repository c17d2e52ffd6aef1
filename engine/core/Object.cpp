/*
 * Ties each object to a shared life block that handles read, and stacks clone maps per thread so
 * that copies made under the innermost map take the blocks it prepared.
 */
#include "engine/core/Object.h"

namespace engine {
namespace {
thread_local CloneMap* t_cloneMap = nullptr;
}

Object::Object() : life_(std::make_shared<ObjectLife>()) { life_->ptr = this; }

Object::Object(std::shared_ptr<ObjectLife> life) : life_(std::move(life)) { life_->ptr = this; }

Object::Object(const Object& other) : life_(CloneMap::takeFor(other)), name_(other.name_) { life_->ptr = this; }

Object::~Object() {
    // Two copies of one mapped source share a block, and the later one owns the pointer, so the
    // earlier must not clear it.
    if (life_->ptr == this) life_->ptr = nullptr;
}

CloneMap::CloneMap() : previous_(t_cloneMap) { t_cloneMap = this; }
CloneMap::~CloneMap() { t_cloneMap = previous_; }

void CloneMap::add(const std::shared_ptr<ObjectLife>& from) {
    if (from) map_.emplace(from.get(), std::make_shared<ObjectLife>());
}

std::shared_ptr<ObjectLife> CloneMap::remap(const std::shared_ptr<ObjectLife>& from) {
    if (t_cloneMap && from) {
        auto it = t_cloneMap->map_.find(from.get());
        if (it != t_cloneMap->map_.end()) return it->second;
    }
    return from;
}

std::shared_ptr<ObjectLife> CloneMap::takeFor(const Object& source) {
    if (t_cloneMap) {
        auto it = t_cloneMap->map_.find(source.life().get());
        if (it != t_cloneMap->map_.end()) return it->second;
    }
    return std::make_shared<ObjectLife>();
}

}  // namespace engine
