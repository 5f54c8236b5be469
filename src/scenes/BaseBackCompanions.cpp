// The companion files of a scene: "_anim" (objects of the factory that replace entries' static
// models), "_form" (a form whose children draw entries) and "_path" (path groups), and the portal
// hit zones.

#include "engine/base/StringUtil.h"
#include "engine/file/FileSystem.h"
#include "engine/gui/GUIForm.h"
#include "engine/math/Mat4.h"
#include "engine/objects/GroupPathObject.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/objects/TriangleObject3D.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/video/VideoObject3D.h"
#include "engine/xml/TiXmlAttribute.h"
#include "engine/xml/TiXmlAttributeSet.h"
#include "engine/xml/TiXmlDocument.h"
#include "engine/xml/TiXmlElement.h"
#include "src/objects/AnimObject3D.h"
#include "src/objects/AnimTexture3D.h"
#include "src/objects/Blesk.h"
#include "src/objects/Derevo.h"
#include "src/objects/Fire.h"
#include "src/objects/FirePart.h"
#include "src/objects/Lampa.h"
#include "src/objects/LuchiPil.h"
#include "src/objects/MaxAnim.h"
#include "src/objects/MolniiElektr.h"
#include "src/objects/Morfing.h"
#include "src/objects/Oblaka.h"
#include "src/objects/ROAnimModelLoop.h"
#include "src/objects/ROAnimTextureLoop.h"
#include "src/objects/ROBliki.h"
#include "src/objects/ROListopad.h"
#include "src/objects/ROLuchi.h"
#include "src/objects/ROModelAnimatoinList.h"
#include "src/objects/ROMolnia.h"
#include "src/objects/ROMoveSpline.h"
#include "src/objects/ROMoveTexture.h"
#include "src/objects/ROOtragenie.h"
#include "src/objects/ROPlavaet.h"
#include "src/objects/RORain.h"
#include "src/objects/ROSimpleDerevo.h"
#include "src/objects/SimpleFrameAnim.h"
#include "src/objects/Struya.h"
#include "src/scenes/BaseBack.h"
#include "src/shell/AppSetting.h"
#include "src/shell/GameLog.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Creator = qelgame::CBaseGeometryObject* (*)(qelgame::CGameCore*);
using ModelNames = void (*)(const qelgame::CBaseGeometryObject*, std::vector<std::wstring>&);

// A scene may have no _anim or _path file (a region often has neither): that is no error to log.
bool CompanionExists(const wchar_t* file)
{
    // A null file name counts as absent. The loaders return 1 in that case, so a scene without the
    // companion still loads normally.
    return file && qelfile::CFileSystem::GetCurrent().FileExist(file, nullptr, 1, qelfile::CATEGORY_ALL, 0);
}

// Gives each class the same function signature so that the table below can hold it. The caller
// owns the new object, which is not yet loaded.
template <class T> qelgame::CBaseGeometryObject* Create(qelgame::CGameCore* core)
{
    return new T(core);
}

// The object draws these further scene models itself.
template <class T> void NamesOf(const qelgame::CBaseGeometryObject* object, std::vector<std::wstring>& out)
{
    // The cast is unchecked. It holds only because a table row pairs NamesOf<T> with Create<T> of
    // the same class; a row that mixes two classes would be undefined behaviour.
    static_cast<const T*>(object)->GetModelNames(out);
}

// Bit flags that can be combined. VIDEO_OBJ carries 0x1 | 0x2 = 0x3, so its entry gets both
// Render2D and Video.
enum EAfterLoad : unsigned
{
    AFTER_RENDER_2D = 0x1,
    AFTER_VIDEO = 0x2,
};

enum class EKindLoad
{
    // The object's own Load with the Properties element and the model file.
    Object,
    // No object: the entry rotates.
    Rotate,
    // The effect file of the Properties, placed at the model's transform.
    ParticleEffect,
};

