/*
 * Builds a walled strip of canvas objects and keeps it moving. BuildPhysicsDemo makes the boxes
 * through solid, turns one into a trigger that carries PhysicsDemo, then hands that component its
 * label and the bodies of five stars. From then on trigger entries raise the number in the label,
 * while a routine pushes the stars every 3.5 seconds.
 */
#include "app/scenes/PhysicsDemo.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Contact2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/runtime/Assets.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace mentis {
using namespace engine;

namespace {
// Canvas pixels from the centre: the strip between the tweened star and the Burst button; 840
// pixels wide fits the narrowest phone canvas.
constexpr float kFloorY = -335, kCeilingY = -240, kHalfWidth = 420;

// Sits on the sensor: counts the stars that pass into it and kicks every star up now and then.
class PhysicsDemo : public Behaviour<PhysicsDemo>, public ContactReceiver2D {
public:
    // Filled by BuildPhysicsDemo after this component is added; a star that no longer exists reads
    // as null and is skipped by the kick loop.
    std::vector<Ref<Rigidbody2D>> stars;
    Ref<Label> counter;
    int entered = 0;

    void Start() override { StartRoutine(Kicks()); }
    void OnTriggerEnter2D(Collider2D&) override {
        ++entered;
        if (counter) counter->setText("Sensor: " + std::to_string(entered));
    }

private:
    // Endless loop that waits before its first kick, so the stars pushed after the component was
    // added are in the list by then.
    Routine Kicks() {
        for (int round = 0;; ++round) {
            co_await wait(3.5f);
            for (size_t i = 0; i < stars.size(); ++i)
                if (Rigidbody2D* rb = stars[i].get()) {
                    // Neighbours go opposite ways and swap each round: star 0 goes left in round 0
                    // and right in round 1.
                    float side = (i + round) % 2 ? 1.f : -1.f;
                    rb->AddForce({side * 0.8f, 1.8f}, ForceMode2D::Impulse);
                    rb->AddTorque(side * 0.1f, ForceMode2D::Impulse);
                }
        }
    }
};

// One size serves both the rectangle and its collider, so they cover the same area.
GameObject* solid(const char* name, GameObject* parent, Vec2 pos, Vec2 size) {
    auto* go = GameObject::Create(name, parent);
    go->transform().place({0.5f, 0.5f}, pos, size);
    go->AddComponent<BoxCollider2D>()->setSize(size);
    return go;
}
}  // namespace

void BuildPhysicsDemo(GameObject* canvas) {
    auto* band = GameObject::Create("Physics", canvas);
    band->transform().stretch();
    // Spans -410 to 410, exactly between the inner faces of the 10-pixel walls; its top lies at
    // -330.
    auto* floor = solid("Floor", band, {0, kFloorY}, {2 * kHalfWidth - 20, 10});
    auto* floorImage = floor->AddComponent<Image>();
    floorImage->setSprite(LoadSprite("Sprites/UI/button_green"));
    floorImage->setRaycastTarget(false);
    solid("Ceiling", band, {0, kCeilingY}, {2 * kHalfWidth - 20, 10});
    solid("WallLeft", band, {-kHalfWidth + 5, (kFloorY + kCeilingY) / 2}, {10, kCeilingY - kFloorY});
    solid("WallRight", band, {kHalfWidth - 5, (kFloorY + kCeilingY) / 2}, {10, kCeilingY - kFloorY});

    auto* sensor = solid("Sensor", band, {0, kFloorY + 45}, {2 * kHalfWidth - 20, 10});
    // As a trigger the box reports overlaps without blocking, so stars drop through it to the
    // floor.
    sensor->GetComponent<BoxCollider2D>()->setTrigger(true);
    auto* demo = sensor->AddComponent<PhysicsDemo>();

    auto* counterGo = GameObject::Create("SensorCount", band);
    counterGo->transform().place({0.5f, 0.5f}, {kHalfWidth - 75, kFloorY - 40}, {150, 40});
    auto* counter = counterGo->AddComponent<Label>();
    counter->setText("Sensor: 0");
    counter->setFontSize(24);
    counter->setColor(Color::rgba8(200, 230, 255));
    counter->setAlignment(TextAnchor::MiddleRight);
    counter->setRaycastTarget(false);
    demo->counter = counter;

    for (int i = 0; i < 5; ++i) {
        auto* star = GameObject::Create("Star" + std::to_string(i), band);
        // Centres run from -280 to 280; with a radius of 19 the circles start 6 pixels below the
        // ceiling's underside at -245.
        star->transform().place({0.5f, 0.5f}, {-280.f + 140.f * i, kCeilingY - 30.f}, {40, 40});
        auto* image = star->AddComponent<Image>();
        image->setSprite(LoadSprite("Sprites/UI/icon_star"));
        image->setRaycastTarget(false);
        auto* circle = star->AddComponent<CircleCollider2D>();
        circle->setRadius(19);
        circle->setBounciness(0.45f);
        demo->stars.push_back(star->AddComponent<Rigidbody2D>());
    }
}

}  // namespace mentis
