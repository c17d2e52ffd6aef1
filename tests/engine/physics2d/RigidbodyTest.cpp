// Bodies under gravity, forces, time scale, activation, both-way transform sync, repeatability.
#include <cmath>

#include <box2d/box2d.h>

#include "engine/core/Random.h"
#include "tests/engine/physics2d/PhysicsTestSupport.h"

namespace physics_test {
namespace {

struct FallCase {
    const char* name;
    // Zero is a valid case too: the object must then hang at its starting height.
    float gravityScale;
    bool uiRect;  // canvas pixels instead of world units
};

class FallTest : public PhysicsTest, public ::testing::WithParamInterface<FallCase> {};

// The world integrates velocity first, then position (semi-implicit Euler): after n steps of dt
// the drop is g·dt²·n(n+1)/2, which lies within g·t·dt/2 of the closed form g·t²/2.
TEST_P(FallTest, FollowsTheClosedFormWithinHalfAStep) {
    const FallCase& c = GetParam();
    auto* o = GameObject::Create("Falling");
    if (c.uiRect) o->transform().place({0.5f, 0.5f}, {}, {50, 50});
    // Set after place, which also writes a position and would otherwise undo the starting height.
    o->transform().setPosition({0, 1000, 0});
    auto* rb = o->AddComponent<Rigidbody2D>();
    rb->setGravityScale(c.gravityScale);
    // Fifty steps of 0.02 s make t = 1 s.
    const int n = 50;
    Steps(n);
    float units = c.uiRect ? Physics2D::kPixelsPerMetre : 1.f;
    float g = -9.81f * c.gravityScale, t = n * kStep;
    float closed = 1000 + 0.5f * g * t * t * units;
    // At full gravity the stepped drop is 9.81 × 0.0004 × 1275 = 5.003 and the closed form gives
    // 4.905. The gap of 0.098 equals the bound itself, so the small extra term is needed to absorb
    // rounding.
    EXPECT_NEAR(o->transform().position().y, closed, std::fabs(g) * t * kStep / 2 * units + 1e-3f * units);
    // Velocity is in metres per second even for a canvas rectangle; only the position is scaled to
    // pixels.
    EXPECT_NEAR(rb->velocity().y, g * t, 1e-3f);
    EXPECT_FLOAT_EQ(o->transform().position().x, 0);
}

INSTANTIATE_TEST_SUITE_P(Gravity, FallTest,
                         ::testing::Values(FallCase{"Full", 1, false}, FallCase{"Half", 0.5f, false},
                                           FallCase{"Double", 2, false}, FallCase{"None", 0, false},
                                           FallCase{"UiRect", 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ForcesImpulsesAndTorqueChangeVelocityByTheirMode) {
    // With gravity off, any velocity comes from the forces below. The fixture restores the default
    // afterwards.
    Physics2D::setGravity({0, 0});
    auto* a = Body("Force", {0, 0});
    auto* b = Body("Impulse", {10, 0});
    auto* c = Body("Spin", {20, 0});
    // The boxes are 10 units apart, so they never touch and each result stands alone.
    for (auto* o : {a, b, c}) o->AddComponent<BoxCollider2D>()->setSize({1, 1});
    auto* ra = a->GetComponent<Rigidbody2D>();
    auto* rbI = b->GetComponent<Rigidbody2D>();
    auto* rc = c->GetComponent<Rigidbody2D>();
    ra->setMass(2);
    ra->AddForce({100, 0});                    // over one step: 100 × 0.02 / 2
    rbI->AddForce({3, 4}, ForceMode2D::Impulse);  // at once: 3,4 / 1
    // Checked before any step has run: an impulse changes the velocity at once, whereas the plain
    // force above waits for the step.
    EXPECT_NEAR(rbI->velocity().x, 3, 1e-5f);
    rc->AddTorque(1, ForceMode2D::Impulse);   // unit box of mass 1: inertia 1/6
    Steps(1);
    EXPECT_NEAR(ra->velocity().x, 1, 1e-4f);
    EXPECT_NEAR(rbI->velocity().y, 4, 1e-4f);
    // The inertia is (1 + 1) / 12 = 1/6, so an impulse of 1 gives 6 rad/s, about 344 degrees per
    // second, the unit angularVelocity reports.
    EXPECT_NEAR(rc->angularVelocity(), 6 * kRad2Deg, 1.f);
    Steps(4);  // a force lasts one step only
    EXPECT_NEAR(ra->velocity().x, 1, 1e-4f);
    EXPECT_NEAR(c->transform().rotationZ(), rc->body()->GetAngle() * kRad2Deg, 1e-3f);  // written back
    // Five steps at that speed turn the box by roughly 34 degrees.
    EXPECT_GT(c->transform().rotationZ(), 1.f);
}

TEST_F(PhysicsTest, ForceAtAPointOffTheCentreAlsoTurnsTheBody) {
    Physics2D::setGravity({0, 0});
    auto* o = Body("Card", {0, 0});
    o->AddComponent<BoxCollider2D>()->setSize({1, 2});
    auto* rb = o->GetComponent<Rigidbody2D>();
    // The lever arm is (0, -1), so the torque is 0 × 40 - (-1) × 400 = 400, which is positive and
    // thus counter-clockwise.
    rb->AddForceAtPosition({400, 40}, {0, -1});
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, 400 * kStep, 1e-3f);
    EXPECT_GT(rb->angularVelocity(), 0);  // pushed right below the centre: counter-clockwise
}

TEST_F(PhysicsTest, TimeScaleZeroFreezesBodiesAndOneResumesThem) {
    auto* o = Body("Ball", {0, 10});
    auto* rb = o->GetComponent<Rigidbody2D>();
    Steps(10);
    Vec3 at = o->transform().position();
    Vec2 v = rb->velocity();
    Time::setTimeScale(0);
    Steps(30);
    // Exact equality is right here, because no step may run at all while time is stopped.
    EXPECT_EQ(o->transform().position(), at);
    EXPECT_EQ(rb->velocity(), v);
    EXPECT_TRUE(Physics2D::AnyAwakeBody());  // still due to move once time runs again
    Time::setTimeScale(1);
    Steps(1);
    EXPECT_LT(o->transform().position().y, at.y);
}

TEST_F(PhysicsTest, AnInactiveObjectLeavesTheWorldAndComesBackAtRest) {
    auto* o = Body("Ball", {0, 10});
    o->AddComponent<CircleCollider2D>();
    auto* rb = o->GetComponent<Rigidbody2D>();
    Steps(10);
    EXPECT_EQ(Physics2D::bodyCount(), 1);
    float y = o->transform().position().y;
    o->SetActive(false);
    // The body leaves as soon as the object is switched off; no step is needed in between.
    EXPECT_EQ(Physics2D::bodyCount(), 0);
    Steps(20);
    EXPECT_FLOAT_EQ(o->transform().position().y, y);
    o->SetActive(true);
    EXPECT_EQ(Physics2D::bodyCount(), 1);
    // Before it was switched off the ball was falling at about 9.81 × 0.2 = 1.96 m/s, and that
    // speed must not come back with it.
    EXPECT_EQ(rb->velocity(), Vec2{});
    Steps(1);
    EXPECT_LT(o->transform().position().y, y);

    GameObject::Destroy(o);  // and a destroyed object takes its body along
    EXPECT_EQ(Physics2D::bodyCount(), 0);
}

TEST_F(PhysicsTest, ABodyThatIsNotSimulatedStaysPutUntilSwitchedOn) {
    auto* o = Body("Tile", {3, 5});
    o->AddComponent<BoxCollider2D>();
    auto* rb = o->GetComponent<Rigidbody2D>();
    rb->setSimulated(false);
    Steps(10);
    EXPECT_EQ(o->transform().position(), Vec3(3, 5, 0));
    o->transform().setPosition({-2, 7, 0});  // laid out elsewhere meanwhile
    rb->setSimulated(true);
    rb->AddForce({0, 5}, ForceMode2D::Impulse);
    // A single step tells the two starting points apart: from the old place x would still be near
    // 3.
    Steps(1);
    EXPECT_NEAR(o->transform().position().x, -2, 1e-4f);
    EXPECT_GT(o->transform().position().y, 7);  // starts from where the layout left it, upwards
}

TEST_F(PhysicsTest, MovingATransformCarriesItsBodyAlong) {
    auto* ground = Ground(0);
    auto* ball = Body("Ball", {0, 3});
    ball->AddComponent<CircleCollider2D>()->setRadius(0.5f);
    Steps(100);
    EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.05f);  // rests on the ground's top (0.5)
    ground->transform().setPosition({0, -5, 0});             // code moves the static ground
    // The ball may have fallen asleep on the ground, and Box2D does not move sleeping bodies, so
    // it is woken to notice that its support is gone.
    ball->GetComponent<Rigidbody2D>()->WakeUp();
    Steps(100);
    // The ground's top is now at -4.5, and the ball's radius of 0.5 puts its centre at -4.
    EXPECT_NEAR(ball->transform().position().y, -4.0f, 0.05f);
    ball->transform().setPosition({7, 20, 0});  // and a dynamic body is teleported
    Steps(1);
    EXPECT_NEAR(ball->transform().position().x, 7, 1e-4f);
    // One step of falling covers far less than a unit, so anything below 19 would mean the body
    // was not moved to the new height.
    EXPECT_GT(ball->transform().position().y, 19);
}

TEST_F(PhysicsTest, ColliderOnAChildBelongsToTheParentsBody) {
    auto* o = Body("Parent", {0, 5});
    auto* child = GameObject::Create("Foot", o);
    child->transform().setLocalPosition({0, -1, 0});
    auto* col = child->AddComponent<CircleCollider2D>();
    Ground(0);
    Steps(150);
    // The child has no body of its own, so its collider is attached to the one found on the
    // parent.
    EXPECT_EQ(col->attachedRigidbody(), o->GetComponent<Rigidbody2D>());
    EXPECT_NEAR(o->transform().position().y, 2.0f, 0.05f);  // foot (radius 0.5) rests at 1
    EXPECT_NEAR(child->transform().position().y, 1.0f, 0.05f);
}

TEST_F(PhysicsTest, AnyAwakeBodyTellsWhenMotionSettles) {
    EXPECT_FALSE(Physics2D::AnyAwakeBody());
    Ground(0);
    auto* ball = Body("Ball", {0, 2});
    ball->AddComponent<CircleCollider2D>();
    Steps(1);
    EXPECT_TRUE(Physics2D::AnyAwakeBody());
    Steps(300);  // landed, then at rest long enough to sleep
    // The static ground does not count as awake, so one sleeping ball is enough to make the answer
    // false.
    EXPECT_FALSE(Physics2D::AnyAwakeBody());
    auto* belt = Body("Belt", {10, 0}, BodyType2D::Kinematic);
    EXPECT_FALSE(Physics2D::AnyAwakeBody());  // a kinematic body at rest is no change
    belt->GetComponent<Rigidbody2D>()->setVelocity({1, 0});
    // Setting a velocity counts straight away, before the next step.
    EXPECT_TRUE(Physics2D::AnyAwakeBody());
}

// A pile of boxes and balls dropped from seeded places, with a few kicks.
std::vector<Vec3> RunPile() {
    // This runs outside the fixture, so it resets the settings and installs the world itself;
    // otherwise the second run could start from different settings than the first.
    Physics2D::ResetSettings();
    Engine engine;
    Physics2D::Install(engine);
    // A local generator with a fixed seed is used because the shared one is reseeded from the
    // clock whenever an engine starts.
    Random rng(1234);
    auto* g = GameObject::Create("Ground");
    g->AddComponent<BoxCollider2D>()->setSize({30, 1});
    std::vector<GameObject*> bodies;
    for (int i = 0; i < 40; ++i) {
        auto* o = GameObject::Create("B" + std::to_string(i));
        // Inside braces the draws are evaluated left to right, so x always takes the first one; as
        // plain function arguments their order would be unspecified.
        o->transform().setPosition({rng.Range(-5.f, 5.f), rng.Range(2.f, 20.f), 0});
        o->transform().setLocalRotationZ(rng.Range(0.f, 90.f));
        auto* rb = o->AddComponent<Rigidbody2D>();
        // Odd indices become balls and take one draw, even ones become boxes and take two. The
        // choice depends on i alone, so the sequence of draws is the same in both runs.
        if (i % 2) o->AddComponent<CircleCollider2D>()->setRadius(rng.Range(0.2f, 0.6f));
        else o->AddComponent<BoxCollider2D>()->setSize({rng.Range(0.3f, 1.f), rng.Range(0.3f, 1.f)});
        rb->AddForce({rng.Range(-50.f, 50.f), 0});
        bodies.push_back(o);
    }
    // Frames of 1/60 s are shorter than a 0.02 s physics step, so frames and steps do not line up,
    // and that mismatch has to repeat as well.
    for (int f = 0; f < 200; ++f) engine.Tick(1.f / 60.f);
    std::vector<Vec3> out;
    // The third component carries the rotation rather than a depth, so one Vec3 comparison covers
    // place and angle. The values are copied out before the engine is destroyed.
    for (auto* o : bodies) out.push_back({o->transform().position().xy(), o->transform().rotationZ()});
    return out;
}

TEST(PhysicsRepeatability, TheSameRunTwiceGivesTheSamePositions) {
    std::vector<Vec3> first = RunPile(), second = RunPile();
    ASSERT_EQ(first.size(), second.size());
    // Compared without a tolerance, since contacts in a pile amplify even the smallest difference
    // between runs.
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "body " << i;
    // A plain TEST has no TearDown to do this for the tests that follow.
    Physics2D::ResetSettings();
}

}  // namespace
}  // namespace physics_test
