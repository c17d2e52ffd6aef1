#pragma once
// Named node of the object tree: ordered children, active flag, components.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class GameObject final : public Object {
public:
    // Creates an object under `parent`, or as a root of the current scene.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    // Copies a template (its subtree and components) under `parent` with a new name.
    // Handles inside the template that point into it are pointed into the copy.
    static GameObject* Instantiate(const GameObject& original, GameObject* parent, std::string name = {});
    // Destroys an object (with its subtree) or a component. Detaches at once, frees at end of frame.
    static void Destroy(Object* target);
    // Keeps a root object (and its subtree) alive across scene loads.
    static void DontDestroyOnLoad(GameObject* object);

    explicit GameObject(std::string name);
    GameObject(const GameObject&) = delete;
    ~GameObject() override;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // --- hierarchy ---
    GameObject* parent() const;
    void SetParent(GameObject* newParent, bool worldPositionStays = false);
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* child(int index) const;
    int siblingIndex() const;
    // Moves to `index` among its siblings (clamped); later siblings shift up.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    GameObject* FindChild(std::string_view name) const;
    // Relative path of child names separated by "/", e.g. "CanvasGamePanel/Panel/Content".
    GameObject* Find(std::string_view path) const;
    void DestroyChildren();
    bool IsChildOf(const GameObject* ancestor) const;
    // Depth-first, pre-order over active descendants (self excluded).
    void ForEachActiveDescendant(const std::function<void(GameObject&)>& fn);
    void ForEachDescendant(const std::function<void(GameObject&)>& fn);
    std::string path() const;  // names from the root, for messages

    // --- activation ---
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // --- components ---
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent())
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    int layer = 0;
    std::string tag;

private:
    friend class Engine;
    friend class Component;
    GameObject(std::string name, std::shared_ptr<ObjectLife> life);
    void attach(std::unique_ptr<Component> c);
    void detachChild(GameObject* child, std::unique_ptr<GameObject>& out);
    void adopt(std::unique_ptr<GameObject> child, int index = -1);
    void refreshActive(bool parentActive);
    void markSubtreeDestroyed();
    static std::unique_ptr<GameObject> cloneTree(const GameObject& src);
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto& ch : children_) ch->collectInChildren<T>(out, includeInactive);
    }

    Transform transform_;
    GameObject* parent_ = nullptr;  // hidden scene roots count as no parent
    bool hiddenRoot_ = false;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
};

}  // namespace engine
