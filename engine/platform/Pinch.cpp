/*
 * Picks the first two unfinished touches from Input's list and compares their ids with the last
 * call's to tell a running pinch from a new one.
 */
#include "engine/platform/Pinch.h"

#include "engine/platform/Input.h"

namespace engine {

const PinchState& PinchReader::Update() {
    const Touch* held[2] = {nullptr, nullptr};
    int n = 0;
    for (const Touch& t : Input::touches()) {
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        held[n++] = &t;
        if (n == 2) break;
    }
    PinchState& s = state_;
    s.began = s.ended = false;
    if (n < 2) {
        if (s.active) s.ended = true;
        s.active = false;
        return s;
    }
    // Order counts: the same fingers listed the other way round are a new pair.
    const bool samePair = s.active && held[0]->fingerId == s.fingerA && held[1]->fingerId == s.fingerB;
    s.a = held[0]->position;
    s.b = held[1]->position;
    s.distance = Vec2::distance(s.a, s.b);
    // Fingers at x 0 and 100 that moved 0 and 20 were 80 apart.
    s.previousDistance = Vec2::distance(s.a - held[0]->deltaPosition, s.b - held[1]->deltaPosition);
    s.midpoint = (s.a + s.b) * 0.5f;
    if (!samePair) {
        s.began = true;
        s.active = true;
        s.fingerA = held[0]->fingerId;
        s.fingerB = held[1]->fingerId;
        s.previousDistance = s.distance;  // no pair a frame ago: no change yet
        s.startDistance = s.distance;
        s.startMidpoint = s.midpoint;
    }
    return s;
}

}  // namespace engine
