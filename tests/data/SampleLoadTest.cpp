// Every file of the sample that an engine loader reads, read by that loader on a null render device
// set up the way the shell sets it up (file system, render settings, fonts and texts from the
// configuration), in each language: each load succeeds and logs no warning and no error. The shell
// still stands in for many of these loaders; this check runs them now.
#include "engine/base/Log.h"
#include "engine/base/StringUtil.h"
#include "engine/base/TextCodec.h"
#include "engine/core/GameCore.h"
#include "engine/file/FileSystem.h"
#include "engine/gui/DialogManager.h"
#include "engine/gui/GUIForm.h"
#include "engine/gui/GUIMessageBox.h"
#include "engine/gui/TextManager.h"
#include "engine/objects/GroupPathObject.h"
#include "engine/objects/MouseCursor.h"
#include "engine/objects/PointObject3D.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/objects/TriangleObject3D.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/particles/ParticleEmiterStateManager.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/sound/GameSoundSystem.h"
#include "engine/xml/TiXmlDocument.h"
#include "engine/xml/TiXmlElement.h"
#include "src/shell/AppConfig.h"
#include "tests/support/HeadlessCore.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// Built from a compile-time macro, so the test does not depend on the working directory. The same
// path is the engine's file system root and the base for the relative names handed to the loaders,
// so both must keep pointing at one folder.
const fs::path kRoot = fs::path(MERROW_SOURCE_DIR) / "data" / "sample";

// Reads in binary mode, so the text reaches the caller byte for byte with no line-end conversion.
// A file that cannot be opened gives an empty string, not an error.
std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The warning and error rows of the three logs written since the capture began.
class CLogs
{
public:
    // Both logs go into this object's own temporary directory, so only rows written during its
    // lifetime are found. It has to be constructed before the engine whose messages it collects.
    CLogs()
    {
        const std::wstring dir = mDir.Path().wstring();
        qelcore::InitDebugSystem(dir.c_str(), L"log.html");
        qelsound::InitDebugSystemSound(dir.c_str(), L"soundlog.html");
    }
    // The destructor body runs before the members are destroyed, so logging is shut down while
    // mDir still exists.
    ~CLogs() { qelcore::ShutdownDebugSystem(); }
    // Turns each matching row into one line of text. A row has four cells: the first two are
    // skipped, the last two captured, so a row of class "warning" with the cells "a", "b", "text",
    // "place" becomes "warning: text (place)".
    std::vector<std::string> Complaints() const
    {
        // Static, so the pattern is compiled once and reused by later calls. It depends on the
        // exact row markup of the logs: a change of class names or cell count there has to be
        // repeated here.
        static const std::regex row(
            R"re(<tr class="(warning|error)"><td>[^<]*</td><td>[^<]*</td><td>([^<]*)</td><td>([^<]*)</td></tr>)re");
        std::vector<std::string> out;
        for (const char* name : {"log.html", "soundlog.html"})
        {
            // Needs to be a named variable: the regex iterators and their matches point into this
            // string and must not outlive it.
            const std::string html = ReadAll(mDir.Path() / name);
            for (auto it = std::sregex_iterator(html.begin(), html.end(), row); it != std::sregex_iterator();
                 ++it)
                out.push_back(std::string((*it)[1]) + ": " + std::string((*it)[2]) + " (" +
                              std::string((*it)[3]) + ")");
        }
        return out;
    }

private:
    merrow::test::TempDir mDir;
};

// The engine as the shell prepares it before it loads the game's files.
struct SEngine
{
    // The order matters. The root is set first because the configuration is opened by a path
    // relative to it, and the configuration must be loaded before it can set up the file system,
    // the render system, the fonts and the texts. The outcome is left in ok for the caller to
    // test, since a constructor returns nothing.
    explicit SEngine(const wchar_t* lang) : core(merrow::test::HeadlessCoreOptions())
    {
        core.GetFileSystem()->SetRoot(kRoot.string());
        config.Load(L"DataLoc\\config.xml");
        config.InitFileSystem(core.GetFileSystem(), lang);
        qelcore::SDevInitParams p;
        p.first = 1;
        p.width = 1024;
        p.height = 768;
        p.refreshRate = 60;
        p.format = 22;
        render().Init(nullptr, p);
        // The 2D sizes repeat the width and height given to the device, so one 2D unit stands for
        // one pixel of the 1024 by 768 screen. Change all three together.
        render().Set2DSizeInfo(1024, 768);
        render().Set2DOrthoInfo(1024, 768);
        // The chain stops at the first failure: fonts are registered only once the render settings
        // and the render system's configuration have succeeded.
        ok = render().GetRenderSetingsManager()->LoadSetingsFromXml(L"BaseSetings.xml", 1) >= 0 &&
             config.InitRenderSystem(&render(), lang) && RegisterFonts(lang);
        qelgame::CalculateInterfaceKoef(&core);
        // The call stands to the left of ok, so the texts are loaded even when an earlier step
        // failed, and their messages still reach the log.
        ok = config.InitTextManager(core.GetTextManager(), lang) && ok;
        core.GetSound()->Init(4);
    }
    qelcore::CRenderSystem& render() { return *core.GetRender(); }

