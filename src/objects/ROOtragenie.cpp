/*
 * Makes a model ripple by shifting its vertices in x along a sine wave that runs over their z.
 * Load takes a private copy of the mesh and remembers the x of each vertex at rest; Update
 * advances the phase and calls Rewrite at fixed steps, which computes the new x values from those
 * at rest. A model that did not load leaves the object idle.
 */
#include "src/objects/ROOtragenie.h"

#include "engine/xml/TiXmlElement.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace
{
constexpr float kStep = 0.033f;
// Size of one vertex in the buffer. The code reads x as the first float and z as the third, so the
// mesh must have this layout.
constexpr int kVertexBytes = 24;
} // namespace

CROOtragenie::CROOtragenie(qelgame::CGameCore* core) : CModelModifier(core, core) {}

CROOtragenie::~CROOtragenie()
{
    CROOtragenie::Release();
}

int CROOtragenie::Load(TiXmlElement* element, const wchar_t* file, int flags, void* data)
{
    Release();
    mAmplituda = 1.5f;
    mSkorost = 5.0f;
    mKoefSdvigAmplituda = 1.3f;
    mPhase = mStepTimer = 0.0f;
    mRewrites = 0;
    if (!element || !LoadOwnModel(*element, file, flags | 9, data))
        return 0;
    // The ripple writes the vertices: they must not be shared with another copy of the model.
    mModel->SetMesh(mModel->GetMesh()->Clone(1));
    mModel->SetRender2D(0);
    qelcore::CMesh& mesh = *mModel->GetMesh();
    mesh.SetAllSmooth(false);
    qelcore::CVertexBuffer vertices = mesh.GetSubMesh(0).vertices;
    // Never more vertices than the buffer holds: 2400 bytes limit the count to 100.
    mVertexCount = std::min(mesh.GetSubMesh(0).vertexCount, vertices.GetSize() / kVertexBytes);
    if (const auto* bytes = static_cast<const std::uint8_t*>(vertices.Lock()))
    {
        // Rewrite adds the wave to these values and not to the current ones, otherwise the shifts
        // would pile up and the shape would drift.
        mRestX.resize(static_cast<std::size_t>(mVertexCount));
        for (int i = 0; i < mVertexCount; ++i)
            std::memcpy(&mRestX[static_cast<std::size_t>(i)], bytes + i * kVertexBytes, sizeof(float));
        vertices.Unlock();
    }
    else
        mVertexCount = 0;
    TakeOverModel();
    mAmplituda = element->AttributeFloat("Amplituda", mAmplituda);
    mStopProcent = element->AttributeFloat("StopProcent", 0.0f) / 100.0f;
    mSkorost = element->AttributeFloat("Skorost", mSkorost);
    mKoefSdvigAmplituda = element->AttributeFloat("KoefSdvigAmplituda", mKoefSdvigAmplituda);
    mAlpha = element->AttributeFloat("Alpha", 0.85f);
    mesh.SetAlphaAll(mAlpha);
    return 0;
}

int CROOtragenie::Update(float dt, qelgame::CMouseCursor*)
{
    if (!mModel)
        return 0;
    // The phase moves on each update, also when no rewrite is due, so the wave speed does not
    // depend on the rewrite step.
    mPhase += mSkorost * dt;
    mStepTimer += dt;
    if (mStepTimer > kStep)
    {
        // The remainder is kept: 0.05 leaves 0.017 towards the next step. There is one rewrite at
        // most per update.
        mStepTimer -= kStep;
        Rewrite();
    }
    return 0;
}

void CROOtragenie::Rewrite()
{
    qelcore::CMesh& mesh = *mModel->GetMesh();
    const float height = mesh.GetBox().max.z - mesh.GetBox().min.z;
    // A flat model has no height for the wave to run along.
    if (!(height > 0.0f) || mVertexCount == 0)
        return;
    const float a = static_cast<float>(mVertexCount) / 6.0f + 3.0f;
    // The wave gets denser with the vertex count. With 60 vertices a is 13; a height of 13 and a
    // factor of 1 then give k = pi, half a wave per unit of z.
    const float k = std::numbers::pi_v<float> / (height / a) * mKoefSdvigAmplituda;
    qelcore::CVertexBuffer vertices = mesh.GetSubMesh(0).vertices;
    auto* bytes = static_cast<std::uint8_t*>(vertices.Lock());
    if (!bytes)
        return;
    for (int i = 0; i < mVertexCount; ++i)
    {
        std::uint8_t* v = bytes + i * kVertexBytes;
        float z = 0.0f;
        std::memcpy(&z, v + 2 * sizeof(float), sizeof(float));
        float s = 1.0f;
        if (mStopProcent > 1.0f)
            s = std::min(1.0f, -z / height / mStopProcent);
        // With x 10 at rest, amplitude 1.5 and s 1, the vertex swings between 8.5 and 11.5.
        const float x = mRestX[static_cast<std::size_t>(i)] + std::sin(mPhase + k * z) * mAmplituda * s;
        std::memcpy(v, &x, sizeof(float));
    }
    vertices.Unlock();
    ++mRewrites;
}

int CROOtragenie::Release()
{
    mRestX.clear();
    // A count of 0 makes Rewrite return before it touches the cleared list.
    mVertexCount = 0;
    return CModelModifier::Release();
}

void CROOtragenie::LoadTransformForMesh()
{
    if (!mModel)
        return;
    mModel->LoadTransformForMesh();
    // The model has just loaded its own transform again, so it has to be taken over again as in
    // Load.
    TakeOverModel();
}
