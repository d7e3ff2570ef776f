#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Platform/Core/Color.h"
#include "Platform/SpriteKit/DrawList.h"
#include "Platform/SpriteKit/Node.h"
#include "Platform/SpriteKit/Path.h"
#include "Platform/SpriteKit/Texture.h"

namespace sk {

enum class LineCap { Butt, Round, Square };

// A path filled and stroked. The path is triangulated on the CPU (each subpath filled on its
// own); antialiasing adds a one-point soft rim. The triangulation is kept until the path or
// a drawing property changes.
class ShapeNode : public Node {
public:
    ShapeNode() = default;
    static std::shared_ptr<ShapeNode> create() { return std::make_shared<ShapeNode>(); }
    static std::shared_ptr<ShapeNode> withPath(Path path);
    static std::shared_ptr<ShapeNode> withCircleOfRadius(double radius);
    static std::shared_ptr<ShapeNode> withRect(const Rect& rect);

    PathPtr path;
    Color fillColor = Color::clear();
    Color strokeColor = Color::white();
    double lineWidth = 1;  // points
    LineCap lineCap = LineCap::Butt;
    TexturePtr strokeTexture;  // stretched along the stroke's length when set
    bool isAntialiased = true;
    BlendMode blendMode = BlendMode::Alpha;

    void setPath(Path p) { path = std::make_shared<const Path>(std::move(p)); }

    Rect frame() const override;
    void emitDraw(DrawBuilder& builder) const override;
    std::string className() const override { return "SKShapeNode"; }
    std::string kind() const override { return "shape"; }

protected:
    NodePtr makeCopy() const override;
    void copyShapePropertiesTo(ShapeNode& target) const;

private:
    struct Mesh {
        PathPtr path;
        double lineWidth = 0, feather = 0;
        LineCap cap = LineCap::Butt;
        bool hasFill = false, hasStroke = false;
        std::vector<Vertex> fill, stroke;  // colour alpha is coverage (1 inside, 0 at the rim)
    };
    mutable Mesh mesh_;
};

using ShapeNodePtr = std::shared_ptr<ShapeNode>;

} // namespace sk
