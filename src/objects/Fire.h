#pragma once
// A flame: a flat quad in the place and size of a scene model whose texture a small cellular
// automaton computes every step: heat is seeded along row 2, spreads upwards and sideways and
// cools at random, and each cell's heat indexes a palette. Texture row 0 is the quad's lower edge.

#include "engine/math/Vec.h"
#include "engine/objects/BaseGeometryObject.h"
#include "engine/render/D3DCompat.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <string>
#include <vector>

struct SFireParams
{
    qelmath::Vec3<float> position;
    // The quad's corners: A top left, B top right, C bottom left, D bottom right.
    qelmath::Vec3<float> corners[4];
    float DeltaTime = 0.1f;
    int builtInPalette = 1;
    int TSizeX = 16;
    int TSizeY = 16;
    float KoefRand = 0.1f;
    std::wstring NameRender = L"MT_FIRE";
    int KoefUgasanie = 1;
    float Alpha = 1.0f;
    std::wstring TexturePalitra;
};

class CFire : public qelgame::CBaseGeometryObject
{
public:
    explicit CFire(qelgame::CGameCore* core);
    ~CFire() override;
    CFire(const CFire&) = delete;
    CFire& operator=(const CFire&) = delete;

    using qelgame::CBaseGeometryObject::Load;
    // The quad from the model NameModel (required; a model that does not load fails too), the
    // automaton from the attributes.
    int Load(TiXmlElement* element, const wchar_t* file, int flags, void* data) override;
    int Update(float dt, qelgame::CMouseCursor* cursor) override;
    int Render() override;
    int Release() override;
    // Places the quad by the model's stored transform.
    void LoadTransformForMesh() override;
    void SetAlpha(float alpha) override;
    float GetAlpha() const override { return mMaterial.Diffuse.a; }

    virtual bool CreateFireTexture(const SFireParams& params);
    // Decay per step, taken only inside 1..49.
    virtual void SetKoefUgasanie(int k);
    // The bottom centre of the quad in scene coordinates (no rotation or scale).
    virtual void GetEmitterPoint(qelmath::Vec3<float>& out);

    // For inspection.
    int GetTextureWidth() const { return mWidth; }
    int GetTextureHeight() const { return mHeight; }
    float GetDeltaTime() const { return mDeltaTime; }
    float GetKoefRand() const { return mKoefRand; }
    int GetKoefUgasanie() const { return mDecay; }
    const std::vector<int>& GetCells() const { return mCells; }
    const std::vector<std::uint32_t>& GetPalette() const { return mPalette; }
    const qelcore::CTexture& GetTexture() const { return mTexture; }
    int GetStepCount() const { return mSteps; }

    // The 5-float vertices of the quad.
    struct SVertex
    {
        float x, y, z, u, v;
    };
    const SVertex* GetVertices() const { return mVertices; }

    // The largest texture side taken from the data.
    static constexpr int kMaxTextureSize = 512;

private:
    void Step();
    void Upload();
    void BuildPalette(const std::wstring& file);
    void Write(std::size_t cell, int value);

    SVertex mVertices[4]{};
    qelcore::CTexture mTexture;
    int mWidth = 0;
    int mHeight = 0;
    std::vector<int> mCells;
    std::vector<std::uint32_t> mPixels;
    std::vector<std::uint32_t> mPalette;
    float mDeltaTime = 0.1f;
    float mAccumulator = 0.0f;
    float mKoefRand = 0.1f;
    int mRenderSeting = -1;
    int mDeclaration = -1;
    int mDecay = 1;
    int mSteps = 0;
    D3DMATERIAL9 mMaterial{{1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0};
    std::wstring mFile;
    std::wstring mModel;
    qelmath::Vec3<float> mCorners[4];
    qelmath::Vec3<float> mHome;
};
