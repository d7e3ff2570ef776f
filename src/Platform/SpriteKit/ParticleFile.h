#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Core/Color.h"
#include "Platform/Core/Geometry.h"
#include "Platform/SpriteKit/DrawList.h"

// Particle file: resources/Particles/<name>.json, one JSON object. Every member is optional;
// an absent member takes the default shown. Ranges are full widths: a value v with range r is
// drawn uniformly from [v - r/2, v + r/2] for each particle. "Speed" members are the change
// per second over the particle's life. Angles are in DEGREES in the file (radians in code).
//
// {
//   "particleTexture": "ZM_Particle_Spark",  // image name in the bundle; absent or "" = a plain
//                                            // square of particleSize filled with the colour
//   "particleSize": [8, 8],                  // points; default: the texture's size (8 x 8 without)
//   "particleBirthRate": 100,                // particles per second
//   "numParticlesToEmit": 0,                 // stop after that many; 0 = emit forever
//   "particleLifetime": 1, "particleLifetimeRange": 0,          // seconds
//   "particlePositionRange": [0, 0],         // dx, dy: size of the spawn box around the emitter
//   "emissionAngle": 0, "emissionAngleRange": 0,                // degrees, 0 = +x, 90 = up
//   "particleSpeed": 0, "particleSpeedRange": 0,                // points per second
//   "xAcceleration": 0, "yAcceleration": 0,                     // points per second squared
//   "particleAlpha": 1, "particleAlphaRange": 0, "particleAlphaSpeed": 0,
//   "particleScale": 1, "particleScaleRange": 0, "particleScaleSpeed": 0,
//   "particleRotation": 0, "particleRotationRange": 0, "particleRotationSpeed": 0,  // degrees, deg/s
//   "particleColor": "#FFFFFF",              // "#RRGGBB" or "#RRGGBBAA"
//   "particleColorSequence": [               // keyframes over the life (time 0 = birth, 1 = death),
//     {"time": 0, "color": "#FFFFFF"},       // linear between keys; when present it replaces
//     {"time": 1, "color": "#FF800000"}      // particleColor (code can clear it)
//   ],
//   "particleColorBlendFactor": 0, "particleColorBlendFactorRange": 0,
//   "particleColorBlendFactorSpeed": 0,      // 0 = texture colours, 1 = fully tinted by the colour
//   "particleBlendMode": "alpha",            // "alpha", "add", "multiply", "screen" or "replace"
//   "particleZPosition": 0                   // z of the particles (they draw as one layer at the
//                                            // emitter's z plus this)
// }
//
// Alpha, scale and colour-blend values are clamped to their sensible ranges while a particle
// lives (alpha and blend factor 0...1, scale >= 0). A particle dies at the end of its lifetime.
namespace sk {

struct ColorKeyframe {
    double time = 0;  // 0...1 of the particle's life
    Color color;
};

// The values of one particle file, in code units (angles in radians). The texture is by name
// here; an emitter holds the texture itself.
struct ParticleSettings {
    std::string particleTextureName;
    Size particleSize;  // 0 x 0: the texture's size
    double particleBirthRate = 100;
    int numParticlesToEmit = 0;
    double particleLifetime = 1, particleLifetimeRange = 0;
    Vector particlePositionRange;
    double emissionAngle = 0, emissionAngleRange = 0;
    double particleSpeed = 0, particleSpeedRange = 0;
    double xAcceleration = 0, yAcceleration = 0;
    double particleAlpha = 1, particleAlphaRange = 0, particleAlphaSpeed = 0;
    double particleScale = 1, particleScaleRange = 0, particleScaleSpeed = 0;
    double particleRotation = 0, particleRotationRange = 0, particleRotationSpeed = 0;
    Color particleColor = Color::white();
    std::vector<ColorKeyframe> particleColorSequence;  // empty: none
    double particleColorBlendFactor = 0, particleColorBlendFactorRange = 0, particleColorBlendFactorSpeed = 0;
    BlendMode particleBlendMode = BlendMode::Alpha;
    double particleZPosition = 0;
};

class ParticleFile {
public:
    // "ZM_Particle_Flare" or "ZM_Particle_Flare.sks" -> Particles/ZM_Particle_Flare.json in the
    // bundle. Null (and one console line) when the file is missing or not a particle file. A
    // file is read and parsed once while it stays unchanged: every load shares the settings.
    static std::shared_ptr<const ParticleSettings> load(const std::string& name);
    // The settings of particle-file text; nullopt (and one "error" event per fault, naming
    // `file`) for text that is not one object, or has an unknown or mistyped member.
    static std::optional<ParticleSettings> parse(const std::string& text, const std::string& file);
    // Stem of a particle name: drops a trailing ".sks" or ".json".
    static std::string stem(std::string_view name);
};

} // namespace sk
