/*
 * Parses the XML configuration into plain lists and later feeds them to the engine's file system,
 * renderer and text manager. Load fills the members through the small readers at the top, which
 * the global block and the language blocks share. The three Init methods only read those members,
 * so Load has to run first; each looks up the language block through SelectLanguage and combines
 * it with the global lists. The two DefaultInit pointers point into the kept document, so they
 * live exactly as long as it does and are lost with the next Reset or Load.
 */
#include "src/shell/AppConfig.h"

#include "engine/base/StringUtil.h"
#include "engine/file/FileSystem.h"
#include "engine/gui/TextManager.h"
#include "engine/render/RenderSystem.h"
#include "engine/xml/TiXmlDocument.h"
#include "engine/xml/TiXmlElement.h"
#include "src/shell/GameLog.h"

CAppConfig mAppConfig;

namespace
{
// Asks for presence, not content: an attribute written with an empty value counts as there.
bool HasAttribute(const TiXmlElement* e, const char* name)
{
    return e->Attributes().FindUpper(name) != nullptr;
}

std::wstring Attribute(const TiXmlElement* e, const char* name)
{
    return e->AttributeUtf8(name);
}

// Every child named child of parent (when parent exists), its attribute attr appended to out.
void ReadList(const TiXmlElement* parent, const char* child, const char* attr, std::vector<std::wstring>& out)
{
    // A missing block is normal, not an error: callers pass the result of a child lookup straight
    // in, and null leaves the list as it was.
    if (!parent)
        return;
    // Passing null asks for the first match, and passing the last element found asks for the one
    // after it.
    for (const TiXmlElement* e = parent->IterateChildrenElementUpper(child, nullptr); e;
         e = parent->IterateChildrenElementUpper(child, e))
    {
        // A child without the attribute is skipped, but one with an empty value is stored as an
        // empty string. Users of the lists must cope with that, as InitTextManager does for the
        // roots.
        if (HasAttribute(e, attr))
            out.push_back(Attribute(e, attr));
    }
}

// The flag is true for the global block and false for a language block, whose Xml and Animations
// folders are not read.
void ReadPaths(const TiXmlElement* pathElement, SPathLists& out, bool withXmlAndAnimations)
{
    if (!pathElement)
        return;
    ReadList(pathElement->FirstChildElementUpper("Textures"), "Path", "Value", out.Textures);
    ReadList(pathElement->FirstChildElementUpper("Models"), "Path", "Value", out.Models);
    ReadList(pathElement->FirstChildElementUpper("Sounds"), "Path", "Value", out.Sounds);
    ReadList(pathElement->FirstChildElementUpper("Videos"), "Path", "Value", out.Videos);
    if (withXmlAndAnimations)
    {
        ReadList(pathElement->FirstChildElementUpper("Xml"), "Path", "Value", out.Xml);
        ReadList(pathElement->FirstChildElementUpper("Animations"), "Path", "Value", out.Animations);
    }
}

// Each Font element becomes at most one entry. It is first tried as a named font with sub-fonts;
// when that yields nothing usable, the same element is read again as a plain font from its own
// file attributes.
void ReadFonts(const TiXmlElement* fonts, std::vector<SFontInfo>& out)
{
    if (!fonts)
        return;
    for (const TiXmlElement* f = fonts->IterateChildrenElementUpper("Font", nullptr); f;
         f = fonts->IterateChildrenElementUpper("Font", f))
    {
        // A fresh record for each element, so nothing carries over from the previous font, even
        // after the moves below.
        SFontInfo info;
        if (HasAttribute(f, "FontName"))
        {
            info.FontName = Attribute(f, "FontName");
            // Declared outside the loop because the effect file is inherited from one sub-font to
            // the next.
            std::wstring fileFont, fileEffect;
            for (const TiXmlElement* s = f->IterateChildrenElementUpper("SubFont", nullptr); s;
                 s = f->IterateChildrenElementUpper("SubFont", s))
            {
                // A sub-font without a font file is passed over whole, its effect file included,
                // so it does not change what later ones inherit.
                if (!HasAttribute(s, "FileFont"))
                    continue;
                fileFont = Attribute(s, "FileFont");
                // A sub-font without its own effect file keeps the previous sub-font's.
                if (HasAttribute(s, "FileEffect"))
                    fileEffect = Attribute(s, "FileEffect");
                // Without a metrics file no sub-font is stored, yet the effect file it named has
                // already been taken over and applies to those that follow.
                if (HasAttribute(s, "FileMetrik"))
                    info.SubFonts.push_back({fileFont, fileEffect, Attribute(s, "FileMetrik")});
            }
            // An empty FontName marks a plain font for registerAll, which would then ignore the
            // sub-fonts; dropping them here sends the element down the plain path.
            if (info.FontName.empty())
                info.SubFonts.clear();
            if (!info.SubFonts.empty())
            {
                out.push_back(std::move(info));
                continue;
            }
            // Clearing the name turns the record into a plain font, so it is registered from its
            // own files and not as a name with no sub-fonts.
            info.FontName.clear();
        }
        if (HasAttribute(f, "FileFont"))
        {
            info.FileFont = Attribute(f, "FileFont");
            if (HasAttribute(f, "FileEffect"))
                info.FileEffect = Attribute(f, "FileEffect");
        }
        // The metrics file decides whether a plain font is kept, because it is registered under
        // that file's name. A missing FileFont only leaves that field empty.
        if (HasAttribute(f, "FileMetrik"))
        {
            info.FileMetrik = Attribute(f, "FileMetrik");
            out.push_back(std::move(info));
        }
    }
}

// The configured folder under the user data folder, its components joined by '\\' ("." and empty
// ones dropped). Empty when it could leave that folder: absolute, on a drive, with a ".." component,
// or nothing left after normalising.
std::wstring NormaliseSaveDir(std::wstring_view dir)
{
    // The colon test covers "C:saves" as well as "C:\saves": the first has no leading separator
    // but still names a drive.
    const bool drive = dir.size() >= 2 && dir[1] == L':';
    if (dir.empty() || dir.front() == L'\\' || dir.front() == L'/' || drive)
        return {};
    std::wstring out;
    std::size_t begin = 0;
    // The bound is inclusive so that a trailing separator gives one last empty part, which is
    // dropped. For "Saves/./Game/" the parts are "Saves", ".", "Game" and an empty one, and the
    // result is "Saves\Game".
    while (begin <= dir.size())
    {
        std::size_t end = dir.find_first_of(L"\\/", begin);
        if (end == std::wstring_view::npos)
            end = dir.size();
        const std::wstring_view part = dir.substr(begin, end - begin);
        // One ".." rejects the whole value, even where a later component would lead back inside,
        // as in "a/../b".
        if (part == L"..")
            return {};
        if (!part.empty() && part != L".")
        {
            if (!out.empty())
                out += L'\\';
            out += part;
        }
        // After the last part, end is the length of dir, so begin moves past it and the loop
        // stops.
        begin = end + 1;
    }
    return out;
}

// Serves the global Text block and the language ones. DefaultInit is not read here, as only the
// global block has its element picked up, by Load.
void ReadText(const TiXmlElement* text, std::vector<std::wstring>& files, std::vector<std::wstring>& roots)
{
    ReadList(text, "File", "Name", files);
    ReadList(text, "AddRoot", "Name", roots);
}
} // namespace

