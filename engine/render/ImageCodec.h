#pragma once
// Image files to pixels and back (stb_image: tga, jpg, png, bmp; stb_image_write: png). Pixels in
// memory are BGRA bytes, top row first, as textures keep them for Lock; a texture that is only drawn
// takes the decoder's own RGBA order instead and is uploaded as it is (no second pass over it).

#include <cstdint>
#include <string>
#include <vector>

namespace qelcore
{
// The byte order of 32-bit pixels.
enum class EPixelOrder
{
    Bgra,
    Rgba,
};

struct SImage
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bgra; // in the order asked of DecodeImage
};

// False with a reason in error for data that is not a supported image.
bool DecodeImage(const std::uint8_t* bytes, std::size_t size, SImage& out, std::string& error,
                 EPixelOrder order = EPixelOrder::Bgra);
// Swaps the red and blue bytes of 32-bit pixels in place: RGBA <-> BGRA.
void SwapRedBlue(std::vector<std::uint8_t>& pixels);

// Writes RGBA pixels (top row first) as a PNG file; false when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);
} // namespace qelcore
