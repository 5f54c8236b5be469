/*
 * Animates a set of drifting, swinging leaves that share a few loaded models. The XML Load reads
 * the ranges and models, then StartLeaf rolls each leaf's own path, swing and lifetime from them.
 * Update advances each leaf's clock and derives its angle and position from that clock, and Render
 * copies those values into the shared model just before drawing it. Leaves hold raw pointers into
 * mModels, which owns the models, so the two must be emptied together, as Release does.
 */
#include "src/objects/ROListopad.h"

#include "engine/base/GameRand.h"
#include "engine/base/Result.h"
#include "engine/xml/TiXmlElement.h"
#include "src/shell/GameLog.h"
#include "src/shell/SharedHelpers.h"

#include <cmath>
#include <string>

namespace
{
// Turns (x, y, z) about y by a: x toward z for a > 0.
qelmath::Vec3<float> RotateVectorY(const qelmath::Vec3<float>& v, float a)
{
    // For v = (0, 0, -100) and a = 0.5 this gives about (47.9, 0, -87.8).
    const float c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.z * s, v.y, v.x * s + v.z * c};
}
} // namespace

CROListopad::CROListopad(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(nullptr), mCore(core) {}

CROListopad::~CROListopad()
{
    CROListopad::Release();
}

int CROListopad::Load(TiXmlElement* element, const wchar_t* file, int flags, void* data)
{
    // Runs first because old leaves point into the old models; a null element therefore leaves an
    // empty object.
    Release();
    // A second Load starts from the defaults, as the first did.
    mScale = 0.7f;
    mAddScale = 0.3f;
    mMargin = 50.0f;
    mR = 100.0f;
    mAddR = 10.0f;
    mRazmah = 0.9f;
    mRot3D = 0.0f;
    mAlpha = 1.0f;
    if (!element)
        return E_FAIL;
    mNum = element->AttributeInt("Num", 100);
    if (mNum < 0)
    {
        // A negative count cast to size_t in the assign below would ask for an enormous vector.
        GAME_LOG_ERROR(L"ROListopad: Num = %d is negative; no leaves.", mNum);
        mNum = 0;
    }
    mLeaves.assign(static_cast<std::size_t>(mNum), SLeaf{});
    // Each fallback is the field's current value, so a missing attribute keeps the default set
    // above.
    mScale = element->AttributeFloat("Scale", mScale);
    mAddScale = element->AttributeFloat("AddScale", mAddScale);
    mR = element->AttributeFloat("R", mR);
    mAddR = element->AttributeFloat("AddR", mAddR);
    mMargin = element->AttributeFloat("Margin", mMargin);
    mRazmah = element->AttributeFloat("Razmah", mRazmah);
    mRot3D = element->AttributeFloat("Rot3D", mRot3D);
    mAlpha = element->AttributeFloat("Alpha", mAlpha);
    // The attribute vy fills z, because the picture's vertical axis is z here; y stays 0.
    const qelmath::Vec3<float> v{element->AttributeFloat("vx", 0.0f), 0.0f,
                                 element->AttributeFloat("vy", -100.0f)};
    const float spread = element->AttributeFloat("dAngle", 1.0f);
    // The two edges of the cone, half the spread to each side. With the defaults, mDirA is about
    // (-47.9, 0, -87.8) and mDirB about (47.9, 0, -87.8).
    mDirA = RotateVectorY(v, -spread / 2.0f);
    mDirB = RotateVectorY(v, spread / 2.0f);
    const std::wstring modelFile = element->AttributeUtf8("File", file ? file : L"");
    if (modelFile.empty())
        return E_FAIL;
    // Models are numbered M1, M2 and so on, and the first gap ends the list: with M1, M2 and M4
    // only two load.
    for (int i = 1; i <= kMaxModels; ++i)
    {
        const std::string attr = "M" + std::to_string(i);
        if (!element->Attributes().FindUpper(attr.c_str()))
            break;
        const std::wstring name = element->AttributeUtf8(attr.c_str());
        auto model = std::make_unique<qelgame::CStaticObject3D>(mCore);
        if (!model->LoadModel(modelFile.c_str(), name.c_str(), flags | 8, data))
        {
            GAME_LOG_WARNING(L"ROListopad failed load model %s", name.c_str());
            return E_FAIL;
        }
        model->SetRender2D(0);
        model->SetAlpha(mAlpha);
        model->SetWorldMatrix3D(GetWorldMatrix3D());
        mModels[static_cast<std::size_t>(mModelCount++)] = std::move(model);
    }
    // Random ages spread the leaves along their paths at once, instead of letting them all enter
    // together.
    for (int i = 0; i < mNum; ++i)
        StartLeaf(i, true);
    return 0;
}

void CROListopad::StartLeaf(int index, bool randomAge)
{
    // Without a model there is nothing to fall.
    if (mModelCount == 0 || index < 0 || index >= static_cast<int>(mLeaves.size()))
        return;
    SLeaf& leaf = mLeaves[static_cast<std::size_t>(index)];
    const float r1 = RandomFloat(), r2 = RandomFloat();
    // The product of two randoms favours small leaves: with both at 0.5 the default scale is 0.7 +
    // 0.3 * 0.25 = 0.775.
    leaf.scale = mScale + mAddScale * r1 * r2;
    leaf.model = mModels[static_cast<std::size_t>(qelcore::GameRand() % mModelCount)].get();
    leaf.length = (mR + mAddR * RandomFloat()) * leaf.scale;
    leaf.swing = mRazmah + 0.2f * RandomFloat();
    leaf.turn = RandomFloat() + 0.5f;
    leaf.frequency = 2.0f * RandomFloat();
    // The sign decides to which side the leaf swings first.
    if (qelcore::GameRand() % 2 == 0)
        leaf.frequency = -leaf.frequency;
    const float r = RandomFloat();
    // This blends along the straight line between the two edges, so a leaf in the middle of the
    // default cone moves at about 87.8, not 100.
    leaf.direction = mDirA * r + mDirB * (1.0f - r);
    const float dx = std::fabs(leaf.direction.x), dz = std::fabs(leaf.direction.z);
    // The axis with the faster movement sets the time to cross the picture and both margins: (0,
    // 0, -100) with a margin of 50 gives 868 / 100 = 8.68.
    leaf.lifetime = dz < dx ? std::fabs((2.0f * mMargin + 1024.0f) / leaf.direction.x)
                            : std::fabs((2.0f * mMargin + 768.0f) / leaf.direction.z);
    // Share of sideways movement, used as the chance to enter at a side edge: (30, 0, -70) gives
    // 0.3. The test avoids 0 / 0 for a still leaf.
    const float q = dx + dz > 0.0f ? dx / (dx + dz) : 0.0f;
    if (RandomFloat() > q)
        leaf.start = {(0.5f - RandomFloat()) * 1024.0f, 0.0f, mMargin + 384.0f + mR};
    else
        leaf.start = {mMargin + 512.0f, 0.0f, (0.5f - RandomFloat()) * 768.0f + mR};
    // Both starts above suit movement toward negative x and z; a positive component mirrors the
    // start to the opposite edge.
    if (leaf.direction.z > 0.0f)
        leaf.start.z = -leaf.start.z;
    if (leaf.direction.x > 0.0f)
        leaf.start.x = -leaf.start.x;
    leaf.position = leaf.start;
    leaf.time = randomAge ? leaf.lifetime * RandomFloat() : 0.0f;
    leaf.angle = 0.0f;
}

int CROListopad::Load(int flags)
{
    // Slots from mModelCount on are null, so loops over the models must stop there.
    for (int i = 0; i < mModelCount; ++i)
        mModels[static_cast<std::size_t>(i)]->Load(flags);
    return 1;
}

int CROListopad::UnLoad(int flags)
{
    for (int i = 0; i < mModelCount; ++i)
        mModels[static_cast<std::size_t>(i)]->UnLoad(flags);
    return 1;
}

int CROListopad::Update(float dt, qelgame::CMouseCursor*)
{
    if (mModelCount == 0)
        return 0;
    for (int i = 0; i < static_cast<int>(mLeaves.size()); ++i)
    {
        SLeaf& leaf = mLeaves[static_cast<std::size_t>(i)];
        if (leaf.time < leaf.lifetime)
        {
            leaf.time += dt;
            // Turn and swing share one sine, which keeps them in step.
            const float s = std::sin(leaf.time * leaf.frequency);
            leaf.angle = leaf.turn * s;
            const float p = leaf.swing * s;
            // Computed afresh from start and time, so rounding errors do not pile up. At p = 1 and
            // length 100 the swing adds about 84 to x and 46 to z.
            leaf.position = leaf.start + leaf.direction * leaf.time +
                            qelmath::Vec3<float>{std::sin(p), 0.0f, 1.0f - std::cos(p)} * leaf.length;
        }
        else
            StartLeaf(i, false);
    }
    return 0;
}

int CROListopad::Render()
{
    // Only the translation of the location matrix moves the leaves; its rotation has no effect
    // here.
    const qelmath::Vec3<float> offset = mLocation.GetTranslation();
    for (const SLeaf& leaf : mLeaves)
    {
        // A leaf whose time ran out in the last Update is hidden until the next one restarts it.
        if (!leaf.model || !(leaf.time < leaf.lifetime))
            continue;
        const float a = leaf.angle, d = mRot3D * a;
        // With mRot3D at 0, d is 0 and this is a plain turn by a about y.
        qelmath::Mat4<float> o = qelmath::Mat4<float>::Identity();
        o.m[0][0] = std::cos(a);
        o.m[0][2] = std::sin(a);
        o.m[1][1] = std::cos(d);
        o.m[1][2] = std::sin(d);
        o.m[2][0] = -std::sin(a);
        o.m[2][2] = std::cos(d) * std::cos(a);
        // Several leaves may share this model, so orientation, scale and position must be set anew
        // before each draw.
        leaf.model->SetOrientationMatrix3D(o);
        leaf.model->SetScale(leaf.scale / 2.0f, leaf.scale / 2.0f, leaf.scale / 2.0f);
        leaf.model->SetPosition3D(leaf.position + offset);
        leaf.model->Render();
    }
    return 0;
}

int CROListopad::Release()
{
    for (auto& m : mModels)
        m.reset();
    mModelCount = 0;
    mLeaves.clear();
    return qelgame::CBaseGeometryObject::Release();
}

void CROListopad::SetAlpha(float alpha)
{
    // GetAlpha returns this plain value; the models get it times the Alpha attribute, so 0.5 with
    // Alpha 0.8 gives 0.4.
    mObjectAlpha = alpha;
    for (int i = 0; i < mModelCount; ++i)
        mModels[static_cast<std::size_t>(i)]->SetAlpha(alpha * mAlpha);
}

void CROListopad::SetWorldMatrix3D(const qelmath::Mat4<float>& m)
{
    qelgame::CBaseGeometryObject::SetWorldMatrix3D(m);
    for (int i = 0; i < mModelCount; ++i)
        mModels[static_cast<std::size_t>(i)]->SetWorldMatrix3D(m);
}

void CROListopad::SetLocationMatrix3D(const qelmath::Mat4<float>& m)
{
    qelgame::CBaseGeometryObject::SetLocationMatrix3D(m);
    // Kept for Render, which adds its translation to each leaf, so moving the object shifts leaves
    // already in flight.
    mLocation = m;
}