    // The configuration's fonts: the global ones for "en", then the language block's for its name.
    bool RegisterFonts(const wchar_t* lang)
    {
        // For "ru" the global fonts are registered under "en" and the fonts of the "ru" block
        // under "ru"; for "en" both sets go under "en". The current language is selected after
        // both.
        qelcore::CFontManager* fm = render().GetFontManager();
        auto add = [&](const std::vector<SFontInfo>& fonts, const wchar_t* as)
        {
            bool good = true;
            for (const SFontInfo& f : fonts)
            {
                // A copy, because the list may be replaced below and the configuration must stay
                // as loaded.
                std::vector<SSubFontInfo> subs = f.SubFonts;
                // A font without a name keeps its files in its own fields, so they are wrapped as
                // a single sub-font and the loop below handles both forms.
                if (f.FontName.empty())
                    subs = {{f.FileFont, f.FileEffect, f.FileMetrik}};
                for (const SSubFontInfo& sub : subs)
                {
                    const wchar_t* name = f.FontName.empty() ? nullptr : f.FontName.c_str();
                    // Picks one of four calls by two questions: does the font have a name, and
                    // does the sub-font have an effect file. A named font with three sub-fonts
                    // makes three calls with the same name.
                    int r =
                        sub.FileEffect.empty()
                            ? (name ? fm->AddResourceFont(name, sub.FileFont.c_str(), sub.FileMetrik.c_str(),
                                                          as)
                                    : fm->AddResourceFont(sub.FileFont.c_str(), sub.FileMetrik.c_str(), as))
                            : (name ? fm->AddResourceFontEffect(name, sub.FileFont.c_str(),
                                                                sub.FileEffect.c_str(),
                                                                sub.FileMetrik.c_str(), as)
                                    : fm->AddResourceFontEffect(sub.FileFont.c_str(), sub.FileEffect.c_str(),
                                                                sub.FileMetrik.c_str(), as));
                    // One negative result makes the whole set fail, but the remaining fonts are
                    // still tried so that each can log its own trouble.
                    good = r >= 0 && good;
                }
            }
            return good;
        };
        bool good = add(config.Fonts, L"en");
        // A language without a block of its own is no failure; it simply adds nothing to the
        // global fonts.
        if (const SLangConfig* l = config.SelectLanguage(lang))
            good = add(l->Fonts, lang) && good;
        render().GetFontManager()->SetLanguage(lang);
        return good;
    }

    // Declared first, so it is constructed before the configuration and destroyed after it.
    qelgame::CGameCore core;
    CAppConfig config;
    bool ok = false;
};

// The loaders, by the root element of the file they read. Each answers whether the load succeeded.
using FLoad = std::function<bool(SEngine&, const std::wstring& file)>;

// The form lives only for this call. As with the other loaders that return a number, a negative
// result means failure.
bool LoadForm(SEngine& e, const std::wstring& file)
{
    qelgame::CGUIForm form(&e.core, nullptr);
    return form.Load(file.c_str(), 9, nullptr) >= 0;
}

bool LoadHintBox(SEngine& e, const std::wstring& file)
{
    TiXmlDocument doc(file);
    if (!doc.LoadFile())
        return false;
    // A document without a root or without this child gives null, and the test on box below then
    // answers false before Load is reached.
    TiXmlElement* box = doc.RootElement() ? doc.RootElement()->FirstChildElementUpper("MessageBox") : nullptr;
    qelgame::CGUIMessageBox msg(&e.core, nullptr);
    return box && msg.Load(box, 3, nullptr) >= 0;
}

bool LoadDialogs(SEngine& e, const std::wstring& file)
{
    qelgame::CDialogManager dialogs(&e.core);
    return dialogs.Load(file.c_str(), 3) >= 0;
}

