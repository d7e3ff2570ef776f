/*
 * Loads the action file's JSON, checks each named entry once with a Reader in check mode, and
 * keeps only the entries that added no problems; actions are built from those kept trees later, on
 * request. The same Reader walk does both the checking at load time and the building, so both
 * follow the same field rules. ActionFile::Impl holds the accepted trees and a per-file cache of
 * actions built at their own durations, guarded by its mutex; stretched builds are made afresh on
 * each call and are not cached. A process-wide shared file, behind a separate mutex, is read from
 * the bundle on first use and backs Action::named.
 */
#include "Platform/SpriteKit/ActionFile.h"

#include <cmath>
#include <filesystem>
#include <cstdint>
#include <map>
#include <mutex>

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Files.h"
#include "Platform/SpriteKit/JsonFields.h"
#include "Platform/SpriteKit/Texture.h"

namespace sk {

using detail::Fields;
using detail::Json;
using detail::Problems;

namespace {

// Reads one action tree. With build == false it only checks the tree (collecting faults);
// with build == true it makes the action, every duration multiplied by `factor`.
class Reader {
public:
    // problems_ is held by reference, so the Problems passed in must outlive the Reader; factor_
    // multiplies every duration, wait range and timePerFrame read, and is 1 in check mode.
    Reader(Problems& problems, bool build, double factor) : problems_(problems), build_(build), factor_(factor) {}

