#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/SpriteKit/Texture.h"
#include "Platform/UIKit/View.h"

namespace ui {

enum class ControlEvent { TouchDown, TouchUpInside };
enum class ControlState { Normal, Highlighted };

// A view that reports touches as control events: touch-down when a touch starts on it,
// touch-up-inside when it ends inside. It shows an image per state (the normal one when a state
// has none) under an optional title, and is highlighted while a touch is on it.
class Button : public View {
public:
    using Action = std::function<void(Button& sender)>;

    Button();
    explicit Button(sk::Rect frame);
    static std::shared_ptr<Button> create(sk::Rect frame = {}) { return std::make_shared<Button>(frame); }

    std::string title;
    sk::Color titleColor = sk::Color::white();
    std::string fontName = "Aachen-Regular";
    double fontSize = 20;
    bool enabled = true;
    bool focused = false;  // shows the keyboard focus

    void setImage(sk::TexturePtr image, ControlState state);
    // The state's image, else the normal one (may be null).
    sk::TexturePtr imageForState(ControlState state) const;
    sk::TexturePtr currentImage() const { return imageForState(highlighted_ ? ControlState::Highlighted : ControlState::Normal); }

    void addTarget(Action action, ControlEvent event);
    void removeAllTargets() { targets_.clear(); }
    bool hasTargets(ControlEvent event) const;
    // Runs the actions of the event, in the order they were added.
    void sendActions(ControlEvent event);

    bool isHighlighted() const { return highlighted_; }

    void touchesBegan(const Touches& touches) override;
    void touchesMoved(const Touches& touches) override;
    void touchesEnded(const Touches& touches) override;
    void touchesCancelled(const Touches& touches) override;

    std::string className() const override { return "UIButton"; }

private:
    bool inside(const Touches& touches) const;
    std::map<ControlState, sk::TexturePtr> images_;
    std::vector<std::pair<ControlEvent, Action>> targets_;
    bool highlighted_ = false;
    bool tracking_ = false;
};

using ButtonPtr = std::shared_ptr<Button>;

// A view showing an image scaled to its bounds.
class ImageView : public View {
public:
    ImageView();
    explicit ImageView(sk::Rect frame, sk::TexturePtr image = nullptr);
    static std::shared_ptr<ImageView> create(sk::Rect frame = {}, sk::TexturePtr image = nullptr) {
        return std::make_shared<ImageView>(frame, std::move(image));
    }

    sk::TexturePtr image;

    std::string className() const override { return "UIImageView"; }
};

} // namespace ui