// One row per Type keyword. failMessage is used as a format string with the object's name as its
// single argument, so it needs exactly one %s. create is null only for ROTATE, which is handled
// before any object is made. A null modelNames means that no other entries are taken over.
struct SAnimKind
{
    const wchar_t* keyword;
    Creator create;
    const wchar_t* failMessage;
    unsigned after;
    ModelNames modelNames;
    EKindLoad load = EKindLoad::Object;
};

// Compared with Type without regard to case; the first match wins.
const SAnimKind kAnimKinds[] = {
    {L"FIRE", Create<CFire>, L"Load object fire name = %s", 0, nullptr},
    {L"DEREVO", Create<CDerevo>, L"Load object derevo name = %s", 0, NamesOf<CDerevo>},
    {L"MOLNII_ELEKTR", Create<CMolniiElektr>, L"Load object molnii elektr name = %s", 0,
     NamesOf<CMolniiElektr>},
    {L"LUCHIPIL", Create<CLuchiPil>, L"Load object luchi pil name = %s", 0, nullptr},
    {L"PARTICLE", Create<qelgame::CParticleSystem>, L"Load object particle name = %s", 0, nullptr},
    {L"STRUYA", Create<CStruya>, L"Load object struya name = %s", 0, nullptr},
    {L"MOVE_TEXTURE", Create<CROMoveTexture>, L"Load object move texture name = %s", 0, nullptr},
    {L"OBLAKA", Create<COblaka>, L"Load object oblako name = %s", 0, nullptr},
    {L"ANIMATION3D", Create<CAnimObject3D>, L"Load object anim 3d name = %s", 0, nullptr},
    {L"ANIMTEXTURE3D", Create<CAnimTexture3D>, L"Load object anim texture 3d name = %s", AFTER_RENDER_2D,
     nullptr},
    {L"LAMPA", Create<CLampa>, L"Load object lampa name = %s", AFTER_RENDER_2D, nullptr},
    {L"BLESK", Create<CBlesk>, L"Load object blesk name = %s", 0, nullptr},
    {L"ROTATE", nullptr, nullptr, 0, nullptr, EKindLoad::Rotate},
    {L"KACHANIE", Create<CROSimpleDerevo>, L"Load object kachanie name = %s", 0, nullptr},
    {L"MOVE_SPLINE", Create<CROMoveSpline>, L"Load object move spline name = %s", 0, NamesOf<CROMoveSpline>},
    {L"ANIM_TEXTURE_LOOP", Create<CROAnimTextureLoop>, L"Load object ROAnimTextureLoop name = %s", 0,
     nullptr},
    {L"ROBLIKI", Create<CROBliki>, L"Load object ROBliki name = %s", 0, nullptr},
    {L"MODEL_ANIMATOIN_LIST", Create<CROModelAnimatoinList>, L"Load object ROModelAnimatoinList name = %s", 0,
     nullptr},
    {L"LUCHI", Create<CROLuchi>, L"Load object ROLuchi name = %s", 0, nullptr},
    {L"ANIM_MODEL_LOOP", Create<CROAnimModelLoop>, L"Load object ROAnimModelLoop name = %s", 0,
     NamesOf<CROAnimModelLoop>},
    {L"FRAME_ANIM", Create<CSimpleFrameAnim>, L"Load object CSimpleFrameAnim name = %s", 0,
     NamesOf<CSimpleFrameAnim>},
    {L"MOLNIA", Create<CROMolnia>, L"Load object ROMolnia name = %s", 0, NamesOf<CROMolnia>},
    {L"RAIN", Create<CRORain>, L"Load object RORain name = %s", 0, nullptr},
    {L"OTRAGENIE", Create<CROOtragenie>, L"Load object ROOtragenie name = %s", 0, nullptr},
    {L"FIRE_PART", Create<CFirePart>, L"Load object FirePart name = %s", 0, nullptr},
    {L"PLAVAET", Create<CROPlavaet>, L"Load object ROPlavaet name = %s", 0, nullptr},
    {L"LISTOPAD", Create<CROListopad>, L"Load object ROListopad name = %s", 0, nullptr},
    {L"MAX_ANIM", Create<CMaxAnim>, L"Load object MaxAnim name = %s", 0, nullptr},
    {L"VIDEO_OBJ", Create<qelgame::CVideoObject3D>, L"Load object video name = %s",
     AFTER_RENDER_2D | AFTER_VIDEO, nullptr},
    {L"PARTICLE_EFFECT", Create<ParticleEngine::CParticleEffect>, L"Load object particle effecto name = %s",
     AFTER_RENDER_2D, nullptr, EKindLoad::ParticleEffect},
    {L"MORFING", Create<CMorfing>, L"Load object morfing name = %s", 0, NamesOf<CMorfing>},
};

