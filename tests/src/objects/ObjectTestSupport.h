#pragma once
// Scene objects over a temporary game root (the scene tests' core with the null render device): small
// textures and one-quad models written by the test, and XML elements parsed from text.

#include "engine/render/ImageCodec.h"
#include "engine/xml/TiXmlDocument.h"
#include "engine/xml/TiXmlElement.h"
#include "tests/src/scenes/SceneTestSupport.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace merrow::test
{
class ObjectTest : public SceneTest
{
protected:
    // A w x h texture of one RGBA colour.
    void WriteTexture(const std::string& name, int w, int h, std::uint32_t rgba = 0xFFFFFFFFu)
    {
        std::vector<std::uint8_t> px;
        for (int i = 0; i < w * h; ++i)
            px.insert(px.end(), {static_cast<std::uint8_t>(rgba >> 24), static_cast<std::uint8_t>(rgba >> 16),
                                 static_cast<std::uint8_t>(rgba >> 8), static_cast<std::uint8_t>(rgba)});
        const std::filesystem::path p = root / name;
        std::filesystem::create_directories(p.parent_path());
        ASSERT_TRUE(qelcore::WritePng(p.string(), w, h, px));
        core.GetFileSystem()->InvalidateCache();
    }

    // The first element of an XML text (kept alive by the fixture).
    TiXmlElement* Element(const std::string& xml)
    {
        const std::string name = "elements/e" + std::to_string(docs.size()) + ".xml";
        Write(name, xml);
        auto doc = std::make_unique<TiXmlDocument>(std::wstring(name.begin(), name.end()));
        EXPECT_TRUE(doc->LoadFile());
        TiXmlElement* e = doc->FirstChildElement();
        docs.push_back(std::move(doc));
        return e;
    }

    std::vector<std::unique_ptr<TiXmlDocument>> docs;
};
} // namespace merrow::test
