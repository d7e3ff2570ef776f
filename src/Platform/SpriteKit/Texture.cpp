#include "Platform/SpriteKit/Texture.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/EventLog.h"
#include "Platform/Foundation/Json.h"
#include "Platform/SpriteKit/BitmapLabelNode.h"
#include "Platform/SpriteKit/EmitterNode.h"
#include "Platform/SpriteKit/SceneLoader.h"
#include "Platform/SpriteKit/SpriteNode.h"

namespace sk {

namespace {

constexpr double kBundleScale = 2.0;  // generated images hold two pixels per point

struct NamedCache {
    std::mutex mutex;
    std::unordered_map<std::string, TexturePtr> textures;
};

NamedCache& namedCache() {
    static NamedCache cache;
    return cache;
}

std::string stripPngExtension(const std::string& name) {
    constexpr std::string_view ext = ".png";
    if (name.size() > ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0)
        return name.substr(0, name.size() - ext.size());
    return name;
}

// Width and height from a PNG file's header; nothing when it is not one or is over the bound.
std::optional<std::pair<int, int>> pngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    uint8_t head[24];
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return std::nullopt;
    auto size = fnd::pngHeaderSize(head, sizeof head);
    if (!size || size->first > fnd::kMaxImageSide || size->second > fnd::kMaxImageSide) return std::nullopt;
    return size;
}

// The pixels of a PNG file, decoded when first needed: only its header is read here. Null
// when the file is not a PNG of a size the decoder takes.
std::shared_ptr<const TextureSource> pngFileSource(const std::string& path, const std::string& name) {
    auto size = pngSize(path);
    if (!size) return nullptr;
    return TextureSource::onDemand(size->first, size->second, name, [path] { return fnd::Image::readPNG(path); });
}

bool allOpaque(const fnd::Image& image) {
    for (size_t i = 3; i < image.rgba.size(); i += 4)
        if (image.rgba[i] != 255) return false;
    return !image.rgba.empty();
}

uint64_t nextSourceId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

} // namespace

// ---- TextureSource

struct TextureSource::State {
    std::mutex mutex;
    std::condition_variable made;
    Decoder decode;                          // null: pixels made in code, never released
    std::shared_ptr<const fnd::Image> image; // null while not in memory
    bool decoding = false;                   // a thread is running `decode`
    bool queued = false;                     // a worker task is on its way
    bool wanted = false;                     // the queued task must make the pixels (not just warm them)
    bool failed = false;
    uint64_t decodes = 0;                    // decodes finished so far
    std::atomic<uint64_t> lastUse{0};
    std::atomic<int> frameUses{0};           // FrameUse sets that count this source: never released for the budget
    std::atomic<int> keptUses{0};            // Kept sets that hold this source: released for the budget last
    std::atomic<uint64_t> keptRank{0};       // when it was last kept: the last kept goes first
    std::atomic<bool> opaque{false};         // every pixel's alpha is 255 (known once made)
    std::string name;
    std::shared_ptr<const TextureSource> halved;  // made on first request
    // A filtered source's base and filter (see TextureSource::filtered); null otherwise.
    std::shared_ptr<const TextureSource> filterBase;
    std::shared_ptr<const Filter> filter;
    std::string filterSuffix;
};

namespace {

// The on-demand sources whose pixels are in memory, with their bytes.
struct Residency {
    std::mutex mutex;
    std::vector<std::pair<std::weak_ptr<TextureSource::State>, size_t>> resident;
    size_t bytes = 0;
    size_t reserved = 0;  // bytes of the warming decodes on their way (see TextureSource::warm)
    size_t budget = TextureSource::kDefaultMemoryBudget;
    std::atomic<uint64_t> clock{0};
    bool saidOverBudget = false;  // the console heard that the pixels in use exceed the budget
};

// Never destroyed: sources in other static caches release their pixels through it at exit.
Residency& residency() {
    static Residency* r = new Residency;
    return *r;
}

} // namespace

TextureSource::TextureSource(Private, uint64_t id, std::string name, int width, int height)
    : id(id), name(std::move(name)), width(std::max(width, 0)), height(std::max(height, 0)),
      state_(std::make_shared<State>()) {}