// Returns null for an unknown type. The pointer refers to the constant table, so it stays valid
// for the whole run.
const SAnimKind* FindAnimKind(const std::wstring& type)
{
    for (const SAnimKind& kind : kAnimKinds)
    {
        if (qelcore::StrICmpAscii(type, kind.keyword) == 0)
            return &kind;
    }
    return nullptr;
}

// Null means that the attribute is absent; callers test for it and then skip the element or use a
// default.
const TiXmlAttribute* Attr(const TiXmlElement* e, const char* name)
{
    return e->Attributes().FindUpper(name);
}

// The longest effect path a scene file may give.
constexpr std::size_t kEffectPathMax = 99;
} // namespace

// Loads a PARTICLE_EFFECT: the effect file given by fPosT/Infinity/Path, or the object's own Load.
// False when the object did not load and must go.
static bool LoadParticleEffect(ParticleEngine::CParticleEffect& effect, TiXmlElement* properties,
                               const std::wstring& nameObj, const wchar_t* fileRender)
{
    // fPosT decides the route: without it the object reads the Properties itself, and a negative
    // result is its failure.
    const TiXmlAttribute* posT = Attr(properties, "fPosT");
    if (!posT)
        return effect.Load(properties, fileRender, 0, nullptr) >= 0;

    int infinity = 0;
    if (const TiXmlAttribute* inf = Attr(properties, "Infinity"))
        infinity = inf->IntValue();
    const TiXmlAttribute* pathAttr = Attr(properties, "Path");
    // With fPosT but no Path the object is kept, though no effect file is loaded into it.
    if (!pathAttr)
        return true;
    std::wstring path = pathAttr->ValueUtf8();
    // A longer path is cut, not refused: of 120 characters the first 99 are used.
    if (path.size() > kEffectPathMax)
        path.resize(kEffectPathMax);

    std::unique_ptr<qelmath::Mat4<float>> matrix;
    qelcore::CRenderSystem* render = effect.GetRenderSystem();
    // fPosT is also the switch for placement. At 0 no transform is looked up and the effect is
    // loaded with a null matrix.
    if (posT->IntValue() != 0 && render)
    {
        matrix = std::make_unique<qelmath::Mat4<float>>();
        *matrix = qelmath::Mat4<float>{};
        if (!render->GetMatrixTransform(L"", *matrix, fileRender, nameObj.c_str()))
        {
            GAME_LOG_ERROR(L"Load PARTICLE_EFFECT. Load matrix transform. File = %s ModelName = %s",
                           fileRender, nameObj.c_str());
            // A missing transform is logged but does not stop the load: the effect is still
            // loaded, just without a placement.
            matrix.reset();
        }
    }
    // The matrix belongs to this function and is freed on return, so the pointer passed here is
    // good only for the length of the call.
    effect.LoadEffect(path.c_str(), infinity, matrix.get(), 11);
    return true;
}

