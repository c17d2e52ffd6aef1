// Emission counts (bursts, rate, cycles), lifetimes, seeds, simulation spaces, the
// engine-driven path and batched drawing.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "tests/engine/render/RenderTestUtil.h"

using namespace engine;

namespace {

struct ParticleTest : ::testing::Test {
    Engine engine;
    GameObject* go = GameObject::Create("Sparks");
    ParticleSystem* ps = nullptr;

    // A stopped system whose particles outlive the test unless it says otherwise.
    ParticleSystem* make(GameObject* on) {
        auto* p = on->AddComponent<ParticleSystem>();  // plays on switch-on
        // Adding the component already started it, so it is stopped here to let each test set its
        // fields before calling Play.
        p->Stop();
        // With lifetimes of 100 s nothing dies during the short runs, so particleCount equals the
        // number emitted so far.
        p->lifetimeMin = p->lifetimeMax = 100;
        return p;
    }
    void SetUp() override { ps = make(go); }
    // Steps the system directly, without an engine frame, so the test alone decides how much time
    // passes.
    void run(ParticleSystem* p, float dt, int steps) {
        for (int i = 0; i < steps; ++i) p->Simulate(dt);
    }
};

TEST_F(ParticleTest, BurstsFireAtTheirTimesOncePerCycle) {
    ps->duration = 1;
    ps->bursts = {{0, 5}, {0.5f, 3}};
    ps->Play();
    // Counts are running totals. The steps end at 0.25, 0.5, 0.75 and 1.25 s, and the 0.5 s burst
    // appears only in the third row: a step includes its start but not its end.
    struct Step { int steps; int count; } expected[] = {{1, 5}, {1, 5}, {1, 8}, {2, 8}};
    for (auto& s : expected) {
        run(ps, 0.25f, s.steps);
        EXPECT_EQ(ps->particleCount(), s.count);
    }
    EXPECT_FALSE(ps->isPlaying());  // one cycle, not looping
    run(ps, 0.25f, 8);
    EXPECT_EQ(ps->particleCount(), 8);

    auto* loop = make(GameObject::Create("Loop"));
    loop->duration = 1;
    loop->looping = true;
    loop->bursts = {{0, 5}, {0.5f, 3}};
    loop->Play();
    // The burst due at exactly 2.5 s is left for the next step, which gives 15 + 6 = 21 particles.
    run(loop, 0.25f, 10);  // 0 .. 2.5 s: three cycles begin, two reach their 0.5 s burst
    EXPECT_EQ(loop->particleCount(), 3 * 5 + 2 * 3);
    // One long step must not skip or merge bursts: 3 + 5 + 3 + 5 = 16 are added, and the one due
    // at 4.5 s waits.
    loop->Simulate(2.f);  // 2.5 .. 4.5 s in one step: bursts at 2.5, 3, 3.5 and 4 s
    EXPECT_EQ(loop->particleCount(), 21 + 16);
}

TEST_F(ParticleTest, RateEmitsItsCountOverTimeUntilTheCycleEnds) {
    ps->duration = 2;
    ps->rateOverTime = 10;
    ps->Play();
    // Eight steps make exactly 1 s, hence 10 particles. The step sizes are powers of two, so the
    // sums carry no rounding error.
    run(ps, 0.125f, 8);
    EXPECT_EQ(ps->particleCount(), 10);
    // Each step is worth 0.3125 of a particle; after 1.125 s the total is 11.25, of which 11 are
    // whole.
    run(ps, 0.03125f, 4);
    EXPECT_EQ(ps->particleCount(), 11);  // fractions carry over between frames
    // These 2.5 s run past the end of the 2 s cycle, so emission stops at 2 × 10 = 20.
    run(ps, 0.125f, 20);
    EXPECT_EQ(ps->particleCount(), 20);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleTest, EveryParticleDiesWithinItsLifetimeRange) {
    ps->lifetimeMin = 0.5f;
    ps->lifetimeMax = 1.0f;
    ps->bursts = {{0, 50}};
    ps->Play();
    // The burst is born in this step and starts ageing with the next one, which is why the ages
    // below leave it out.
    ps->Simulate(0.05f);
    for (auto& p : ps->particles()) {
        EXPECT_GE(p.lifetime, 0.5f);
        EXPECT_LE(p.lifetime, 1.0f);
    }
    run(ps, 0.05f, 9);  // 0.45 s after birth: none is due yet
    EXPECT_EQ(ps->particleCount(), 50);
    // The particles are now 0.7 s old, inside the 0.5 to 1 s range, so some have died and some
    // have not.
    run(ps, 0.05f, 5);
    EXPECT_GT(ps->particleCount(), 0);
    EXPECT_LT(ps->particleCount(), 50);
    run(ps, 0.05f, 7);  // past the longest lifetime
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isAlive());
}

