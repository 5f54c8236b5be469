#pragma once
// SEmiterTemplate: one named emitter description of the emitter list (Emiters.xml): what a particle
// looks like (texture, frame strip, render setting, blending, size and colour over its life) and how
// it moves (life, speed, direction fan, gravity, spin). Particle systems and effects copy a template
// into each emitter they make, so a template may be replaced while emitters made from it still run.
//
// Units: world units (one pixel of the design area), seconds; angles are authored in degrees and kept
// in radians. Sizes are the full width of the square particle. Colours are ARGB.

#include "engine/math/Vec.h"

#include <cstdint>
#include <string>
#include <vector>

class TiXmlElement;

namespace qelgame
{
// A value drawn evenly from [min, max] for each particle.
struct SParticleRange
{
    float min = 0.0f;
    float max = 0.0f;

    // Draws from the engine's random source (EngineRand); no draw when the range is one value, so a
    // fixed range leaves the random sequence untouched.
    float Pick() const;
};

// How the particles blend with what is behind them. Seting: as the render setting says.
enum class EParticleBlend
{
    Seting,
    Alpha,
    Additive
};

struct SEmiterTemplate
{
    template <typename T> struct SKey
    {
        float time; // fraction of the particle's life, 0..1
        T value;
    };

    std::wstring name;
    // Texture file (empty: untextured quads), render setting, and a blend that overrides the setting's.
    std::wstring texture;
    std::wstring renderSeting = L"MT_PARTICLE";
    EParticleBlend blend = EParticleBlend::Seting;
    // Particles per second while emitting; their life in seconds.
    float rate = 0.0f;
    SParticleRange life{1.0f, 1.0f};
    // Start velocity: direction turned about y by up to cone (radians) either way, times speed
    // (units per second); then gravity (units per second squared) pulls.
    SParticleRange speed;
    qelmath::Vec3<float> direction{0.0f, 0.0f, 1.0f};
    float cone = 0.0f;
    qelmath::Vec3<float> gravity{0.0f, 0.0f, 0.0f};
    // Start angle and turning speed (radians, radians per second) of the quad in the x-z plane.
    SParticleRange angle;
    SParticleRange spin;
    // Equal columns of a horizontal strip; frameRate frames per second, looping (0: the strip spans
    // the life).
    int frames = 1;
    float frameRate = 0.0f;
    // Birth rectangle in x-z centred on the emitter (0 x 0: a point).
    float areaWidth = 0.0f;
    float areaHeight = 0.0f;
    // Seconds of emission after a start (0: until stopped).
    float duration = 0.0f;
    // Over the life, sorted by time: full width (none: 8 units), colour (none: opaque white).
    std::vector<SKey<float>> size;
    std::vector<SKey<std::uint32_t>> colour;

    // The full width at life fraction f, linear between keys, held beyond the first and last.
    float SizeAt(float f) const;
    // The ARGB colour at life fraction f, each channel linear between keys.
    std::uint32_t ColourAt(float f) const;

    // Reads one Emiter element (docs/particles.md). False (logged, naming source) when it has no name
    // or a life that is not above 0; out is then unusable. Numbers out of their range take their
    // defaults with a warning (ParticleXml.h).
    static bool FromElement(const TiXmlElement& element, const std::wstring& source, SEmiterTemplate& out);
};

} // namespace qelgame
