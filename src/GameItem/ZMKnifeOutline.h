#pragma once
#include <vector>

#include "GameItem/ZMKnifeType.h"
#include "Platform/Core/Geometry.h"

// The two physics outlines of a knife: the blade, which touches things while the knife flies,
// and the main outline of the handle end, which later knives can run into. Points are whole
// image points, origin at the image's lower-left corner, y up, counter-clockwise, closed back to
// the first point. The table comes from the bundle's Data/KnifeOutlines.json, which is made from
// the same polygons that draw the knives.
struct ZMKnifeOutline {
    std::vector<sk::Point> blade;
    std::vector<sk::Point> main;

    bool isEmpty() const { return blade.empty() || main.empty(); }

    // The row of a knife; empty outlines when the data has none for it.
    static const ZMKnifeOutline& forKnife(ZMKnifeType knife);
    // All rows by raw value, loaded once. A missing or malformed file, or a malformed row,
    // prints one console line; the rows concerned stay empty.
    static const std::vector<ZMKnifeOutline>& table();
    // Points per outline the physics layer takes.
    static constexpr size_t minPoints = 3, maxPoints = 23;
};