TEST_F(ParticleTest, SameSeedGivesTheSameParticlesAndAnotherSeedDoesNot) {
    auto configure = [](ParticleSystem* p, int32_t seed) {
        p->randomSeed = seed;
        p->bursts = {{0, 20}};
        p->rateOverTime = 30;
        p->speedMin = 1, p->speedMax = 5;
        p->sizeMin = 0.1f, p->sizeMax = 0.4f;
        p->emitRadius = 2;
        p->gravity = {0, -9.8f};
        p->Play();
        // Half a second of emission adds about 15 particles from the rate to the 20 of the burst.
        for (int i = 0; i < 30; ++i) p->Simulate(1 / 60.f);
    };
    auto* a = make(GameObject::Create("A"));
    auto* b = make(GameObject::Create("B"));
    auto* c = make(GameObject::Create("C"));
    configure(a, 42);
    configure(b, 42);
    configure(c, 43);
    // The loop below indexes b by a's count, so unequal counts must end the test first.
    ASSERT_EQ(a->particleCount(), b->particleCount());
    // Starting from the count comparison keeps c from being indexed past its end; the position
    // check then runs only while the two still agree.
    bool sameAsC = a->particleCount() == c->particleCount();
    for (int i = 0; i < a->particleCount(); ++i) {
        const Particle &p = a->particles()[i], &q = b->particles()[i];
        EXPECT_EQ(p.position, q.position);
        EXPECT_EQ(p.velocity, q.velocity);
        EXPECT_EQ(p.size, q.size);
        if (sameAsC && p.position != c->particles()[i].position) sameAsC = false;
    }
    EXPECT_FALSE(sameAsC);

    // Without clearing, particles of the first run would remain in front and index 3 would not
    // belong to the replay.
    a->StopAndClear();
    configure(a, 42);  // a replay with the same seed repeats itself
    EXPECT_EQ(a->particles()[3].velocity, b->particles()[3].velocity);
}

TEST_F(ParticleTest, WorldParticlesStayWhereEmittedAndLocalOnesFollowTheEmitter) {
    auto* localGo = GameObject::Create("Local");
    auto* local = make(localGo);
    for (auto* p : {ps, local}) {
        p->speedMin = p->speedMax = 2;
        p->spreadAngle = 0;  // straight up
        p->bursts = {{0, 1}};
        p->Play();
    }
    // Setting the space after Play is early enough, because the particle is only emitted by the
    // first Simulate below.
    local->simulationSpace = SimulationSpace::Local;
    go->transform().setLocalPosition({10, 0, 0});
    localGo->transform().setLocalPosition({10, 0, 0});
    ps->Simulate(0.25f);
    local->Simulate(0.25f);
    go->transform().setLocalPosition({50, 0, 0});
    localGo->transform().setLocalPosition({50, 0, 0});
    // The particle was born in the previous step, so only this one moves it: 2 units/s × 0.5 s = 1
    // unit up. The world particle keeps x = 10 from its birth, while the local one is carried to x
    // = 50.
    ps->Simulate(0.5f);
    local->Simulate(0.5f);
    EXPECT_EQ(ps->worldPosition(ps->particles()[0]), Vec2(10, 1));
    EXPECT_EQ(local->worldPosition(local->particles()[0]), Vec2(50, 1));
}

