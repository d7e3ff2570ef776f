#include "Platform/SpriteKit/Texture.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <unordered_map>

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/EventLog.h"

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

} // namespace

std::shared_ptr<const TextureSource> TextureSource::make(fnd::Image image, std::string name) {
    static std::atomic<uint64_t> nextId{1};
    auto source = std::make_shared<TextureSource>();
    source->image = std::move(image);
    source->id = nextId++;
    source->name = std::move(name);
    return source;
}

Texture::Texture(std::shared_ptr<const TextureSource> source, Rect unitRect, double scale, std::string name)
    : source_(std::move(source)), rect_(unitRect), scale_(scale > 0 ? scale : 1), name_(std::move(name)) {}

Size Texture::size() const {
    if (isEmpty()) return {};
    return {source_->image.width * rect_.width() / scale_, source_->image.height * rect_.height() / scale_};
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
        if (auto image = fnd::Image::readPNG(*path)) source = TextureSource::make(std::move(*image), name);
        else fnd::consoleLog("Texture '" + name + "' could not be decoded");
    } else {
        fnd::consoleLog("Texture '" + name + "' not found");
    }
    auto texture = std::make_shared<Texture>(source, Rect(0, 0, 1, 1), kBundleScale, name);
    std::lock_guard lock(cache.mutex);
    return cache.textures.emplace(name, texture).first->second;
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
        fnd::Image image = source_->image;
        for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
            double lum = 0.299 * image.rgba[i] + 0.587 * image.rgba[i + 1] + 0.114 * image.rgba[i + 2];
            uint8_t l = uint8_t(std::min(255.0, lum + 0.5));
            image.rgba[i] = image.rgba[i + 1] = image.rgba[i + 2] = l;
        }
        graySource = TextureSource::make(std::move(image), source_->name + "#gray");
    }
    gray_ = std::make_shared<Texture>(graySource, rect_, scale_, name_);
    return gray_;
}

} // namespace sk