    ActionPtr read(const Json& json, const std::string& where, int depth);

private:
    ActionPtr child(Fields& f, const char* key, int depth);
    std::vector<ActionPtr> list(Fields& f, int depth);
    Problems& problems_;
    bool build_;
    double factor_;
};

// One required number: reported when missing.
std::optional<double> required(Fields& f, const char* key) {
    // An absent key is reported here and gives nullopt; otherwise the result is whatever f.number
    // yields, and callers build only when every required value came back.
    if (!f.has(key)) {
        f.raw(key);
        f.fail("missing field '" + std::string(key) + "'");
        return std::nullopt;
    }
    return f.number(key);
}

// Reads the nested object one level deeper, with a path such as 'Pop'.action. Only absence is
// reported here; a present key of the wrong kind raises no message in this function, and either
// way null comes back.
ActionPtr Reader::child(Fields& f, const char* key, int depth) {
    auto json = f.object(key);
    if (!json) {
        if (!f.has(key)) f.fail("missing field '" + std::string(key) + "'");
        return nullptr;
    }
    return read(*json, f.where() + "." + key, depth + 1);
}

// Each element is read with its index in the path, e.g. 'Pop'.actions[2]. A failed element leaves
// a null in the list, but it has also added a problem, so the enclosing read returns null and no
// composite is built with holes.
std::vector<ActionPtr> Reader::list(Fields& f, int depth) {
    std::vector<ActionPtr> actions;
    auto json = f.array("actions");
    if (!json) {
        if (!f.has("actions")) f.fail("missing field 'actions'");
        return actions;
    }
    for (size_t i = 0; i < json->size(); ++i)
        actions.push_back(read((*json)[i], f.where() + ".actions[" + std::to_string(i) + "]", depth + 1));
    return actions;
}

// Returns null in check mode and whenever this tree or anything below it added a problem. The
// message count is taken before the fields are read and compared at the end, so a fault deep
// inside a child also voids every ancestor.
ActionPtr Reader::read(const Json& json, const std::string& where, int depth) {
    if (!json.is_object()) {
        problems_.add(where, "an action must be an object, not " + detail::describe(json));
        return nullptr;
    }
    // Depth is 0 at an entry's root and grows by one per nesting level; past detail::kMaxDepth the
    // reader stops, which bounds the recursion on deeply nested input.
    if (depth > detail::kMaxDepth) {
        problems_.add(where, "actions are nested too deeply");
        return nullptr;
    }
    Fields f(json, problems_, where);
    auto type = f.string("type");
    if (!type) {
        if (!f.has("type")) f.fail("missing field 'type'");
        return nullptr;
    }
    // Snapshot for the check at the end; every message added after this point, including those
    // from children, fails this action.
    size_t before = problems_.messages().size();
    // Read before the type branch but applied only at the end, after the action was built without
    // problems.
    auto timing = f.choice<TimingMode>("timing", {{"linear", TimingMode::Linear},
                                                  {"easeIn", TimingMode::EaseIn},
                                                  {"easeOut", TimingMode::EaseOut},
                                                  {"easeInEaseOut", TimingMode::EaseInEaseOut}});
    double duration = 0;
    // Reads 'duration' as a non-negative number times factor_; when it is absent or not accepted,
    // duration stays 0 and the action is instant. E.g. duration 0.2 with factor 2.5 gives 0.5 s.
    auto timed = [&] {
        if (auto d = f.nonNegative("duration")) duration = *d * factor_;
    };

    ActionPtr action;
    bool known = true;
    const std::string& t = *type;
    if (t == "sequence" || t == "group") {
        // All children are read even in check mode, so every child is checked at load time.
        auto actions = list(f, depth);
        if (build_) action = t == "sequence" ? Action::sequence(actions) : Action::group(actions);
    } else if (t == "repeat") {
        auto inner = child(f, "action", depth);
        auto count = f.integer("count");
        if (!f.has("count")) f.fail("missing field 'count'");
        if (count && *count < 0) f.fail("field 'count' must not be negative");
        // Counts above INT32_MAX are clamped so the narrowing to int cannot wrap.
        if (build_ && inner && count) action = Action::repeat(inner, int(std::min<int64_t>(*count, INT32_MAX)));
    } else if (t == "repeatForever") {
        auto inner = child(f, "action", depth);
        if (build_ && inner) action = Action::repeatForever(inner);
    } else if (t == "wait") {
        timed();
        auto range = f.nonNegative("range");
        // The random range is scaled by the same factor as the duration, so a stretched wait keeps
        // its spread in proportion.
        if (build_) action = range ? Action::waitWithRange(duration, *range * factor_) : Action::wait(duration);
    } else if (t == "moveBy") {
        timed();
        auto x = f.number("x"), y = f.number("y");
        // Both offsets are optional and default to 0; moveTo below requires both.
        if (build_) action = Action::moveBy(x.value_or(0), y.value_or(0), duration);
    } else if (t == "moveTo") {
        timed();
        auto x = required(f, "x"), y = required(f, "y");
        if (build_ && x && y) action = Action::moveTo({*x, *y}, duration);
    } else if (t == "moveToX" || t == "scaleXTo") {
        timed();
        auto x = required(f, "x");
        if (build_ && x) action = t == "moveToX" ? Action::moveToX(*x, duration) : Action::scaleXTo(*x, duration);
    } else if (t == "moveToY" || t == "scaleYTo") {
        timed();
        auto y = required(f, "y");
        if (build_ && y) action = t == "moveToY" ? Action::moveToY(*y, duration) : Action::scaleYTo(*y, duration);
    } else if (t == "rotateBy" || t == "rotateTo") {
        timed();
        auto angle = required(f, "angle");
        if (build_ && angle)
            action = t == "rotateBy" ? Action::rotateByAngle(*angle, duration) : Action::rotateToAngle(*angle, duration);
    } else if (t == "scaleTo") {
        timed();
        // A present 'scale' takes precedence; only without it are separate x and y read, and both
        // are then required.
        if (f.has("scale")) {
            auto s = f.number("scale");
            if (build_ && s) action = Action::scaleTo(*s, duration);
        } else {
            auto x = required(f, "x"), y = required(f, "y");
            if (build_ && x && y) action = Action::scaleXYTo(*x, *y, duration);
        }
    } else if (t == "scaleBy") {
        timed();
        auto s = required(f, "scale");
        if (build_ && s) action = Action::scaleBy(*s, duration);
    } else if (t == "resizeToWidth" || t == "resizeToHeight") {
        timed();
        // The same branch serves both types; the key names the field that is read and reported.
        const char* key = t == "resizeToWidth" ? "width" : "height";
        auto v = required(f, key);
        if (v && *v < 0) f.fail("field '" + std::string(key) + "' must not be negative");
        if (build_ && v)
            action = t == "resizeToWidth" ? Action::resizeToWidth(*v, duration) : Action::resizeToHeight(*v, duration);
    } else if (t == "fadeIn" || t == "fadeOut") {
        timed();
        if (build_) action = t == "fadeIn" ? Action::fadeIn(duration) : Action::fadeOut(duration);
    } else if (t == "fadeAlphaTo" || t == "fadeAlphaBy") {
        timed();
        auto a = required(f, "alpha");
        if (build_ && a) action = t == "fadeAlphaTo" ? Action::fadeAlphaTo(*a, duration) : Action::fadeAlphaBy(*a, duration);
    } else if (t == "colorize") {
        timed();
        auto color = f.color("color");
        if (!f.has("color")) f.fail("missing field 'color'");
        auto blend = f.number("blendFactor");
        // A missing blendFactor means a full blend of 1.
        if (build_ && color) action = Action::colorize(*color, blend.value_or(1), duration);
    } else if (t == "setTexture") {
        auto name = f.string("texture");
        if (!f.has("texture")) f.fail("missing field 'texture'");
        auto resize = f.boolean("resize");
        // Texture names are resolved only when building, so the check at load time does not look
        // textures up.
        if (build_ && name) action = Action::setTexture(Texture::named(*name), resize.value_or(false));
    } else if (t == "animate") {
        auto names = f.strings("textures");
        if (!f.has("textures")) f.fail("missing field 'textures'");
        auto perFrame = f.nonNegative("timePerFrame");
        if (!f.has("timePerFrame")) f.fail("missing field 'timePerFrame'");
        auto resize = f.boolean("resize"), restore = f.boolean("restore");
        if (build_ && names && perFrame) {
            std::vector<TexturePtr> textures;
            for (const auto& n : *names) textures.push_back(Texture::named(n));
            // Scaling timePerFrame by factor_ stretches an animation with the rest; this type
            // reads no 'duration' field.
            action = Action::animateWithTextures(textures, *perFrame * factor_, resize.value_or(false),
                                                 restore.value_or(false));
        }
    } else if (t == "speedTo") {
        timed();
        auto s = required(f, "speed");
        if (build_ && s) action = Action::speedTo(*s, duration);
    } else if (t == "hide" || t == "unhide" || t == "removeFromParent") {
        if (build_) action = t == "hide" ? Action::hide() : t == "unhide" ? Action::unhide() : Action::removeFromParent();
    } else {
        known = false;
        // Unknown types set known to false, so the field check below is skipped and the type is
        // reported just once.
        f.fail("unknown action type '" + t + "'");
    }
    // Runs after the type branch, once every field used by this type has been read.
    if (known) f.rejectUnknown();
    if (problems_.messages().size() != before) return nullptr;
    // Linear is the default, so it is not applied again; any other mode wraps the built action in
    // a modified copy.
    if (action && timing && *timing != TimingMode::Linear) action = action->withTimingMode(*timing);
    return action;
}

// Function-local statics start on first call, and that start is thread-safe, so the shared file
// and its lock exist before any use at static-init time.
std::mutex& sharedMutex() {
    static std::mutex m;
    return m;
}
std::shared_ptr<const ActionFile>& sharedFile() {
    static std::shared_ptr<const ActionFile> file;
    return file;
}

} // namespace

// entries is filled once in fromString and never changed afterwards; built is a lazy cache filled
// by action() under mutex.
struct ActionFile::Impl {
    std::string fileLabel;
    std::map<std::string, Json> entries;  // only entries that passed the check
    mutable std::mutex mutex;
    mutable std::map<std::string, ActionPtr> built;

