#include "engine/render/ImageCodec.h"

#include <climits>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace qelcore
{
bool DecodeImage(const std::uint8_t* bytes, std::size_t size, SImage& out, std::string& error)
{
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
    out.bgra.resize(n * 4);
    for (std::size_t i = 0; i < n; ++i)
    {
        out.bgra[i * 4 + 0] = pixels[i * 4 + 2];
        out.bgra[i * 4 + 1] = pixels[i * 4 + 1];
        out.bgra[i * 4 + 2] = pixels[i * 4 + 0];
        out.bgra[i * 4 + 3] = pixels[i * 4 + 3];
    }
    stbi_image_free(pixels);
    return true;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba)
{
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4)
        return false;
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}
} // namespace qelcore
