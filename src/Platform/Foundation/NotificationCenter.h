#pragma once
#include <functional>
#include <memory>
#include <string>

#include "Platform/Foundation/Value.h"

namespace fnd {

struct Notification {
    std::string name;
    const void* object = nullptr;  // the sender, compared by identity; may be null
    Dictionary userInfo;
};

// Observers are called synchronously, on the posting thread, in the order they were added.
// An observer lives as long as its token (or its owner): destroying (or reset()ing) the token
// removes it, also while a post is being delivered (an observer removed during a post is not
// called after).
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    class Token {
    public:
        Token() = default;
        Token(Token&&) noexcept = default;
        Token& operator=(Token&& other) noexcept;
        Token(const Token&) = delete;
        Token& operator=(const Token&) = delete;
        ~Token() { reset(); }
        void reset();
        explicit operator bool() const { return static_cast<bool>(entry_); }

    private:
        friend class NotificationCenter;
        struct Entry;
        std::shared_ptr<Entry> entry_;
    };

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    static NotificationCenter& defaultCenter();

    // object: only notifications from that sender; nullptr: from any sender.
    [[nodiscard]] Token addObserver(const std::string& name, const void* object, Handler handler);
    // An observer without a token: it ends when owner expires.
    void addObserver(const std::string& name, const void* object, std::weak_ptr<void> owner, Handler handler);

    void post(const std::string& name, const void* object = nullptr, Dictionary userInfo = {});

    size_t observerCount() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace fnd
