/*
 * Runs CAppConfig over small XML texts and checks both halves of its work: turning config.xml into
 * lists and settings, and handing those to the file system, the text manager and the renderer. A
 * test writes its XML into a temporary folder through the fixture, loads it by a relative path and
 * reads the public fields. Where an Init call follows, the files it needs are written before it,
 * because it works from what the last Load stored. Several tests load more than once into the same
 * CAppConfig, so values from an earlier load must not show through.
 */
#include "src/shell/AppConfig.h"

#include "engine/file/FileSystem.h"
#include "engine/gui/TextManager.h"
#include "engine/render/RenderSystem.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace
{
// gtest builds a new fixture object for each test, so folder, file system and config start fresh
// and no test depends on another's files.
class AppConfigTest : public ::testing::Test
{
protected:
    // Creates missing parent folders, so a test can name a file several levels deep without
    // preparing anything. An existing file is replaced.
    void Write(const std::string& relative, const std::string& text)
    {
        // The path has to be relative: with an absolute one, operator/ would drop mDir and the
        // file would land outside the temporary folder.
        std::filesystem::path p = mDir / relative;
        std::filesystem::create_directories(p.parent_path());
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the cache is dropped. Binary mode keeps line ends as given.
        std::ofstream(p, std::ios::binary) << text;
        mFs.InvalidateCache(); // the file system lists a folder once
    }
    // Each call overwrites the same config.xml, which is how a test loads twice. Load's own result
    // comes back, so the caller decides whether a failure is expected.
    bool LoadConfig(const std::string& text)
    {
        Write("DataLoc/config.xml", text);
        return mConfig.Load(L"DataLoc\\config.xml");
    }

    // Declaration order matters: mFs is built from mDir's path, and on destruction it goes before
    // the folder it points into.
    merrow::test::TempDir mDir;
    qelfile::CFileSystem mFs{mDir.Str()};
    CAppConfig mConfig;
};

TEST_F(AppConfigTest, MissingOrForeignFileLeavesTheDefaults)
{
    // Nothing has been written yet, so this is the missing file; the next line has a file that is
    // well formed but has the wrong root element. The SaveDir inside it must not be taken over.
    EXPECT_FALSE(mConfig.Load(L"DataLoc\\config.xml"));
    EXPECT_FALSE(LoadConfig("<Settings><SaveDir Value='x'/></Settings>"));
    EXPECT_TRUE(mConfig.IsSaveDirEmpty());
    EXPECT_FALSE(mConfig.IsGuideOn());
    EXPECT_FLOAT_EQ(mConfig.TimePlus, 0.5f);
    EXPECT_FLOAT_EQ(mConfig.TimeMinus, 0.5f);
    EXPECT_FLOAT_EQ(mConfig.TimeVisible, 2.0f);
    EXPECT_EQ(mConfig.Skip, 0);
}

TEST_F(AppConfigTest, ReadsEveryElementWithoutRegardToCase)
{
    // The raw string keeps backslashes single, so Data\Textures here equals L"Data\\Textures"
    // below. CONFIG, savedir and value are spelled in another case than in the other tests on
    // purpose.
    ASSERT_TRUE(LoadConfig(R"(<CONFIG>
  <savedir value="Merrow Save"/>
  <Path>
    <Textures><Path Value="Data\Textures"/><Path Value="Data\Tex2"/></Textures>
    <Models><Path Value="Data\Models"/></Models>
    <Xml><Path Value="Data"/></Xml>
    <Animations><Path Value="Data\Animation"/></Animations>
  </Path>
  <Data><File Name="Packs\a.zip"/><File Name="Packs\b.zip"/></Data>
  <Text><File Name="DataLoc\Texts\menu.xml"/><AddRoot Name="DataLoc\Texts"/></Text>
  <RenderSetings><File Name="BaseSetings.xml"/><File Name="Ignored.xml"/></RenderSetings>
  <GuideOn/>
  <Guide URL="https://example.org/guide"/>
  <Logo TimePlus="0.25" TimeMinus="1.5" TimeVisible="3" Skip="1"/>
  <DefaultLanguage Name="en"/>
</CONFIG>)"));
    EXPECT_EQ(mConfig.GetSaveDir(), L"Merrow Save");
    EXPECT_EQ(mConfig.Paths.Textures, (std::vector<std::wstring>{L"Data\\Textures", L"Data\\Tex2"}));
    EXPECT_EQ(mConfig.Paths.Models, std::vector<std::wstring>{L"Data\\Models"});
    EXPECT_EQ(mConfig.Paths.Xml, std::vector<std::wstring>{L"Data"});
    EXPECT_EQ(mConfig.Paths.Animations, std::vector<std::wstring>{L"Data\\Animation"});
    // The XML has no Sounds element under Path, so this list stays empty while its neighbours
    // fill.
    EXPECT_TRUE(mConfig.Paths.Sounds.empty());
    EXPECT_EQ(mConfig.Packs, (std::vector<std::wstring>{L"Packs\\a.zip", L"Packs\\b.zip"}));
    EXPECT_EQ(mConfig.TextFiles, std::vector<std::wstring>{L"DataLoc\\Texts\\menu.xml"});
    EXPECT_EQ(mConfig.TextRoots, std::vector<std::wstring>{L"DataLoc\\Texts"});
    // Two File elements are given and the first one is kept; the lists above take every entry.
    EXPECT_EQ(mConfig.RenderSetingsFiles, std::vector<std::wstring>{L"BaseSetings.xml"});
    EXPECT_TRUE(mConfig.IsGuideOn());
    EXPECT_EQ(mConfig.GetGuideUrl(), L"https://example.org/guide");
    EXPECT_FLOAT_EQ(mConfig.TimePlus, 0.25f);
    EXPECT_FLOAT_EQ(mConfig.TimeMinus, 1.5f);
    EXPECT_FLOAT_EQ(mConfig.TimeVisible, 3.0f);
    EXPECT_EQ(mConfig.Skip, 1);
    EXPECT_EQ(mConfig.DefaultLanguage, L"en");
    // en has no block: only the global lists apply.
    EXPECT_EQ(mConfig.SelectLanguage(nullptr), nullptr);

    // A second load starts from the defaults.
    ASSERT_TRUE(LoadConfig("<Config/>"));
    // The first load switched the guide on, listed two packs and set TimeVisible to 3; an empty
    // Config has to undo all three.
    EXPECT_FALSE(mConfig.IsGuideOn());
    EXPECT_TRUE(mConfig.Packs.empty());
    EXPECT_FLOAT_EQ(mConfig.TimeVisible, 2.0f);
}

TEST_F(AppConfigTest, FontsNamedPlainAndUnusable)
{
    // Covers incomplete entries. A sub-font needs both FileFont and FileMetrik, so of Title's four
    // the third and fourth are dropped and two remain.
    ASSERT_TRUE(LoadConfig(R"(<Config><Fonts>
  <Font FontName="Title">
    <SubFont FileFont="a.ttf" FileEffect="a.xml" FileMetrik="a_m.xml"/>
    <SubFont FileFont="b.ttf" FileMetrik="b_m.xml"/>
    <SubFont FileFont="c.ttf"/>
    <SubFont FileMetrik="d_m.xml"/>
  </Font>
  <Font FontName="Broken" FileFont="p.ttf" FileEffect="p.xml" FileMetrik="p_m.xml">
    <SubFont FileFont="x.ttf"/>
  </Font>
  <Font FontName="" FileFont="e.ttf" FileMetrik="e_m.xml"><SubFont FileFont="s.ttf" FileMetrik="s.xml"/></Font>
  <Font FileFont="nometrics.ttf" FileEffect="n.xml"/>
</Fonts></Config>)"));
    // Four Font elements go in and three come out, so the indices below follow the order in the
    // XML.
    ASSERT_EQ(mConfig.Fonts.size(), 3u);
    const SFontInfo& title = mConfig.Fonts[0];
    EXPECT_EQ(title.FontName, L"Title");
    ASSERT_EQ(title.SubFonts.size(), 2u);
    EXPECT_EQ(title.SubFonts[0].FileEffect, L"a.xml");
    // A sub-font without an effect file keeps the previous one's.
    EXPECT_EQ(title.SubFonts[1].FileFont, L"b.ttf");
    EXPECT_EQ(title.SubFonts[1].FileEffect, L"a.xml");
    EXPECT_EQ(title.SubFonts[1].FileMetrik, L"b_m.xml");

    // No usable sub-font: read as a plain font from its own attributes.
    const SFontInfo& broken = mConfig.Fonts[1];
    // The name Broken is given in the XML but is dropped together with the unusable sub-font.
    EXPECT_TRUE(broken.FontName.empty());
    EXPECT_TRUE(broken.SubFonts.empty());
    EXPECT_EQ(broken.FileFont, L"p.ttf");
    EXPECT_EQ(broken.FileEffect, L"p.xml");
    EXPECT_EQ(broken.FileMetrik, L"p_m.xml");

    // An empty FontName drops its sub-fonts.
    EXPECT_TRUE(mConfig.Fonts[2].SubFonts.empty());
    EXPECT_EQ(mConfig.Fonts[2].FileFont, L"e.ttf");
    // The font without FileMetrik is not listed at all.
}

TEST_F(AppConfigTest, FontsRegisterNamedPlainAndForTheLanguageBlock)
{
    // copy_file does not create folders, so Fonts has to exist before the loop.
    std::filesystem::create_directories(mDir / "Fonts");
    for (const char* file : {"MerrowPixel.ttf", "Sans24.xml", "Outlined.xml"})
        std::filesystem::copy_file(std::filesystem::path(MERROW_FIXTURES) / "font" / file,
                                   mDir / "Fonts" / file);
    // The %s is a plain marker that withMetrics replaces, not a printf format. It sits in the de
    // block, so swapping the metrics file affects the Menu font alone.
    const std::string config = R"(<Config><Fonts>
  <Font FontName="Title"><SubFont FileFont="Fonts\MerrowPixel.ttf" FileEffect="Fonts\Outlined.xml" FileMetrik="Fonts\Sans24.xml"/></Font>
  <Font FileFont="Fonts\MerrowPixel.ttf" FileMetrik="Fonts\Sans24.xml"/>
  <DefaultInit Name="Title" Height="30"/>
</Fonts>
<Languages><Language name="de"><Fonts>
  <Font FontName="Menu"><SubFont FileFont="Fonts\MerrowPixel.ttf" FileMetrik="Fonts\%s"/></Font>
</Fonts></Language></Languages>
<DefaultLanguage Name="de"/></Config>)";
    // Works on a copy, so the template can be filled again. The marker must be present: replace
    // throws when find returns npos.
    auto withMetrics = [&](const std::string& metrics)
    {
        std::string text = config;
        text.replace(text.find("%s"), 2, metrics);
        return text;
    };
    merrow::test::CLogCapture log;

    ASSERT_TRUE(LoadConfig(withMetrics("Sans24.xml")));
    // The null device lets the fonts register without a window or a graphics card.
    qelcore::CRenderSystem render(qelcore::ERenderDevice::Null);
    ASSERT_TRUE(mConfig.InitRenderSystem(&render, nullptr)) << log.Text();
    qelcore::CFontManager& fonts = *render.GetFontManager();
    EXPECT_TRUE(fonts.HasFont(L"Title"));
    EXPECT_TRUE(fonts.HasFont(L"Sans24")); // a plain font goes by its metrics file's name
    // Menu exists only in the de block. No language is passed, so finding it shows that
    // DefaultLanguage chose that block.
    EXPECT_TRUE(fonts.HasFont(L"Menu"));
    EXPECT_STREQ(fonts.GetDefInitFont().Name, L"Title");
    EXPECT_EQ(fonts.GetDefInitFont().Height, 30);

    // A font that does not register fails the renderer's set-up, naming its font file.
    ASSERT_TRUE(LoadConfig(withMetrics("Missing.xml")));
    // A fresh renderer, so fonts registered by the first set-up cannot hide the failure.
    qelcore::CRenderSystem second(qelcore::ERenderDevice::Null);
    EXPECT_FALSE(mConfig.InitRenderSystem(&second, nullptr));
    // The log has gathered messages since before the first set-up, so a count of one also shows
    // that the good configuration did not raise this message.
    EXPECT_EQ(log.Count("No add ResourceFont Fonts\\MerrowPixel.ttf."), 1u) << log.Text();
    EXPECT_FALSE(mConfig.InitRenderSystem(nullptr, nullptr));
}

TEST_F(AppConfigTest, SaveDirStaysInsideTheUserDataFolder)
{
    // A rejected value does not fail Load: the save folder ends up empty and RejectedSaveDir is
    // filled. The flag is needed because an empty SaveDir gives an empty folder too, without being
    // rejected.
    struct SCase
    {
        const char* value;
        const wchar_t* saveDir;
        bool rejected;
    };
    // Accepted values come out with single backslashes and without "." parts or a trailing
    // separator: ./Saves\\Sample/ becomes Saves\Sample. Saves/../../x goes one level down and two
    // up, so it leaves the folder, and "./." names nothing once its dots are gone.
    const SCase cases[] = {
        {"Sample", L"Sample", false},
        {"Saves/Sample", L"Saves\\Sample", false},
        {"./Saves\\\\Sample/", L"Saves\\Sample", false},
        {"", L"", false},
        {"../../x", L"", true},
        {"Saves/../../x", L"", true},
        {"..", L"", true},
        {"/tmp/x", L"", true},
        {"\\\\server\\x", L"", true},
        {"C:\\Games", L"", true},
        {"./.", L"", true},
    };
    for (const SCase& c : cases)
    {
        // The value is pasted between single quotes, so a case must not hold an apostrophe, an
        // ampersand or a less-than sign.
        ASSERT_TRUE(LoadConfig(std::string("<Config><SaveDir Value='") + c.value + "'/></Config>"))
            << c.value;
        EXPECT_EQ(mConfig.GetSaveDir(), c.saveDir) << c.value;
        EXPECT_EQ(mConfig.RejectedSaveDir.empty(), !c.rejected) << c.value;
    }
}

TEST_F(AppConfigTest, LanguageBlockReplacesTextsAndAddsFolders)
{
    ASSERT_TRUE(LoadConfig(R"(<Config>
  <Path><Textures><Path Value="Tex"/></Textures></Path>
  <Text><File Name="global.xml"/><AddRoot Name="Global"/></Text>
  <Languages>
    <Language name="de">
      <Path><Textures><Path Value="LangTex"/></Textures><Xml><Path Value="Ignored"/></Xml></Path>
      <Data><File Name="de.zip"/></Data>
      <Fonts><Font FileFont="de.ttf" FileMetrik="de.xml"/></Fonts>
      <Text><File Name="de_menu.xml"/><AddRoot Name="DeRoot"/></Text>
    </Language>
    <Language name="de"><Text><File Name="second.xml"/></Text></Language>
    <Language><Text><File Name="nameless.xml"/></Text></Language>
  </Languages>
  <DefaultLanguage Name="de"/>
</Config>)"));
    // Three Language elements shrink to one: the second de and the nameless one are dropped. The
    // de_menu.xml check below shows that the first de wins.
    ASSERT_EQ(mConfig.Languages.size(), 1u);
    const SLangConfig* de = mConfig.SelectLanguage(nullptr);
    ASSERT_NE(de, nullptr);
    EXPECT_EQ(de, mConfig.SelectLanguage(L"fr")); // unknown names fall back to the default block
    EXPECT_EQ(de->TextFiles, std::vector<std::wstring>{L"de_menu.xml"});
    EXPECT_EQ(de->TextRoots, std::vector<std::wstring>{L"DeRoot"});
    EXPECT_EQ(de->Packs, std::vector<std::wstring>{L"de.zip"});
    // Of a language's folders Textures counts, as the lookup below shows, but its Xml folder is
    // left out.
    EXPECT_TRUE(de->Paths.Xml.empty());
    ASSERT_EQ(de->Fonts.size(), 1u);

    // The language folder is searched before the global one.
    Write("Tex/wall.png", "global");
    Write("LangTex/wall.png", "de");
    // The same file name lies in both folders, so only the resolved path can tell which was
    // searched first. A null language means the default block, de.
    ASSERT_TRUE(mConfig.InitFileSystem(&mFs, nullptr));
    auto found = mFs.Resolve(L"wall.png", qelfile::CATEGORY_TEXTURES);
    ASSERT_TRUE(found.has_value());
    EXPECT_NE(found->realPath.find("LangTex"), std::string::npos) << found->realPath;
    EXPECT_FALSE(mConfig.InitFileSystem(nullptr, nullptr));

    // Only the language's text files load, found below its root; the global file is not read.
    Write("DeRoot/de_menu.xml",
          R"(<Texts><Table Name="Menu"><Text Key="play" Value="Spielen"/></Table></Texts>)");
    // The global file is really there, so the empty answer for quit below comes from the replaced
    // list and not from a missing file.
    Write("global.xml", R"(<Texts><Table Name="Menu"><Text Key="quit" Value="Quit"/></Table></Texts>)");
    qelgame::CTextManager texts;
    ASSERT_TRUE(mConfig.InitTextManager(&texts, nullptr));
    EXPECT_EQ(texts.GetText(L"Menu", L"play"), L"Spielen");
    EXPECT_EQ(texts.GetText(L"Menu", L"quit"), L"");
    EXPECT_FALSE(mConfig.InitTextManager(nullptr, nullptr));
}
} // namespace