TEST_F(ParticleTest, SizeAndColourFollowTheirLifeCurves) {
    ps->lifetimeMin = ps->lifetimeMax = 1;
    ps->sizeMin = ps->sizeMax = 2;
    ps->startSizeMultiplier = 1.5f;
    ps->setSizeOverLife(1, 0);
    ps->startColor = Color(1, 0.5f, 0, 1);
    ps->colorOverLifeEnd = Color(1, 1, 1, 0);
    ps->bursts = {{0, 1}};
    ps->Play();
    ps->Simulate(0.25f);
    // Half of the 1 s life has passed after this step. The size is 2 × 1.5 = 3 times the curve's
    // 0.5, and the alpha is halfway from 1 to 0, while the white end colour leaves red, green and
    // blue alone.
    ps->Simulate(0.5f);
    const Particle& p = ps->particles()[0];
    EXPECT_FLOAT_EQ(ps->currentSize(p), 3 * 0.5f);
    EXPECT_EQ(ps->currentColor(p), Color(1, 0.5f, 0, 0.5f));
}

TEST_F(ParticleTest, SwitchingOnPlaysOnScaledTimeAndSwitchingOffClears) {
    // The object is switched off first so that switching it on starts a run with the settings made
    // in between.
    go->SetActive(false);
    ps->playOnAwake = true;
    ps->bursts = {{0, 4}};
    ps->rateOverTime = 8;
    ps->duration = 10;
    go->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    engine.Tick(0.25f);
    // The burst gives 4 and the rate gives 8 × 0.25 = 2.
    EXPECT_EQ(ps->particleCount(), 4 + 2);
    Time::setTimeScale(0);
    engine.Tick(0.25f);
    EXPECT_EQ(ps->particleCount(), 6);
    Time::setTimeScale(1);
    go->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    go->SetActive(true);
    engine.Tick(0.125f);
    // Switching on again starts a new run from time 0: the burst fires once more and the rate adds
    // 8 × 0.125 = 1.
    EXPECT_EQ(ps->particleCount(), 4 + 1);
}

struct ParticleDrawTest : engine::test::HeadlessRenderer {
    Engine engine;
};

TEST_F(ParticleDrawTest, DrawsAllParticlesInOneBatchWhereTheyAre) {
    auto* ps = GameObject::Create("P")->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->speedMin = ps->speedMax = 0;
    ps->sizeMin = ps->sizeMax = 20;
    ps->emitRadius = 300;
    ps->lifetimeMin = ps->lifetimeMax = 10;
    ps->startColor = Color(1, 0, 0, 1);
    ps->bursts = {{0, 40}};
    ps->Play();
    ps->Simulate(0.1f);
    r().beginFrame(Color::black());
    const float height = r().logicalSize().y;
    // Moves the world origin to x = 540 at half the height and flips y, since world y grows
    // upwards and logical y downwards: (10, 100) becomes (550, height / 2 - 100).
    auto toLogical = [height](Vec2 w) { return Vec2(540 + w.x, height / 2 - w.y); };
    ps->draw(r(), toLogical, 1);
    EXPECT_EQ(r().frameStats().drawCalls, 1);
    // Each particle costs 12 triangles, so 40 of them make 480 in the single draw call.
    EXPECT_EQ(r().frameStats().triangles, 40 * 12);
    grab();
    // Any particle would do for the sample: all are the same opaque red, so an overlap with a
    // neighbour does not change the pixel.
    Vec2 c = toLogical(ps->worldPosition(ps->particles()[7]));
    EXPECT_TRUE(engine::test::near(at(int(c.x), int(c.y)), {255, 0, 0, 255}));
}

}  // namespace
