#pragma once
// The 2D physics row of `bench`: CPU time per step of a pile of colliding bodies.
namespace bench {

// Builds `bodies` bodies in a closed box in the current scene, lets them pile up, measures `steps`
// fixed steps and removes them again. Returns milliseconds of CPU per step.
double PhysicsPileStepMs(int bodies, int steps);

}  // namespace bench
