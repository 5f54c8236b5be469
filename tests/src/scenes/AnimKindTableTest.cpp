// The "_anim" keyword table: which class each keyword makes, and what the load does with an object
// that fails or draws further models, seen through counting stand-ins.

#include "engine/base/Result.h"
#include "engine/objects/BaseGeometryObject.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/video/VideoObject3D.h"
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
#include "tests/src/scenes/SceneTestSupport.h"

#include <cctype>
#include <map>
#include <memory>
#include <typeindex>

using merrow::test::CCountingBack;
using merrow::test::GltfModels;

namespace
{
// One expected row of the keyword table. Both tests loop over these rows, so a new kind needs only
// a row here to be covered by class, load order and model names.
struct SKindRow
{
    const char* keyword;
    std::type_index type; // of void: the kind makes no object
    bool namesModels;
};

// The order counts: the scene file lists its objects in this order and the load is expected to
// create them in it. Keywords are in upper case because the scene passes them on in that spelling,
// however the file wrote them. ROTATE is the one row of type void.
const SKindRow kKinds[] = {
    {"FIRE", typeid(CFire), false},
    {"DEREVO", typeid(CDerevo), true},
    {"MOLNII_ELEKTR", typeid(CMolniiElektr), true},
    {"LUCHIPIL", typeid(CLuchiPil), false},
    {"PARTICLE", typeid(qelgame::CParticleSystem), false},
    {"STRUYA", typeid(CStruya), false},
    {"MOVE_TEXTURE", typeid(CROMoveTexture), false},
    {"OBLAKA", typeid(COblaka), false},
    {"ANIMATION3D", typeid(CAnimObject3D), false},
    {"ANIMTEXTURE3D", typeid(CAnimTexture3D), false},
    {"LAMPA", typeid(CLampa), false},
    {"BLESK", typeid(CBlesk), false},
    {"ROTATE", typeid(void), false},
    {"KACHANIE", typeid(CROSimpleDerevo), false},
    {"MOVE_SPLINE", typeid(CROMoveSpline), true},
    {"ANIM_TEXTURE_LOOP", typeid(CROAnimTextureLoop), false},
    {"ROBLIKI", typeid(CROBliki), false},
    {"MODEL_ANIMATOIN_LIST", typeid(CROModelAnimatoinList), false},
    {"LUCHI", typeid(CROLuchi), false},
    {"ANIM_MODEL_LOOP", typeid(CROAnimModelLoop), true},
    {"FRAME_ANIM", typeid(CSimpleFrameAnim), true},
    {"MOLNIA", typeid(CROMolnia), true},
    {"RAIN", typeid(CRORain), false},
    {"OTRAGENIE", typeid(CROOtragenie), false},
    {"FIRE_PART", typeid(CFirePart), false},
    {"PLAVAET", typeid(CROPlavaet), false},
    {"LISTOPAD", typeid(CROListopad), false},
    {"MAX_ANIM", typeid(CMaxAnim), false},
    {"VIDEO_OBJ", typeid(qelgame::CVideoObject3D), false},
    {"PARTICLE_EFFECT", typeid(ParticleEngine::CParticleEffect), false},
    {"MORFING", typeid(CMorfing), true},
};

// Widens byte by byte, which is right only for ASCII text such as these keywords and model names.
std::wstring Wide(const std::string& s)
{
    return std::wstring(s.begin(), s.end());
}

// "fIrE_pArT": a file may spell a keyword in any case.
std::string MixedCase(const std::string& s)
{
    std::string out = s;
    // Lowers the characters at even positions and keeps the rest, so RAIN becomes rAiN. The cast
    // to unsigned char is needed because tolower is undefined for negative values other than EOF.
    for (std::size_t i = 0; i < out.size(); i += 2)
        out[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(out[i])));
    return out;
}

// Counts itself in and out through a counter owned by the scene, so a test can tell whether the
// scene deleted an object or still holds it. The counter must therefore outlive the object.
class CStubObject : public qelgame::CBaseGeometryObject
{
public:
    CStubObject(qelgame::CGameCore* core, bool fails, int& alive)
        : qelgame::CBaseGeometryObject(core), mFails(fails), mAlive(alive)
    {
        ++mAlive;
    }
    ~CStubObject() override { --mAlive; }
    // Reads nothing from the XML element; the result depends only on the flag given at
    // construction.
    int Load(TiXmlElement*, const wchar_t*, int, void*) override { return mFails ? E_FAIL : S_OK; }

private:
    bool mFails;
    int& mAlive;
};

// Makes a stand-in for every kind: the failing keyword's stand-in does not load; a loaded object of a
// model-naming kind names "S_t_<keyword>".
class CStubBack : public CCountingBack
{
public:
    using CCountingBack::CCountingBack;

    qelgame::CBaseGeometryObject* CreateAnimObject(const wchar_t* keyword) override
    {
        made.emplace_back(keyword);
        // The wide string compares by content, so failing must be spelled as in the table, in
        // upper case. The caller takes over the new object.
        return new CStubObject(GetCore(), keyword == failing, alive);
    }
    void AnimObjectModelNames(const wchar_t* keyword, const qelgame::CBaseGeometryObject*,
                              std::vector<std::wstring>& names) override
    {
        // Records who was asked, then answers for any keyword. If the scene asked a kind that
        // names no models, both the recorded list and that kind's LoadStatic value would give it
        // away.
        asked.emplace_back(keyword);
        names.push_back(L"S_t_" + std::wstring(keyword));
    }

