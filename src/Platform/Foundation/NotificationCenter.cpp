/*
 * Keeps observers as shared entries in a State guarded by a mutex. Each token holds its entry plus
 * a weak link back to the State, so a token that outlives its center only marks itself inactive.
 * post copies the matching entries while holding the lock and calls the handlers after releasing
 * it. Handlers may therefore add observers, reset tokens or post again.
 */
#include "Platform/Foundation/NotificationCenter.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace fnd {

struct NotificationCenter::Token::Entry {
    std::string name;
    const void* object = nullptr;
    bool hasOwner = false;
    std::weak_ptr<void> owner;
    Handler handler;
    // The flag is atomic because reset() may clear it while another thread delivers from its
    // copied list. It is cleared before removal, so copies already taken skip the entry.
    std::atomic<bool> active{true};
    // The link is weak so that a token does not keep a destroyed center's State alive.
    std::weak_ptr<NotificationCenter::State> center;
};

struct NotificationCenter::State {
    std::mutex mutex;
    std::vector<std::shared_ptr<Token::Entry>> entries;

    void remove(const Token::Entry* entry) {
        std::lock_guard lock(mutex);
        std::erase_if(entries, [&](const auto& e) { return e.get() == entry; });
    }
};

NotificationCenter::Token& NotificationCenter::Token::operator=(Token&& other) noexcept {
    if (this != &other) {
        // The token's current observer is removed first; otherwise it would stay registered with
        // nothing able to remove it.
        reset();
        entry_ = std::move(other.entry_);
    }
    return *this;
}

void NotificationCenter::Token::reset() {
    if (!entry_) return;
    entry_->active = false;
    if (auto center = entry_->center.lock()) center->remove(entry_.get());
    entry_.reset();
}

NotificationCenter::NotificationCenter() : state_(std::make_shared<State>()) {}

NotificationCenter::~NotificationCenter() = default;

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

NotificationCenter::Token NotificationCenter::addObserver(const std::string& name, const void* object,
                                                          Handler handler) {
    Token token;
    token.entry_ = std::make_shared<Token::Entry>();
    token.entry_->name = name;
    token.entry_->object = object;
    token.entry_->handler = std::move(handler);
    token.entry_->center = state_;
    std::lock_guard lock(state_->mutex);
    state_->entries.push_back(token.entry_);
    return token;
}

void NotificationCenter::addObserver(const std::string& name, const void* object, std::weak_ptr<void> owner,
                                     Handler handler) {
    auto entry = std::make_shared<Token::Entry>();
    entry->name = name;
    entry->object = object;
    // The flag is needed because a token entry's empty weak_ptr reads as expired. Without it, post
    // and observerCount would treat token observers as dead.
    entry->hasOwner = true;
    entry->owner = std::move(owner);
    entry->handler = std::move(handler);
    entry->center = state_;
    std::lock_guard lock(state_->mutex);
    state_->entries.push_back(std::move(entry));
}

void NotificationCenter::post(const std::string& name, const void* object, Dictionary userInfo) {
    std::vector<std::shared_ptr<Token::Entry>> targets;
    {
        std::lock_guard lock(state_->mutex);
        // Entries whose owner has expired are only erased here. observerCount merely leaves them
        // out of its count.
        std::erase_if(state_->entries, [](const auto& e) { return e->hasOwner && e->owner.expired(); });
        for (const auto& e : state_->entries)
            if (e->name == name && (!e->object || e->object == object)) targets.push_back(e);
    }
    Notification note{name, object, std::move(userInfo)};
    for (const auto& e : targets) {
        // An observer reset by an earlier handler in this same post is skipped here.
        if (!e->active) continue;
        if (e->hasOwner) {
            // Holding the locked owner keeps it alive for the whole handler call.
            auto owner = e->owner.lock();
            if (!owner) continue;
            e->handler(note);
        } else {
            e->handler(note);
        }
    }
}

size_t NotificationCenter::observerCount() const {
    std::lock_guard lock(state_->mutex);
    return size_t(std::count_if(state_->entries.begin(), state_->entries.end(),
                                [](const auto& e) { return !e->hasOwner || !e->owner.expired(); }));
}

} // namespace fnd
