#pragma once
// The font registry the render system owns and forwards its font calls to. A font is registered
// under a name for a language from three files: a TrueType/OpenType font file, a metrics XML file
// and optionally an effect XML file (formats in docs). Registering a name again for the same
// language adds a sub-font: its face is tried for characters the earlier faces lack.
// CreateFontW makes drawable fonts from the registry for the current language.
//
// Files are logical paths read through the current qelfile file system: the game root, then the Xml
// category, then the Textures category.

#include "engine/base/StringUtil.h"
#include "engine/render/font/Font.h"
#include "engine/render/font/InitInfoFont.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

namespace qelcore
{
class CFontFace;
class CFontResource;

class CFontManager
{
public:
    CFontManager();
    ~CFontManager();
    CFontManager(const CFontManager&) = delete;
    CFontManager& operator=(const CFontManager&) = delete;

    // Register a sub-font of name for lang (null or empty: "en"). >= 0 on success; negative, with
    // an error logged, when the font file is missing or not a font, the metrics file is missing or
    // invalid, or (Effect forms) the effect file is missing or invalid. The same three files
    // registered twice under one name and language count once. The forms without a name register
    // under the metrics file's name without folder and extension ("Fonts\Menu24.xml" -> "Menu24").
    int AddResourceFont(const wchar_t* name, const wchar_t* fontFile, const wchar_t* metricFile,
                        const wchar_t* lang);
    int AddResourceFont(const wchar_t* fontFile, const wchar_t* metricFile, const wchar_t* lang);
    int AddResourceFontEffect(const wchar_t* name, const wchar_t* fontFile, const wchar_t* effectFile,
                              const wchar_t* metricFile, const wchar_t* lang);
    int AddResourceFontEffect(const wchar_t* fontFile, const wchar_t* effectFile, const wchar_t* metricFile,
                              const wchar_t* lang);

    // Reads the default font description from an element with the attributes of a font element
    // (Name, RenderName, RenderNameShadow, RenderNameEffect, ScaleX, ScaleY, IntervalX, IntervalY,
    // Width, Height, Bold, MaxChar, Dynamic, Resource, ScaleRaster; ASCII case-insensitive).
    // Attributes left out keep the built-in defaults; a null element restores them.
    void LoadDefaultInitFont(TiXmlElement* element);
    const qelgame::SInitInfoFont& GetDefInitFont() const { return mDefInitFont; }

    // The language CreateFontW prefers (the configuration's DefaultLanguage; "en" when unset).
    void SetLanguage(const wchar_t* lang);
    const std::wstring& GetLanguage() const { return mLanguage; }

    // Back-buffer pixels per world unit (KW, KH); fonts already made follow at their next use.
    void SetPixelScale(float kw, float kh);

    // Makes font a drawable font of the registered name, from the current language's
    // registration, else "en"'s, else any language's. height: design pixels (0 = the metrics
    // file's size); bold != 0: bold faces of the font first, synthetic bold for faces that are not
    // bold. dynamic, resource, maxChar and flags are recorded only: glyphs are always rasterised
    // on first use and never dropped. >= 0 on success; negative (logged, font left as it was) for
    // an unknown name.
    int CreateFontW(CFont& font, const wchar_t* name, int height, int bold, int dynamic, int resource,
                    std::uint32_t maxChar, int flags);

    bool HasFont(const wchar_t* name) const;
    // Forgets every registration and the default description; fonts made earlier keep working.
    void Release();

private:
    int Register(const std::wstring& name, const wchar_t* fontFile, const wchar_t* effectFile,
                 const wchar_t* metricFile, const wchar_t* lang, const char* call);
    std::shared_ptr<CFontFace> LoadFace(const std::wstring& file);
    bool ReadFile(const std::wstring& file, std::vector<std::uint8_t>& bytes) const;

    using LangMap = std::map<std::wstring, std::shared_ptr<CFontResource>, ICaseLessAscii>;

    std::map<std::wstring, LangMap, ICaseLessAscii> mFonts;
    std::map<std::wstring, std::weak_ptr<CFontFace>, ICaseLessAscii> mFaces; // by file, shared across names
    std::shared_ptr<SFontPixelScale> mScale;
    std::wstring mLanguage = L"en";
    qelgame::SInitInfoFont mDefInitFont;
};
} // namespace qelcore
