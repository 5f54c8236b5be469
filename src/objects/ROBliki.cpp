/*
 * Keeps a pool of short-lived sprites on the points of a loaded point mesh. Loading sizes the pool
 * from the number of points and prepares a vertex buffer with six vertices per slot. Update ages
 * and retires glints, starts new ones from a timer and rewrites the vertices, and Render draws the
 * live part of the buffer. The model itself is not drawn: it supplies the texture and the sprite
 * size. Live glints fill the front of mGlints, up to mCount, and the buffer follows the same
 * order.
 */
#include "src/objects/ROBliki.h"

#include "engine/base/GameRand.h"
#include "engine/render/RenderSystem.h"
#include "engine/xml/TiXmlElement.h"
#include "src/shell/GameLog.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr std::size_t kNameMax = 49;
constexpr int kVertexSize = 24;

// The layout has to match the vertex declaration Load asks for: position, colour, one texture
// coordinate pair.
struct SVertex
{
    float x, y, z;
    std::uint32_t colour;
    float u, v;
};
static_assert(sizeof(SVertex) == kVertexSize);

// Which corners of a glint's two triangles lie at +c on x and on z (the others at -c); the same
// corners carry u 0 and v 0.
constexpr bool kPlusX[6] = {true, true, false, false, false, true};
// Read with kPlusX, the corners are (+,+), (+,-), (-,-) and (-,-), (-,+), (+,+): two triangles
// sharing a diagonal.
constexpr bool kPlusZ[6] = {true, false, false, false, true, true};

std::wstring Cut(std::wstring s)
{
    if (s.size() > kNameMax)
        s.resize(kNameMax);
    return s;
}
} // namespace

