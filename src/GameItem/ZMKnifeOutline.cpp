/*
 * Loads the knives' physics outlines from a bundled JSON file into a table indexed by knife raw
 * value, and turns a row into physics bodies. table() reads the file once, on first use. A knife
 * missing from the file, or with a malformed row, keeps an empty row. physicsBodies looks up the
 * row through forKnife and builds one closed polygon body per outline, shifted by the anchor
 * offset.
 */
#include "GameItem/ZMKnifeOutline.h"

#include <cmath>
#include <optional>

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/EventLog.h"
#include "Platform/Foundation/Json.h"
#include "Platform/SpriteKit/Path.h"
#include "Platform/SpriteKit/PhysicsBody.h"

namespace {

// [[x, y], ...] with 3...23 finite points.
std::optional<std::vector<sk::Point>> outline(const fnd::Value& value) {
    // A point count outside minPoints...maxPoints rejects the whole outline rather than trimming
    // it.
    auto array = value.asArray();
    if (!value.isArray() || !array || array->size() < ZMKnifeOutline::minPoints ||
        array->size() > ZMKnifeOutline::maxPoints)
        return std::nullopt;
    std::vector<sk::Point> points;
    for (const auto& p : *array) {
        auto xy = p.asArray();
        if (!p.isArray() || !xy || xy->size() != 2) return std::nullopt;
        const fnd::Value &x = (*xy)[0], &y = (*xy)[1];
        // Integers and doubles are both read through asDouble. Any other type rejects the outline.
        if (!(x.isInteger() || x.isDouble()) || !(y.isInteger() || y.isDouble())) return std::nullopt;
        sk::Point point(*x.asDouble(), *y.asDouble());
        // A NaN or infinite coordinate rejects the outline.
        if (!std::isfinite(point.x) || !std::isfinite(point.y)) return std::nullopt;
        points.push_back(point);
    }
    return points;
}

std::vector<ZMKnifeOutline> loadTable() {
    // One default row per knife, so a knife absent from the file gets empty outlines and indexing
    // by raw value stays in range.
    std::vector<ZMKnifeOutline> rows(size_t(ZMKnifeType::caseCount()));
    auto path = fnd::Bundle::main().pathForResource("KnifeOutlines", "json", "Data");
    std::string error;
    // A missing path and an unreadable file both end here. The error text stays empty when there
    // was no path.
    auto root = path ? fnd::Json::readFile(*path, &error) : std::nullopt;
    if (!root || !root->isDictionary()) {
        fnd::consoleLog("Knife outlines missing or unreadable: Data/KnifeOutlines.json " + error);
        return rows;
    }
    // The dictionary key is used only in log messages, and the row's index field picks the knife.
    // When two rows share an index, the one visited last wins.
    for (const auto& [name, row] : *root->asDictionary()) {
        auto index = row["index"].isInteger() ? row["index"].asInt() : std::nullopt;
        // initRawValue rejects indices outside the knife range, so such a row is logged and
        // skipped instead of written out of bounds.
        auto knife = index ? ZMKnifeType::initRawValue(*index) : std::nullopt;
        auto blade = outline(row["blade"]);
        auto main = outline(row["main"]);
        // A row needs both outlines, so one bad outline drops the whole row.
        if (!knife || !blade || !main) {
            fnd::consoleLog("Knife outline skipped: " + name);
            continue;
        }
        rows[size_t(knife->rawValue())] = {std::move(*blade), std::move(*main)};
    }
    return rows;
}

// Subtracts the anchor offset, so points measured from the image's lower-left corner become
// relative to the node's anchor. Example: (50, 10) with offset (25, 100) becomes (25, -90). An
// empty outline gives a null body.
std::shared_ptr<sk::PhysicsBody> bodyFromOutline(const std::vector<sk::Point>& points, double dx, double dy) {
    if (points.empty()) return nullptr;
    sk::Path path;
    path.moveTo({points[0].x - dx, points[0].y - dy});
    for (size_t i = 1; i < points.size(); ++i) path.lineTo({points[i].x - dx, points[i].y - dy});
    path.close();
    return sk::PhysicsBody::polygon(path);
}

} // namespace

const std::vector<ZMKnifeOutline>& ZMKnifeOutline::table() {
    // Built on the first call. Later calls share the same rows, including the empty rows left by a
    // failed load.
    static const std::vector<ZMKnifeOutline> rows = loadTable();
    return rows;
}

// Indexes without a check, relying on the table holding caseCount rows as loadTable builds it.
const ZMKnifeOutline& ZMKnifeOutline::forKnife(ZMKnifeType knife) { return table()[size_t(knife.rawValue())]; }

std::pair<std::shared_ptr<sk::PhysicsBody>, std::shared_ptr<sk::PhysicsBody>> ZMKnifeType::physicsBodies(
    double anchorOffsetX, double anchorOffsetY) const {
    const auto& row = ZMKnifeOutline::forKnife(*this);
    // If either outline is empty, both bodies are null, never just one.
    if (row.isEmpty()) return {nullptr, nullptr};
    return {bodyFromOutline(row.blade, anchorOffsetX, anchorOffsetY),
            bodyFromOutline(row.main, anchorOffsetX, anchorOffsetY)};
}
