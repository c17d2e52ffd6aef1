// Trigger and contact notifications: once per pair, after the step, with handlers that create
// and destroy; the layer matrix.
#include <box2d/box2d.h>

#include "tests/engine/physics2d/PhysicsTestSupport.h"

namespace physics_test {
namespace {

using Events = std::vector<std::string>;

// An L of three corners' worth of triangles: several fixtures in one collider.
std::vector<Vec2> LShape() { return {{0, 0}, {2, 0}, {2, 0.5f}, {0.5f, 0.5f}, {0.5f, 2}, {0, 2}}; }

TEST_F(PhysicsTest, ASensorReportsEnterAndExitOncePerPair) {
    auto* zone = GameObject::Create("Zone");
    auto* box = zone->AddComponent<BoxCollider2D>();
    box->setSize({6, 1});
    box->setTrigger(true);
    auto* zoneLog = zone->AddComponent<ContactLog>();

    auto* piece = Body("Piece", {-1, 4});
    auto* poly = piece->AddComponent<PolygonCollider2D>();
    poly->setPoints(LShape());
    auto* pieceLog = piece->AddComponent<ContactLog>();
    Steps(1);
    ASSERT_NE(piece->GetComponent<Rigidbody2D>()->body()->GetFixtureList()->GetNext(), nullptr);  // pieces

    Steps(150);  // falls through the zone and well below it
    EXPECT_EQ(zoneLog->events, (Events{"trigger-enter Piece", "trigger-exit Piece"}));
    EXPECT_EQ(pieceLog->events, (Events{"trigger-enter Zone", "trigger-exit Zone"}));
}

// Destroys whatever lands on it, and drops a fresh ball from above each time (at most twice).
class Crusher : public Behaviour<Crusher>, public ContactReceiver2D {
public:
    int hits = 0;
    void OnCollisionEnter2D(const Collision2D& c) override {
        ++hits;
        GameObject::Destroy(c.otherObject());
        if (hits > 2) return;
        auto* o = GameObject::Create("Ball");
        o->transform().setPosition({0, 3, 0});
        o->AddComponent<Rigidbody2D>();
        o->AddComponent<CircleCollider2D>();
    }
};

TEST_F(PhysicsTest, AHandlerMayDestroyTheOtherBodyAndCreateANewOne) {
    auto* ground = Ground(0);
    auto* log = ground->AddComponent<ContactLog>();  // hears each landing before the crusher acts
    auto* crusher = ground->AddComponent<Crusher>();
    auto* ball = Body("Ball", {0, 3});
    ball->AddComponent<CircleCollider2D>();
    Ref<GameObject> first(ball);
    Steps(200);
    EXPECT_FALSE(first);
    EXPECT_EQ(crusher->hits, 3);
    // A destroyed ball reports no exit, and no notice about it reaches a later handler.
    EXPECT_EQ(log->events, (Events{"collision-enter Ball", "collision-enter Ball", "collision-enter Ball"}));
    EXPECT_EQ(Physics2D::bodyCount(), 1);  // only the ground is left
}

TEST_F(PhysicsTest, ContactsArriveAfterTheStepWithTheStepsPositions) {
    struct Probe : Behaviour<Probe>, ContactReceiver2D {
        float y = 0;
        void OnCollisionEnter2D(const Collision2D& c) override {
            y = transform().position().y;
            normal = c.normal;
            speed = c.relativeVelocity.y;
        }
        Vec2 normal;
        float speed = 0;
    };
    Ground(0);
    auto* ball = Body("Ball", {0, 2});
    ball->AddComponent<CircleCollider2D>()->setRadius(0.5f);
    auto* probe = ball->AddComponent<Probe>();
    Steps(60);
    EXPECT_NEAR(probe->y, 1.0f, 0.1f);
    EXPECT_NEAR(probe->normal.y, -1, 1e-3f);  // from the ball towards the ground
    EXPECT_GT(probe->speed, 1);               // the ground rose towards the falling ball
}

TEST_F(PhysicsTest, DeactivatingAPartnerEndsTheTriggerPair) {
    auto* zone = GameObject::Create("Bubble");
    auto* circle = zone->AddComponent<CircleCollider2D>();
    circle->setRadius(2);
    circle->setTrigger(true);
    auto* player = Body("Player", {0, 0});
    player->GetComponent<Rigidbody2D>()->setGravityScale(0);
    player->AddComponent<CircleCollider2D>()->setRadius(0.3f);
    auto* log = player->AddComponent<ContactLog>();
    Steps(2);
    zone->SetActive(false);
    Steps(2);
    EXPECT_EQ(log->events, (Events{"trigger-enter Bubble", "trigger-exit Bubble"}));
}

TEST_F(PhysicsTest, TheLayerMatrixDecidesWhatCollides) {
    Ground(0);
    auto* ghost = Body("Ghost", {-3, 3});
    ghost->layer = 8;
    ghost->AddComponent<CircleCollider2D>();
    auto* solid = Body("Solid", {3, 3});
    solid->layer = 9;
    solid->AddComponent<CircleCollider2D>();
    Physics2D::IgnoreLayerCollision(8, 0);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(0, 8));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(9, 0));
    Steps(100);
    EXPECT_LT(ghost->transform().position().y, -5);
    EXPECT_NEAR(solid->transform().position().y, 1.0f, 0.05f);
}

}  // namespace
}  // namespace physics_test