TextureSource::~TextureSource() {
    if (!state_->decode) return;
    Residency& r = residency();
    std::lock_guard lock(r.mutex);
    for (auto it = r.resident.begin(); it != r.resident.end(); ++it) {
        if (it->first.lock() == state_) {
            r.bytes -= it->second;
            r.resident.erase(it);
            break;
        }
    }
}

std::shared_ptr<const TextureSource> TextureSource::make(fnd::Image image, std::string name) {
    auto source = std::make_shared<TextureSource>(Private{}, nextSourceId(), std::move(name), image.width, image.height);
    source->state_->opaque = allOpaque(image);
    if (!image.empty()) source->state_->image = std::make_shared<const fnd::Image>(std::move(image));
    return source;
}

std::shared_ptr<const TextureSource> TextureSource::onDemand(int width, int height, std::string name, Decoder decode) {
    auto source = std::make_shared<TextureSource>(Private{}, nextSourceId(), name, width, height);
    source->state_->decode = decode ? std::move(decode) : Decoder([] { return std::optional<fnd::Image>(); });
    source->state_->name = std::move(name);
    return source;
}

std::shared_ptr<const TextureSource> TextureSource::filtered(std::shared_ptr<const TextureSource> base, std::string suffix,
                                                             Filter filter) {
    auto shared = std::make_shared<const Filter>(std::move(filter));
    auto source = onDemand(base->width, base->height, base->name + suffix, [base, shared]() -> std::optional<fnd::Image> {
        auto pixels = base->pixels();
        if (!pixels) return std::nullopt;
        fnd::Image image;
        image.width = pixels->width;
        image.height = pixels->height;
        fnd::reserveImageBuffer(image.rgba, pixels->rgba.size());
        image.rgba.assign(pixels->rgba.begin(), pixels->rgba.end());
        (*shared)(image);
        return image;
    });
    source->state_->filterBase = std::move(base);
    source->state_->filter = std::move(shared);
    source->state_->filterSuffix = std::move(suffix);
    return source;
}

namespace {

bool drawnByFrames(const TextureSource::State& state) { return state.frameUses.load() > 0; }
bool keptAhead(const TextureSource::State& state) { return state.keptUses.load() > 0; }

// The resident pixels the budget releases next, other than `except`'s: the least recently used
// of those that no frame draws and nothing keeps, else the last kept of those kept ahead (kept
// in the order they are most likely needed); none (the size of the list) when every other one
// is drawn. The caller holds the residency's mutex.
size_t nextToRelease(const Residency& r, const std::shared_ptr<TextureSource::State>& except) {
    size_t plain = r.resident.size(), kept = r.resident.size();
    uint64_t oldestUse = UINT64_MAX, lastKept = 0;
    for (size_t i = 0; i < r.resident.size(); ++i) {
        auto other = r.resident[i].first.lock();
        if (other == except || (other && drawnByFrames(*other))) continue;
        if (other && keptAhead(*other)) {
            if (other->keptRank >= lastKept) {
                lastKept = other->keptRank;
                kept = i;
            }
        } else if (const uint64_t use = other ? other->lastUse.load() : 0; use < oldestUse) {
            oldestUse = use;
            plain = i;
        }
    }
    return plain != r.resident.size() ? plain : kept;
}

// Bytes of the resident pixels other than `except`'s in use: used since `since` (a useClock()
// reading) or drawn by frames. The caller holds the residency's mutex.
size_t bytesInUse(const Residency& r, uint64_t since, const std::shared_ptr<TextureSource::State>& except) {
    size_t inUse = 0;
    for (const auto& [weak, size] : r.resident) {
        auto other = weak.lock();
        if (other && other != except && (other->lastUse > since || drawnByFrames(*other))) inUse += size;
    }
    return inUse;
}

constexpr size_t kMiB = size_t(1) << 20;

// A warming decode: the use clock it warms since, and the bytes it reserved.
struct Warming {
    uint64_t since = 0;
    size_t reserved = 0;
};

// Runs the decoder of `state` (which the caller marked as decoding), stores the result and
// releases other pixels, least recently used first, while over budget. A warming decode
// keeps its pixels only where releasing pixels not used since it began makes room (or where
// they were asked for meanwhile): warming never releases pixels in use, even when several warm
// side by side.
void decodeInto(const std::shared_ptr<TextureSource::State>& state, int width, int height,
                std::optional<Warming> warming = std::nullopt) {
    std::optional<fnd::Image> image = state->decode();
    bool ok = image && image->width == width && image->height == height;
    if (!ok) fnd::consoleLog("Texture '" + state->name + "' could not be decoded");
    std::shared_ptr<const fnd::Image> pixels = ok ? std::make_shared<const fnd::Image>(std::move(*image)) : nullptr;
    if (pixels) state->opaque = allOpaque(*pixels);

    Residency& r = residency();
    std::vector<std::shared_ptr<const fnd::Image>> released;  // freed outside the locks
    {
        std::lock_guard lock(r.mutex);
        if (warming) r.reserved -= warming->reserved;
        const size_t bytes = pixels ? pixels->rgba.size() : 0;
        {
            std::lock_guard stateLock(state->mutex);
            if (pixels && warming && !state->wanted && bytesInUse(r, warming->since, state) + bytes > r.budget)
                released.push_back(std::exchange(pixels, nullptr));  // left unmade until asked for
            state->image = pixels;
            state->failed = !ok;
            state->decoding = false;
            ++state->decodes;
        }
        if (pixels) {
            r.resident.emplace_back(state, bytes);
            r.bytes += bytes;
        }
        while (pixels && r.bytes > r.budget) {
            const size_t oldest = nextToRelease(r, state);
            if (oldest == r.resident.size()) {
                // What is left is drawn: the budget gives way to it.
                if (!std::exchange(r.saidOverBudget, true))
                    fnd::consoleLog("Images in use take " + std::to_string((r.bytes + kMiB - 1) / kMiB) +
                                    " MiB, more than the image budget of " + std::to_string(r.budget / kMiB) +
                                    " MiB: they are kept");
                break;
            }
            if (auto other = r.resident[oldest].first.lock()) {
                std::lock_guard otherLock(other->mutex);
                released.push_back(std::move(other->image));
            }
            r.bytes -= r.resident[oldest].second;
            r.resident.erase(r.resident.begin() + ptrdiff_t(oldest));
        }
    }
    state->made.notify_all();
}

} // namespace

