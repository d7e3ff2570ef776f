#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "GameItem/ZMRawEnum.h"
#include "Platform/Core/Color.h"

// One of the 123 target images: three wooden targets (0...2), twenty single bosses (3...19,
// 30...32) and ten series of ten boss faces. The raw value is a level file's "planet_type".
class ZMMainCircleType : public ZMRawEnum<ZMMainCircleType> {
public:
    enum Case : int {
        wood1, wood2, wood3, bigteeth, blackBear, cactus, clown, dirtyFace, fearFace, flowerFace,
        frog, grayFox, longBeard, pirate, sun, vampire, voltage, whiteMask, wideMouth, wire,
        supFace1, supFace2, supFace3, supFace4, supFace5, supFace6, supFace7, supFace8, supFace9, supFace10,
        blueLips, bigEye, devil,
        wideMouth1, wideMouth2, wideMouth3, wideMouth4, wideMouth5, wideMouth6, wideMouth7, wideMouth8,
        wideMouth9, wideMouth10,
        shaman1, shaman2, shaman3, shaman4, shaman5, shaman6, shaman7, shaman8, shaman9, shaman10,
        obese1, obese2, obese3, obese4, obese5, obese6, obese7, obese8, obese9, obese10,
        lion1, lion2, lion3, lion4, lion5, lion6, lion7, lion8, lion9, lion10,
        fox1, fox2, fox3, fox4, fox5, fox6, fox7, fox8, fox9, fox10,
        bear1, bear2, bear3, bear4, bear5, bear6, bear7, bear8, bear9, bear10,
        eagle1, eagle2, eagle3, eagle4, eagle5, eagle6, eagle7, eagle8, eagle9, eagle10,
        junLion1, junLion2, junLion3, junLion4, junLion5, junLion6, junLion7, junLion8, junLion9, junLion10,
        native1, native2, native3, native4, native5, native6, native7, native8, native9, native10,
    };
    static constexpr Case lastCase = native10;

    // (file name, volume)
    using Sound = std::pair<std::string, float>;

    constexpr ZMMainCircleType(Case c = wood1) : ZMRawEnum(c) {}

    // initRawValue: none outside 0...122; caseCount: 123.

    // "junLion7"
    std::string caseName() const;
    // "ZM_Gameplay_Planet_JunLion_7"
    std::string textureName() const;
    // Images of the pieces the target breaks into, drawn anew at every call (wood1 and wood2 pick
    // one of three sets at random); empty for boss faces.
    std::vector<std::string> brokenPieceTextures() const;
    sk::Color particleColor() const;
    Sound dropSound() const;
    Sound hitSound() const;
    // The title the level editor's picker shows.
    std::string editorName() const;
};
