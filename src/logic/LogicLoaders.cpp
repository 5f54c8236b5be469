// CLogic: the loaders of the story data (steps, levels, regions, mini-games, clips, items,
// hidden-object items, dialogs).

#include "engine/base/StringUtil.h"
#include "engine/gui/DialogManager.h"
#include "engine/gui/GUIForm.h"
#include "engine/gui/TextManager.h"
#include "engine/render/RenderSystem.h"
#include "engine/xml/TiXmlDocument.h"
#include "src/interface/KeyText.h"
#include "src/logic/Logic.h"
#include "src/minigame/BaseMiniGame.h"
#include "src/puzzles/SceneFactory.h"
#include "src/scenes/BaseLevel.h"
#include "src/scenes/BaseRegion.h"
#include "src/scenes/BaseRolik.h"
#include "src/shell/EngineGlobals.h"
#include "src/shell/GameLog.h"
#include "src/shell/LoadProgress.h"

#include <new>
#include <string>

namespace
{
// Looks the attribute up with FindUpper and leaves out untouched when it is missing, so a caller
// can tell a missing attribute (false) from one that is present but empty (true).
bool Attr(const TiXmlElement* e, const char* name, std::wstring& out)
{
    const TiXmlAttribute* a = e->Attributes().FindUpper(name);
    if (!a)
        return false;
    out = a->ValueUtf8();
    return true;
}

// One loading-screen step; false when loading was cancelled.
bool LoadStep()
{
    // With no progress object there is nothing to cancel, so loading goes on; otherwise a zero
    // result from Step stops the calling loader.
    return !mLoadProgress || mLoadProgress->Step(0) != 0;
}

struct SStepTag
{
    const wchar_t* tag;
    int kind;
};
constexpr SStepTag kStepTags[] = {
    {L"Rolik", SStep::KIND_ROLIK},
    {L"Level", SStep::KIND_LEVEL},
    {L"Map", SStep::KIND_MAP},
    {L"MiniGame", SStep::KIND_MINI_GAME},
};

// The text of a key, or empty when its key part is empty (an empty key would only ask the text
// manager for a text that cannot exist).
std::wstring ResolveText(const qelgame::SInitInfoKeyText& key)
{
    // Without a text manager the result is also empty, so items can still be loaded before any
    // texts exist, only without their wording.
    if (key.key[0] == 0 || !mTextManager)
        return {};
    return mTextManager->GetText(key);
}

// Gives -1 when there is no renderer, which callers testing for a result below zero treat like any
// other failed load. A null model is passed through as it is; the free and push items rely on
// that.
int LoadMesh(const std::wstring& file, qelcore::CMesh& mesh, const wchar_t* model, int flags)
{
    if (!mRenderSys)
        return -1;
    return mRenderSys->LoadMesh(file.c_str(), mesh, model, flags, nullptr);
}

// Levels and regions load alike: a scene class chosen by file name, loaded from its folder.
struct SSceneList
{
    const wchar_t* file;
    const char* root;
    const char* child;
    // Joined directly with the Xml attribute, so it must end in a backslash.
    const wchar_t* folder;
    const wchar_t* noFile;
    const wchar_t* noRoot;
    // A format string, unlike noFile and noRoot: it must hold exactly one %s, which receives the
    // scene's file name.
    const wchar_t* failed;
};

// Create takes the Xml attribute and returns a new scene or null. The result is 1 once the whole
// list has been walked, and 0 for an unreadable file, a missing root, a scene that fails to load
// or a cancelled load. Scenes appended before such a stop stay in out, so a result of 0 does not
// mean that out is unchanged.
template <class Scene, class Create>
int LoadSceneList(const SSceneList& list, std::vector<Scene*>& out, Create create)
{
    TiXmlDocument doc(list.file);
    if (!doc.LoadFile())
    {
        GAME_LOG_ERROR(L"%s", list.noFile);
        return 0;
    }
    const TiXmlElement* root = doc.FirstChildElementUpper(list.root);
    if (!root)
    {
        GAME_LOG_ERROR(L"%s", list.noRoot);
        return 0;
    }
    for (const TiXmlElement* e = root->IterateChildrenElementUpper(list.child, nullptr); e;
         e = root->IterateChildrenElementUpper(list.child, e))
    {
        std::wstring xml;
        if (!Attr(e, "Xml", xml))
            continue;
        Scene* scene = create(xml);
        // A file name for which create makes no scene is passed over without a log entry and does
        // not stop the list.
        if (!scene)
            continue;
        // With folder "Data\Level\" and Xml "A.xml" the path is "Data\Level\A.xml", while the
        // scene's name below is just "A.xml".
        const std::wstring path = list.folder + xml;
        if (!scene->LoadBack(path.c_str()))
        {
            GAME_LOG_ERROR(list.failed, xml.c_str());
            // A scene that failed to load is nobody's: free it here.
            delete scene;
            return 0;
        }
        scene->SetName(xml.c_str());
        out.push_back(scene);
        // Checked only after the push, so a cancelled load leaves the finished scene in out and
        // not without an owner.
        if (!LoadStep())
            return 0;
    }
    return 1;
}
} // namespace