std::shared_ptr<const fnd::Image> TextureSource::pixelsBy(std::chrono::steady_clock::time_point deadline) const {
    if (empty()) return nullptr;
    State& s = *state_;
    s.lastUse = ++residency().clock;
    const bool bounded = deadline != std::chrono::steady_clock::time_point::max();
    std::unique_lock lock(s.mutex);
    if (s.image || !s.decode || s.failed) return s.image;
    if (bounded && !s.decoding) {
        // A bounded wait never decodes here: a worker does while this thread waits.
        s.wanted = true;
        if (!s.queued) {
            lock.unlock();
            prefetch();
            lock.lock();
        }
    } else if (!s.decoding) {
        s.decoding = true;
        lock.unlock();
        decodeInto(state_, width, height);
        lock.lock();
        return s.image;
    }
    s.made.wait_until(lock, deadline, [&] { return s.image || s.failed || (!s.decoding && !s.queued); });
    return s.image;
}

std::shared_ptr<const fnd::Image> TextureSource::pixels() const {
    return pixelsBy(std::chrono::steady_clock::time_point::max());
}

void TextureSource::prefetch() const {
    if (empty()) return;
    uint64_t decodes = 0;
    {
        std::lock_guard lock(state_->mutex);
        state_->wanted = true;
        if (!state_->decode) return;
        // A use even when the pixels are made or on their way: a backdrop decoded while its
        // scene file was read is in use once the scene is presented, and warming keeps it.
        state_->lastUse = ++residency().clock;
        if (state_->image || state_->failed || state_->decoding || state_->queued) return;
        state_->queued = true;
        decodes = state_->decodes;
    }
    fnd::DispatchQueue::global().async([state = state_, w = width, h = height, decodes] {
        {
            std::lock_guard lock(state->mutex);
            state->queued = false;
            // Made by another thread meanwhile (and maybe released again): asked for and done.
            if (state->image || state->failed || state->decoding || state->decodes != decodes) return;
            state->decoding = true;
        }
        decodeInto(state, w, h);
    });
}

