/*
 * Runs a small state machine for each glint and draws them all with one shared mesh. Load reads
 * the ranges, takes the positions from a point model and makes one SBleskPoint for each. Update
 * then leads a glint through its states: 0 picks a wait, 1 waits, 2 and 3 begin, 4 holds, 5 and 6
 * end, and then it is back at 0. Times, speeds, sizes and brightness are picked from their pairs
 * anew on each round, and Compose builds the world matrix that Render uses.
 */
#include "src/objects/Blesk.h"

#include "engine/base/Result.h"
#include "engine/render/MeshPoint.h"
#include "engine/render/RenderSystem.h"
#include "engine/xml/TiXmlElement.h"
#include "src/objects/ObjectSource.h"
#include "src/shell/GameLog.h"
#include "src/shell/SharedHelpers.h"

#include <algorithm>
#include <cmath>

namespace
{
bool Has(const TiXmlElement* e, const char* name)
{
    return e->Attributes().FindUpper(name) != nullptr;
}

float Lerp(float a, float b, float t)
{
    return a * (1.0f - t) + b * t;
}

// Raises the maximum to the minimum; a range when it is larger still.
void Close(CBlesk::SPair& p)
{
    p.max = std::max(p.max, p.min);
    p.range = p.max > p.min ? 1 : 0;
}

// Absent attributes keep the pair's defaults: MinSpeed 4 alone gives 4 to 4, MaxSpeed 3 alone
// gives 1 to 3. Times are held at 0 or more, while speeds may be negative and spin the other way.
void ReadPhase(const TiXmlElement* e, CBlesk::SPhase& phase)
{
    phase.time.min = std::max(0.0f, e->AttributeFloat("MinTime", phase.time.min));
    phase.time.max = std::max(0.0f, e->AttributeFloat("MaxTime", phase.time.max));
    Close(phase.time);
    phase.speed.min = e->AttributeFloat("MinSpeed", phase.speed.min);
    phase.speed.max = e->AttributeFloat("MaxSpeed", phase.speed.max);
    Close(phase.speed);
}
} // namespace