// Walks the Object elements in file order and gives each named entry an object from the factory
// table. It returns 1 on every path: a missing or unreadable file, or one without an Objects
// element, leaves the entries as they were. A problem with one element skips that element and the
// walk goes on.
int CBaseBack::LoadAnimObjects(const wchar_t* animFile, const wchar_t* fileRender)
{
    // Set before the file is looked for, so a scene without an _anim file is marked as well.
    mCompanionsLoaded = 1;
    if (!CompanionExists(animFile))
        return 1;
    TiXmlDocument doc{std::wstring(animFile)};
    if (!doc.LoadFile())
        return 1;
    TiXmlElement* objects = doc.FirstChildElementUpper("Objects");
    if (!objects)
        return 1;

    for (TiXmlElement* o = objects->IterateChildrenElementUpper("Object", nullptr); o;
         o = objects->IterateChildrenElementUpper("Object", o))
    {
        const TiXmlAttribute* typeAttr = Attr(o, "Type");
        const TiXmlAttribute* nameAttr = Attr(o, "NameObj");
        if (!typeAttr || !nameAttr)
            continue;
        const std::wstring nameObj = nameAttr->ValueUtf8();
        const int index = IndexByModelName(nameObj.c_str());
        // A name that matches no entry is logged, while an unknown Type or a missing Properties
        // element further down is skipped silently.
        if (index < 0)
        {
            GAME_LOG_ERROR(L"No find object %s.", nameObj.c_str());
            continue;
        }
        SBackObject& entry = mObjects[static_cast<std::size_t>(index)];
        // The entry's present object goes before the checks below, so this also happens for an
        // element with no Properties or an unknown Type. It has to come before RenderObject is
        // overwritten, while the entry still refers to the old object.
        DropRenderObject(entry);

        TiXmlElement* properties = o->FirstChildElementUpper("Properties");
        if (!properties)
            continue;
        // TakeOverModels drops render objects only from entries with this flag set. Clearing it
        // keeps this entry's new object in place if another factory object later lists the same
        // model.
        entry.KeepOnUnLoad = 0;

        const SAnimKind* kind = FindAnimKind(typeAttr->ValueUtf8());
        if (!kind)
            continue;
        // Must be handled before CreateAnimObject, since this row has no create function. Without
        // a Speed attribute the entry keeps the speed it had.
        if (kind->load == EKindLoad::Rotate)
        {
            if (const TiXmlAttribute* speed = Attr(properties, "Speed"))
                entry.Speed = speed->FloatValue();
            continue;
        }

        // The table's keyword is passed, not the file's text, so a Type written as "fire" arrives
        // as "FIRE".
        qelgame::CBaseGeometryObject* object = CreateAnimObject(kind->keyword);
        if (!object)
            continue;
        entry.RenderObject = object;
        bool loaded = false;
        // A row's load kind alone does not prove the class. If the cast fails, effect is null and
        // the object's ordinary Load is used.
        auto* effect = kind->load == EKindLoad::ParticleEffect
                           ? dynamic_cast<ParticleEngine::CParticleEffect*>(object)
                           : nullptr;
        if (effect)
            loaded = LoadParticleEffect(*effect, properties, nameObj, fileRender);
        else
            loaded = object->Load(properties, fileRender, 0, nullptr) >= 0;
        if (!loaded)
        {
            GAME_LOG_ERROR(kind->failMessage, nameObj.c_str());
            delete object;
            // The object was stored in the entry before loading, so the pointer must be cleared
            // once it is deleted; the camera code and the commands would otherwise call into freed
            // memory.
            entry.RenderObject = nullptr;
        }
        // These flags follow the kind, not the outcome of the load: they are set after a failed
        // load too.
        if (kind->after & AFTER_RENDER_2D)
            entry.Render2D = 1;
        if (kind->after & AFTER_VIDEO)
            entry.Video = 1;

        // Only a loaded object may take over models. After a failure the other entries keep their
        // static models and go on being drawn.
        if (loaded && kind->modelNames)
        {
            std::vector<std::wstring> names;
            AnimObjectModelNames(kind->keyword, object, names);
            TakeOverModels(index, names);
        }
    }
    return 1;
}

// Returns null for an unknown keyword and for ROTATE. Otherwise the caller owns the object and has
// to load it, and delete it if that fails.
qelgame::CBaseGeometryObject* CBaseBack::CreateAnimObject(const wchar_t* keyword)
{
    const SAnimKind* kind = FindAnimKind(keyword);
    return kind && kind->create ? kind->create(GetCore()) : nullptr;
}