// Rebuilds mSteps in file order. An unreadable file gives 0, but a readable one without a Steps
// root counts as a valid empty list and gives 1. A null file is tried as an empty path.
int CLogic::LoadSteps(const wchar_t* file)
{
    mSteps.clear();
    TiXmlDocument doc(file ? file : L"");
    if (!doc.LoadFile())
    {
        GAME_LOG_ERROR(L"Load file xml %s info steps logic.", file ? file : L"");
        return 0;
    }
    const TiXmlElement* root = doc.FirstChildElementUpper("Steps");
    if (!root)
        return 1;
    for (const TiXmlElement* e = root->IterateChildrenElement(nullptr); e;
         e = root->IterateChildrenElement(e))
    {
        const std::wstring tag = e->ValueUtf8();
        // A pointer rather than a kind value, because KIND_MAP is 0 and could not be told apart
        // from "no match".
        const SStepTag* kind = nullptr;
        for (const SStepTag& t : kStepTags)
        {
            if (qelcore::StrICmpAscii(tag, t.tag) == 0)
                kind = &t;
        }
        if (!kind)
            continue;
        SStep step;
        // NameStep is the only attribute a step must have; without it the element is skipped. The
        // others simply stay empty when missing.
        if (!Attr(e, "NameStep", step.NameStep))
            continue;
        step.kind = kind->kind;
        Attr(e, "Name", step.Name);
        Attr(e, "NameState", step.NameState);
        Attr(e, "Value", step.Value);
        Attr(e, "Value2", step.Value2);
        mSteps.push_back(std::move(step));
    }
    return 1;
}

// Only describes the list; LoadSceneList does the work and appends to mLevels, and its result is
// passed on unchanged.
int CLogic::LoadLevels()
{
    static const SSceneList kLevels = {L"Data\\Level\\Levels.xml",
                                       "Levels",
                                       "Level",
                                       L"Data\\Level\\",
                                       L"No load file for info levels.",
                                       L"No find teg levels.",
                                       L"Load level %s"};
    return LoadSceneList(kLevels, mLevels, [](const std::wstring& xml) { return CreateLevelByFile(xml); });
}

// The form shared by the regions is replaced first, and no region is read if it fails to load. In
// that case mRegionForm still points at the new form, not at the deleted one.
int CLogic::LoadRegions()
{
    delete mRegionForm;
    mRegionForm = new qelgame::CGUIForm(mGameCore, nullptr);
    if (mRegionForm->Load(L"Data\\Regions\\FormRegion.xml", 3, nullptr) < 0)
    {
        GAME_LOG_ERROR(L"Load form for regions");
        return 0;
    }
    static const SSceneList kRegionList = {L"Data\\Regions\\Regions.xml",
                                           "Regions",
                                           "Region",
                                           L"Data\\Regions\\",
                                           L"No load file for info regions.",
                                           L"No find teg Regions.",
                                           L"Load region %s"};
    return LoadSceneList(kRegionList, mRegions,
                         [](const std::wstring& xml) { return CreateRegionByFile(xml); });
}

// The list owns its games, so the old ones are deleted before it is cleared. The result is 1 when
// all named elements have been turned into games; a cancelled load gives 0 and keeps the games
// made so far.
int CLogic::LoadMiniGames()
{
    for (CBaseMiniGame* game : mMiniGames)
        delete game;
    mMiniGames.clear();
    TiXmlDocument doc(L"Data\\MiniGame\\MiniGames.xml");
    if (!doc.LoadFile())
    {
        GAME_LOG_ERROR(L"No load file for info mini games.");
        return 0;
    }
    const TiXmlElement* root = doc.FirstChildElementUpper("MiniGame");
    if (!root)
    {
        GAME_LOG_ERROR(L"No find teg MiniGame.");
        return 0;
    }
    for (const TiXmlElement* e = root->IterateChildrenElementUpper("Game", nullptr); e;
         e = root->IterateChildrenElementUpper("Game", e))
    {
        std::wstring name;
        if (!Attr(e, "Name", name))
            continue;
        // The name only picks the element: the mini-game keeps the empty name it is made with.
        auto game = std::make_unique<CBaseMiniGame>(mGameCore);
        if (game->Init(8) < 0)
        {
            GAME_LOG_ERROR(L"Init mini game %s", name.c_str());
            return 0;
        }
        // Ownership moves to mMiniGames only here; until then the unique_ptr frees the game on an
        // early return.
        mMiniGames.push_back(game.release());
        if (!LoadStep())
            return 0;
    }
    return 1;
}