// Constructor and destructor are defined here and not in the header because the unique_ptr member
// needs the full TiXmlDocument type, which the header only declares.
CAppConfig::CAppConfig() = default;
CAppConfig::~CAppConfig() = default;

void CAppConfig::Reset()
{
    SaveDir.clear();
    RejectedSaveDir.clear();
    Paths = {};
    Packs.clear();
    TextFiles.clear();
    TextRoots.clear();
    RenderSetingsFiles.clear();
    Fonts.clear();
    Languages.clear();
    GuideOn = 0;
    GuideUrl.clear();
    // These three repeat the member initialisers in the header. Change both together, or a
    // reloaded configuration starts from other logo times than a new object.
    TimePlus = 0.5f;
    TimeMinus = 0.5f;
    TimeVisible = 2.0f;
    Skip = 0;
    DefaultLanguage.clear();
    // The pointers lead into mDocument and are cleared together with it, so no Init call can pass
    // on an element of a destroyed document.
    mDefaultInitFont = nullptr;
    mDefaultInitText = nullptr;
    mDocument.reset();
}

bool CAppConfig::Load(const std::wstring& path)
{
    Reset();
    // Held locally until the parse is through. Both failing returns come before a member is
    // filled, so after a false result the values are those of Reset.
    auto doc = std::make_unique<TiXmlDocument>(path);
    if (!doc->LoadFile())
        return false;
    const TiXmlElement* root = doc->RootElement();
    // The root's name is compared without regard to ASCII case, so "config" is accepted too.
    if (!root || !root->ToElement() || qelcore::StrICmpAscii(root->Value(), "Config") != 0)
        return false;

    if (const TiXmlElement* e = root->FirstChildElementUpper("SaveDir"))
    {
        const std::wstring value = Attribute(e, "Value");
        SaveDir = NormaliseSaveDir(value);
        // An empty Value is a plain "no folder" and is not reported. A value such as "." is not
        // empty but normalises to nothing, so it is kept as rejected.
        if (SaveDir.empty() && !value.empty())
            RejectedSaveDir = value;
    }
    ReadPaths(root->FirstChildElementUpper("Path"), Paths, true);
    ReadList(root->FirstChildElementUpper("Data"), "File", "Name", Packs);
    if (TiXmlElement* text = root->FirstChildElementUpper("Text"))
    {
        ReadText(text, TextFiles, TextRoots);
        // Points into the document still owned by doc; it stays usable only because the document
        // is handed to mDocument at the end.
        mDefaultInitText = text->FirstChildElementUpper("DefaultInit");
    }
    if (const TiXmlElement* rs = root->FirstChildElementUpper("RenderSetings"))
    {
        // Only the first file counts.
        if (const TiXmlElement* file = rs->FirstChildElementUpper("File"); file && HasAttribute(file, "Name"))
            RenderSetingsFiles.push_back(Attribute(file, "Name"));
    }
    if (TiXmlElement* fonts = root->FirstChildElementUpper("Fonts"))
    {
        ReadFonts(fonts, Fonts);
        mDefaultInitFont = fonts->FirstChildElementUpper("DefaultInit");
    }
    if (const TiXmlElement* langs = root->FirstChildElementUpper("Languages"))
    {
        for (const TiXmlElement* l = langs->IterateChildrenElementUpper("Language", nullptr); l;
             l = langs->IterateChildrenElementUpper("Language", l))
        {
            if (!HasAttribute(l, "name"))
                continue;
            std::wstring name = Attribute(l, "name");
            // Checked before the lookup with brackets below, which creates the block. Without the
            // check a second block of the same name would append its lists to the first one's.
            if (Languages.count(name))
                continue; // the first block of a name wins
            LoadLanguage(l, Languages[name]);
        }
    }
    // The mere presence of the element switches the button on; its attributes and text are not
    // looked at.
    GuideOn = root->FirstChildElementUpper("GuideOn") ? 1 : 0;
    if (const TiXmlElement* e = root->FirstChildElementUpper("Guide"))
        GuideUrl = Attribute(e, "URL");
    if (const TiXmlElement* e = root->FirstChildElementUpper("Logo"))
    {
        // A logo time beyond a minute would hold the start for good: such a time is the default.
        constexpr float kMaxLogoTime = 60.0f;
        // Pairs each attribute with its member so one loop can check all three. The members hold
        // the Reset defaults at this point.
        const struct
        {
            const char* name;
            float* value;
        } times[] = {{"TimePlus", &TimePlus}, {"TimeMinus", &TimeMinus}, {"TimeVisible", &TimeVisible}};
        for (const auto& t : times)
        {
            // The current value goes in as the fallback. A TimeVisible of 90 fails the range test
            // and stays 2; a NaN fails both comparisons and is turned down the same way.
            const float v = e->AttributeFloat(t.name, *t.value);
            if (v >= 0.0f && v <= kMaxLogoTime)
                *t.value = v;
            else
                GAME_LOG_WARNING(L"%s: Logo %S=%g is out of 0..%g seconds; %g is used", path.c_str(), t.name,
                                 double(v), double(kMaxLogoTime), double(*t.value));
        }
        Skip = e->AttributeInt("Skip", Skip);
    }
    if (const TiXmlElement* e = root->FirstChildElementUpper("DefaultLanguage"))
        DefaultLanguage = Attribute(e, "Name");

    // Only the ownership moves, the document itself stays where it is in memory, so the two
    // DefaultInit pointers taken above remain valid.
    mDocument = std::move(doc);
    return true;
}