// object must be of the class that CreateAnimObject makes for the same keyword, because the name
// reader casts without a check. For a null object or a kind without a reader, names is left
// unchanged.
void CBaseBack::AnimObjectModelNames(const wchar_t* keyword, const qelgame::CBaseGeometryObject* object,
                                     std::vector<std::wstring>& names)
{
    const SAnimKind* kind = FindAnimKind(keyword);
    if (kind && kind->modelNames && object)
        kind->modelNames(object, names);
}

// Stops other entries from drawing models that the object at index now draws itself. If entry 5
// lists its own model and that of entry 8, entry 5 is passed over and entry 8 loses its static
// model.
void CBaseBack::TakeOverModels(int index, const std::vector<std::wstring>& names)
{
    for (const std::wstring& drawn : names)
    {
        const int other = IndexByModelName(drawn.c_str());
        if (other < 0 || other == index)
            continue;
        SBackObject& otherEntry = mObjects[static_cast<std::size_t>(other)];
        // Cleared even when there is nothing to drop at the moment. The object itself goes only if
        // KeepOnUnLoad is set, which spares entries that hold a factory object of their own.
        otherEntry.LoadStatic = 0;
        if (otherEntry.KeepOnUnLoad && otherEntry.RenderObject)
            DropRenderObject(otherEntry);
    }
}

// Works in three steps: let go of the old children, load the form, then tie the new children to
// entries. It returns 0 only when the form fails to load; by then the old children have already
// been dropped from their entries.
int CBaseBack::LoadFormObjects(const wchar_t* formFile, const wchar_t* fileRender,
                               const wchar_t* fileTriangle)
{
    // The form replaces its children when it loads: no entry may keep one of the old ones.
    for (SBackObject& entry : mObjects)
    {
        if (entry.FormChild)
            DropRenderObject(entry);
    }
    if (mForm->Load(formFile, fileRender, fileTriangle, L"", 0, nullptr) < 0)
    {
        GAME_LOG_ERROR(L"LoadFormObjects. Name back = %s", GetName());
        return 0;
    }
    for (qelgame::CGUIBaseObject* child = mForm->IterateChild(nullptr); child;
         child = mForm->IterateChild(child))
    {
        // A child is tied to an entry by its first model name, tried as a model name and then as a
        // triangle name. A child with no name or no match gets no entry.
        const wchar_t* first = child->GetFirstNameModel();
        if (!first || !*first)
            continue;
        int index = IndexByModelName(first);
        if (index < 0)
            index = IndexByTriangleName(first);
        if (index < 0)
            continue;
        SBackObject& entry = mObjects[static_cast<std::size_t>(index)];
        // The child draws the entry now: the static model built for it goes.
        if (entry.RenderObject != child)
            DropRenderObject(entry);
        entry.RenderObject = child;
        // The three flags work together. FormChild lets the next load drop this pointer before the
        // form replaces its children. FormOwned keeps ReloadEntryObjects from placing the object.
        // FollowCamera at 0 makes ApplyCameraMatrix skip the entry, as the form receives the
        // camera matrix itself.
        entry.FormChild = 1;
        entry.FormOwned = 1;
        entry.FollowCamera = 0;
    }
    const qelgame::CGUIBaseObject* form = mForm.get();
    // Runs after the children are tied, because it overrides their FormOwned. Entries in the
    // form's list can be placed by ReloadEntryObjects again, but they still do not follow the
    // camera on their own.
    if (const std::vector<std::wstring>* names = form->GetListModelName())
    {
        for (const std::wstring& name : *names)
        {
            const int index = IndexByModelName(name.c_str());
            if (index < 0)
                continue;
            SBackObject& entry = mObjects[static_cast<std::size_t>(index)];
            entry.FormOwned = 0;
            entry.FollowCamera = 0;
        }
    }
    return 1;
}