// Loads into the manager owned by the core, not into a local object as the form and dialog loaders
// do.
bool LoadEmiters(SEngine& e, const std::wstring& file)
{
    return e.core.GetParticleStateManager()->Load(file.c_str());
}

// The emiter list is loaded first because the directory walk has no guaranteed order: an effect
// file may come up before the list itself has been visited.
bool LoadEffect(SEngine& e, const std::wstring& file)
{
    if (!e.core.GetParticleStateManager()->Load(L"Data\\Particles\\Emiters.xml"))
        return false;
    ParticleEngine::CParticleEffect effect(&e.core);
    return effect.LoadEffect(file.c_str(), 1, nullptr, 11);
}

bool LoadSounds(SEngine& e, const std::wstring& file)
{
    return e.core.GetSound()->LoadSoundList(file);
}

bool LoadCursor(SEngine& e, const std::wstring& file)
{
    qelgame::CMouseCursor cursor(&e.core);
    if (cursor.Load(file.c_str()) < 0)
        return false;
    // Looks load their image when first drawn.
    for (int i = 0; i < cursor.GetCountCursor(); ++i)
    {
        // Select and draw each look in turn. Drawing reports nothing here, so an image that fails
        // to load is noticed only through the log rows the test collects at the end.
        cursor.SetCursor(i, 1);
        cursor.Render();
    }
    return true;
}

// The loading screen: each model of its list, drawn once so that its textures load.
bool LoadLoadingScreen(SEngine& e, const std::wstring& file)
{
    TiXmlDocument doc(file);
    if (!doc.LoadFile() || !doc.RootElement())
        return false;
    const std::wstring qelm = doc.RootElement()->AttributeUtf8("QELM");
    // Starts true, so an empty list counts as loaded; one failed model turns it false for good.
    bool ok = true;
    for (TiXmlElement* m = doc.RootElement()->IterateChildrenElementUpper("Model", nullptr); m;
         m = doc.RootElement()->IterateChildrenElementUpper("Model", m))
    {
        qelgame::CStaticObject3D model(&e.core);
        // "NameKV" wins when present, with "Name" as the fallback.
        const std::wstring name = m->AttributeUtf8("NameKV", m->AttributeUtf8("Name"));
        // LoadModel stands to the left of ok so that it runs for every model, even after one has
        // failed.
        ok = model.LoadModel(qelm.c_str(), name.c_str(), 11, nullptr) && ok;
        model.Render();
    }
    return ok;
}

// A scene description: every entry's drawn model (drawn once) and hit model. A "_path" file, which
// shares the root: every path group.
bool LoadScene(SEngine& e, const std::wstring& file)
{
    TiXmlDocument doc(file);
    if (!doc.LoadFile() || !doc.RootElement())
        return false;
    TiXmlElement* level = doc.RootElement();
    bool ok = true;
    // The presence of the attribute, not its value, tells the two kinds of file apart, since both
    // have the same root element and reach this function.
    if (!level->Attributes().FindUpper("FileRender"))
    {
        // May be null; the loop then has nothing to visit and the file counts as loaded.
        TiXmlElement* pathes = level->FirstChildElementUpper("Pathes");
        for (TiXmlElement* g = pathes ? pathes->IterateChildrenElementUpper("GroupPath", nullptr) : nullptr;
             g; g = pathes->IterateChildrenElementUpper("GroupPath", g))
        {
            qelgame::CGroupPathObject group;
            ok = group.Load(g) && ok;
        }
        return ok;
    }
    const std::wstring render = level->AttributeUtf8("FileRender"),
                       hits = level->AttributeUtf8("FileTriangle");
    TiXmlElement* objects = level->FirstChildElementUpper("RenderObject");
    for (TiXmlElement* o = objects ? objects->IterateChildrenElementUpper("Object", nullptr) : nullptr; o;
         o = objects->IterateChildrenElementUpper("Object", o))
    {
        // The drawn and the hit model are independent: an entry may name either, both or neither,
        // and an empty name is skipped without failing.
        if (const std::wstring name = o->AttributeUtf8("NameModel"); !name.empty())
        {
            qelgame::CStaticObject3D model(&e.core);
            ok = model.LoadModel(render.c_str(), name.c_str(), 8, nullptr) && ok;
            model.Render();
        }
        if (const std::wstring name = o->AttributeUtf8("TriangleModel"); !name.empty())
        {
            qelgame::CTriangleObject3D hit(&e.core);
            ok = hit.LoadModel(hits.c_str(), name.c_str(), 8, nullptr) && ok;
        }
    }
    return ok;
}