    // Builds a fresh action from a checked tree with its own Problems; the path starts at the bare
    // name, without the quotes used at load time. Returns null for a name that has no accepted
    // entry.
    ActionPtr build(const std::string& name, double factor) const {
        auto it = entries.find(name);
        if (it == entries.end()) return nullptr;
        Problems problems(fileLabel);
        return Reader(problems, true, factor).read(it->second, name, 0);
    }
};

ActionFile::ActionFile(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
ActionFile::~ActionFile() = default;

// Returns a file in every case: a parse failure or a non-object top level leaves it empty. Each
// top-level entry is checked on its own, so a bad entry drops only itself, and every message for
// the file is reported together at the end.
std::shared_ptr<const ActionFile> ActionFile::fromString(const std::string& text, const std::string& fileLabel) {
    auto impl = std::make_unique<Impl>();
    impl->fileLabel = fileLabel;
    Problems problems(fileLabel);
    if (auto json = detail::parseJson(text, problems)) {
        if (!json->is_object()) {
            problems.add("", "the action file must be an object of named actions, not " + detail::describe(*json));
        } else {
            for (auto& [name, tree] : json->items()) {
                size_t before = problems.messages().size();
                Reader(problems, false, 1).read(tree, "'" + name + "'", 0);
                if (problems.messages().size() == before) impl->entries.emplace(name, tree);
            }
        }
    }
    problems.report();
    // The constructor is private, so std::make_shared cannot reach it and new is used directly.
    return std::shared_ptr<const ActionFile>(new ActionFile(std::move(impl)));
}

// The label is the file name alone, e.g. a path ending in /res/Actions.json gives Actions.json. An
// unreadable file is read as an empty object, so it gives an empty set with no messages.
std::shared_ptr<const ActionFile> ActionFile::load(const std::string& path) {
    std::string label = std::filesystem::path(path).filename().string();
    auto text = fnd::Files::readText(path);
    if (!text) return fromString("{}", label);
    return fromString(*text, label);
}

std::shared_ptr<const ActionFile> ActionFile::shared() {
    // The lock spans the whole load, so threads that ask at the same time trigger a single read
    // and all get the same file.
    std::lock_guard lock(sharedMutex());
    auto& file = sharedFile();
    if (!file) {
        auto path = fnd::Bundle::main().pathForResource("Actions", "json");
        // Without a bundled resource the shared file is empty but is still labelled Actions.json.
        file = path ? load(*path) : fromString("{}", "Actions.json");
    }
    return file;
}

// The old file stays alive as long as someone still holds it; a null here makes the next shared()
// read the bundle again.
void ActionFile::setShared(std::shared_ptr<const ActionFile> file) {
    std::lock_guard lock(sharedMutex());
    sharedFile() = std::move(file);
}

// Only non-null results are cached, so a missing name is looked up again each time, which costs
// only a map search because entries holds accepted trees only.
ActionPtr ActionFile::action(const std::string& name) const {
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->built.find(name);
    if (it != impl_->built.end()) return it->second;
    auto action = impl_->build(name, 1);
    if (action) impl_->built.emplace(name, action);
    return action;
}

// Stretches by factor = duration / base->duration, e.g. a 0.3 s entry asked for 0.6 s is rebuilt
// with factor 2. A non-finite or negative request, or a base of zero or endless length, returns
// the cached base unchanged. action(name) takes the same mutex, so the lock must be taken only
// after it returns.
ActionPtr ActionFile::action(const std::string& name, double duration) const {
    auto base = action(name);
    if (!base || !std::isfinite(duration) || duration < 0 || !std::isfinite(base->duration) || base->duration <= 0)
        return base;
    std::lock_guard lock(impl_->mutex);
    // The stretched copy is not cached, since each duration asked for gives a different action.
    return impl_->build(name, duration / base->duration);
}

// Order follows std::map, so the names come back sorted. No lock is needed, because entries never
// changes after construction.
std::vector<std::string> ActionFile::names() const {
    std::vector<std::string> out;
    for (const auto& [name, json] : impl_->entries) out.push_back(name);
    return out;
}

// Both overloads go through the process-wide shared file, so they see whatever setShared installed
// last.
ActionPtr Action::named(const std::string& name) { return ActionFile::shared()->action(name); }

ActionPtr Action::named(const std::string& name, double duration) {
    return ActionFile::shared()->action(name, duration);
}

} // namespace sk