void TextureSource::warm(uint64_t since) const {
    if (empty()) return;
    const size_t bytes = size_t(width) * size_t(height) * 4;
    Residency& r = residency();
    {
        std::lock_guard lock(r.mutex);
        std::lock_guard stateLock(state_->mutex);
        if (state_->image || !state_->decode || state_->failed || state_->decoding || state_->queued) return;
        // Room within the budget beside the pixels in use and those that warming on its way
        // will make, in the order asked for (or left unmade until asked for).
        if (bytesInUse(r, since, nullptr) + r.reserved + bytes > r.budget) return;
        r.reserved += bytes;
        state_->queued = true;
        state_->wanted = false;
        state_->lastUse = ++r.clock;  // counts as in use once made, so warming stops at the budget
    }
    fnd::DispatchQueue::global().async([state = state_, w = width, h = height, warming = Warming{since, bytes}] {
        bool decode = false;
        {
            std::lock_guard lock(state->mutex);
            state->queued = false;
            decode = !state->image && !state->failed && !state->decoding;  // else made meanwhile
            if (decode) state->decoding = true;
        }
        if (decode) {
            decodeInto(state, w, h, warming);
            return;
        }
        {
            std::lock_guard lock(residency().mutex);
            residency().reserved -= warming.reserved;
        }
        state->made.notify_all();
    });
}

uint64_t TextureSource::useClock() { return residency().clock.load(); }

namespace {

// `image` at half size, each pixel the mean of the (up to) 2 x 2 it covers, colour weighted by
// alpha so that transparent pixels lend no colour to edges.
fnd::Image halve(const fnd::Image& image) {
    fnd::Image out;
    out.width = std::max(1, image.width / 2);
    out.height = std::max(1, image.height / 2);
    fnd::reserveImageBuffer(out.rgba, size_t(out.width) * size_t(out.height) * 4);
    out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
    const size_t stride = size_t(image.width) * 4;
    for (int y = 0; y < out.height; ++y) {
        const int y0 = std::min(2 * y, image.height - 1), y1 = std::min(2 * y + 1, image.height - 1);
        uint8_t* d = out.rgba.data() + size_t(y) * size_t(out.width) * 4;
        for (int x = 0; x < out.width; ++x, d += 4) {
            const int x0 = std::min(2 * x, image.width - 1), x1 = std::min(2 * x + 1, image.width - 1);
            const uint8_t* p[4] = {&image.rgba[size_t(y0) * stride + size_t(x0) * 4], &image.rgba[size_t(y0) * stride + size_t(x1) * 4],
                                   &image.rgba[size_t(y1) * stride + size_t(x0) * 4], &image.rgba[size_t(y1) * stride + size_t(x1) * 4]};
            unsigned a = p[0][3] + p[1][3] + p[2][3] + p[3][3];
            if (a == 0) {
                std::memset(d, 0, 4);
                continue;
            }
            for (int c = 0; c < 3; ++c)
                d[c] = uint8_t((p[0][c] * p[0][3] + p[1][c] * p[1][3] + p[2][c] * p[2][3] + p[3][c] * p[3][3] + a / 2) / a);
            d[3] = uint8_t((a + 2) / 4);
        }
    }
    return out;
}

} // namespace

std::shared_ptr<const TextureSource> TextureSource::halved() const {
    std::lock_guard lock(state_->mutex);
    if (!state_->halved && state_->filterBase) {
        // The filter of the base's copy: made from that copy, never from the whole image.
        const Filter& filter = *state_->filter;
        state_->halved = filtered(state_->filterBase->halved(), state_->filterSuffix, filter);
    } else if (!state_->halved) {
        std::weak_ptr<const TextureSource> weakBase = shared_from_this();
        state_->halved = onDemand(std::max(1, width / 2), std::max(1, height / 2), name + "#half",
                                  [weakBase]() -> std::optional<fnd::Image> {
            auto base = weakBase.lock();
            if (!base || base->empty()) return std::nullopt;
            std::shared_ptr<const fnd::Image> pixels;
            Decoder decode;
            {
                std::lock_guard baseLock(base->state_->mutex);
                if (base->state_->failed) return std::nullopt;
                pixels = base->state_->image;
                decode = base->state_->decode;
            }
            if (pixels) return halve(*pixels);
            // Not in memory: made for this copy alone, so that a window drawing only the copy
            // never holds (nor counts against the budget) the full-size pixels.
            std::optional<fnd::Image> made = decode ? decode() : std::nullopt;
            if (!made || made->width != base->width || made->height != base->height) return std::nullopt;
            base->state_->opaque = allOpaque(*made);  // known once made, kept or not
            return halve(*made);
        });
    }
    return state_->halved;
}