// Reads the GroupPath elements into a local map of templates, then builds each PathObject from a
// copy of its template. The entries must already have their render objects, since those are added
// to the paths here. It returns 1 on every path, and bad elements are skipped one by one.
int CBaseBack::LoadPathObjects(const wchar_t* pathFile)
{
    if (!CompanionExists(pathFile))
        return 1;
    TiXmlDocument doc{std::wstring(pathFile)};
    if (!doc.LoadFile())
        return 1;
    TiXmlElement* level = doc.FirstChildElementUpper("Level");
    if (!level)
        return 1;

    std::map<std::wstring, std::unique_ptr<qelgame::CGroupPathObject>> groups;
    if (TiXmlElement* pathes = level->FirstChildElementUpper("Pathes"))
    {
        for (TiXmlElement* g = pathes->IterateChildrenElementUpper("GroupPath", nullptr); g;
             g = pathes->IterateChildrenElementUpper("GroupPath", g))
        {
            const TiXmlAttribute* nameAttr = Attr(g, "Name");
            const std::wstring name = nameAttr ? nameAttr->ValueUtf8() : std::wstring();
            if (name.empty())
                continue;
            auto group = std::make_unique<qelgame::CGroupPathObject>();
            // A group that fails to load never reaches the map, so each PathObject that names it
            // is logged further down as having no group.
            if (!group->Load(g))
            {
                GAME_LOG_ERROR(L"LoadPathObjects: Load path %s", name.c_str());
                continue;
            }
            // emplace does not replace an existing key: of two groups with the same name, the
            // first in the file is used.
            groups.emplace(name, std::move(group));
        }
    }

    for (TiXmlElement* p = level->IterateChildrenElementUpper("PathObject", nullptr); p;
         p = level->IterateChildrenElementUpper("PathObject", p))
    {
        std::wstring name;
        // An empty Name rejects the element, but one with no Name attribute at all is accepted and
        // kept with an empty name.
        if (const TiXmlAttribute* nameAttr = Attr(p, "Name"))
        {
            name = nameAttr->ValueUtf8();
            if (name.empty())
                continue;
            // A name already held wins, so reading the file a second time does not add a second
            // copy of a named path object.
            const bool held = std::any_of(mPathObjects.begin(), mPathObjects.end(),
                                          [&](const SPathObject& o) { return o.Name == name; });
            if (held)
                continue;
        }
        const TiXmlAttribute* groupAttr = Attr(p, "PathGroup");
        const std::wstring groupName = groupAttr ? groupAttr->ValueUtf8() : std::wstring();
        if (groupName.empty())
            continue;
        const auto group = groups.find(groupName);
        if (group == groups.end())
        {
            GAME_LOG_ERROR(L"LoadPathObjects: No find group path %s for pathobject %s", groupName.c_str(),
                           name.c_str());
            continue;
        }

        SPathObject pathObject;
        pathObject.Name = name;
        // Copied, not moved, so that several path objects can use the same group. Objects attached
        // to the copy are cleared before this path object's own are added.
        pathObject.Path = *group->second;
        pathObject.Path.ClearObjects();
        for (TiXmlElement* c = p->IterateChildrenElement(nullptr); c; c = p->IterateChildrenElement(c))
        {
            const TiXmlAttribute* objAttr = Attr(c, "Obj");
            const std::wstring obj = objAttr ? objAttr->ValueUtf8() : std::wstring();
            if (obj.empty())
                continue;
            const int index = IndexByModelName(obj.c_str());
            // An entry without a render object at this moment is not recorded at all, so
            // BindPathObjects cannot bring it in later.
            if (index < 0 || !mObjects[static_cast<std::size_t>(index)].RenderObject)
                continue;
            // Each entry appears once per path object; if the file lists it twice, the first
            // element's settings hold.
            const bool present = std::any_of(pathObject.Objects.begin(), pathObject.Objects.end(),
                                             [&](const SPathObjectItem& i) { return i.Index == index; });
            if (present)
                continue;
            // An absent attribute reads as -1, which keeps it apart from an explicit 0:
            // StartVisible="0" gives 0, and no StartVisible gives -1.
            const auto value = [&](const char* attr)
            {
                const TiXmlAttribute* a = Attr(c, attr);
                return a ? a->IntValue() : -1;
            };
            SPathObjectItem item;
            item.Index = index;
            item.StartVisible = value("StartVisible");
            item.EndVisible = value("EndVisible");
            item.LoadTransf = value("LoadTransf");
            item.SaveEndPos = value("SaveEndPos");
            item.StartSmooth = value("StartSmooth");
            item.EndSmooth = value("EndSmooth");
            // In TinyXML an element's value is its tag, so the child's tag names the path it
            // follows. That is why the loop accepts children of any tag.
            item.PathName = c->ValueUtf8();
            pathObject.Path.AddObject(item.PathName.c_str(),
                                      mObjects[static_cast<std::size_t>(index)].RenderObject);
            // The item is moved from here, so its PathName has to be used in AddObject before this
            // line.
            pathObject.Objects.push_back(std::move(item));
        }
        // A path object for which no usable entry was found is discarded.
        if (!pathObject.Objects.empty())
            mPathObjects.push_back(std::move(pathObject));
    }
    // The templates are released only after the last PathObject has taken its copy.
    for (auto& [name, group] : groups)
        group->Release();
    return 1;
}

