/*
 * Moves values on engine objects over time by keeping a shared list of tweens that
 * TweenSystem::update advances. Each typed factory passes Custom a two-stage function: the outer
 * stage reads the starting value when the tween begins, and the inner stage it returns writes the
 * blended value for a given progress. The list owns the records and a TweenHandle holds only a
 * weak pointer, so its setters do nothing once the record is gone. Killing just marks a record
 * dead; update erases it at the end of its pass.
 */
#include "engine/anim/Tween.h"

#include <algorithm>
#include <vector>

#include "engine/anim/AnimSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

namespace detail {
struct TweenData {
    Ref<Object> target;
    // elapsed runs from the first counted update and includes the delay, so progress is (elapsed -
    // delay) / duration.
    float duration = 0, delay = 0, elapsed = 0;
    Ease ease = Ease::Linear;
    bool unscaled = false;
    bool started = false;
    bool dead = false;
    long createdFrame = 0;
    std::function<std::function<void(float)>()> start;
    std::function<void(float)> apply;
    std::function<void()> complete;
};
}  // namespace detail

namespace {
std::vector<std::shared_ptr<detail::TweenData>>& tweens() {
    static std::vector<std::shared_ptr<detail::TweenData>> list;
    return list;
}

// Returns b itself at k >= 1, because a + (b - a) * k can miss b by a rounding error. Below that
// it is linear: mix(2, 6, 0.25) gives 3.
template <class T>
T mix(T a, T b, float k) {
    return k >= 1 ? b : a + (b - a) * k;
}

TweenHandle refuse(const char* what) {
    Log::warning(std::string("Tween::") + what + ": no target; nothing is tweened");
    return {};
}
}  // namespace

// Ignored once started, because update subtracts the delay on every pass and a late change would
// make the progress jump. Negative delays become 0.
TweenHandle& TweenHandle::delay(float seconds) {
    if (auto d = data_.lock(); d && !d->started) d->delay = std::max(seconds, 0.f);
    return *this;
}
TweenHandle& TweenHandle::ease(Ease e) {
    if (auto d = data_.lock()) d->ease = e;
    return *this;
}
TweenHandle& TweenHandle::onComplete(std::function<void()> fn) {
    if (auto d = data_.lock()) d->complete = std::move(fn);
    return *this;
}
TweenHandle& TweenHandle::unscaled(bool on) {
    if (auto d = data_.lock()) d->unscaled = on;
    return *this;
}
void TweenHandle::kill() {
    if (auto d = data_.lock()) d->dead = true;
}
bool TweenHandle::active() const {
    auto d = data_.lock();
    return d && !d->dead && d->target;
}

// A destroyed object is refused just like null. The start function does not run here but on the
// first counted update that reaches the delay; createdFrame keeps the current frame's time out of
// the count.
TweenHandle Tween::Custom(Object* target, float duration, std::function<std::function<void(float)>()> start) {
    if (!target || target->destroyed()) return refuse("Custom");
    if (Engine::Exists()) AnimSystem::Install(Engine::Get());
    auto d = std::make_shared<detail::TweenData>();
    d->target = target;
    d->duration = std::max(duration, 0.f);
    d->createdFrame = Time::frameCount();
    d->start = std::move(start);
    tweens().push_back(d);
    return TweenHandle(d);
}

// The null check comes before Custom so that the warning names this method. Reading `from` inside
// the outer function is what puts off the choice of starting point until the delay is over.
TweenHandle Tween::MoveLocal(GameObject* target, Vec3 to, float duration) {
    if (!target) return refuse("MoveLocal");
    Ref<GameObject> ref(target);
    return Custom(target, duration, [ref, to]() -> std::function<void(float)> {
        Vec3 from = ref->transform().localPosition();
        return [ref, from, to](float k) { ref->transform().setLocalPosition(mix(from, to, k)); };
    });
}

TweenHandle Tween::MoveAnchored(GameObject* target, Vec2 to, float duration) {
    if (!target) return refuse("MoveAnchored");
    Ref<GameObject> ref(target);
    return Custom(target, duration, [ref, to]() -> std::function<void(float)> {
        Vec2 from = ref->transform().anchoredPosition();
        return [ref, from, to](float k) { ref->transform().setAnchoredPosition(mix(from, to, k)); };
    });
}

TweenHandle Tween::Scale(GameObject* target, Vec3 to, float duration) {
    if (!target) return refuse("Scale");
    Ref<GameObject> ref(target);
    return Custom(target, duration, [ref, to]() -> std::function<void(float)> {
        Vec3 from = ref->transform().localScale();
        return [ref, from, to](float k) { ref->transform().setLocalScale(mix(from, to, k)); };
    });
}