// A scene's "_anim" file: its particle objects and effects as the scene's factory loads them (the
// other kinds are read by their own classes).
bool LoadAnimObjects(SEngine& e, const std::wstring& file)
{
    if (!e.core.GetParticleStateManager()->Load(L"Data\\Particles\\Emiters.xml"))
        return false;
    TiXmlDocument doc(file);
    if (!doc.LoadFile() || !doc.RootElement())
        return false;
    // The model file is the scene's: Back_1_anim.xml belongs to Back_1.xml.
    std::wstring render;
    // The search text has six characters but only five are dropped, which keeps the dot:
    // "Back_1_anim.xml" is cut after "Back_1" and rejoined with ".xml". A name without the
    // "_anim." part leaves render empty.
    if (const std::size_t cut = file.rfind(L"_anim."); cut != std::wstring::npos)
    {
        const std::wstring scenePath = file.substr(0, cut) + file.substr(cut + 5);
        TiXmlDocument scene(scenePath);
        // A missing or unreadable scene is not a failure in itself; render stays empty and the
        // objects are still loaded with it.
        if (e.core.GetFileSystem()->FileExist(scenePath, nullptr, 1, qelfile::CATEGORY_XML) &&
            scene.LoadFile() && scene.RootElement())
            render = scene.RootElement()->AttributeUtf8("FileRender");
    }
    bool ok = true;
    TiXmlElement* list = doc.RootElement();
    for (TiXmlElement* o = list->IterateChildrenElementUpper("Object", nullptr); o;
         o = list->IterateChildrenElementUpper("Object", o))
    {
        const std::wstring type = o->AttributeUtf8("Type"), name = o->AttributeUtf8("NameObj");
        TiXmlElement* props = o->FirstChildElementUpper("Properties");
        // An object without properties has nothing to load from and does not count against the
        // file.
        if (!props)
            continue;
        if (qelcore::StrICmpAscii(type, L"PARTICLE") == 0)
        {
            qelgame::CParticleSystem system(&e.core);
            ok = system.Load(props, render.c_str(), 0, nullptr) >= 0 && ok;
            // One step of time is run before drawing, so updating and rendering are exercised as
            // well as loading. Neither reports a result here; trouble shows in the logs.
            system.Update(0.5f, nullptr);
            system.Render();
        }
        else if (qelcore::StrICmpAscii(type, L"PARTICLE_EFFECT") == 0)
        {
            ParticleEngine::CParticleEffect effect(&e.core);
            qelmath::Mat4<float> m{};
            // The attribute must be both present and non-zero. With it absent or "0", no matrix is
            // looked up and the effect receives null in place of one.
            const bool placed = props->Attributes().FindUpper("fPosT") && props->AttributeInt("fPosT") != 0;
            // The matrix is looked up in the scene's model file under the object's own name. A
            // failed lookup fails the file, yet the effect is still loaded so that its own
            // messages are logged.
            if (placed && !e.render().GetMatrixTransform(L"", m, render.c_str(), name.c_str()))
                ok = false;
            ok = effect.LoadEffect(props->AttributeUtf8("Path").c_str(), props->AttributeInt("Infinity"),
                                   placed ? &m : nullptr, 11) &&
                 ok;
            effect.Update(0.5f, nullptr);
            effect.Render();
        }
    }
    return ok;
}

// Keys are compared with exact case against what RootOf returns. A root element that is not listed
// makes the test skip the file, so a new kind of file is checked only once it has an entry here.
const std::map<std::string, FLoad> kLoaders = {
    {"Level", LoadScene},          {"Objects", LoadAnimObjects}, {"Form", LoadForm},
    {"HintMenu", LoadHintBox},     {"Dialogs", LoadDialogs},     {"Emiters", LoadEmiters},
    {"Effect", LoadEffect},        {"Sounds", LoadSounds},       {"Cursors", LoadCursor},
    {"Models", LoadLoadingScreen},
};

// Models the code loads by name outside any list, drawn once.
const std::pair<const wchar_t*, const wchar_t*> kModels[] = {
    {L"obrezka_screen.qelm", nullptr}, {L"V_Pause.qelm", L"V_Pause"},    {L"V_GP.qelm", L"Alpha_ekran"},
    {L"V_MM.QELM", L"S_MM_Back"},      {L"V_MM.QELM", L"S_logo2BlikKV"},
};
// Hit models the code loads by name.
const std::pair<const wchar_t*, const wchar_t*> kHitModels[] = {{L"V_GP.QELT", L"B_portal_T"}};

