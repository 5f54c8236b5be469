/*
 * Plays keyframe animation on a target object: position, orientation, scale, alpha, texture offset
 * and, for its own model, vertex positions. Load creates the model and fills mTable from a binary
 * file or, failing that, from XML; Play must then start it, since the state after Load is
 * kStopped. Update turns time into a pair of frames and a weight, blends them and hands the result
 * to the target through ApplyFrame and ApplyVertices. mTarget is a plain pointer, either to the
 * owned mModel or to an object given to SetTarget, and the drawing and loading calls are passed on
 * to it.
 */
#include "src/objects/MaxAnim.h"

#include "engine/base/Result.h"
#include "engine/file/FileSystem.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/render/RenderSystem.h"
#include "engine/xml/TiXmlAttributeSet.h"
#include "engine/xml/TiXmlDocument.h"
#include "engine/xml/TiXmlElement.h"
#include "src/shell/GameLog.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
using Vec3f = qelmath::Vec3<float>;

// Longer model names are cut to this many characters before the lookup.
constexpr std::size_t kMaxModelName = 49;
// Vertex access is done only for buffers with this exact stride, whose first three floats are
// taken as the position.
constexpr int kVertexStride = 24;

Vec3f Lerp(const Vec3f& a, const Vec3f& b, float f)
{
    return a + (b - a) * f;
}

float Lerp(float a, float b, float f)
{
    return a + (b - a) * f;
}
} // namespace