// Uses the same readers as the global block, so a rule changed in one of them, such as the effect
// inheritance of fonts, changes for both.
void CAppConfig::LoadLanguage(const TiXmlElement* element, SLangConfig& out)
{
    ReadPaths(element->FirstChildElementUpper("Path"), out.Paths, false);
    ReadList(element->FirstChildElementUpper("Data"), "File", "Name", out.Packs);
    ReadFonts(element->FirstChildElementUpper("Fonts"), out.Fonts);
    ReadText(element->FirstChildElementUpper("Text"), out.TextFiles, out.TextRoots);
}

// The comparison is exact and case-sensitive. The result points into Languages, so it must not be
// kept across a Reset or Load.
const SLangConfig* CAppConfig::SelectLanguage(const wchar_t* lang) const
{
    if (lang)
    {
        if (auto it = Languages.find(lang); it != Languages.end())
            return &it->second;
    }
    if (auto it = Languages.find(DefaultLanguage); it != Languages.end())
        return &it->second;
    return nullptr;
}

// Has to follow the same order of choice as SelectLanguage: InitRenderSystem registers the fonts
// of the one under the name from the other.
std::wstring CAppConfig::SelectLanguageName(const wchar_t* lang) const
{
    if (lang && Languages.count(lang))
        return lang;
    return Languages.count(DefaultLanguage) ? DefaultLanguage : std::wstring();
}

