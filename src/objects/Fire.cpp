/*
 * Turns a small grid of heat values into an animated flame texture on a quad taken from a scene
 * model. Load reads the model's box and the attributes into an SFireParams, and CreateFireTexture
 * sets up the grid, palette, texture and placement from it. Update then gathers time, runs whole
 * automaton steps and uploads the result once, and Render draws the quad with whatever was
 * uploaded last. Heat and colour are held in two parallel buffers, mCells and mPixels, which Write
 * changes together. Release empties these buffers, which also stops Update until the fire is
 * created again.
 */
#include "src/objects/Fire.h"

#include "engine/base/GameRand.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/xml/TiXmlElement.h"
#include "src/shell/GameLog.h"
#include "src/shell/SharedHelpers.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kPaletteSize = 100;
constexpr int kSeedRow = 2;
// Sixteen columns are seeded around the middle, which is why no texture side may be below 16: at
// width 16 they cover columns 0 to 15 exactly.
constexpr int kSeedColumns = 16;
constexpr int kMaxStepsPerUpdate = 5;
// Four bits are set here and a cell spreads only when all four are clear in the random number,
// about one cell in 16 per step if the bits are evenly spread.
constexpr int kSpreadMask = 0x311;
constexpr int kSideCooling = 3;

// Entries 0..9 transparent black; from 10 the flame rises from dark and clear to bright yellow-white.
std::vector<std::uint32_t> BuiltInPalette()
{
    std::vector<std::uint32_t> palette(kPaletteSize, 0);
    for (int i = 10; i < kPaletteSize - 1; ++i)
    {
        // At entry 98 first is about 244.8 and second about 240.2, giving red 244, green 229 and
        // blue 72. At entry 10 only red and some green are present, and alpha is 0.
        const float first = std::min(254.0f, 90.0f + 1.58f * static_cast<float>(i));
        const float second = i <= 65 ? 0.0f : std::min(254.0f, 7.28f * static_cast<float>(i - 65));
        const float alpha = 255.0f * static_cast<float>(i - 10) / static_cast<float>(kPaletteSize - 12);
        const auto byte = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 255.0f)); };
        const std::uint32_t r = byte(first);
        const std::uint32_t g = byte(first * 0.35f + second * 0.6f);
        const std::uint32_t b = byte(second * 0.3f);
        palette[static_cast<std::size_t>(i)] = byte(alpha) << 24 | r << 16 | g << 8 | b;
    }
    // The loop stops at entry 98, so without this copy entry 99, the value written by seeding,
    // would be transparent black.
    palette[kPaletteSize - 1] = palette[kPaletteSize - 2];
    return palette;
}

// BGRA bytes of a locked texture row from ARGB values.
void PutRow(std::uint8_t* row, const std::uint32_t* pixels, int count)
{
    for (int i = 0; i < count; ++i)
    {
        const std::uint32_t c = pixels[i];
        row[4 * i + 0] = static_cast<std::uint8_t>(c);
        row[4 * i + 1] = static_cast<std::uint8_t>(c >> 8);
        row[4 * i + 2] = static_cast<std::uint8_t>(c >> 16);
        row[4 * i + 3] = static_cast<std::uint8_t>(c >> 24);
    }
}
} // namespace