void TextureSource::release() const {
    if (!state_->decode) return;
    std::shared_ptr<const fnd::Image> released;  // freed outside the locks
    Residency& r = residency();
    std::lock_guard lock(r.mutex);
    for (auto it = r.resident.begin(); it != r.resident.end(); ++it) {
        if (it->first.lock() != state_) continue;
        r.bytes -= it->second;
        r.resident.erase(it);
        break;
    }
    std::lock_guard stateLock(state_->mutex);
    released = std::move(state_->image);
}

bool TextureSource::isResident() const {
    std::lock_guard lock(state_->mutex);
    return state_->image != nullptr;
}

bool TextureSource::isOpaque() const { return state_->opaque; }

bool TextureSource::failed() const {
    std::lock_guard lock(state_->mutex);
    return state_->failed;
}

void TextureSource::setMemoryBudget(size_t bytes) {
    std::lock_guard lock(residency().mutex);
    residency().budget = bytes;
    residency().saidOverBudget = false;
}

size_t TextureSource::memoryBudget() {
    std::lock_guard lock(residency().mutex);
    return residency().budget;
}

size_t TextureSource::residentBytes() {
    std::lock_guard lock(residency().mutex);
    return residency().bytes;
}

namespace {

// Releases the resident pixels of the sources `picks` chooses (given their state, null once
// the source is gone) and returns their bytes; the pixels are freed outside the locks.
template <class Picks>
size_t releaseWhere(Picks picks) {
    Residency& r = residency();
    std::vector<std::shared_ptr<const fnd::Image>> released;
    std::lock_guard lock(r.mutex);
    const size_t before = r.bytes;
    std::erase_if(r.resident, [&](auto& entry) {
        auto state = entry.first.lock();
        if (!picks(state.get())) return false;
        if (state) {
            std::lock_guard stateLock(state->mutex);
            released.push_back(std::move(state->image));
        }
        r.bytes -= entry.second;
        return true;
    });
    return before - r.bytes;
}

} // namespace

void TextureSource::releaseAll() {
    releaseWhere([](const State*) { return true; });
}

size_t TextureSource::releaseUnusedSince(uint64_t since) {
    return releaseWhere([since](const State* state) {
        return state && !drawnByFrames(*state) && !keptAhead(*state) && state->lastUse <= since;
    });
}

// ---- TextureSource::FrameUse

TextureSource::FrameUse::~FrameUse() {
    for (auto& [id, marked] : marked_) --marked.source->state_->frameUses;
}

void TextureSource::FrameUse::beginFrame() {
    ++frame_;
    std::erase_if(marked_, [this](auto& entry) {
        if (entry.second.frame + 1 >= frame_) return false;
        --entry.second.source->state_->frameUses;
        return true;
    });
}

void TextureSource::FrameUse::mark(const std::shared_ptr<const TextureSource>& source) {
    if (!source || !source->state_->decode) return;  // made in code: never released anyway
    source->state_->lastUse = ++residency().clock;
    auto [it, added] = marked_.try_emplace(source->id);
    if (added) {
        it->second.source = source;
        ++source->state_->frameUses;
    }
    it->second.frame = frame_;
}

// ---- TextureSource::Kept

void TextureSource::Kept::keep(const std::shared_ptr<const TextureSource>& source) {
    if (!source || !source->state_->decode) return;  // made in code: never released anyway
    static std::atomic<uint64_t> rank{0};
    if (kept_.try_emplace(source->id, source).second) {
        source->state_->keptRank = ++rank;
        ++source->state_->keptUses;
    }
}

void TextureSource::Kept::clear() {
    for (auto& [id, source] : kept_) --source->state_->keptUses;
    kept_.clear();
}

// ---- Texture

Texture::Texture(std::shared_ptr<const TextureSource> source, Rect unitRect, double scale, std::string name)
    : source_(std::move(source)), rect_(unitRect), scale_(scale > 0 ? scale : 1), name_(std::move(name)) {}

Size Texture::size() const {
    if (isEmpty()) return {};
    return {source_->width * rect_.width() / scale_, source_->height * rect_.height() / scale_};
}

