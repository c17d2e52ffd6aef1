/*
 * Builds, moves, copies and destroys nodes of the object tree. A parent owns its children through
 * unique_ptr, while parent_ is a plain pointer back. A change of parent goes through detachChild
 * and then adopt, which calls refreshActive so that components hear when their effective state
 * changes. Destroy detaches a node at once, marks its subtree and hands ownership to the engine's
 * free queue.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TreeChanges.h"

namespace engine {

GameObject::GameObject(std::string name) : transform_(this) { setName(std::move(name)); }

// Used by cloneTree: the copy starts on a life block made beforehand instead of a fresh one.
GameObject::GameObject(std::string name, std::shared_ptr<ObjectLife> life) : Object(std::move(life)), transform_(this) {
    setName(std::move(name));
}

GameObject::~GameObject() {
    // Components go first so their destructors can still see the object.
    components_.clear();
    children_.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = obj.get();
    GameObject* host = parent ? parent : Engine::Get().sceneRoot();
    host->adopt(std::move(obj));
    return raw;
}

// Code that needs the container itself, hidden root included, reads parent_ directly.
GameObject* GameObject::parent() const { return parent_ && !parent_->hiddenRoot_ ? parent_ : nullptr; }

GameObject* GameObject::child(int index) const {
    return index >= 0 && index < childCount() ? children_[index].get() : nullptr;
}

// Linear search. An object without a parent also gives 0, so 0 alone does not prove it has
// siblings.
int GameObject::siblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    int from = siblingIndex();
    // The list holds at least this object, so the upper bound is never below 0. SetAsLastSibling
    // passes 1 << 30, which becomes 3 among four siblings.
    index = std::clamp(index, 0, static_cast<int>(sib.size()) - 1);
    if (from == index) return;
    LayoutChanges::Mark();
    TreeChanges::Mark();
    auto self = std::move(sib[from]);
    sib.erase(sib.begin() + from);
    // The index counts positions after the removal: moving A to 2 in A B C D leaves B C D, then
    // gives B C A D.
    sib.insert(sib.begin() + index, std::move(self));
}

// Leaves `out` untouched when `c` is not a direct child; SetParent relies on that to notice there
// is nothing to move.
void GameObject::detachChild(GameObject* c, std::unique_ptr<GameObject>& out) {
    for (auto it = children_.begin(); it != children_.end(); ++it)
        if (it->get() == c) {
            LayoutChanges::Mark();
            TreeChanges::Mark();
            out = std::move(*it);
            children_.erase(it);
            out->parent_ = nullptr;
            return;
        }
}

void GameObject::adopt(std::unique_ptr<GameObject> c, int index) {
    LayoutChanges::Mark();
    TreeChanges::Mark();
    c->parent_ = this;
    GameObject* raw = c.get();
    if (index < 0 || index >= childCount())
        children_.push_back(std::move(c));
    else
        children_.insert(children_.begin() + index, std::move(c));
    // Runs last, because handlers may look at the tree and must find the child already linked.
    // detachChild keeps the old active flag, so a move between two active parents delivers
    // nothing.
    raw->refreshActive(activeInHierarchy_);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (destroyed()) return;
    GameObject* host = newParent;
    if (!host) {
        // Stay in the container (scene or persistent) we are in.
        GameObject* top = this;
        while (top->parent_ && !top->parent_->hiddenRoot_) top = top->parent_;
        host = top->parent_ ? top->parent_ : Engine::Get().sceneRoot();
    }
    // Without this check the subtree would own itself in a loop and hang off no root.
    if (host == this || host->IsChildOf(this)) {
        Log::error("SetParent: cannot parent '" + name() + "' under its own descendant");
        return;
    }
    if (host == parent_) return;
    // Read while the old parent is still linked. Only the position is put back afterwards, not
    // rotation or scale.
    Vec3 worldPos = transform_.position();
    std::unique_ptr<GameObject> self;
    if (parent_) parent_->detachChild(this, self);
    if (!self) return;
    host->adopt(std::move(self));
    if (worldPositionStays) transform_.setPosition(worldPos);
}

// Strict: an object is not its own child. Hidden roots do count here, since the walk follows
// parent_.
bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* p = parent_; p; p = p->parent_)
        if (p == ancestor) return true;
    return false;
}

GameObject* GameObject::FindChild(std::string_view n) const {
    for (auto& c : children_)
        if (c->name() == n) return c.get();
    return nullptr;
}

// Takes the first child that matches each part and does not go back to try a later one of the same
// name. Empty parts are skipped, so "Panel//Content" equals "Panel/Content", and an empty path
// returns this object.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        if (!part.empty()) cur = cur->FindChild(part);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

// Each Destroy detaches its target from children_, which is what ends the loop; working from the
// back avoids shifting the rest.
void GameObject::DestroyChildren() {
    while (!children_.empty()) Destroy(children_.back().get());
}

void GameObject::ForEachActiveDescendant(const std::function<void(GameObject&)>& fn) {
    // Goes by index and rereads the size, because `fn` may add children and make the vector
    // reallocate.
    for (size_t i = 0; i < children_.size(); ++i) {
        GameObject* c = children_[i].get();
        if (!c->activeInHierarchy_) continue;
        fn(*c);
        c->ForEachActiveDescendant(fn);
    }
}

void GameObject::ForEachDescendant(const std::function<void(GameObject&)>& fn) {
    for (size_t i = 0; i < children_.size(); ++i) {
        fn(*children_[i]);
        children_[i]->ForEachDescendant(fn);
    }
}

std::string GameObject::path() const {
    std::string p = name();
    // Goes through parent(), so the hidden root's name stays out: "Content" grows to
    // "Panel/Content" and so on up.
    for (const GameObject* o = parent(); o; o = o->parent()) p = o->name() + "/" + p;
    return p;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed()) return;
    activeSelf_ = active;
    LayoutChanges::Mark();
    TreeChanges::Mark();
    // Under an inactive parent only activeSelf_ changes; the effective state stays false and no
    // handler runs.
    refreshActive(parent_ ? parent_->activeInHierarchy_ : false);
}

// Delivers Awake/OnEnable/OnDisable where the effective state changed.
void GameObject::refreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_ && !destroyed();
    bool constructing = Engine::Get().constructing();
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        // By index, since a handler may add components during the loop.
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (c->destroyed()) continue;
            if (now) {
                if (constructing) continue;  // delivered when the scene is complete
                if (!c->awoken_) {
                    c->awoken_ = true;
                    c->Awake();
                }
                // Checked again after Awake, which may have disabled the component, switched the
                // object off or destroyed it.
                if (c->enabled_ && !c->enableDelivered_ && activeInHierarchy_ && !c->destroyed()) {
                    c->enableDelivered_ = true;
                    c->OnEnable();
                    Engine::Get().QueueStart(c);
                }
            } else {
                if (c->enableDelivered_) {
                    // Cleared before the call so a nested refresh cannot deliver OnDisable twice.
                    // Components that did not get OnEnable get no OnDisable.
                    c->enableDelivered_ = false;
                    c->OnDisable();
                }
                c->StopAllRoutines();
            }
            // The nested call has already delivered the newer state here and below, so continuing
            // would send stale events.
            if (activeInHierarchy_ != now) return;  // a handler changed it again
        }
    }
    // Children are visited even when this object's state did not change; each compares its own
    // flag.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->refreshActive(activeInHierarchy_);
}

void GameObject::attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    components_.push_back(std::move(c));
    LayoutChanges::Mark();
    TreeChanges::Mark();
    if (activeInHierarchy_ && !Engine::Get().constructing()) {
        // The flags are set before the handlers run, so a refreshActive started by them, or
        // already looping over components_, does not repeat the call. On an inactive object
        // nothing is delivered until refreshActive turns it on.
        raw->awoken_ = true;
        raw->Awake();
        if (raw->enabled_ && activeInHierarchy_ && !raw->destroyed() && !raw->enableDelivered_) {
            raw->enableDelivered_ = true;
            raw->OnEnable();
            Engine::Get().QueueStart(raw);
        }
    }
}

// Works from the leaves up, and retires an object's components before the object itself is marked
// destroyed.
void GameObject::markSubtreeDestroyed() {
    for (auto& ch : children_) ch->markSubtreeDestroyed();
    for (auto& c : components_)
        if (!c->destroyed()) c->retire();
    activeInHierarchy_ = false;
    markDestroyed();
}

void GameObject::Destroy(Object* target) {
    if (!target || target->destroyed()) return;
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        if (go->hiddenRoot_) return;
        std::unique_ptr<GameObject> owned;
        if (go->parent_) go->parent_->detachChild(go, owned);
        go->markSubtreeDestroyed();
        // `owned` is empty for an object that had no parent; it is then only marked, and its
        // holder still has to free it.
        if (owned) Engine::Get().QueueFree(std::move(owned));
        return;
    }
    if (auto* c = dynamic_cast<Component*>(target)) {
        GameObject* o = c->owner_;
        c->retire();
        if (!o) return;
        for (auto it = o->components_.begin(); it != o->components_.end(); ++it)
            if (it->get() == c) {
                // Ownership moves to the queue first, then the emptied slot is erased, so the
                // component is not freed in this loop.
                Engine::Get().QueueFree(std::move(*it));
                o->components_.erase(it);
                break;
            }
    }
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
    if (!object || object->destroyed()) return;
    // The whole tree moves, starting at the topmost visible ancestor, even when a nested object
    // was passed.
    GameObject* top = object;
    while (top->parent()) top = top->parent();
    Engine& e = Engine::Get();
    if (top->parent_ == e.persistentRoot()) return;
    std::unique_ptr<GameObject> owned;
    top->parent_->detachChild(top, owned);
    e.persistentRoot()->adopt(std::move(owned));
}

std::unique_ptr<GameObject> GameObject::cloneTree(const GameObject& src) {
    // The copy takes the life block prepared for it, so handles remap to it.
    std::unique_ptr<GameObject> copy(new GameObject(src.name(), CloneMap::takeFor(src)));
    copy->transform_ = src.transform_;
    // The transform must name the copy as its owner, not the source it was assigned from.
    copy->transform_.owner_ = copy.get();
    copy->activeSelf_ = src.activeSelf_;
    copy->layer = src.layer;
    copy->tag = src.tag;
    for (auto& c : src.components_) {
        if (c->destroyed()) continue;
        auto cc = c->Clone();
        cc->owner_ = copy.get();
        // The copy has lived through none of these steps yet, so it gets its own Awake, OnEnable
        // and start.
        cc->awoken_ = cc->started_ = cc->enableDelivered_ = cc->startQueued_ = false;
        copy->components_.push_back(std::move(cc));
    }
    for (auto& ch : src.children_) {
        auto cc = cloneTree(*ch);
        cc->parent_ = copy.get();
        // Linked directly rather than through adopt, so no handler runs on a half-built copy.
        copy->children_.push_back(std::move(cc));
    }
    return copy;
}

GameObject* GameObject::Instantiate(const GameObject& original, GameObject* parent, std::string name) {
    CloneMap map;
    std::function<void(const GameObject&)> prepare = [&](const GameObject& o) {
        map.add(o.life());
        for (auto& c : o.components_) map.add(c->life());
        for (auto& ch : o.children_) prepare(*ch);
    };
    // All life blocks are mapped before any copying, so a handle can point at a part that is
    // copied later.
    prepare(original);
    auto copy = cloneTree(original);
    // Renamed before adopt, so Awake already sees the final name.
    if (!name.empty()) copy->setName(std::move(name));
    GameObject* raw = copy.get();
    GameObject* host = parent ? parent : Engine::Get().sceneRoot();
    copy->activeInHierarchy_ = false;
    std::function<void(GameObject&)> clearActive = [&](GameObject& o) {
        o.activeInHierarchy_ = false;
        for (auto& ch : o.children_) clearActive(*ch);
    };
    // adopt must find the whole copy inactive; refreshActive then sees a change on each object
    // that becomes active and wakes its components.
    clearActive(*raw);
    host->adopt(std::move(copy));
    return raw;
}

}  // namespace engine