    std::wstring failing;
    std::vector<std::wstring> made, asked;
    // With 31 rows, 29 objects remain after a load: ROTATE makes none and the failing one is
    // deleted.
    int alive = 0;
};

// Writes a small level to disk in which each kind has an object of its own and a second model it
// could take over.
class AnimKindTable : public merrow::test::SceneTest
{
protected:
    // One entry a kind ("S_k<keyword>") and one it may take over ("S_t_<keyword>").
    void WriteScene()
    {
        std::vector<std::string> models;
        std::string entries, objects;
        for (const SKindRow& k : kKinds)
            for (const char* prefix : {"S_k", "S_t_"})
            {
                // Every keyword gives two render entries, such as "S_kFIRE" and "S_t_FIRE", and
                // the same names go into the model file so that each entry finds its model.
                models.push_back(prefix + std::string(k.keyword));
                entries += "<Object NameModel=\"" + models.back() + "\"/>";
            }
        // The animation objects refer only to the "S_k" entries. The "S_t_" entries are reached
        // solely through the names a loaded object reports.
        for (const SKindRow& k : kKinds)
            objects += "<Object Type=\"" + MixedCase(k.keyword) + "\" NameObj=\"S_k" + k.keyword +
                       "\"><Properties Speed=\"1\"/></Object>";
        Write("Data/Level/Back_K.xml",
              R"(<Level FileRender="Back_K.QELM" FileTriangle="Back_K.QELT"><RenderObject>)" + entries +
                  "</RenderObject></Level>");
        Write("Back_K.QELM", GltfModels(models));
        // The triangle file holds no models. The vector type is written out because a bare pair of
        // braces would not say which kind of list is meant.
        Write("Back_K.QELT", GltfModels(std::vector<std::pair<std::string, float>>{}));
        Write("Data/Level/Back_K_anim.xml", "<Objects>" + objects + "</Objects>");
    }
    static const SBackObject& Entry(const CBaseBack& scene, const std::string& name)
    {
        // The index is used unchecked, so the name must be one that WriteScene wrote.
        return scene.GetObjects()[static_cast<std::size_t>(scene.IndexByModelName(Wide(name).c_str()))];
    }
};
} // namespace

TEST_F(AnimKindTable, EachKeywordMakesItsOwnClass)
{
    CCountingBack scene(&core);
    for (const SKindRow& k : kKinds)
    {
        SCOPED_TRACE(k.keyword);
        // The created object belongs to the caller, and the smart pointer deletes it at the end of
        // each pass.
        std::unique_ptr<qelgame::CBaseGeometryObject> object(scene.CreateAnimObject(Wide(k.keyword).c_str()));
        if (k.type == typeid(void))
            EXPECT_EQ(object, nullptr);
        else
        {
            // Must stop the test on null, since typeid of a dereferenced null pointer throws. On
            // an object it yields the dynamic type, so a class derived from the expected one would
            // fail as well.
            ASSERT_NE(object, nullptr);
            EXPECT_EQ(std::type_index(typeid(*object)), k.type);
        }
    }
}

// Runs the load twice, once with a failing kind that names models and once with one that doesn't.
// With MORFING failing, "S_t_MORFING" must keep its static model; with FIRE failing, all seven
// model-naming kinds still take theirs over.
TEST_F(AnimKindTable, MixedCaseKeywordsFailedLoadsAndTakenOverModels)
{
    WriteScene();
    for (const char* failing : {"MORFING", "FIRE"})
    {
        SCOPED_TRACE(failing);
        CStubBack scene(&core);
        // Has to be set before Load, which creates the objects.
        scene.failing = Wide(failing);
        ASSERT_EQ(scene.LoadBack(L"Data\\Level\\Back_K.xml"), 1);
        ASSERT_EQ(scene.Load(1), 1);

        // Every keyword reached its kind whatever its case, in file order; ROTATE makes no object.
        std::vector<std::wstring> expectMade;
        for (const SKindRow& k : kKinds)
            if (k.type != typeid(void))
                expectMade.push_back(Wide(k.keyword));
        EXPECT_EQ(scene.made, expectMade);

        // The failed object is gone and never asked for names; the ROTATE entry rotates.
        EXPECT_EQ(scene.alive, static_cast<int>(std::size(kKinds)) - 2);
        EXPECT_EQ(Entry(scene, std::string("S_k") + failing).RenderObject, nullptr);
        EXPECT_EQ(Entry(scene, "S_kROTATE").RenderObject, nullptr);
        EXPECT_FLOAT_EQ(Entry(scene, "S_kROTATE").Speed, 1.0f);

        // Exactly the models named by loaded objects of the model-naming kinds build no static model.
        std::vector<std::wstring> expectAsked;
        for (const SKindRow& k : kKinds)
        {
            SCOPED_TRACE(k.keyword);
            // A failed object takes nothing over, even if its kind names models. That leaves six
            // taken models in the MORFING pass and seven in the FIRE pass.
            const bool taken = k.namesModels && std::string(k.keyword) != failing;
            if (taken)
                expectAsked.push_back(Wide(k.keyword));
            EXPECT_EQ(Entry(scene, std::string("S_t_") + k.keyword).LoadStatic, taken ? 0 : 1);
            EXPECT_EQ(Entry(scene, std::string("S_k") + k.keyword).LoadStatic, 1);
        }
        EXPECT_EQ(scene.asked, expectAsked);
        // Released explicitly rather than by the destructor, because the counter is a member of
        // the scene and has to be read afterwards.
        scene.Release();
        EXPECT_EQ(scene.alive, 0);
    }
}
