/*
 * Spike and knife base: withImageNamed makes one white at the image's size, and knockOff keeps the
 * base reaction that knocks the flying knife off.
 */
#include "GameItem/Obstacle/ZMStaticObstacle.h"

std::shared_ptr<ZMStaticObstacle> ZMStaticObstacle::withImageNamed(const std::string& name) {
    return withImage<ZMStaticObstacle>(name);
}

void ZMStaticObstacle::knockOff(const std::shared_ptr<ZMObstacle>& knife) { ZMObstacle::knockOff(knife); }