// The map owns the clips, so they are deleted before it is cleared. mLevelRolik is reset along
// with them, since it must not go on pointing at a deleted clip.
int CLogic::LoadRoliki()
{
    for (auto& [name, rolik] : mRoliki)
        delete rolik;
    mRoliki.clear();
    mLevelRolik = nullptr;
    TiXmlDocument doc(L"Data\\Roliki\\Roliki.xml");
    if (!doc.LoadFile())
    {
        GAME_LOG_ERROR(L"No load file for info roliki.");
        return 0;
    }
    const TiXmlElement* root = doc.FirstChildElementUpper("Roliki");
    if (!root)
    {
        GAME_LOG_ERROR(L"No find teg Roliki.");
        return 0;
    }
    for (const TiXmlElement* e = root->IterateChildrenElementUpper("Rolik", nullptr); e;
         e = root->IterateChildrenElementUpper("Rolik", e))
    {
        std::wstring name, file;
        Attr(e, "Name", name);
        Attr(e, "File", file);
        // The duplicate test has to come before the new: emplace would refuse a name already
        // present, and the clip just made would then belong to nobody. The first clip of a name
        // wins.
        if (name.empty() || file.empty() || mRoliki.count(name))
            continue;
        mRoliki.emplace(name, new CBaseRolik(mGameCore, name, file));
    }
    return 1;
}

// Refills the four item tables, with the element's tag choosing the table. A file without Panel or
// Predmets gives 1 and empty tables; an unreadable file or a cancelled load gives 0. A faulty item
// is left out without ending the read.
int CLogic::LoadPredmets(const wchar_t* file)
{
    mReplacePredmets.clear();
    mPushPredmets.clear();
    mFindPredmets.clear();
    mFreePredmets.clear();
    TiXmlDocument doc(file ? file : L"");
    if (!doc.LoadFile())
    {
        GAME_LOG_ERROR(L"Load file xml %s info predmet.", file ? file : L"");
        return 0;
    }
    const TiXmlElement* panel = doc.FirstChildElementUpper("Panel");
    if (!panel)
        return 1;
    const TiXmlElement* list = panel->FirstChildElementUpper("Predmets");
    if (!list)
        return 1;
    // List-wide defaults, read once and handed to the key reader of every item that has texts.
    std::wstring defText, defHint;
    Attr(list, "Def_Key_Text", defText);
    Attr(list, "Def_Key_Text_Hint", defHint);

    for (const TiXmlElement* e = list->IterateChildrenElement(nullptr); e;
         e = list->IterateChildrenElement(e))
    {
        std::wstring name;
        if (!Attr(e, "Name", name))
            continue;
        const std::wstring kind = e->ValueUtf8();
        std::wstring model;
        Attr(e, "Model", model);
        if (qelcore::StrICmpAscii(kind, L"find") == 0)
        {
            SComplexPredmet item;
            // The number of models in the file decides the item's shape: none gives an item
            // without a mesh, one gives a whole item with a count, and more give a whole item plus
            // its pieces.
            const int models = mRenderSys ? mRenderSys->GetCountModel(model.c_str()) : 0;
            ReadKeyTextAttribute(item.TextPanelKey, e, defText.c_str(), "TextPanel");
            item.TextPanel = ResolveText(item.TextPanelKey);
            if (models >= 1)
            {
                // The whole item's model is the name with a prefix: "Key" is looked up as "F_Key".
                const std::wstring whole = L"F_" + name;
                if (LoadMesh(model, item.Mesh, whole.c_str(), 3) < 0)
                {
                    GAME_LOG_ERROR(L"No load model for find predmet %s", name.c_str());
                    continue;
                }
            }
            if (models == 1)
            {
                // Only a single-model item takes its count from the file. A missing or negative
                // count becomes 0, which is logged, but the item is still stored.
                const TiXmlAttribute* count = e->Attributes().FindUpper("count");
                item.Count = count ? count->IntValue() : 0;
                if (item.Count < 0)
                    item.Count = 0;
                if (item.Count == 0)
                    GAME_LOG_ERROR(L"Invalid count object for predmet %s", name.c_str());
            }
            // Starts at 1 because one of the models is the whole item. For "Key" with 4 models the
            // pieces are K_Key_01, K_Key_02 and K_Key_03.
            for (int i = 1; i < models; ++i)
            {
                const std::wstring piece = L"K_" + name + L"_0" + std::to_wstring(i);
                qelcore::CMesh mesh;
                if (LoadMesh(model, mesh, piece.c_str(), 11) < 0)
                {
                    GAME_LOG_ERROR(L"No load model for find predmet %s kusok = %s", name.c_str(),
                                   piece.c_str());
                    // Skips only this piece, so Kusoks can end up shorter than models - 1 and an
                    // index in it need not match the number in the model's name.
                    continue;
                }
                item.Kusoks.push_back(std::move(mesh));
            }
            // emplace keeps the entry already present, so of two find items with the same name the
            // first in the file stays. The other tables are filled by the same rule.
            mFindPredmets.emplace(name, std::move(item));
        }
        else if (qelcore::StrICmpAscii(kind, L"free") == 0)
        {
            SPredmet item;
            // A free item must have a mesh, so a failed load drops it; the null model name means
            // none is asked for by name.
            if (LoadMesh(model, item.Mesh, nullptr, 3) < 0)
            {
                GAME_LOG_ERROR(L"No load model for push predmet %s", name.c_str());
                continue;
            }
            mFreePredmets.emplace(name, std::move(item));
        }
        else if (qelcore::StrICmpAscii(kind, L"push") == 0)
        {
            SPredmet item;
            // A Model of at most one character means the item has no mesh, and the load is not
            // tried. Only a longer name that fails to load drops the item.
            if (model.size() > 1 && LoadMesh(model, item.Mesh, nullptr, 1) < 0)
            {
                GAME_LOG_ERROR(L"No load model for push predmet %s", name.c_str());
                continue;
            }
            ReadKeyTextAttribute(item.TextPanelKey, e, defText.c_str(), "TextPanel");
            ReadKeyTextAttribute(item.TextLevelHintKey, e, defHint.c_str(), "TextLevelHint");
            item.TextPanel = ResolveText(item.TextPanelKey);
            item.TextLevelHint = ResolveText(item.TextLevelHintKey);
            Attr(e, "KeyTextTips", item.KeyTextTips);
            // Taken as written, without the lower limit that find items get; when the attribute is
            // missing, the default of 0 stays.
            if (const TiXmlAttribute* count = e->Attributes().FindUpper("Count"))
                item.Count = count->IntValue();
            mPushPredmets.emplace(name, std::move(item));
        }
        else if (qelcore::StrICmpAscii(kind, L"replace") == 0)
        {
            // The names of the push elements inside a replace element, in file order. Without at
            // least one non-empty name no entry is made, so a stored list is never empty.
            std::vector<std::wstring> pushes;
            for (const TiXmlElement* p = e->IterateChildrenElementUpper("push", nullptr); p;
                 p = e->IterateChildrenElementUpper("push", p))
            {
                std::wstring pushName;
                if (Attr(p, "Name", pushName) && !pushName.empty())
                    pushes.push_back(std::move(pushName));
            }
            if (!pushes.empty())
                mReplacePredmets.emplace(name, std::move(pushes));
        }
        // Elements dropped by a continue above do not reach this step, while those with an unknown
        // tag do. On cancelling, the tables keep what has been read so far.
        if (!LoadStep())
            return 0;
    }
    return 1;
}

