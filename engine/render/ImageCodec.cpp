/*
 * Decodes image bytes in memory to four-byte pixels and writes such pixels as PNG, leaving the
 * formats to stb. The decoder delivers RGBA, so DecodeImage calls SwapRedBlue only when BGRA is
 * asked for.
 */
#include "engine/render/ImageCodec.h"

#include <climits>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <utility>

namespace qelcore
{
bool DecodeImage(const std::uint8_t* bytes, std::size_t size, SImage& out, std::string& error,
                 EPixelOrder order)
{
    // stb takes the length as an int, so larger sizes are refused before the cast.
    if (!bytes || size == 0 || size > static_cast<std::size_t>(INT_MAX))
    {
        error = "empty data";
        return false;
    }
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &channels, 4);
    if (!pixels)
    {
        const char* reason = stbi_failure_reason();
        error = reason ? reason : "unknown image format";
        return false;
    }
    out.width = w;
    out.height = h;
    std::size_t n = static_cast<std::size_t>(w) * h;
    // Four channels were requested above, so the buffer holds n * 4 bytes whatever the source had.
    out.bgra.assign(pixels, pixels + n * 4);
    stbi_image_free(pixels);
    if (order == EPixelOrder::Bgra)
        SwapRedBlue(out.bgra);
    return true;
}

void SwapRedBlue(std::vector<std::uint8_t>& pixels)
{
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4)
        std::swap(pixels[i], pixels[i + 2]);
}

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba)
{
    // Extra bytes are accepted and ignored; too few would be read past the end.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4)
        return false;
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}
} // namespace qelcore