// Finds the root without parsing the document or involving the engine, so choosing a loader adds
// nothing to the logs. The name must begin with a letter or underscore, which passes over the XML
// declaration: from <?xml version="1.0"?><Level a="b"> it returns "Level". Text without such a tag
// gives an empty string, which matches no loader.
std::string RootOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    static const std::regex root(R"re(<([A-Za-z_][A-Za-z0-9_]*)[\s/>])re");
    // Returns on the first match; the loop serves only to cover the case of none.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), root); it != std::sregex_iterator(); ++it)
        return (*it)[1];
    return {};
}

// The parameter is the language code handed to the engine, so the whole check runs once per
// language with a fresh engine and fresh logs.
class SampleLoad : public ::testing::TestWithParam<std::wstring>
{
};

TEST_P(SampleLoad, EveryFileLoadsThroughItsEngineLoaderWithoutComplaints)
{
    std::vector<std::string> problems;
    // Outlives the inner block on purpose: the engine is destroyed at the end of that block, and
    // the logs are read afterwards, so messages from its shutdown count too.
    CLogs logs;
    {
        SEngine engine(GetParam().c_str());
        // Leaves the test at once, since loading files on a half-prepared engine would only report
        // consequences of the first failure.
        ASSERT_TRUE(engine.ok);
        int loaded = 0;
        for (const auto& entry : fs::recursive_directory_iterator(kRoot))
        {
            // The extension is compared with exact case, so only a lower-case ".xml" is picked up.
            if (!entry.is_regular_file() || entry.path().extension() != ".xml")
                continue;
            auto loader = kLoaders.find(RootOf(entry.path()));
            if (loader == kLoaders.end())
                continue;
            // Relative to the root and with forward slashes on every platform, which also keeps
            // the reported names the same everywhere.
            const std::string rel = fs::relative(entry.path(), kRoot).generic_string();
            // One engine serves all files, so whatever a loader leaves in the core's managers is
            // still there for the next file. A failure is recorded and the walk goes on, so one
            // run lists every bad file.
            if (!loader->second(engine, qelcore::Utf8ToWide(rel)))
                problems.push_back(rel + ": does not load");
            // Counts files handed to a loader, whether or not they loaded.
            ++loaded;
        }
        // Guards against a hollow success: with an empty folder or unmatched root names, no loader
        // would run and there would be no problems to report.
        EXPECT_GT(loaded, 30) << "every menu, list and effect is read";
        for (const auto& [file, name] : kModels)
        {
            qelgame::CStaticObject3D model(&engine.core);
            // A null name is passed on as it stands; only the message below replaces it with an
            // empty string.
            if (!model.LoadModel(file, name, 11, nullptr))
                problems.push_back(qelcore::WideToUtf8(file) + ": no model " +
                                   qelcore::WideToUtf8(name ? name : L""));
            model.Render();
        }
        for (const auto& [file, name] : kHitModels)
        {
            qelgame::CTriangleObject3D hit(&engine.core);
            if (!hit.LoadModel(file, name, 11, nullptr))
                problems.push_back(qelcore::WideToUtf8(file) + ": no hit model " + qelcore::WideToUtf8(name));
        }
        qelgame::CPointObject3D curve(&engine.core);
        if (!curve.LoadModel(L"Extras_window.QELP", L"Track_spline_6", 9, nullptr))
            problems.push_back("Extras_window.QELP: no point set Track_spline_6");
    }
    // Warnings and errors weigh the same as failed loads, so a loader that reports success but
    // logs a complaint still fails the test.
    for (const std::string& c : logs.Complaints())
        problems.push_back(c);
    // The problems are joined into one message, each on its own indented line, so that a single
    // failure shows them all.
    std::string all;
    for (const std::string& p : problems)
        all += "\n  " + p;
    EXPECT_TRUE(problems.empty()) << all;
}

// The language code becomes the end of the test's name. The framework accepts only letters, digits
// and underscores there, so a code such as "pt-BR" would need converting first.
INSTANTIATE_TEST_SUITE_P(Languages, SampleLoad, ::testing::Values(L"en", L"ru"),
                         [](const ::testing::TestParamInfo<std::wstring>& info)
                         { return qelcore::WideToUtf8(info.param); });
} // namespace
