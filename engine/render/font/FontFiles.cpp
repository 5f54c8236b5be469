/*
 * Turns the bytes of a font's metrics or effect XML into plain structs. Both parsers take the same
 * path: ParseRoot loads the document and checks its root, the attributes go into a local struct,
 * and that struct is copied to the caller only once nothing can fail. The elements belong to a
 * document on the parser's stack, so no pointer to them may outlive the call.
 */
#include "engine/render/font/FontFiles.h"

#include "engine/base/Log.h"
#include "engine/base/StringUtil.h"
#include "engine/xml/TiXmlDocument.h"

#include <algorithm>

namespace qelcore
{
namespace
{
// The root element of bytes when it has the expected name; null (logged) otherwise.
TiXmlElement* ParseRoot(TiXmlDocument& doc, const std::vector<std::uint8_t>& bytes,
                        const std::wstring& source, const char* rootName)
{
    if (!doc.LoadFromMemory(bytes.data(), bytes.size(), source))
        return nullptr; // the document has logged why
    TiXmlElement* root = doc.RootElement();
    if (!root || StrICmpAscii(root->Value(), rootName) != 0)
    {
        QEL_LOG_ERROR(L"Font file %s has no %S root element", source.c_str(), rootName);
        return nullptr;
    }
    return root;
}

// The default passes through int and back: 0xFFFFFFFF goes in as -1 and casts back to the same
// bits.
std::uint32_t Color(const TiXmlElement* e, std::uint32_t def)
{
    return static_cast<std::uint32_t>(e->AttributeInt("Color", static_cast<int>(def)));
}
} // namespace

bool ParseFontMetrics(const std::vector<std::uint8_t>& bytes, const std::wstring& source, SFontMetrics& out)
{
    TiXmlDocument doc;
    TiXmlElement* root = ParseRoot(doc, bytes, source, "FontMetrics");
    if (!root)
        return false;
    SFontMetrics m;
    m.pixelSize = root->AttributeFloat("PixelSize", 0.0f);
    m.lineHeight = std::max(0.0f, root->AttributeFloat("LineHeight", 0.0f));
    m.letterSpacing = root->AttributeFloat("LetterSpacing", 0.0f);
    // The negated test also rejects NaN, which a plain <= 0 would let through.
    if (!(m.pixelSize > 0))
    {
        QEL_LOG_ERROR(L"Font metrics %s: PixelSize missing or not positive", source.c_str());
        return false;
    }
    out = m;
    return true;
}

bool ParseFontEffect(const std::vector<std::uint8_t>& bytes, const std::wstring& source, SFontEffect& out)
{
    TiXmlDocument doc;
    TiXmlElement* root = ParseRoot(doc, bytes, source, "FontEffect");
    if (!root)
        return false;
    SFontEffect e;
    if (const TiXmlElement* fill = root->FirstChildElementUpper("Fill"))
        e.fillColor = Color(fill, e.fillColor);
    if (const TiXmlElement* outline = root->FirstChildElementUpper("Outline"))
    {
        // A negative width becomes 0, which HasOutline reads as no outline.
        e.outlineWidth = std::max(0.0f, outline->AttributeFloat("Width", 0.0f));
        e.outlineColor = Color(outline, e.outlineColor);
    }
    if (const TiXmlElement* shadow = root->FirstChildElementUpper("Shadow"))
    {
        e.shadowX = shadow->AttributeFloat("OffsetX", 0.0f);
        e.shadowY = shadow->AttributeFloat("OffsetY", 0.0f);
        e.shadowColor = Color(shadow, e.shadowColor);
    }
    out = e;
    return true;
}
} // namespace qelcore
