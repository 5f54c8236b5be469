#pragma once
// The number attributes of the particle files (emitter list, effect files, PARTICLE objects) with the
// ranges the particle code accepts (docs/particles.md). A value outside its range, or beyond a float,
// is the caller's default (for Frames and the key times the nearest end of the range) with one
// warning naming the file, the element and the attribute.

#include <string>

class TiXmlElement;

namespace qelgame
{
// def when absent.
float ParticleFloat(const TiXmlElement& e, const char* name, float def);
int ParticleInt(const TiXmlElement& e, const char* name, int def);
// "a b c": up to count numbers into out; answers how many were read. 0, out untouched, when the
// attribute is absent, holds no number, or any of its numbers is out of range (warned).
int ParticleList(const TiXmlElement& e, const char* name, float* out, int count);

// "a b c" -> up to count numbers in the C locale; answers how many were read. The list ends at the
// first text that is not a number; outOfRange (optional) tells whether that was a number beyond a
// float.
int ParseFloatList(const std::wstring& text, float* out, int count, bool* outOfRange = nullptr);
} // namespace qelgame