CMaxAnim::CMaxAnim(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

CMaxAnim::~CMaxAnim()
{
    CMaxAnim::Release();
}

// A model that fails to load is dropped, yet the animation is still read, so that SetTarget can
// supply an object later. An element without Anim is valid and gives 0; an animation that cannot
// be loaded gives E_FAIL.
int CMaxAnim::Load(TiXmlElement* element, const wchar_t* file, int flags, void* data)
{
    Release();
    if (!element)
    {
        GAME_LOG_ERROR(L"Null xml element.");
        return E_FAIL;
    }
    if (element->Attributes().FindUpper("NameModel"))
    {
        std::wstring name = element->AttributeUtf8("NameModel");
        if (name.size() > kMaxModelName)
            name.resize(kMaxModelName);
        const std::wstring modelFile = element->AttributeUtf8("FileModel", file ? file : L"");
        mModel = std::make_unique<qelgame::CStaticObject3D>(GetCore());
        if (mModel->LoadModel(modelFile.c_str(), name.c_str(), flags | 9, data))
        {
            mModel->SetRender2D(0);
            mModel->GetMesh()->SetAllSmooth(false);
            mTarget = mModel.get();
            UpdateTempMatrix();
        }
        else
            mModel.reset();
    }
    const TiXmlElement* anim = element->FirstChildElementUpper("Anim");
    if (!anim)
        return 0;
    const std::wstring fileAnim = anim->AttributeUtf8("FileAnim");
    const std::wstring nameAnim = anim->AttributeUtf8("NameAnim");
    mSpeed = anim->AttributeFloat("Speed", mSpeed);
    mRotate = anim->AttributeInt("Rotate", mRotate);
    mAlwaysVisible = anim->AttributeInt("AlwaysVisible", mAlwaysVisible);
    mOverlayAlpha = anim->AttributeFloat("OverlayAlpha", mOverlayAlpha);
    mOverlayWithNormal = anim->AttributeInt("OverlayWithNormal", mOverlayWithNormal);
    if (!LoadAnimation(fileAnim, nameAnim))
        return E_FAIL;
    return 0;
}

// Copies the positions of submesh 0 for the XML parser. The result is empty if there is no model,
// no submesh, no readable bytes or another stride.
std::vector<Vec3f> CMaxAnim::ModelVertices() const
{
    std::vector<Vec3f> out;
    if (!mModel || mModel->GetMesh()->GetSubMeshCount() == 0)
        return out;
    const qelcore::CVertexBuffer& vb = mModel->GetMesh()->GetSubMesh(0).vertices;
    const std::uint8_t* bytes = vb.Bytes();
    if (!bytes || vb.GetStride() != kVertexStride)
        return out;
    out.resize(static_cast<std::size_t>(vb.GetVertexCount()));
    for (std::size_t i = 0; i < out.size(); ++i)
        std::memcpy(&out[i], bytes + i * kVertexStride, sizeof(float) * 3);
    return out;
}

// The binary file is tried first, under a name built from the file and animation names. A table
// without frames is not refused here; Update returns early for it.
bool CMaxAnim::LoadAnimation(const std::wstring& fileAnim, const std::wstring& nameAnim)
{
    mTable.Clear();
    qelfile::CFileSystem& fs = qelfile::CFileSystem::GetCurrent();
    const std::wstring binary = MaxAnimBinaryName(fileAnim, nameAnim);
    bool loaded = false;
    if (fs.FileExist(binary.c_str(), nullptr, 1, qelfile::CATEGORY_ANIMATIONS))
    {
        // A file that cannot be read or is cut short falls back to the XML with a clean table.
        const auto bytes = fs.ReadFile(binary.c_str(), qelfile::CATEGORY_ANIMATIONS);
        loaded = bytes && ReadMaxAnimBinary(*bytes, mTable);
        if (!loaded)
            GAME_LOG_WARNING(L"MaxAnim: \"%s\" is unreadable; the XML is used.", binary.c_str());
    }
    if (!loaded)
    {
        TiXmlDocument doc(fileAnim.c_str());
        if (!doc.LoadFile(qelfile::CATEGORY_ANIMATIONS | qelfile::CATEGORY_XML))
        {
            GAME_LOG_ERROR(L"MaxAnim: cannot load the animation \"%s\".", fileAnim.c_str());
            mTable.Clear();
            return false;
        }
        ParseMaxAnimXml(doc.RootElement(), nameAnim, ModelVertices(), mTable);
    }
    // A NaN duration would never compare as reached, so playback would not end. The fallback
    // counts the gaps between frames: 31 frames at a rate of 30 last 30 / 30 = 1. An empty table
    // gives 0.
    if (!std::isfinite(mTable.duration) || mTable.duration < 0.0f)
    {
        GAME_LOG_WARNING(L"MaxAnim: \"%s\" has no usable duration; the frames give it.", binary.c_str());
        mTable.duration = std::max(0, mTable.FrameCount() - 1) / static_cast<float>(mTable.frameRate);
    }
    mDuration = mTable.duration;
    // Animated offsets can push texture coordinates outside 0..1, where clamping would smear the
    // edge texels.
    if (mModel && mTable.uvFlag)
        mModel->GetMesh()->SetAllTextureClamp(false);
    return true;
}

// Modes 0, 1 and 2 select once, loop and once with hold; 3 goes straight to the last frame, and
// other values are ignored.
void CMaxAnim::Play(int mode)
{
    static constexpr int kStates[] = {kOnce, kLoop, kOnceHold};
    if (mode == 3)
    {
        JumpToLast();
        return;
    }
    if (mode < 0 || mode > 2)
        return;
    mTime = 0.0f;
    mState = kStates[mode];
    // A zero step shows the starting pose at once. The state has to be set before it, because
    // Update returns early while stopped.
    Update(0.0f, nullptr);
}

// An object that stays visible is put back to its starting pose. kOnce is set only so that Update
// does its work; the final state is kStopped in either case. Without AlwaysVisible the pose is
// left alone, as Render then draws nothing.
void CMaxAnim::StopAnimation()
{
    if (mAlwaysVisible)
    {
        mTime = 0.0f;
        mState = kOnce;
        Update(0.0f, nullptr);
    }
    mState = kStopped;
}

// The target is not owned and must outlive its use here. Load begins with Release, which forgets
// the target, so call this after Load. The object's own model, if there is one, stays in use for
// vertex animation and the overlay.
void CMaxAnim::SetTarget(qelgame::CBaseGeometryObject* target)
{
    if (!target)
        return;
    mTarget = target;
    mTarget->SetRender2D(0);
}

// The frame's alpha is stored apart from the object's alpha, so that SetAlpha can form the product
// again between updates.
void CMaxAnim::ApplyFrame(const SMaxAnimFrame& frame, bool rotate)
{
    if (!mTarget)
        return;
    mTarget->SetPosition3D(frame.position);
    if (rotate)
    {
        mTarget->SetDirection3D(frame.direction);
        mTarget->SetUp3D(frame.up);
    }
    mTarget->SetScale(frame.scale);
    mTarget->SetAlpha(mObjectAlpha * frame.alpha);
    mKeyAlpha = frame.alpha;
}

// In kHoldLast Update returns at once, so the pose stays, and Render still draws, unlike in
// kStopped without AlwaysVisible.
void CMaxAnim::JumpToLast()
{
    mTime = 0.0f;
    mState = kHoldLast;
    if (!mTable.frames.empty() && mTarget)
        ApplyFrame(mTable.frames.back(), true);
}

void CMaxAnim::ApplyVertices(int e, int e1, float f)
{
    // Only the object's own model carries the vertex arrays' mesh.
    if (!mModel || mTable.vertices.empty() || mModel->GetMesh()->GetSubMeshCount() == 0)
        return;
    const auto& a = mTable.vertices[static_cast<std::size_t>(e)];
    const auto& b = mTable.vertices[static_cast<std::size_t>(e1)];
    qelcore::CVertexBuffer vb = mModel->GetMesh()->GetSubMesh(0).vertices;
    if (vb.GetStride() != kVertexStride)
        return;
    auto* bytes = static_cast<std::uint8_t*>(vb.Lock());
    if (!bytes)
        return;
    // The smallest of the three counts limits the loop, so frames and buffer may differ in length.
    // Vertices beyond it keep their old positions, as do the bytes after the position in each
    // vertex.
    const std::size_t n = std::min({a.size(), b.size(), static_cast<std::size_t>(vb.GetVertexCount())});
    for (std::size_t i = 0; i < n; ++i)
    {
        const Vec3f p = Lerp(a[i], b[i], f);
        std::memcpy(bytes + i * kVertexStride, &p, sizeof(float) * 3);
    }
    vb.Unlock();
}

int CMaxAnim::Update(float dt, qelgame::CMouseCursor*)
{
    if (mState == kHoldLast || mState == kStopped)
        return 0;
    // A NaN or infinite step is dropped, since it would spoil mTime for all later updates.
    if (std::isfinite(dt))
        mTime += dt * mSpeed;
    if (mTime >= mDuration)
    {
        // A single run ends at time 0 and goes on below, which puts the target back into its
        // starting pose; with AlwaysVisible that pose remains on screen.
        if (mState == kOnce)
        {
            mState = kStopped;
            mTime = 0.0f;
        }
        else if (mState == kOnceHold)
        {
            JumpToLast();
            return 0;
        }
        else if (mState == kLoop)
            // An animation without length is a still picture.
            mTime = mDuration > 0.0f ? std::fmod(mTime, mDuration) : 0.0f;
    }
    const int count = mTable.FrameCount();
    if (count == 0)
        return 0;
    // The bias keeps an exact frame time on the end of the pair before it.
    const float at = static_cast<float>(mTable.frameRate) * mTime;
    // At rate 30 and time 0.1, at is 3 and biased 2.999, so e is 2 and f is 1: frame 3 is shown as
    // the end of pair 2 and 3. The clamp is done in float because converting an out-of-range float
    // to int is undefined.
    const float biased = at - 0.001f;
    int e =
        std::isfinite(biased) ? static_cast<int>(std::clamp(biased, -1.0f, static_cast<float>(count))) : 0;
    float f = at - static_cast<float>(e);
    // Past the last frame both indexes become count - 1, so the blend gives that frame whatever
    // the weight. Before the first frame, e is 0 and the weight is clamped to 0.
    e = std::clamp(e, 0, count - 1);
    const int e1 = std::min(e + 1, count - 1);
    f = std::isfinite(f) ? std::clamp(f, 0.0f, 1.0f) : 0.0f;
    mFrameIndex = e;
    mFrameWeight = f;

    const SMaxAnimFrame& a = mTable.frames[static_cast<std::size_t>(e)];
    const SMaxAnimFrame& b = mTable.frames[static_cast<std::size_t>(e1)];
    SMaxAnimFrame frame;
    frame.position = Lerp(a.position, b.position, f);
    // Direction and up are blended component by component and not normalised here.
    frame.direction = Lerp(a.direction, b.direction, f);
    frame.up = Lerp(a.up, b.up, f);
    frame.scale = Lerp(a.scale, b.scale, f);
    frame.alpha = Lerp(a.alpha, b.alpha, f);
    mCurrentPosition = frame.position;
    mU = Lerp(a.u, b.u, f);
    mV = Lerp(a.v, b.v, f);
    ApplyFrame(frame, mRotate != 0);
    ApplyVertices(e, e1, f);
    SetRender2D(0);
    return 0;
}

// The texture offset has to be set before any draw, as both the normal and the overlay pass use
// stage 0.
int CMaxAnim::Render()
{
    if (mState == kStopped && !mAlwaysVisible)
        return 0;
    qelcore::CRenderSystem* rs = GetRenderSystem();
    if (rs && mTable.uvFlag)
    {
        qelmath::Mat4<float> m = qelmath::Mat4<float>::Identity();
        // For two-component coordinates Direct3D 9 takes the offset from the third row of the
        // texture matrix, not the fourth.
        m.m[2][0] = mU;
        m.m[2][1] = mV;
        rs->SetTransform(D3DTS_TEXTURE0, m);
        rs->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    }
    // With an overlay alpha above 0.01 the normal pass is drawn only on request, and the overlay
    // comes after it. The overlay strength is a product: 0.5 * 0.8 * 0.5 = 0.2.
    if (mOverlayAlpha > 0.01f)
    {
        if (mOverlayWithNormal && mTarget)
            mTarget->Render();
        if (mModel)
            mModel->RenderAsOverlay(mKeyAlpha * mObjectAlpha * mOverlayAlpha);
    }
    else if (mTarget)
        mTarget->Render();
    if (rs && mTable.uvFlag)
    {
        // Stage 0 is put back, else the offset would carry over to objects drawn later.
        rs->SetTransform(D3DTS_TEXTURE0, qelmath::Mat4<float>::Identity());
        rs->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    }
    return 0;
}

void CMaxAnim::RenderTruncateTexture()
{
    if (mState == kStopped && !mAlwaysVisible)
        return;
    if (mModel)
        mModel->RenderTruncateTexture();
}

int CMaxAnim::Load(int flags)
{
    return mTarget ? mTarget->Load(flags) : 1;
}

int CMaxAnim::UnLoad(int flags)
{
    return mTarget ? mTarget->UnLoad(flags) : 1;
}

void CMaxAnim::LoadTransformForMesh()
{
    qelgame::CBaseGeometryObject::LoadTransformForMesh();
    if (mTarget)
        mTarget->LoadTransformForMesh();
}

// Uses the key alpha of the last applied frame: 0.5 on a key of 0.4 gives the target 0.2 without
// waiting for the next Update.
void CMaxAnim::SetAlpha(float alpha)
{
    mObjectAlpha = alpha;
    if (mTarget)
        mTarget->SetAlpha(alpha * mKeyAlpha);
}

// The keys set the target's own position, while this object's placement reaches it as the world
// matrix. Load calls this once so that a new model has the matrix from the start.
void CMaxAnim::UpdateTempMatrix()
{
    qelgame::CBaseGeometryObject::UpdateTempMatrix();
    if (mTarget)
        mTarget->SetWorldMatrix3D(GetPlacementMatrix3D());
}

void CMaxAnim::SetRender2D(int render2D)
{
    qelgame::CBaseGeometryObject::SetRender2D(render2D);
    if (mTarget)
        mTarget->SetRender2D(render2D);
}

// The pointer is cleared before the model is destroyed, because it may point to it. An object
// given to SetTarget is only forgotten, not released.
int CMaxAnim::Release()
{
    mTarget = nullptr;
    mModel.reset();
    mTable.Clear();
    mU = mV = 0.0f;
    mTime = 0.0f;
    mDuration = 1.0f;
    mKeyAlpha = 1.0f;
    mState = kStopped;
    mFrameIndex = 0;
    mFrameWeight = 0.0f;
    return qelgame::CBaseGeometryObject::Release();
}
