#pragma once
// Keyframe animations exported from a 3D package, as the frame table playback uses: one baked record a
// frame, read from the precompiled ".anim" file of a node when there is one, else from the exporter's
// MaxAnimation XML (per-frame samples plus keyed visibility, scale, texture-offset and vertex tracks).
// Formats: docs/keyframe-anim.md.

#include "engine/math/Vec.h"

#include <cstdint>
#include <string>
#include <vector>

class TiXmlElement;

// One frame. The file record is 64 bytes with a 32-bit vertex-array pointer at offset 52; in memory the
// vertex positions live apart, in SMaxAnimTable::vertices.
struct SMaxAnimFrame
{
    qelmath::Vec3<float> position{0.0f, 0.0f, 0.0f};
    qelmath::Vec3<float> direction{1.0f, 0.0f, 0.0f};
    qelmath::Vec3<float> up{0.0f, 1.0f, 0.0f};
    qelmath::Vec3<float> scale{1.0f, 1.0f, 1.0f};
    float alpha = 1.0f;
    float u = 0.0f;
    float v = 0.0f;
};

inline constexpr std::size_t kMaxAnimFrameBytes = 64;
inline constexpr int kMaxAnimDefaultFrameRate = 30;
inline constexpr int kMaxAnimDefaultTicksPerFrame = 160;

struct SMaxAnimTable
{
    std::vector<SMaxAnimFrame> frames;
    // Empty, or one array per frame of vertexCount positions (sub-mesh 0 of the model).
    std::vector<std::vector<qelmath::Vec3<float>>> vertices;
    int frameRate = kMaxAnimDefaultFrameRate;
    int ticksPerFrame = kMaxAnimDefaultTicksPerFrame;
    int uvFlag = 0;
    int hasVertices = 0;
    float duration = 0.0f;

    int FrameCount() const { return static_cast<int>(frames.size()); }
    void Clear() { *this = SMaxAnimTable(); }
};

// The ".anim" name of a node: FileAnim up to its first dot (leading dots skipped), ".", the node's
// name, ".anim". "anim\door.xml" with "Door" gives "anim\door.Door.anim".
std::wstring MaxAnimBinaryName(const std::wstring& fileAnim, const std::wstring& nameAnim);

// Reads a ".anim" file. False (the table cleared) when it is short, its frame count is not above 0, or
// a count claims more than the bytes left.
bool ReadMaxAnimBinary(const std::vector<std::uint8_t>& bytes, SMaxAnimTable& table);
// The same layout, written field by field (the sample tools and tests make files with it).
std::vector<std::uint8_t> WriteMaxAnimBinary(const SMaxAnimTable& table);

// Parses the node nameAnim of a MaxAnimation root element into the table (cleared first), with its
// parent node's controllers baked on top. meshVertices are the model's current sub-mesh 0 positions;
// without them (no model) vertex controllers are skipped. A root that is not "MaxAnimation" leaves an
// empty table. Bad rates are logged and take their defaults; out-of-range keys are clamped, with a
// warning by track.
void ParseMaxAnimXml(const TiXmlElement* root, const std::wstring& nameAnim,
                     const std::vector<qelmath::Vec3<float>>& meshVertices, SMaxAnimTable& table);

// Fills the frames before the first key (f0) and after the last (f1) of a baked track by the
// controller's out-of-range keyword (constant, oscillate, loop/cycle, linear, relativeRepeat; anything
// else leaves them). A fill whose source cycle is empty behaves as "constant". Exposed for the tests.
void FillOutOfRange(std::vector<float>& values, int f0, int f1, const std::string& before,
                    const std::string& after);
