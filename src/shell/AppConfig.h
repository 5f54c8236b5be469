#pragma once
// The installation's configuration, read once at start-up from "DataLoc\config.xml": where the user
// data folder lies, which packs and folders the file system searches per resource kind, which render
// settings, fonts and text files the engine loads, the logo timing and the guide button.

#include <map>
#include <memory>
#include <string>
#include <vector>

class TiXmlDocument;
class TiXmlElement;
namespace qelfile
{
class CFileSystem;
}
namespace qelcore
{
class CRenderSystem;
}
namespace qelgame
{
class CTextManager;
}

struct SSubFontInfo
{
    std::wstring FileFont;
    std::wstring FileEffect;
    std::wstring FileMetrik;
};

// A named font is made of sub-fonts; a plain font (empty FontName) is its own file triple.
struct SFontInfo
{
    std::wstring FileFont;
    std::wstring FileEffect;
    std::wstring FileMetrik;
    std::wstring FontName;
    std::vector<SSubFontInfo> SubFonts;
};

// Resource folders of one kind, in file order.
struct SPathLists
{
    std::vector<std::wstring> Textures, Models, Sounds, Videos, Xml, Animations;
};

struct SLangConfig
{
    SPathLists Paths; // Xml and Animations stay empty: a language block has none
    std::vector<std::wstring> Packs;
    std::vector<SFontInfo> Fonts;
    std::vector<std::wstring> TextFiles;
    std::vector<std::wstring> TextRoots;
};

class CAppConfig
{
public:
    CAppConfig();
    ~CAppConfig();

    // Back to the defaults, then parse. False when the file does not load or its root is not Config;
    // whatever was read stays.
    bool Load(const std::wstring& path);
    void Reset();

    // Packs, then category folders; a language block adds its packs and folders after the global
    // ones. False without a file system. lang null: the DefaultLanguage block.
    bool InitFileSystem(qelfile::CFileSystem* fileSystem, const wchar_t* lang);
    // Render-settings files, the default font description, then the global fonts for "en" and the
    // language block's for its language; false on the first file or font that fails (logged).
    bool InitRenderSystem(qelcore::CRenderSystem* renderSystem, const wchar_t* lang);
    // Text roots, then the language block's text files (or, without a block, the global ones).
    bool InitTextManager(qelgame::CTextManager* textManager, const wchar_t* lang);

    const std::wstring& GetSaveDir() const { return SaveDir; }
    bool IsSaveDirEmpty() const { return SaveDir.empty(); }
    bool IsGuideOn() const { return GuideOn != 0; }
    const std::wstring& GetGuideUrl() const { return GuideUrl; }
    bool IsGuideUrlEmpty() const { return GuideUrl.empty(); }

    // The language block that applies: lang when the map has it, else DefaultLanguage, else none.
    const SLangConfig* SelectLanguage(const wchar_t* lang) const;
    // The name of that block; empty when none applies.
    std::wstring SelectLanguageName(const wchar_t* lang) const;

    // A relative folder without ".." (separators normalised to '\\'); a SaveDir that is not is left
    // out (the user data folder itself is used) and kept in RejectedSaveDir for the log.
    std::wstring SaveDir;
    std::wstring RejectedSaveDir;
    SPathLists Paths;
    std::vector<std::wstring> Packs;
    std::vector<std::wstring> TextFiles;
    std::vector<std::wstring> TextRoots;
    std::vector<std::wstring> RenderSetingsFiles;
    std::vector<SFontInfo> Fonts;
    std::map<std::wstring, SLangConfig> Languages;
    int GuideOn = 0;
    std::wstring GuideUrl;
    float TimePlus = 0.5f;
    float TimeMinus = 0.5f;
    float TimeVisible = 2.0f;
    int Skip = 0;
    std::wstring DefaultLanguage;
    std::wstring IniFileName;

private:
    void LoadLanguage(const TiXmlElement* element, SLangConfig& out);

    // The document stays open so that its DefaultInit elements reach the text manager and the
    // render system, which do not exist yet when the file is read.
    std::unique_ptr<TiXmlDocument> mDocument;
    TiXmlElement* mDefaultInitFont = nullptr;
    TiXmlElement* mDefaultInitText = nullptr;
};

extern CAppConfig mAppConfig;