CFire::CFire(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

CFire::~CFire()
{
    Release();
}

int CFire::Load(TiXmlElement* element, const wchar_t* file, int, void*)
{
    qelcore::CRenderSystem* render = GetRenderSystem();
    if (!render)
    {
        GAME_LOG_ERROR(L"Null render system");
        return E_FAIL;
    }
    if (!element)
    {
        GAME_LOG_ERROR(L"Null xml element.");
        return E_FAIL;
    }
    mFile = element->AttributeUtf8("NameFile", file ? file : L"");
    if (!element->Attributes().FindUpper("NameModel"))
    {
        GAME_LOG_ERROR(L"No_find attribute NameModel");
        return E_FAIL;
    }
    mModel = element->AttributeUtf8("NameModel");

    // The mesh is needed only for its transform and box; it is released once both have been
    // copied.
    qelcore::CMesh mesh;
    if (render->LoadMesh(mFile.c_str(), mesh, mModel.c_str(), 3, nullptr) < 0)
    {
        GAME_LOG_ERROR(L"Load mesh for fire");
        return E_FAIL;
    }
    SFireParams params;
    const qelmath::Mat4<float>& transform = mesh.GetTransform();
    params.position = {transform.m[3][0], transform.m[3][1], transform.m[3][2]};
    const qelmath::AABBox3<float>& box = mesh.GetBox();
    // Height is z. The quad runs along the box's diagonal seen from above: the left corners take
    // min x and min y, the right ones max x and max y.
    params.corners[0] = {box.min.x, box.min.y, box.max.z};
    params.corners[1] = {box.max.x, box.max.y, box.max.z};
    params.corners[2] = {box.min.x, box.min.y, box.min.z};
    params.corners[3] = {box.max.x, box.max.y, box.min.z};
    mesh.Release();

    // A step must take positive time, because Update subtracts it from the accumulator until less
    // than one step is left.
    params.DeltaTime = element->AttributeFloat("DeltaTime", params.DeltaTime);
    if (params.DeltaTime <= 0.0f)
        params.DeltaTime = 0.1f;
    // The lower limit of 16 keeps the seeded row and columns inside the grid, so Step needs no
    // bounds check for them.
    params.TSizeX = std::max(16, element->AttributeInt("TSizeX", params.TSizeX));
    params.TSizeY = std::max(16, element->AttributeInt("TSizeY", params.TSizeY));
    // A side of millions of cells would exhaust memory and time: the data is cut to a usable size.
    if (params.TSizeX > kMaxTextureSize || params.TSizeY > kMaxTextureSize)
    {
        GAME_LOG_ERROR(L"Fire texture %dx%d is too large, using at most %d a side. Model = %s", params.TSizeX,
                       params.TSizeY, kMaxTextureSize, mModel.c_str());
        params.TSizeX = std::min(params.TSizeX, kMaxTextureSize);
        params.TSizeY = std::min(params.TSizeY, kMaxTextureSize);
    }
    params.KoefRand = element->AttributeFloat("KoefRand", params.KoefRand);
    if (params.KoefRand <= 0.0f)
        params.KoefRand = 0.1f;
    params.KoefUgasanie = element->AttributeInt("KoefUgasanie", params.KoefUgasanie);
    if (params.KoefUgasanie <= 0)
        params.KoefUgasanie = 1;
    params.Alpha = std::clamp(element->AttributeFloat("Alpha", params.Alpha), 0.0f, 1.0f);
    params.NameRender = element->AttributeUtf8("NameRender", params.NameRender);
    params.TexturePalitra = element->AttributeUtf8("TexturePalitra", params.TexturePalitra);

    if (!CreateFireTexture(params))
    {
        GAME_LOG_ERROR(L"Init fire from xml.");
        return E_FAIL;
    }
    return 0;
}

// Fills mPalette from a texture's pixels, read left to right and top to bottom, coldest first. The
// palette's size sets the heat range: a 64 by 4 texture gives 256 entries, so seeds start at 255.
void CFire::BuildPalette(const std::wstring& file)
{
    mPalette.clear();
    if (!file.empty())
    {
        qelcore::CTexture texture;
        // Pixels are read below as four bytes each, so a texture in another format is passed over
        // and the built-in palette is used.
        if (GetRenderSystem()->LoadTexture(file.c_str(), texture, 1, 0) >= 0 &&
            texture.GetFormat() == D3DFMT_A8R8G8B8)
        {
            const int w = texture.GetWidth(), h = texture.GetHeight();
            const D3DLOCKED_RECT rect = texture.Lock(D3DLOCK_NOSYSLOCK);
            if (rect.pBits && w > 0 && h > 0)
            {
                mPalette.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
                for (int y = 0; y < h; ++y)
                {
                    const auto* row = static_cast<const std::uint8_t*>(rect.pBits) +
                                      static_cast<std::ptrdiff_t>(y) * rect.Pitch;
                    for (int x = 0; x < w; ++x)
                    {
                        const std::uint8_t* t = row + 4 * x;
                        mPalette.push_back(static_cast<std::uint32_t>(t[3]) << 24 |
                                           static_cast<std::uint32_t>(t[2]) << 16 |
                                           static_cast<std::uint32_t>(t[1]) << 8 | t[0]);
                    }
                }
            }
            if (rect.pBits)
                texture.Unlock();
        }
        texture.Release();
    }
    // This also catches a failed load or lock. Step and Write rely on at least one entry being
    // there.
    if (mPalette.empty())
        mPalette = BuiltInPalette();
}

// Can be called without Load, so it checks the renderer and the sizes itself. The sizes must be
// set first, since the texture, the buffers and Step all depend on them.
bool CFire::CreateFireTexture(const SFireParams& params)
{
    qelcore::CRenderSystem* render = GetRenderSystem();
    if (!render)
    {
        GAME_LOG_ERROR(L"Null render system.");
        return false;
    }
    if (params.TSizeX < 16 || params.TSizeY < 16)
        return false;
    mWidth = params.TSizeX;
    mHeight = params.TSizeY;
    mTexture.Release();
    mTexture = {};
    if (render->CreateTexture(mTexture, mWidth, mHeight, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED) < 0)
    {
        GAME_LOG_ERROR(L"Create texture fire");
        return false;
    }
    // The lower corners get v = 0 and the upper ones 0.99. With 16 rows that is 15.84, still
    // inside the last row.
    const float lowU = 0.0f, highU = 1.0f, top = 0.99f, bottom = 0.0f;
    const float uv[4][2] = {{lowU, top}, {highU, top}, {lowU, bottom}, {highU, bottom}};
    for (int i = 0; i < 4; ++i)
    {
        mCorners[i] = params.corners[i];
        // The order top left, top right, bottom left, bottom right is what the triangle strip in
        // Render needs to form the quad from two triangles.
        mVertices[i] = {params.corners[i].x, params.corners[i].y, params.corners[i].z, uv[i][0], uv[i][1]};
    }
    mHome = params.position;

    BuildPalette(params.TexturePalitra);
    const std::size_t n = static_cast<std::size_t>(mWidth) * static_cast<std::size_t>(mHeight);
    mCells.assign(n, 0);
    mPixels.assign(n, 0);
    // Render may draw before the first step has been uploaded, so the new texture is cleared to
    // transparent black.
    const D3DLOCKED_RECT rect = mTexture.Lock(D3DLOCK_NOSYSLOCK);
    if (rect.pBits)
    {
        for (int y = 0; y < mHeight; ++y)
            std::fill_n(static_cast<std::uint8_t*>(rect.pBits) + static_cast<std::ptrdiff_t>(y) * rect.Pitch,
                        static_cast<std::size_t>(mWidth) * 4, std::uint8_t{0});
        mTexture.Unlock();
    }

    mDeltaTime = params.DeltaTime;
    mAccumulator = 0.0f;
    mKoefRand = params.KoefRand;
    mDecay = params.KoefUgasanie;
    mSteps = 0;

    mRenderSeting = render->GetRenderSetingID(params.NameRender.c_str());
    if (mRenderSeting == -1)
    {
        GAME_LOG_ERROR(L"No find render seting %s", params.NameRender.c_str());
        return false;
    }
    mDeclaration = render->GetDeclarationID(L"XYZTex1");
    if (mDeclaration == -1)
    {
        GAME_LOG_ERROR(L"No find declaration XYZTex1");
        return false;
    }
    mMaterial = {};
    mMaterial.Diffuse = {1, 1, 1, params.Alpha};
    mMaterial.Ambient = {1, 1, 1, params.Alpha};

    // Only the model's translation is applied here; the corners stay relative to it. The matrix is
    // rebuilt last so that it includes all four settings.
    SetPosition3D(params.position);
    SetDirection3D({1, 0, 0});
    SetUp3D({0, 1, 0});
    SetScale(1, 1, 1);
    UpdateTempMatrix();
    return true;
}

// Keeps heat and colour in step. The value indexes the palette unchecked, so callers must pass 0
// up to the palette's last entry; Step does so by starting at the hottest entry and cutting at 0.
void CFire::Write(std::size_t cell, int value)
{
    mCells[cell] = value;
    mPixels[cell] = mPalette[static_cast<std::size_t>(value)];
}

// Works in place in ascending order, so heat passed to the right or upwards can be picked again
// later in the same sweep and travel further in one step. Changing the direction or using a second
// buffer would change the flame's shape.
void CFire::Step()
{
    ++mSteps;
    const int w = mWidth;
    const std::size_t n = mCells.size();
    const int hottest = static_cast<int>(mPalette.size()) - 1;
    const std::size_t seedRow = static_cast<std::size_t>(kSeedRow) * static_cast<std::size_t>(w);
    // At width 32 these are columns 8 to 23. A larger mKoefRand lights more of them per step.
    for (int c = w / 2 - kSeedColumns / 2; c < w / 2 + kSeedColumns / 2; ++c)
    {
        if (mKoefRand > RandomFloat())
            Write(seedRow + static_cast<std::size_t>(c), hottest);
    }
    const std::size_t uw = static_cast<std::size_t>(w);
    for (std::size_t j = 0; j < n; ++j)
    {
        // The random number is drawn before the heat test, so cold cells use one too and the
        // number of draws per sweep does not depend on the picture.
        if ((qelcore::GameRand() & kSpreadMask) != 0 || mCells[j] < 1)
            continue;
        // Neighbours are overwritten, even hotter ones. With decay 1 a cell of 99 becomes 98, as
        // do the cells below, above and two above it, while the sides get 95.
        const int v = std::max(0, mCells[j] - mDecay);
        Write(j, v);
        if (j >= uw)
            Write(j - uw, v);
        // The test looks one row further than the write, here and for the next one, so heat never
        // enters the top row and it stays at 0.
        if (j + 2 * uw < n)
            Write(j + uw, v);
        if (j + 3 * uw < n)
            Write(j + 2 * uw, v);
        if (j % uw != 0)
            Write(j - 1, std::max(0, v - kSideCooling));
        // The second test keeps this write out of the last column: at width 32 a cell in column 30
        // does not pass heat to column 31.
        if ((j + 1) % uw != 0 && (j + 2) % uw != 0)
            Write(j + 1, std::max(0, v - kSideCooling));
    }
}

void CFire::Upload()
{
    const D3DLOCKED_RECT rect = mTexture.Lock(D3DLOCK_NOSYSLOCK);
    // Nothing is lost when the lock fails: mPixels holds the whole picture, so the next upload
    // brings the texture up to date.
    if (!rect.pBits)
        return;
    // Row by row at the lock's pitch: the pixel buffer's rows are exactly width values.
    for (int y = 0; y < mHeight; ++y)
        PutRow(static_cast<std::uint8_t*>(rect.pBits) + static_cast<std::ptrdiff_t>(y) * rect.Pitch,
               mPixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(mWidth), mWidth);
    mTexture.Unlock();
}

// With a step of 0.1, a dt of 0.25 runs two steps and keeps 0.05 for the next call.
int CFire::Update(float dt, qelgame::CMouseCursor*)
{
    if (mCells.empty() || mPixels.empty() || mPalette.empty())
        return 0;
    mAccumulator += dt;
    if (mAccumulator < mDeltaTime)
        return 0;
    int steps = 0;
    do
    {
        mAccumulator -= mDeltaTime;
        Step();
        if (++steps == kMaxStepsPerUpdate)
        {
            // After a long pause the remaining time is dropped, so the flame does not spend the
            // following updates catching up.
            mAccumulator = 0.0f;
            break;
        }
    } while (mAccumulator >= mDeltaTime);
    Upload();
    return 0;
}

int CFire::Render()
{
    qelcore::CRenderSystem* render = GetRenderSystem();
    if (!render || mTexture.IsEmpty())
        return 0;
    render->SetTransform(D3DTS_WORLD, GetTempMatrix3D());
    render->SetMaterial(mMaterial);
    // The declaration has to match SVertex, three position floats followed by one texture
    // coordinate pair, because the vertices are passed straight from mVertices.
    render->BindDeclaration(mDeclaration);
    render->BindRenderSeting(mRenderSeting, 1, 0, 1);
    render->BindTexture(0, mTexture);
    render->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, mVertices, sizeof(SVertex));
    return 0;
}