// Rebuilds the hidden-object items. As with the steps, a missing root gives 1 and an empty table,
// and only an unreadable file gives 0.
int CLogic::LoadHogPredmets(const wchar_t* file)
{
    mHogPredmets.clear();
    TiXmlDocument doc(file ? file : L"");
    if (!doc.LoadFile())
    {
        GAME_LOG_ERROR(L"Load file xml %s info hog predmet.", file ? file : L"");
        return 0;
    }
    const TiXmlElement* root = doc.FirstChildElementUpper("Predmets");
    if (!root)
        return 1;
    std::wstring defTable;
    Attr(root, "DefKeyValue", defTable);
    for (const TiXmlElement* e = root->IterateChildrenElementUpper("Predmet", nullptr); e;
         e = root->IterateChildrenElementUpper("Predmet", e))
    {
        std::wstring name, nameText;
        // Both attributes must be present for the entry to count; the value of NameText is not
        // used any further.
        if (!Attr(e, "Name", name) || !Attr(e, "NameText", nameText))
            continue;
        SHogPredmet item;
        ReadKeyTextElement(item.Key, e, defTable.c_str());
        // An entry without a key is still stored, with its Text left empty.
        if (!IsKeyTextEmpty(item.Key))
            item.Text = ResolveText(item.Key);
        mHogPredmets.emplace(name, std::move(item));
    }
    return 1;
}

// The old manager is deleted before the new one is made, so pointers obtained from it must not be
// kept across this call.
int CLogic::LoadDialogs()
{
    delete mDialogManager;
    mDialogManager = new qelgame::CDialogManager(mGameCore);
    if (mDialogManager->Load(L"Data\\Interface\\GPDialogs.xml", 3) < 0)
    {
        GAME_LOG_ERROR(L"No load dialog for gamepanel personages.");
        return E_FAIL;
    }
    return 1;
}