bool CAppConfig::InitFileSystem(qelfile::CFileSystem* fileSystem, const wchar_t* lang)
{
    if (!fileSystem)
        return false;
    for (const std::wstring& pack : Packs)
        fileSystem->InsertPack(pack);
    // The number passed as language is 0 for global folders and 1 for those of the chosen block,
    // whatever its name.
    auto insert = [fileSystem](const std::vector<std::wstring>& folders, int language, std::uint32_t category)
    {
        for (const std::wstring& folder : folders)
            fileSystem->InsertPath(folder, language, category);
    };
    insert(Paths.Models, 0, qelfile::CATEGORY_MODELS);
    insert(Paths.Textures, 0, qelfile::CATEGORY_TEXTURES);
    insert(Paths.Sounds, 0, qelfile::CATEGORY_SOUNDS);
    insert(Paths.Xml, 0, qelfile::CATEGORY_XML);
    insert(Paths.Videos, 0, qelfile::CATEGORY_VIDEOS);
    insert(Paths.Animations, 0, qelfile::CATEGORY_ANIMATIONS);
    // Having no block to apply is not a failure; the file system then works with the global packs
    // and folders alone.
    if (const SLangConfig* language = SelectLanguage(lang))
    {
        for (const std::wstring& pack : language->Packs)
            fileSystem->InsertPack(pack, 1);
        insert(language->Paths.Models, 1, qelfile::CATEGORY_MODELS);
        insert(language->Paths.Textures, 1, qelfile::CATEGORY_TEXTURES);
        insert(language->Paths.Sounds, 1, qelfile::CATEGORY_SOUNDS);
        insert(language->Paths.Videos, 1, qelfile::CATEGORY_VIDEOS);
    }
    return true;
}