TexturePtr Texture::named(const std::string& rawName) {
    std::string name = stripPngExtension(rawName);
    NamedCache& cache = namedCache();
    {
        std::lock_guard lock(cache.mutex);
        if (auto it = cache.textures.find(name); it != cache.textures.end()) return it->second;
    }
    std::shared_ptr<const TextureSource> source;
    if (auto path = fnd::Bundle::main().pathForResource(name, "png", "Textures")) {
        source = pngFileSource(*path, name);
        if (!source) fnd::consoleLog("Texture '" + name + "' could not be decoded");
    } else {
        fnd::consoleLog("Texture '" + name + "' not found");
    }
    auto texture = std::make_shared<Texture>(source, Rect(0, 0, 1, 1), kBundleScale, name);
    std::lock_guard lock(cache.mutex);
    return cache.textures.emplace(name, texture).first->second;
}

TexturePtr Texture::fromPngFile(const std::string& path, const std::string& name, double scale) {
    auto source = pngFileSource(path, name);
    return source ? std::make_shared<Texture>(source, Rect(0, 0, 1, 1), scale, name) : nullptr;
}

TexturePtr Texture::fromImage(fnd::Image image, double scale) {
    auto source = image.empty() ? nullptr : TextureSource::make(std::move(image), "");
    return std::make_shared<Texture>(source, Rect(0, 0, 1, 1), scale, "");
}

TexturePtr Texture::withRect(const Rect& unitRect, const TexturePtr& texture) {
    if (!texture) return nullptr;
    const Rect& r = texture->rect_;
    Rect sub(r.minX() + unitRect.minX() * r.width(), r.minY() + unitRect.minY() * r.height(),
             unitRect.width() * r.width(), unitRect.height() * r.height());
    return std::make_shared<Texture>(texture->source_, sub, texture->scale_, texture->name_);
}

void Texture::purgeCache() {
    std::lock_guard lock(namedCache().mutex);
    namedCache().textures.clear();
}

TexturePtr Texture::grayScaled() const {
    if (gray_) return gray_;
    std::shared_ptr<const TextureSource> graySource;
    if (!isEmpty()) {
        graySource = TextureSource::filtered(source_, "#gray", [](fnd::Image& image) {
            for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
                double lum = 0.299 * image.rgba[i] + 0.587 * image.rgba[i + 1] + 0.114 * image.rgba[i + 2];
                uint8_t l = uint8_t(std::min(255.0, lum + 0.5));
                image.rgba[i] = image.rgba[i + 1] = image.rgba[i + 2] = l;
            }
        });
    }
    gray_ = std::make_shared<Texture>(graySource, rect_, scale_, name_);
    return gray_;
}

namespace {

// The texture `node` draws from (a sprite's, in grey when it is grey, an emitter's
// particles', a bitmap label's font atlas) when it has an image source, or null.
TexturePtr textureOf(const Node& node) {
    TexturePtr texture;
    if (auto* sprite = dynamic_cast<const SpriteNode*>(&node))
        texture = sprite->drawnTexture();
    else if (auto* emitter = dynamic_cast<const EmitterNode*>(&node)) texture = emitter->particleTexture;
    else if (auto* label = dynamic_cast<const BitmapLabelNode*>(&node); label && label->font())
        texture = label->font()->texture();
    return texture && texture->source() ? texture : nullptr;
}

bool shows(const Node& node) { return !node.hidden && node.alpha > 0; }

// Each list gets a source once; `seen` holds the shown list's sources, then the hidden one's.
void collectImages(const Node& node, bool shown, Texture::TreeImages& out,
                   std::unordered_set<const TextureSource*> (&seen)[2]) {
    shown = shown && shows(node);
    if (auto texture = textureOf(node))
        if (seen[shown ? 0 : 1].insert(texture->source().get()).second) (shown ? out.shown : out.hidden).push_back(texture);
    for (const NodePtr& child : node.children()) collectImages(*child, shown, out, seen);
}

void visitShownImages(const Node& node, const std::function<void(const TexturePtr&)>& visit) {
    if (!shows(node)) return;
    if (auto texture = textureOf(node)) visit(texture);
    for (const NodePtr& child : node.children()) visitShownImages(*child, visit);
}

// How drawn copies are chosen: set by a renderer, read from any thread.
struct DrawnCopyChoice {
    std::mutex mutex;
    std::shared_ptr<const Texture::CopyChooser> choose;
};

DrawnCopyChoice& drawnCopyChoice() {
    static DrawnCopyChoice choice;
    return choice;
}

std::atomic<bool> gPrefetchesOnLoad{false};

} // namespace