// Also run by the destructor, so it has to work on a fire that is already released or was never
// loaded. Clearing the two names makes LoadTransformForMesh stop after its base call.
int CFire::Release()
{
    mCells.clear();
    mPixels.clear();
    mPalette.clear();
    mTexture.Release();
    mTexture = {};
    mFile.clear();
    mModel.clear();
    return qelgame::CBaseGeometryObject::Release();
}

void CFire::LoadTransformForMesh()
{
    qelgame::CBaseGeometryObject::LoadTransformForMesh();
    qelcore::CRenderSystem* render = GetRenderSystem();
    if (mFile.empty() || mModel.empty() || !render)
        return;
    qelcore::CMesh mesh;
    // The mesh is read before the placement is touched, so a failed load leaves the quad where it
    // was.
    if (render->LoadMesh(mFile.c_str(), mesh, mModel.c_str(), 3, nullptr) < 0)
    {
        GAME_LOG_ERROR(L"Load mesh for fire");
        return;
    }
    // The stored transform places the quad whole (its translation too): the object's own
    // placement goes back to rest, or the model's offset would count twice.
    SetPosition3D({0, 0, 0});
    SetDirection3D({1, 0, 0});
    SetUp3D({0, 1, 0});
    SetScale(1, 1, 1);
    SetLocationMatrix3D(mesh.GetTransform());
}

// A value outside 0 to 1 is ignored and the old one kept, whereas Load clamps it. Only the
// material changes; the texture keeps the palette's own alpha.
void CFire::SetAlpha(float alpha)
{
    if (alpha < 0.0f || alpha > 1.0f)
        return;
    mMaterial.Diffuse.a = alpha;
    mMaterial.Ambient.a = alpha;
}

// At the top value of 49, with the built-in palette, a seed of 99 falls to 50, then 1, then 0 in
// three spreads.
void CFire::SetKoefUgasanie(int k)
{
    if (k > 0 && k < 50)
        mDecay = k;
}

// Uses the position given at creation, so moving the object later does not change the result. With
// corners from x = -2 to 4 and a position of 10, x is 11. The corners' own y is left out.
void CFire::GetEmitterPoint(qelmath::Vec3<float>& out)
{
    const qelmath::Vec3<float>& a = mCorners[0];
    const qelmath::Vec3<float>& b = mCorners[1];
    const qelmath::Vec3<float>& c = mCorners[2];
    out = {a.x + (b.x - a.x) * 0.5f + mHome.x, mHome.y, c.z + mHome.z};
}