CBlesk::CBlesk(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

CBlesk::~CBlesk()
{
    CBlesk::Release();
}

float CBlesk::Pick(const SPair& p) const
{
    return p.range ? p.min + (p.max - p.min) * RandomFloat() : p.min;
}

float CBlesk::PickAlpha() const
{
    return mAlphaPair.range ? Pick(mAlphaPair) : mAlphaPair.max;
}

// The base values are read first because MinScale and MinAlpha are raised to them. A BaseScale of
// 0.5 with MinScale 0.2 and no MaxScale gives a range of 0.5 to 1.
int CBlesk::ReadPoint(TiXmlElement* e)
{
    mBaseScale = e->AttributeFloat("BaseScale", mBaseScale);
    if (mBaseScale < 0.0f)
        mBaseScale = 0.1f;
    if (Has(e, "MinScale"))
    {
        mScale.min = e->AttributeFloat("MinScale", 1.0f);
        if (mScale.min <= 0.0f)
            mScale.min = 1.0f;
        mScale.min = std::max(mScale.min, mBaseScale);
    }
    if (Has(e, "MaxScale"))
    {
        mScale.max = e->AttributeFloat("MaxScale", 1.0f);
        if (mScale.max <= 0.0f)
            mScale.max = 1.0f;
    }
    Close(mScale);
    mBaseAlpha = std::clamp(e->AttributeFloat("BaseAlpha", mBaseAlpha), 0.0f, 1.0f);
    if (Has(e, "MinAlpha"))
        mAlphaPair.min = std::max(std::clamp(e->AttributeFloat("MinAlpha", 1.0f), 0.0f, 1.0f), mBaseAlpha);
    // Without a maximum the minimum is the one brightness: it is raised to it.
    mAlphaPair.max = std::max(0.0f, e->AttributeFloat("MaxAlpha", 0.0f));
    // Without MinAlpha the minimum stays 1, so MaxAlpha 0.5 alone ends as 1; with BaseAlpha 0 and
    // MinAlpha 0.3 it gives a range of 0.3 to 0.5.
    Close(mAlphaPair);
    mDelta.min = std::max(0.0f, e->AttributeFloat("MinDeltaTime", 0.0f));
    mDelta.max = e->AttributeFloat("MaxDeltaTime", 0.0f);
    if (mDelta.max < 0.0f)
        mDelta.max = 1.0f;
    Close(mDelta);
    return 1;
}

int CBlesk::Load(TiXmlElement* element, const wchar_t* file, int flags, void* data)
{
    Release();
    SObjectSource source;
    if (!ReadObjectSource(GetRenderSystem(), element, file, source))
        return E_FAIL;
    if (!LoadObjectMesh(source, mMesh, flags, data, L"Load blesk model."))
        return 0;
    qelcore::CRenderSystem* render = source.render;
    if (!Has(element, "NamePoint"))
    {
        GAME_LOG_ERROR(L"No find attribute  NamePoint");
        return E_FAIL;
    }
    const std::wstring pointFile = element->AttributeUtf8("NamePoint");
    const std::wstring pointModel = element->AttributeUtf8("NameModelPoint");
    qelcore::CMeshPoint points;
    if (render->LoadMesh(pointFile.c_str(), points, pointModel.empty() ? nullptr : pointModel.c_str(),
                         0x0FFFFFFF, nullptr) < 0)
    {
        GAME_LOG_ERROR(L"Load blesk point model.");
        return 0;
    }

    struct SChild
    {
        const char* name;
        const wchar_t* missing;
    };
    const SChild children[] = {{"Point", L"No find teg Point"},
                               {"Begin", L"No find teg Begin"},
                               {"Center", L"No find teg Center"},
                               {"End", L"No find teg End"}};
    TiXmlElement* found[4] = {};
    // All four tags must be there. mPoints is filled only after this loop, so a missing tag leaves
    // no glints to update or draw.
    for (int i = 0; i < 4; ++i)
    {
        found[i] = element->FirstChildElementUpper(children[i].name);
        if (!found[i])
        {
            GAME_LOG_ERROR(L"%s", children[i].missing);
            return E_FAIL;
        }
        if (i == 0)
            ReadPoint(found[0]);
    }
    mBeginScale = found[1]->AttributeInt("Scale", mBeginScale);
    ReadPhase(found[1], mBegin);
    ReadPhase(found[2], mCenter);
    mEndScale = found[3]->AttributeInt("Scale", mEndScale);
    ReadPhase(found[3], mEnd);

    const std::vector<qelmath::Vec3<float>> list = points.GetListPoint();
    // The points give x and z only; every glint lies at the height of the mesh.
    const float height = mMesh.GetTransform().m[3][1];
    const float n = static_cast<float>(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        SBleskPoint g;
        g.point = qelmath::Mat4<float>::Translation({list[i].x, height, list[i].z});
        g.world = g.point;
        g.shape = qelmath::Mat4<float>::Scale({mBaseScale, 1.0f, mBaseScale});
        g.alpha = mBaseAlpha;
        if (mDelta.range)
            g.state = 0;
        else
        {
            // Without a range the first waits are spread evenly over the minimum.
            g.state = 1;
            // With 4 points and a minimum of 2 the first waits are 0, 0.5, 1 and 1.5; later waits
            // come from state 0 and are 2 each.
            g.length = static_cast<float>(i) * mDelta.min / n;
        }
        mPoints.push_back(g);
    }
    // Fills the world matrices, which Render may need before the first Update.
    UpdateTempMatrix();
    return 0;
}

void CBlesk::Compose(SBleskPoint& g)
{
    // Row vectors: the glint is sized and turned about its own centre, then moved to its point,
    // then placed with the object. Another order would swing it round the wrong origin.
    g.world = g.shape * g.point * GetPlacementMatrix3D();
}

void CBlesk::UpdateTempMatrix()
{
    qelgame::CBaseGeometryObject::UpdateTempMatrix();
    // Update does not compose a glint that is waiting, so a moved object has to refresh all of
    // them here.
    for (SBleskPoint& g : mPoints)
        Compose(g);
}

void CBlesk::StartBegin(SBleskPoint& g)
{
    g.state = 2;
    g.startAlpha = g.alpha = mBaseAlpha;
    g.targetAlpha = PickAlpha();
    g.speed = Pick(mBegin.speed);
    g.startScale = g.targetScale = mBaseScale;
    // Above 0 the glint goes from the base size to a picked one, below 0 from a picked size to the
    // base, and at 0 it keeps the base size.
    if (mBeginScale > 0)
        g.targetScale = Pick(mScale);
    else if (mBeginScale < 0)
        g.startScale = Pick(mScale);
    g.scale = g.startScale;
    g.length = Pick(mBegin.time);
    g.timer = 0.0f;
    g.angle = 0.0f;
    // Update does not call Turn in the step that starts a glint, so the shape is built here.
    g.shape = qelmath::Mat4<float>::Scale({g.scale, 1.0f, g.scale});
    Compose(g);
}

// Entered straight from state 2 when one step passes the end of the phase: the targets are set
// outright, and the speed that state 3 would have picked is picked here.
void CBlesk::EnterCenter(SBleskPoint& g)
{
    g.state = 4;
    g.alpha = g.targetAlpha;
    g.scale = g.targetScale;
    g.speed = Pick(mCenter.speed);
    g.length = Pick(mCenter.time);
    g.timer = 0.0f;
}

void CBlesk::StartEnd(SBleskPoint& g)
{
    g.state = 5;
    g.speedFrom = g.speed;
    g.speedTo = Pick(mEnd.speed);
    g.startAlpha = g.alpha;
    g.targetAlpha = mBaseAlpha;
    g.startScale = g.targetScale = g.scale;
    if (mEndScale > 0)
        g.targetScale = Pick(mScale);
    else if (mEndScale < 0)
        g.targetScale = mBaseScale;
    g.length = Pick(mEnd.time);
    g.timer = 0.0f;
}

void CBlesk::Turn(SBleskPoint& g, float dt)
{
    g.angle += dt * g.speed;
    const float c = std::cos(g.angle), s = std::sin(g.angle);
    qelmath::Mat4<float> m = qelmath::Mat4<float>::Identity();
    // A rotation about y with the size in x and z: at angle 0 and scale 2 the diagonal is 2, 1, 2.
    m.m[0][0] = c * g.scale;
    m.m[0][2] = s * g.scale;
    m.m[2][0] = -s * g.scale;
    m.m[2][2] = c * g.scale;
    g.shape = m;
    Compose(g);
}

int CBlesk::Update(float dt, qelgame::CMouseCursor*)
{
    for (SBleskPoint& g : mPoints)
    {
        // Taken before the switch: a glint that has just ended is still turned once, which
        // composes its final size.
        const bool turning = g.state >= 2 && g.state <= 6;
        auto interpolate = [&g]
        {
            // Reached only while timer is below length, so a length of 0 does not get to this
            // division.
            const float u = g.timer / g.length;
            g.alpha = Lerp(g.startAlpha, g.targetAlpha, u);
            g.scale = Lerp(g.startScale, g.targetScale, u);
        };
        switch (g.state)
        {
        case 0:
            g.length = Pick(mDelta);
            g.state = 1;
            g.timer = 0.0f;
            break;
        case 1:
            g.timer += dt;
            if (g.timer >= g.length)
                StartBegin(g);
            break;
        case 2:
            g.timer += dt;
            if (g.timer >= g.length)
                EnterCenter(g);
            else if (g.timer >= 0.9f * g.length)
            {
                g.state = 3;
                g.speedFrom = g.speed;
                g.speedTo = Pick(mCenter.speed);
                g.speed = Lerp(g.speedFrom, g.speedTo, 1.0f - (g.length - g.timer) / (0.1f * g.length));
                interpolate();
            }
            else
                interpolate();
            break;
        case 3:
            g.timer += dt;
            if (g.timer >= g.length)
            {
                g.state = 4;
                g.alpha = g.targetAlpha;
                g.speed = g.speedTo;
                g.length = Pick(mCenter.time);
                g.timer = 0.0f;
            }
            else
                g.alpha = Lerp(g.startAlpha, g.targetAlpha, g.timer / g.length);
            break;
        case 4:
            g.timer += dt;
            if (g.timer >= g.length)
                StartEnd(g);
            break;
        case 5:
        case 6:
            g.timer += dt;
            if (g.timer >= g.length)
            {
                g.state = 0;
                g.alpha = mBaseAlpha;
                g.scale = g.targetScale;
            }
            else if (g.state == 5 && g.timer < 0.1f * g.length)
            {
                // The spin changes over the first tenth of the phase: with length 2 and timer 0.05
                // it is 0.05 / 0.2, a quarter of the way.
                g.speed = Lerp(g.speedFrom, g.speedTo, g.timer / (0.1f * g.length));
                interpolate();
            }
            else
            {
                g.state = 6;
                g.speed = g.speedTo;
                interpolate();
            }
            break;
        default:
            break;
        }
        if (turning)
            Turn(g, dt);
    }
    return 0;
}

int CBlesk::Render()
{
    qelcore::CRenderSystem* render = GetRenderSystem();
    if (!render || mMesh.IsEmpty())
        return 0;
    for (const SBleskPoint& g : mPoints)
    {
        const float brightness = g.state == 0 ? mBaseAlpha : g.alpha;
        if (g.state == 0 && mBaseAlpha == 0.0f)
            continue;
        // The mesh is shared, so its alpha is set again for each glint.
        mMesh.SetAlphaAll(brightness * mAlpha);
        render->SetTransform(D3DTS_WORLD, g.world);
        render->RenderMesh(mMesh, 0, 1);
    }
    return 0;
}

int CBlesk::Load(int flags)
{
    return mMesh.IsEmpty() ? 1 : mMesh.Load(flags);
}

int CBlesk::UnLoad(int flags)
{
    return mMesh.IsEmpty() ? 1 : mMesh.UnLoad(flags);
}

// The same values as the member initialisers in the class; Load reads the attributes over them, so
// both must change together.
void CBlesk::Defaults()
{
    mBaseScale = 0.1f;
    mScale = {1.0f, 1.0f, 0};
    mBaseAlpha = 0.0f;
    mAlphaPair = {1.0f, 1.0f, 0};
    mDelta = {0.0f, 0.0f, 0};
    mBegin = mCenter = mEnd = SPhase{};
    mBeginScale = 1;
    mEndScale = 0;
    mAlpha = 1.0f;
}

int CBlesk::Release()
{
    mMesh.Release();
    Defaults();
    mPoints.clear();
    return qelgame::CBaseGeometryObject::Release();
}