void Texture::setDrawnCopy(CopyChooser choose) {
    auto shared = choose ? std::make_shared<const CopyChooser>(std::move(choose)) : nullptr;
    std::lock_guard lock(drawnCopyChoice().mutex);
    drawnCopyChoice().choose = std::move(shared);
}

std::shared_ptr<const TextureSource> Texture::drawnCopy() const {
    if (isEmpty()) return nullptr;
    std::shared_ptr<const CopyChooser> choose;
    {
        std::lock_guard lock(drawnCopyChoice().mutex);
        choose = drawnCopyChoice().choose;
    }
    auto copy = choose ? (*choose)(source_, scale_) : nullptr;
    return copy ? copy : source_;
}

void Texture::setPrefetchesOnLoad(bool prefetch) { gPrefetchesOnLoad = prefetch; }
bool Texture::prefetchesOnLoad() { return gPrefetchesOnLoad; }

void Texture::prefetchTree(const Node& root) {
    if (!prefetchesOnLoad()) return;
    const TreeImages images = imagesInTree(root);
    for (const auto* list : {&images.shown, &images.hidden})
        for (const auto& texture : *list) texture->drawnCopy()->prefetch();
}

void Texture::prefetchNamed(const std::string& name) {
    if (!prefetchesOnLoad()) return;
    if (auto texture = named(name); texture && !texture->isEmpty()) texture->drawnCopy()->prefetch();
}

namespace {

// The scene file warmed once the next scene has shown a complete frame; empty: none asked for.
struct WarmAhead {
    std::mutex mutex;
    std::string path;
};

WarmAhead& warmAhead() {
    static WarmAhead ahead;
    return ahead;
}

// The textures of the sprites under `node` (a scene file's node) that show, in file order.
void shownImagesOfSceneNode(const fnd::Value& node, std::vector<std::string>& names) {
    auto children = node["children"].asArray();
    if (!children) return;
    for (const fnd::Value& child : *children) {
        if (!child.isDictionary() || child["hidden"].boolOr(false) || !(child["alpha"].doubleOr(1) > 0)) continue;
        if (const std::string* texture = child["texture"].asString(); texture && !texture->empty() &&
            std::find(names.begin(), names.end(), *texture) == names.end())
            names.push_back(*texture);
        shownImagesOfSceneNode(child, names);
    }
}

} // namespace

void Texture::warmSceneFileAhead(const std::string& sceneName) {
    // Kept headless too: a renderer set later (a window opened over the home) warms it.
    auto path = sceneFilePath(sceneName);
    std::lock_guard lock(warmAhead().mutex);
    warmAhead().path = path.value_or("");
}

void Texture::startWarmingAhead(uint64_t since) {
    if (!prefetchesOnLoad()) return;
    std::string path;
    {
        std::lock_guard lock(warmAhead().mutex);
        path = std::exchange(warmAhead().path, {});
    }
    if (path.empty()) return;
    // Reading the file and the images' headers is left to the worker too.
    fnd::DispatchQueue::global().async([path, since] {
        auto file = fnd::Json::readFile(path);
        if (!file) return;  // the loader reports a malformed file when the scene is loaded
        std::vector<std::string> names;
        shownImagesOfSceneNode(*file, names);
        for (const std::string& name : names)
            if (auto texture = named(name); texture && !texture->isEmpty()) texture->drawnCopy()->warm(since);
    });
}

void Texture::forEachShownImage(const Node& root, const std::function<void(const TexturePtr&)>& visit) {
    visitShownImages(root, visit);
}

Texture::TreeImages Texture::imagesInTree(const Node& root) {
    TreeImages images;
    std::unordered_set<const TextureSource*> seen[2];
    collectImages(root, true, images, seen);
    // A source both shown and hidden, in whichever order met, counts as shown.
    std::erase_if(images.hidden, [&](const auto& t) { return seen[0].count(t->source().get()) > 0; });
    return images;
}

} // namespace sk