bool CAppConfig::InitRenderSystem(qelcore::CRenderSystem* renderSystem, const wchar_t* lang)
{
    if (!renderSystem)
        return false;
    for (const std::wstring& file : RenderSetingsFiles)
    {
        // A negative result means failure. The return leaves the fonts unregistered too, since
        // they come after this loop.
        if (renderSystem->GetRenderSetingsManager()->LoadSetingsFromXml(file.c_str(), 1) < 0)
        {
            GAME_LOG_ERROR(L"Init render setings. File %s", file.c_str());
            return false;
        }
    }
    if (mDefaultInitFont)
        renderSystem->LoadDefaultInitFont(mDefaultInitFont);
    qelcore::CFontManager* fonts = renderSystem->GetFontManager();
    // A named font registers each sub-font under its name; a plain font registers under its metrics
    // file's name, which the font registry derives.
    auto registerFont = [fonts](const wchar_t* name, const std::wstring& fileFont,
                                const std::wstring& fileEffect, const std::wstring& fileMetrik,
                                const wchar_t* language)
    {
        // Whether an effect file is named selects the engine call, and whether a name is given
        // selects its overload.
        const bool effect = !fileEffect.empty();
        int result = 0;
        if (effect)
            result = name ? fonts->AddResourceFontEffect(name, fileFont.c_str(), fileEffect.c_str(),
                                                         fileMetrik.c_str(), language)
                          : fonts->AddResourceFontEffect(fileFont.c_str(), fileEffect.c_str(),
                                                         fileMetrik.c_str(), language);
        else
            result = name ? fonts->AddResourceFont(name, fileFont.c_str(), fileMetrik.c_str(), language)
                          : fonts->AddResourceFont(fileFont.c_str(), fileMetrik.c_str(), language);
        if (result >= 0)
            return true;
        if (effect)
            GAME_LOG_ERROR(L"No add ResourceFontEffect %s.", fileFont.c_str());
        else
            GAME_LOG_ERROR(L"No add ResourceFont %s.", fileFont.c_str());
        return false;
    };
    // Stops at the first font that fails; the ones registered before it are not taken back here.
    auto registerAll = [&registerFont](const std::vector<SFontInfo>& list, const wchar_t* language)
    {
        for (const SFontInfo& font : list)
        {
            if (font.FontName.empty())
            {
                if (!registerFont(nullptr, font.FileFont, font.FileEffect, font.FileMetrik, language))
                    return false;
                continue;
            }
            for (const SSubFontInfo& sub : font.SubFonts)
            {
                if (!registerFont(font.FontName.c_str(), sub.FileFont, sub.FileEffect, sub.FileMetrik,
                                  language))
                    return false;
            }
        }
        return true;
    };
    // The global fonts go in under "en" whatever language was asked for.
    if (!registerAll(Fonts, L"en"))
        return false;
    const SLangConfig* language = SelectLanguage(lang);
    // No block counts as success. The temporary string from SelectLanguageName lives until the
    // whole expression is done, so its c_str() is valid throughout registerAll.
    return !language || registerAll(language->Fonts, SelectLanguageName(lang).c_str());
}

bool CAppConfig::InitTextManager(qelgame::CTextManager* textManager, const wchar_t* lang)
{
    if (!textManager)
        return false;
    if (mDefaultInitText)
        textManager->LoadDefaultInitText(mDefaultInitText);
    // Roots add up, global ones first, but text files do not: a block that lists no files loads
    // none, and the global files are not a fallback for it.
    const SLangConfig* language = SelectLanguage(lang);
    for (const std::wstring& root : TextRoots)
    {
        // An AddRoot with an empty Name is stored by ReadList as an empty string and is left out
        // here.
        if (!root.empty())
            textManager->AddGroupRoot(root.c_str());
    }
    if (language)
    {
        for (const std::wstring& root : language->TextRoots)
        {
            if (!root.empty())
                textManager->AddGroupRoot(root.c_str());
        }
    }
    // A language's own texts replace the global ones.
    for (const std::wstring& file : language ? language->TextFiles : TextFiles)
    {
        // A file that fails is logged and the rest are still loaded, unlike in InitRenderSystem,
        // where the first failure ends the call.
        if (!textManager->Load(file.c_str()))
            GAME_LOG_ERROR(L"Load text from file %s", file.c_str());
    }
    return true;
}