// Attaches the paths to the render objects the entries have now. The stored index outlives a
// replaced object while the pointer given to a path does not, so this is needed after render
// objects have been rebuilt. The old pointers are cleared first.
void CBaseBack::BindPathObjects()
{
    for (SPathObject& pathObject : mPathObjects)
    {
        pathObject.Path.ClearObjects();
        for (const SPathObjectItem& item : pathObject.Objects)
        {
            // An index outside the table or an entry without an object is passed over, but its
            // item stays in the list and can be bound by a later call.
            if (item.Index < 0 || item.Index >= static_cast<int>(mObjects.size()))
                continue;
            if (qelgame::CBaseGeometryObject* object =
                    mObjects[static_cast<std::size_t>(item.Index)].RenderObject)
                pathObject.Path.AddObject(item.PathName.c_str(), object);
        }
    }
}

// Swaps the hit triangles of portals low in the scene for one shared hit model, moved by an offset
// taken from the 2D height. The result is 0 in every case, with or without portals.
int CBaseBack::SetupPortals()
{
    mPortalOffset.y = 0.0f;
    // Half of the height beyond 768, negated: a height of 1024 gives (1024 - 768) * -0.5 = -128,
    // and 768 gives 0. It is set even when the scene has no portal group.
    mPortalOffset.x = (mHeight2D - 768.0f) * -0.5f;
    const auto portals = mSimpleGroups.find(L"portal");
    if (portals == mSimpleGroups.end())
        return 0;
    for (const SSimpleObjectInfo& portal : portals->second)
    {
        // The triangle is found by a naming rule: a portal named "left" needs a triangle called
        // "TPO_left". Portals without one are skipped.
        const int index = IndexByTriangleName((L"TPO_" + portal.Name).c_str());
        if (index < 0)
            continue;
        SBackObject& entry = mObjects[static_cast<std::size_t>(index)];
        if (!entry.TriangleObject)
            continue;
        // The transform has to be loaded before the position is read for the test below.
        entry.TriangleObject->LoadTransformForMesh();
        // Only triangles below z = -200 are replaced: one at -250 is swapped, while one at exactly
        // -200 keeps its own shape.
        if (entry.TriangleObject->GetPosition3D().z >= -200.0f)
            continue;
        delete entry.TriangleObject;
        entry.TriangleObject = new qelgame::CTriangleObject3D(GetCore());
        // The hit model's load answers a bool: false is the failure.
        if (!entry.TriangleObject->LoadModel(L"V_GP.QELT", L"B_portal_T", 11, nullptr))
        {
            delete entry.TriangleObject;
            // The failed model is not kept, and the null pointer matters: ReloadEntryObjects,
            // VisibleObjTri and ApplyCameraMatrix test it before using the triangle.
            entry.TriangleObject = nullptr;
            continue;
        }
        // The offset's x is applied along z. Since y was set to 0 above, the shift equals x, which
        // is -128 for a height of 1024.
        entry.TriangleObject->AddPositionZ3D(mPortalOffset.x - mPortalOffset.y);
        entry.TriangleObject->SetPositionY3D(1000.0f);
    }
    return 0;
}