// Blends the plain numbers and does not look for the shorter way round: from 350 to 10 it turns
// back through 180.
TweenHandle Tween::RotateZ(GameObject* target, float toDegrees, float duration) {
    if (!target) return refuse("RotateZ");
    Ref<GameObject> ref(target);
    return Custom(target, duration, [ref, toDegrees]() -> std::function<void(float)> {
        float from = ref->transform().localRotationZ();
        return [ref, from, toDegrees](float k) { ref->transform().setLocalRotationZ(mix(from, toDegrees, k)); };
    });
}

TweenHandle Tween::Fade(Graphic* target, float toAlpha, float duration) {
    if (!target) return refuse("Fade");
    Ref<Graphic> ref(target);
    return Custom(target, duration, [ref, toAlpha]() -> std::function<void(float)> {
        float from = ref->color().a;
        // Reads the colour again on every step, so changes other code makes to red, green or blue
        // meanwhile survive.
        return [ref, from, toAlpha](float k) { ref->setColor(ref->color().withAlpha(mix(from, toAlpha, k))); };
    });
}

TweenHandle Tween::Fade(CanvasGroup* target, float toAlpha, float duration) {
    if (!target) return refuse("Fade");
    Ref<CanvasGroup> ref(target);
    return Custom(target, duration, [ref, toAlpha]() -> std::function<void(float)> {
        float from = ref->alpha();
        return [ref, from, toAlpha](float k) { ref->setAlpha(mix(from, toAlpha, k)); };
    });
}

TweenHandle Tween::ColorTo(Graphic* target, Color to, float duration) {
    if (!target) return refuse("ColorTo");
    Ref<Graphic> ref(target);
    return Custom(target, duration, [ref, to]() -> std::function<void(float)> {
        Color from = ref->color();
        return [ref, from, to](float k) { ref->setColor(k >= 1 ? to : Color::lerp(from, to, k)); };
    });
}

TweenHandle Tween::Fill(Image* target, float toAmount, float duration) {
    if (!target) return refuse("Fill");
    Ref<Image> ref(target);
    return Custom(target, duration, [ref, toAmount]() -> std::function<void(float)> {
        float from = ref->fillAmount();
        return [ref, from, toAmount](float k) { ref->setFillAmount(mix(from, toAmount, k)); };
    });
}

TweenHandle Tween::Scroll(ScrollRect* target, Vec2 toNormalized, float duration) {
    if (!target) return refuse("Scroll");
    Ref<ScrollRect> ref(target);
    return Custom(target, duration, [ref, toNormalized]() -> std::function<void(float)> {
        Vec2 from = ref->normalizedPosition();
        return [ref, from, toNormalized](float k) { ref->setNormalizedPosition(mix(from, toNormalized, k)); };
    });
}

// Dead records stay in the list until update erases them, so they are skipped to keep them out of
// the count. A null target matches nothing.
int Tween::Kill(const Object* target) {
    int n = 0;
    for (auto& t : tweens())
        if (!t->dead && target && t->target.get() == target) {
            t->dead = true;
            ++n;
        }
    return n;
}

bool Tween::IsTweening(const Object* target) {
    for (auto& t : tweens())
        if (!t->dead && target && t->target.get() == target) return true;
    return false;
}

int Tween::KillAll() {
    int n = 0;
    for (auto& t : tweens())
        if (!t->dead) {
            t->dead = true;
            ++n;
        }
    return n;
}

int Tween::runningCount() {
    return static_cast<int>(std::count_if(tweens().begin(), tweens().end(),
                                          [](const auto& t) { return !t->dead && t->target; }));
}

void TweenSystem::update(float dt, float unscaledDt) {
    auto& list = tweens();
    const long frame = Time::frameCount();
    // Tweens made by a completion handler join from their own first frame on.
    for (size_t i = 0; i < list.size(); ++i) {
        // Held by value because start, apply or a completion handler may create tweens, and the
        // push_back can move the list's storage.
        std::shared_ptr<detail::TweenData> t = list[i];
        if (t->dead) continue;
        if (!t->target) {
            t->dead = true;
            continue;
        }
        if (t->createdFrame == frame) continue;  // starts counting from the next frame
        t->elapsed += t->unscaled ? unscaledDt : dt;
        if (t->elapsed < t->delay) continue;
        if (!t->started) {
            t->started = true;
            t->apply = t->start();
        }
        // Time past the delay counts at once: with delay 0.2, duration 0.5 and elapsed 0.3, p is
        // 0.2. A zero duration jumps straight to the end.
        float p = t->duration > 0 ? (t->elapsed - t->delay) / t->duration : 1.f;
        if (p >= 1) {
            // Marked first, so code run by apply or the handler already sees this tween as
            // finished through active and IsTweening.
            t->dead = true;
            t->apply(1.f);
            if (t->complete && t->target) {
                // Moved out so that a handler calling onComplete on its own handle does not
                // replace the function that is running.
                auto fn = std::move(t->complete);
                fn();
            }
        } else {
            t->apply(EaseValue(t->ease, p));
        }
    }
    std::erase_if(list, [](const auto& t) { return t->dead; });
}

void TweenSystem::reset() { tweens().clear(); }

}  // namespace engine