CROBliki::CROBliki(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

CROBliki::~CROBliki()
{
    CROBliki::Release();
}

int CROBliki::Load(TiXmlElement* element, const wchar_t* file, int flags, void* data)
{
    // Puts the defaults back first, because the attribute reads below fall back on the current
    // member values.
    Release();
    qelcore::CRenderSystem* render = GetRenderSystem();
    if (!render || !element)
        return 0;
    const std::wstring sceneFile = file ? file : L"";
    if (element->Attributes().FindUpper("NameModel"))
    {
        const std::wstring name = Cut(element->AttributeUtf8("NameModel"));
        const std::wstring modelFile = element->AttributeUtf8("FileModel", sceneFile);
        mModel = std::make_unique<qelgame::CStaticObject3D>(GetCore());
        if (!mModel->LoadModel(modelFile.c_str(), name.c_str(), flags | 8, data))
            mModel.reset();
        // By default the point mesh is named after the model, with the first letter replaced by P:
        // "Star" looks for "Ptar". The file name has its last letter replaced in the same way.
        // NameSpline and FileModelP override these.
        std::wstring pointName = name;
        if (!pointName.empty())
            pointName[0] = L'P';
        std::wstring pointFile = Cut(sceneFile);
        if (!pointFile.empty())
            pointFile.back() = L'P';
        pointFile = Cut(element->AttributeUtf8("FileModelP", pointFile));
        pointName = Cut(element->AttributeUtf8("NameSpline", pointName));
        mPoints = std::make_unique<qelcore::CMeshPoint>();
        if (render->LoadMesh(pointFile.c_str(), *mPoints, pointName.c_str(), 0x0FFFFFFF, nullptr) < 0)
            mPoints.reset();
    }
    if (mModel)
    {
        mModel->SetRender2D(0);
        mModel->GetMesh()->SetAllSmooth(false);
    }
    mT = element->AttributeFloat("T", mT);
    // Given in percent and kept as a fraction, so the default is scaled up before the division.
    mProcentVisible = element->AttributeFloat("ProcentVisible", mProcentVisible * 100.0f) / 100.0f;
    mGlintAlpha = element->AttributeFloat("Alpha", mGlintAlpha);
    mMinScale = element->AttributeFloat("MinScale", mMinScale);
    mMaxScale = element->AttributeFloat("MaxScale", mMaxScale);
    // A lifetime or share of 0 or below gives a birth interval of 0 or below (or none at all), and
    // the birth loop would never end: such a set makes no glints.
    if (!(mT > 0.0f))
    {
        GAME_LOG_WARNING(L"ROBliki %s: T = %g is not above 0; no glints are born.", GetName(),
                         static_cast<double>(mT));
        mBirths = false;
    }
    if (!(mProcentVisible > 0.0f))
    {
        GAME_LOG_WARNING(L"ROBliki %s: ProcentVisible = %g is not above 0; no glints are born.", GetName(),
                         static_cast<double>(mProcentVisible * 100.0f));
        mBirths = false;
    }

    mCount = 0;
    if (mPoints)
    {
        const int n = mPoints->GetCountPoint();
        // 200 points at 50 percent give 100 slots. Without a point mesh the size stays at the
        // default from Release, but Update starts no glints.
        mSize = std::max(0, static_cast<int>(static_cast<float>(n) * mProcentVisible));
        for (int i = 0; i < n; ++i)
        {
            const float y = mPoints->GetPoint(i, false).y;
            // The first point seeds both limits; starting from 0 would widen the range for points
            // all above or all below it.
            mHighY = i == 0 ? y : std::max(mHighY, y);
            mLowY = i == 0 ? y : std::min(mLowY, y);
        }
    }
    mGlints.assign(static_cast<std::size_t>(mSize), SGlint{});
    mDeclaration = render->GetDeclarationID(L"XYZDiffuseTex1");
    mSeting = render->GetRenderSetingID(L"MT_PARTICLE");
    if (mModel)
    {
        const qelmath::AABBox3<float> box = mModel->GetAABBox(1);
        // Half the model's z extent serves for both directions of the square. Without a model it
        // stays 0 and the glints have no area.
        mHalfSize = box.IsEmpty() ? 0.0f : (box.max.z - box.min.z) / 2.0f;
    }
    if (mSize > 0 &&
        render->CreateVertexBuffer(mBuffer, mSize * 6 * kVertexSize, kVertexSize, 0, 322, 1) >= 0)
    {
        if (auto* v = static_cast<SVertex*>(mBuffer.Lock()))
        {
            for (int i = 0; i < mSize * 6; ++i)
            {
                // The texture coordinates are written only here; WriteVertices changes position
                // and colour and relies on these staying in the buffer.
                v[i] = SVertex{0, 0, 0, 0, kPlusX[i % 6] ? 0.0f : 1.0f, kPlusZ[i % 6] ? 0.0f : 1.0f};
            }
            mBuffer.Unlock();
        }
    }
    if (mModel)
    {
        mModel->Load(flags);
        CopyTexture();
    }
    UpdateTempMatrix();
    return 0;
}

void CROBliki::CopyTexture()
{
    if (mModel)
        mTexture = mModel->GetMesh()->GetTexture(0, 0);
}

// With T = 0.3, 100 slots and a share of 0.5 this is 0.006 seconds. About T / interval = 50 glints
// are then alive at once, so the share counts a second time here. The caller has to rule out a
// zero size or share.
float CROBliki::GetBirthInterval() const
{
    return mT / (static_cast<float>(mSize) * mProcentVisible);
}

int CROBliki::Update(float dt, qelgame::CMouseCursor*)
{
    // Runs from the end so that the glint moved into a freed slot has already been aged in this
    // update; a forward walk would skip it.
    for (int i = mCount - 1; i >= 0; --i)
    {
        SGlint& g = mGlints[static_cast<std::size_t>(i)];
        g.age += dt;
        if (g.age > mT)
        {
            g = mGlints[static_cast<std::size_t>(mCount - 1)];
            --mCount;
        }
    }
    mBirthTimer += dt;
    const float interval = GetBirthInterval();
    if (mBirths && mSize > 0 && interval > 0.0f && std::isfinite(interval))
    {
        // A long update starts several glints: at an interval of 0.006, a timer of 0.020 gives
        // three and keeps 0.002.
        while (mBirthTimer > interval)
        {
            mBirthTimer -= interval;
            // The time is still used up, so the loop ends, and the remainder below never divides
            // by a count of 0.
            if (!mPoints || mPoints->GetCountPoint() == 0)
                continue;
            const int index = qelcore::GameRand() % mPoints->GetCountPoint();
            if (mCount < mSize)
            {
                const qelmath::Vec3<float> p = mPoints->GetPoint(index, true);
                mGlints[static_cast<std::size_t>(mCount++)] = SGlint{p.x, p.y, p.z, 0.0f};
            }
            else
            {
                // Every slot is taken: the rest of the time would only be counted down.
                mBirthTimer = std::fmod(mBirthTimer, interval);
                break;
            }
        }
    }
    else
        mBirthTimer = 0.0f;
    if (mCount > 0)
        WriteVertices();
    return 0;
}

void CROBliki::WriteVertices()
{
    auto* v = static_cast<SVertex*>(mBuffer.Lock());
    if (!v)
        return;
    const qelmath::Mat4<float>& placement = GetPlacementMatrix3D();
    // Guards the division by the height range. Points at nearly one height, or a MaxScale not
    // above MinScale, give every glint MinScale.
    const bool scaled = mMaxScale - mMinScale > 0.01f && std::fabs(mHighY - mLowY) > 0.01f;
    for (int i = 0; i < mCount; ++i)
    {
        const SGlint& g = mGlints[static_cast<std::size_t>(i)];
        const float life = g.age / mT;
        float scale = mMinScale;
        if (scaled)
        {
            const float u = std::clamp((g.y - mLowY) / (mHighY - mLowY), 0.0f, 1.0f);
            // With heights from 0 to 10 and scales 1 to 3, a glint at height 5 gets scale 2.
            scale = (1.0f - u) * mMinScale + u * mMaxScale;
        }
        const float c = scale * mHalfSize;
        // A parabola over the lifetime: 0 at birth, 1 halfway, 0 at the end. With a glint alpha of
        // 0.25 and mAlpha 1, the peak is 0.25, which becomes alpha byte 64.
        const float b = 4.0f * life * (1.0f - life) * mGlintAlpha * mAlpha;
        const std::uint32_t a =
            b >= 1.0f ? 255u : (b <= 0.0f ? 0u : static_cast<std::uint32_t>(std::lround(b * 255.0f)));
        // The sprite shows its own texture colours: the vertices are white, their alpha the brightness.
        const std::uint32_t colour = (a << 24) | 0x00FFFFFFu;
        for (int k = 0; k < 6; ++k)
        {
            SVertex& out = v[i * 6 + k];
            // Only the x and z shift of the placement is applied; its rotation and scale do not
            // affect the glints, and y remains that of the point.
            out.x = g.x + placement.m[3][0] + (kPlusX[k] ? c : -c);
            out.y = g.y;
            out.z = g.z + placement.m[3][2] + (kPlusZ[k] ? c : -c);
            out.colour = colour;
        }
    }
    mBuffer.Unlock();
}

int CROBliki::Render()
{
    qelcore::CRenderSystem* render = GetRenderSystem();
    if (!render || mCount <= 0)
        return 0;
    // The vertices already contain the placement, so a world matrix on top would shift them twice.
    render->SetTransformIdentity();
    render->BindDeclaration(mDeclaration);
    render->BindRenderSeting(mSeting, 1, 0, 1);
    render->SetVertexBuffer(0, mBuffer, 0);
    render->SetRenderState(D3DRS_SPECULARENABLE, 0);
    render->BindTexture(0, mTexture);
    // Two triangles per live glint; slots past mCount hold stale vertices and must stay out of the
    // draw.
    render->DrawPrimitive(D3DPT_TRIANGLELIST, 0, mCount * 2);
    render->SetRenderState(D3DRS_LIGHTING, 1);
    return 0;
}

// Glints pick up a new placement at the next Update, when their vertices are rewritten.
void CROBliki::UpdateTempMatrix()
{
    qelgame::CBaseGeometryObject::UpdateTempMatrix();
    if (mModel)
        mModel->SetWorldMatrix3D(GetPlacementMatrix3D());
}

// Restarts the birth timer but keeps the live glints, and takes the texture from the model again
// after loading it.
int CROBliki::Load(int flags)
{
    mBirthTimer = 0.0f;
    if (mModel)
    {
        mModel->Load(flags);
        CopyTexture();
    }
    return 1;
}

int CROBliki::UnLoad(int flags)
{
    return mModel ? mModel->UnLoad(flags) : 1;
}

// Also restores the loading defaults, which have to agree with the member initialisers in the
// class. mAlpha is left alone, so a value from SetAlpha survives a reload.
int CROBliki::Release()
{
    mModel.reset();
    mPoints.reset();
    mGlints.clear();
    mBuffer.Release();
    mTexture.Release();
    mSize = 10;
    mCount = 0;
    mT = 0.3f;
    mProcentVisible = 0.5f;
    mBirths = true;
    mHalfSize = 0.0f;
    mGlintAlpha = 0.25f;
    mMinScale = mMaxScale = 1.0f;
    mHighY = mLowY = 0.0f;
    mBirthTimer = 0.0f;
    return qelgame::CBaseGeometryObject::Release();
}
