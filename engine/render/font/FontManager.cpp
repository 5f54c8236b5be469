/*
 * Keeps font resources by name and then by language, and hands them to drawable fonts on request.
 * A registration reads and checks its metrics, effect and font files before it touches the
 * registry, so a failed one leaves no trace there. Faces are shared by path through weak
 * references; the resources keep them alive. A language change affects only fonts made afterwards,
 * while a pixel scale change goes through an object shared with the fonts already made.
 */
#include "engine/render/font/FontManager.h"

#include "engine/base/Log.h"
#include "engine/base/Result.h"
#include "engine/base/StringUtil.h"
#include "engine/file/FileSystem.h"
#include "engine/render/font/FontFace.h"
#include "engine/render/font/FontResource.h"
#include "engine/xml/TiXmlElement.h"

#include <algorithm>

namespace qelcore
{
namespace
{
std::wstring Str(const wchar_t* s)
{
    return s ? std::wstring(s) : std::wstring();
}

std::wstring LangOrDefault(const wchar_t* lang)
{
    return lang && *lang ? std::wstring(lang) : std::wstring(L"en");
}

// "Fonts\Menu24.xml" -> "Menu24".
std::wstring FileStem(const std::wstring& path)
{
    const std::size_t slash = path.find_last_of(L"\\/");
    std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    // A dot in first place is kept, so ".xml" stays ".xml" instead of becoming an empty name.
    const std::size_t dot = name.find_last_of(L'.');
    if (dot != std::wstring::npos && dot > 0)
        name.erase(dot);
    return name;
}

// Unifies the slashes; ASCII case is left to the comparisons that use the key.
std::wstring FaceKey(std::wstring path)
{
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return path;
}

// Fonts and their XML files sit at the game root or beside the other XML files or the textures.
bool ReadThroughFileSystem(const std::wstring& path, std::vector<std::uint8_t>& bytes)
{
    qelfile::CFileSystem& fs = qelfile::CFileSystem::GetCurrent();
    for (std::uint32_t category : {qelfile::CATEGORY_XML, qelfile::CATEGORY_TEXTURES})
    {
        if (auto data = fs.ReadFile(path, category))
        {
            bytes = std::move(*data);
            return true;
        }
    }
    return false;
}

// Leaves dst as it was when the attribute is absent, which is how the built-in defaults survive;
// longer text is cut to the 100-character buffer.
void CopyText(wchar_t (&dst)[100], const TiXmlElement* e, const char* name)
{
    if (const TiXmlAttribute* a = e->Attributes().FindUpper(name))
        CopyTruncate(dst, 100, a->ValueUtf8());
}
} // namespace

CFontManager::CFontManager() : mScale(std::make_shared<SFontPixelScale>()) {}

CFontManager::~CFontManager() = default;

bool CFontManager::ReadFile(const std::wstring& file, std::vector<std::uint8_t>& bytes) const
{
    // Register reads two files into one buffer, so the metrics bytes must not linger when the
    // effect file is not found.
    bytes.clear();
    return !file.empty() && ReadThroughFileSystem(file, bytes);
}

// "Fonts/a.ttf" and "fonts\A.ttf" give one face, as the key unifies slashes and the map ignores
// ASCII case. An entry whose face has died fails to lock; the file is then read again and the
// entry overwritten.
std::shared_ptr<CFontFace> CFontManager::LoadFace(const std::wstring& file)
{
    const std::wstring key = FaceKey(file);
    auto it = mFaces.find(key);
    if (it != mFaces.end())
        if (auto face = it->second.lock())
            return face;
    std::vector<std::uint8_t> bytes;
    if (!ReadFile(file, bytes))
    {
        QEL_LOG_ERROR(L"Font file %s not found", file.c_str());
        return nullptr;
    }
    auto face = CFontFace::FromBytes(std::move(bytes), file);
    if (face)
        mFaces[key] = face;
    return face;
}

int CFontManager::Register(const std::wstring& name, const wchar_t* fontFile, const wchar_t* effectFile,
                           const wchar_t* metricFile, const wchar_t* lang, const char* call)
{
    SFontSource src;
    src.fontFile = Str(fontFile);
    src.effectFile = Str(effectFile);
    src.metricFile = Str(metricFile);
    const std::wstring language = LangOrDefault(lang);
    if (name.empty())
    {
        QEL_LOG_ERROR(L"%S: font %s has no name", call, src.fontFile.c_str());
        return E_FAIL;
    }

    std::vector<std::uint8_t> bytes;
    if (!ReadFile(src.metricFile, bytes))
    {
        QEL_LOG_ERROR(L"%S: metrics file %s of font %s not found", call, src.metricFile.c_str(),
                      name.c_str());
        return E_FAIL;
    }
    if (!ParseFontMetrics(bytes, src.metricFile, src.metrics))
        return E_FAIL;
    // Null means a registration without an effect. An empty path is not null: it enters here,
    // ReadFile refuses it and the registration fails.
    if (effectFile)
    {
        if (!ReadFile(src.effectFile, bytes))
        {
            QEL_LOG_ERROR(L"%S: effect file %s of font %s not found", call, src.effectFile.c_str(),
                          name.c_str());
            return E_FAIL;
        }
        if (!ParseFontEffect(bytes, src.effectFile, src.effect))
            return E_FAIL;
        src.hasEffect = true;
    }
    src.face = LoadFace(src.fontFile);
    if (!src.face)
    {
        QEL_LOG_ERROR(L"%S: font %s not added", call, name.c_str());
        return E_FAIL;
    }

    // The brackets create missing entries, so this waits until nothing can fail; an earlier lookup
    // would make HasFont report a name whose registration failed.
    std::shared_ptr<CFontResource>& slot = mFonts[name][language];
    std::vector<SFontSource> sources;
    if (slot)
    {
        sources = slot->Sources();
        for (const SFontSource& s : sources)
        {
            // Only the font path is compared with its slashes unified; the effect and metrics
            // paths must match as written, apart from ASCII case.
            if (StrICmpAscii(FaceKey(s.fontFile), FaceKey(src.fontFile)) == 0 &&
                StrICmpAscii(s.effectFile, src.effectFile) == 0 &&
                StrICmpAscii(s.metricFile, src.metricFile) == 0)
                return S_OK;
        }
    }
    sources.push_back(std::move(src));
    // The slot gets a new resource built from the old sources plus this one, at the end of the
    // chain. Fonts made before keep the resource they were given, and the new one starts without
    // glyph caches.
    slot = std::make_shared<CFontResource>(name, std::move(sources));
    return S_OK;
}

int CFontManager::AddResourceFont(const wchar_t* name, const wchar_t* fontFile, const wchar_t* metricFile,
                                  const wchar_t* lang)
{
    return Register(Str(name), fontFile, nullptr, metricFile, lang, "AddResourceFont");
}

int CFontManager::AddResourceFont(const wchar_t* fontFile, const wchar_t* metricFile, const wchar_t* lang)
{
    return Register(FileStem(Str(metricFile)), fontFile, nullptr, metricFile, lang, "AddResourceFont");
}

int CFontManager::AddResourceFontEffect(const wchar_t* name, const wchar_t* fontFile,
                                        const wchar_t* effectFile, const wchar_t* metricFile,
                                        const wchar_t* lang)
{
    // A null effect path is turned into an empty one so that Register reports a missing effect
    // file instead of adding the font without an effect.
    return Register(Str(name), fontFile, effectFile ? effectFile : L"", metricFile, lang,
                    "AddResourceFontEffect");
}

int CFontManager::AddResourceFontEffect(const wchar_t* fontFile, const wchar_t* effectFile,
                                        const wchar_t* metricFile, const wchar_t* lang)
{
    return Register(FileStem(Str(metricFile)), fontFile, effectFile ? effectFile : L"", metricFile, lang,
                    "AddResourceFontEffect");
}

void CFontManager::LoadDefaultInitFont(TiXmlElement* e)
{
    // Starting from a fresh description keeps values of an earlier call from showing through where
    // this element has no attribute.
    qelgame::SInitInfoFont info;
    if (e)
    {
        CopyText(info.Name, e, "Name");
        CopyText(info.RenderName, e, "RenderName");
        CopyText(info.RenderNameShadow, e, "RenderNameShadow");
        CopyText(info.RenderNameEffect, e, "RenderNameEffect");
        info.ScaleX = e->AttributeFloat("ScaleX", info.ScaleX);
        info.ScaleY = e->AttributeFloat("ScaleY", info.ScaleY);
        info.IntervalX = e->AttributeInt("IntervalX", info.IntervalX);
        info.IntervalY = e->AttributeInt("IntervalY", info.IntervalY);
        info.Width = e->AttributeInt("Width", info.Width);
        info.Height = e->AttributeInt("Height", info.Height);
        info.Bold = e->AttributeInt("Bold", info.Bold);
        info.MaxChar = static_cast<std::uint32_t>(e->AttributeInt("MaxChar", static_cast<int>(info.MaxChar)));
        info.Dynamic = e->AttributeInt("Dynamic", info.Dynamic);
        info.Resource = e->AttributeInt("Resource", info.Resource);
        info.ScaleRaster = e->AttributeInt("ScaleRaster", info.ScaleRaster);
    }
    mDefInitFont = info;
}

void CFontManager::SetLanguage(const wchar_t* lang)
{
    mLanguage = LangOrDefault(lang);
}

void CFontManager::SetPixelScale(float kw, float kh)
{
    // Written in place: CreateFontW gives each font this same object, so replacing the pointer
    // would cut off the fonts already made.
    mScale->kw = kw;
    mScale->kh = kh;
}

bool CFontManager::HasFont(const wchar_t* name) const
{
    return mFonts.count(Str(name)) != 0;
}

int CFontManager::CreateFontW(CFont& font, const wchar_t* name, int height, int bold, int dynamic,
                              int /*resource*/, std::uint32_t maxChar, int /*flags*/)
{
    auto it = mFonts.find(Str(name));
    if (it == mFonts.end() || it->second.empty())
    {
        QEL_LOG_ERROR(L"CreateFontW: no font registered as %s", Str(name).c_str());
        return E_FAIL;
    }
    const LangMap& langs = it->second;
    // With "de" current, a font registered for "en" and "fr" uses "en"; one registered only for
    // "fr" uses "fr". The last step takes the first entry in map order, which exists because an
    // empty map was refused above.
    auto pick = langs.find(mLanguage);
    if (pick == langs.end())
        pick = langs.find(L"en");
    if (pick == langs.end())
        pick = langs.begin();
    // The reset comes after the lookup so that an unknown name leaves the font untouched; it also
    // drops any settings the font had.
    font = CFont{};
    font.mResource = pick->second;
    font.mScale = mScale;
    // A negative height becomes 0, which selects the metrics file's size.
    font.mHeight = std::max(0, height);
    font.mBold = bold;
    font.mDynamic = dynamic;
    font.mMaxChar = maxChar;
    return S_OK;
}

void CFontManager::Release()
{
    // Fonts made earlier hold their own resources, and through them their faces. The language and
    // the pixel scale stay set.
    mFonts.clear();
    mFaces.clear();
    mDefInitFont = qelgame::SInitInfoFont{};
}
} // namespace qelcore
