/*
 * Simulates clouds that drift with the wind across an emitter's area, each a group of flat
 * textured particles. Load reads the settings, creates one vertex buffer for the largest possible
 * population and makes the starting clouds. The clouds' vertices lie back to back in the order of
 * mClouds, and creation, Update and Render each find a cloud by summing the sizes before it.
 * Update moves clouds, drops those that have left and adds new ones, locking the buffer when
 * vertices must be written.
 */
#include "src/objects/Oblaka.h"

#include "engine/base/Result.h"
#include "engine/render/RenderSystem.h"
#include "engine/xml/TiXmlElement.h"
#include "src/objects/ObjectSource.h"
#include "src/shell/GameLog.h"
#include "src/shell/SharedHelpers.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kPi = 3.14159265358979f;
// The stride in bytes; it has to match SVertex, because the locked buffer is written through a
// pointer to that type.
constexpr int kVertexSize = 24;

qelmath::Rect2<float> Centred(const TiXmlElement* e)
{
    const float w = e->AttributeFloat("W", 0.0f), h = e->AttributeFloat("H", 0.0f);
    // The first corner has the larger y: W 4 and H 2 give (-2, 1) and (2, -1). The height is
    // therefore negative, and code that needs a positive one negates it.
    return qelmath::Rect2<float>::FromCorners(-w / 2, h / 2, w / 2, -h / 2);
}

// A count that sizes the vertex buffer: a negative one takes 0, logged.
int Count(const TiXmlElement* e, const char* name)
{
    int v = e->AttributeInt(name, 0);
    if (v < 0)
    {
        GAME_LOG_WARNING(L"Oblaka: %hs = %d is negative; 0 is used.", name, v);
        v = 0;
    }
    return v;
}
} // namespace

COblaka::COblaka(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

COblaka::~COblaka()
{
    COblaka::Release();
}

float COblaka::Pick(const SRange& r) const
{
    // The ends need not be in order: a range from 2 to -2 with a draw of 0.25 gives 1.
    return r.random ? r.min + (r.max - r.min) * RandomFloat() : r.min;
}

int COblaka::Load(TiXmlElement* element, const wchar_t* file, int flags, void*)
{
    Release();
    SObjectSource source;
    if (!ReadObjectSource(GetRenderSystem(), element, file, source, L"No find attribute NameModel"))
        return E_FAIL;
    qelcore::CRenderSystem* render = source.render;
    const std::wstring& fileName = source.file;
    const std::wstring& model = source.model;
    {
        // The emitter mesh is needed just for its position and box, so it lives in this block and
        // goes at its end.
        qelcore::CMesh emitter;
        if (render->LoadMesh(fileName.c_str(), emitter, model.c_str(), 3, nullptr) < 0)
        {
            GAME_LOG_ERROR(L"Load oblaka emiter model.");
            // The object stays without clouds: after Release the counts and the birth interval are
            // zero, so Update creates none.
            return 0;
        }
        const qelmath::Mat4<float>& t = emitter.GetTransform();
        mEmitter = {t.m[3][0], t.m[3][1], t.m[3][2]};
        const qelmath::AABBox3<float>& box = emitter.GetBox();
        if (!box.IsEmpty())
            mEmitterArea = qelmath::Rect2<float>::FromCorners(box.min.x, box.max.z, box.max.x, box.min.z);
    }

    mMaxCountOblaka = Count(element, "MaxCountOblaka");
    mBeginCountOblaka = std::min(element->AttributeInt("BeginCountOblaka", 0), mMaxCountOblaka);
    mDelta.min = std::max(0.0f, element->AttributeFloat("MinDeltaTime", 0.0f));
    // A maximum below the minimum is raised to it, so 5 and 3 give a fixed 5.
    mDelta.max = std::max(element->AttributeFloat("MaxDeltaTime", 0.0f), mDelta.min);
    mDelta.random = mDelta.min < mDelta.max ? 1 : 0;
    const std::wstring setting = element->AttributeUtf8("Render");
    mSeting = render->GetRenderSetingID(setting.c_str());
    const std::wstring texture = element->AttributeUtf8("Texture");
    if (!texture.empty())
        render->LoadTexture(texture.c_str(), mTexture, (flags & 2) ? 1 : 0, 0);
    mCountCadr = static_cast<float>(element->AttributeInt("CountCadr", 0));

    if (TiXmlElement* veter = element->FirstChildElementUpper("Veter"))
    {
        mSila.min = std::max(0.0f, veter->AttributeFloat("MinSila", 0.0f));
        mSila.max = std::max(veter->AttributeFloat("MaxSila", 0.0f), mSila.min);
        mSila.random = mSila.min < mSila.max ? 1 : 0;
        if (TiXmlElement* dir = veter->FirstChildElementUpper("Dir"))
            mWind = {dir->AttributeFloat("x", 0.0f), dir->AttributeFloat("y", 0.0f),
                     dir->AttributeFloat("z", 0.0f)};
    }
    if (TiXmlElement* oblako = element->FirstChildElementUpper("Oblako"))
    {
        mCloudArea = Centred(oblako);
        mMaxCountPart = Count(oblako, "MaxCountPart");
    }
    if (TiXmlElement* part = element->FirstChildElementUpper("Particle"))
    {
        mPartQuad = Centred(part);
        mPartAlpha.min = std::clamp(part->AttributeFloat("MinAlpha", 0.0f), 0.0f, 1.0f);
        mPartAlpha.max = std::max(std::min(part->AttributeFloat("MaxAlpha", 0.0f), 1.0f), mPartAlpha.min);
        mPartAlpha.random = mPartAlpha.min < mPartAlpha.max ? 1 : 0;
        mSpeedAngle.min = part->AttributeFloat("MinSpeedAngle", 0.0f);
        mSpeedAngle.max = part->AttributeFloat("MaxSpeedAngle", 0.0f);
        // Unlike the other ranges this one is neither clamped nor ordered, since a negative speed
        // turns the other way; hence the test for inequality.
        mSpeedAngle.random = mSpeedAngle.min != mSpeedAngle.max ? 1 : 0;
        mBegRotatePart = part->AttributeFloat("BegRotatePart", kPi);
        if (TiXmlElement* scale = part->FirstChildElementUpper("Scale"))
        {
            // Both axes go through the same rule; an absent attribute keeps the default scale of
            // 1.
            SRange* pairs[2] = {&mX, &mY};
            const char* names[2][2] = {{"MinX", "MaxX"}, {"MinY", "MaxY"}};
            for (int i = 0; i < 2; ++i)
            {
                pairs[i]->min = std::max(0.0f, scale->AttributeFloat(names[i][0], pairs[i]->min));
                pairs[i]->max = std::max(scale->AttributeFloat(names[i][1], pairs[i]->max), pairs[i]->min);
                pairs[i]->random = pairs[i]->min < pairs[i]->max ? 1 : 0;
            }
        }
    }

    mDeclaration = render->GetDeclarationID(L"XYZDiffuseTex1");
    // The width of one frame in the texture strip: 4 frames give 0.25. No frames give 0, which
    // avoids a division by zero.
    mCellWidth = mCountCadr != 0.0f ? 1.0f / mCountCadr : 0.0f;
    mBirthInterval = Pick(mDelta);
    mClouds.reserve(static_cast<std::size_t>(mMaxCountOblaka));
    // Counted in vertices, six for each particle's two triangles: 5 clouds of at most 20 particles
    // need 600.
    mCapacity = mMaxCountPart * mMaxCountOblaka * 6;
    if (mCapacity <= 0 ||
        render->CreateVertexBuffer(mBuffer, mCapacity * kVertexSize, kVertexSize, 0, 322, 1) < 0)
    {
        GAME_LOG_ERROR(L"Create vertex buffer for particle oblaka.");
        // With no capacity CreateOblako refuses each cloud before it touches the buffer.
        mCapacity = 0;
        return 0;
    }
    CreateStartClouds();
    return 0;
}

COblaka::SVertex* COblaka::Locked()
{
    // The first writer locks the buffer and later ones share the pointer, so an update that
    // changes no vertices never locks. Whoever starts a round of writing unlocks at its end and
    // clears the pointer.
    if (!mLocked)
    {
        mLocked = static_cast<SVertex*>(mBuffer.Lock());
        if (!mLocked)
            GAME_LOG_ERROR(L"Lock vertex buffer for particle oblaka.");
    }
    return mLocked;
}

void COblaka::WriteParticle(const SPart& p, SVertex* v, bool positionsOnly) const
{
    const float a = std::clamp(mAlpha * p.alpha, 0.0f, 1.0f);
    // Alpha goes into the top byte over white. An object alpha of 0.5 and a particle alpha of 0.5
    // give 0.25, stored as 63.
    const std::uint32_t colour = (static_cast<std::uint32_t>(a * 255.0f) << 24) | 0x00FFFFFFu;
    const float left = mPartQuad.x1, right = mPartQuad.x2, top = mPartQuad.y1, bottom = mPartQuad.y2;
    auto corner = [&p](float ca, float cb, SVertex& out)
    {
        // A corner is the particle's centre plus scaled steps along its own right and up
        // directions, in the cloud's space.
        out.x = p.x + p.right.x * (ca * p.scaleX) + p.up.x * (cb * p.scaleY);
        out.y = p.y + p.right.y * (ca * p.scaleX) + p.up.y * (cb * p.scaleY);
        out.z = p.z + p.right.z * (ca * p.scaleX) + p.up.z * (cb * p.scaleY);
    };
    corner(left, top, v[0]);
    corner(right, top, v[1]);
    corner(left, bottom, v[2]);
    corner(right, bottom, v[4]);
    // The second triangle repeats the top right and bottom left corners. Copying whole vertices is
    // sound when only positions change, because each pair also has the same colour and texture
    // coordinates.
    v[3] = v[1];
    v[5] = v[2];
    if (positionsOnly)
        return;
    const float u0 = p.u, u1 = p.u + mCellWidth;
    const float uv[6][2] = {{u0, 0}, {u1, 0}, {u0, 1}, {u1, 0}, {u1, 1}, {u0, 1}};
    for (int k = 0; k < 6; ++k)
    {
        v[k].colour = colour;
        v[k].u = uv[k][0];
        v[k].v = uv[k][1];
    }
}

int COblaka::CreateOblako(SCloud& cloud, int firstVertex)
{
    const int n =
        mMaxCountPart / 2 + static_cast<int>(0.5f * static_cast<float>(mMaxCountPart) * RandomFloat());
    if (n <= 0)
        return 0;
    cloud.parts.assign(static_cast<std::size_t>(n), SPart{});
    // The bounds start inside out, so that the first particle's extents replace them.
    cloud.minX = cloud.minY = cloud.minZ = 1000;
    cloud.maxX = cloud.maxY = cloud.maxZ = -1000;
    cloud.turning = 0;
    // The clouds alive never hold more than the buffer was sized for; a count beyond it is a bug
    // that must not write past the buffer.
    if (firstVertex < 0 || firstVertex + n * 6 > mCapacity)
        return 0;
    SVertex* v = Locked();
    // Negative, like the zeros above, so callers keep a cloud only when the result is greater than
    // 0.
    if (!v)
        return E_FAIL;
    const float w = mCloudArea.w, h = -mCloudArea.h;
    for (int i = 0; i < n; ++i)
    {
        SPart& p = cloud.parts[static_cast<std::size_t>(i)];
        p.x = w / 2 - w * RandomFloat();
        p.y = 0;
        p.z = h / 2 - h * RandomFloat();
        if (mBegRotatePart == 0.0f)
            p.up = {0, 0, 1};
        else
        {
            // A random angle of up to mBegRotatePart to either side, turning the up direction
            // about the y axis away from z.
            const float m = (1.0f - 2.0f * RandomFloat()) * mBegRotatePart;
            p.up = qelmath::Vec3<float>{std::sin(m), 0, std::cos(m)}.Normalized();
        }
        // Perpendicular to up in the xz plane: up (0, 0, 1) gives right (-1, 0, 0).
        p.right = {-p.up.z, 0, p.up.x};
        const float hw = mPartQuad.w / 2, hh = -mPartQuad.h / 2;
        cloud.minX = std::min(cloud.minX, p.x - hw);
        cloud.maxX = std::max(cloud.maxX, p.x + hw);
        cloud.minY = std::min(cloud.minY, p.y);
        cloud.maxY = std::max(cloud.maxY, p.y);
        cloud.minZ = std::min(cloud.minZ, p.z - hh);
        cloud.maxZ = std::max(cloud.maxZ, p.z + hh);
        p.scaleX = Pick(mX);
        p.scaleY = Pick(mY);
        p.alpha = Pick(mPartAlpha);
        // Picks a frame of the strip: with 4 frames a draw of 0.6 gives floor(2.4) = 2, so u is
        // 0.5.
        float u = std::floor(mCountCadr * RandomFloat()) * mCellWidth;
        if (u + mCellWidth > 1.0f + 1e-6f && u > 0.0f)
            u -= mCellWidth; // r = 1 would pick one cell past the strip
        p.u = u;
        p.turnSpeed = 0;
        if (mSpeedAngle.min != 0.0f || mSpeedAngle.random)
        {
            p.turnSpeed = Pick(mSpeedAngle);
            // One turning particle is enough to make UpdateOblako rewrite positions for this
            // cloud.
            if (p.turnSpeed != 0.0f)
                cloud.turning = 1;
        }
        WriteParticle(p, v + firstVertex + i * 6, false);
    }
    return n;
}

void COblaka::Place(SCloud& cloud, float x)
{
    cloud.velocity = mWind * Pick(mSila);
    // The caller chooses x: starting clouds are spread over the area, later ones begin at the
    // emitter. z runs down from the area's upper edge: for extents -3 to 3 a draw of 0.25 gives 3
    // - 1.5 = 1.5, plus the emitter's z.
    cloud.position = {x, mEmitter.y, mEmitter.z + mEmitterArea.y1 + mEmitterArea.h * RandomFloat()};
    // The starting matrix is kept so that UpdateTempMatrix can rebuild the drawing matrix when the
    // object's own matrix changes.
    cloud.start = qelmath::Mat4<float>::Translation(cloud.position);
    cloud.drawing = cloud.start * GetTempMatrix3D();
}

void COblaka::CreateStartClouds()
{
    const int attempts = std::min(mBeginCountOblaka, mMaxCountOblaka);
    int first = 0;
    for (int i = 0; i < attempts; ++i)
    {
        SCloud cloud;
        // A cloud whose vertices could not be written is not kept.
        if (CreateOblako(cloud, first) <= 0)
            continue;
        Place(cloud, mEmitter.x + mEmitterArea.x1 + mEmitterArea.w * RandomFloat());
        // Advances past the vertices just written; a refused cloud leaves the offset where it was.
        first += static_cast<int>(cloud.parts.size()) * 6;
        mClouds.push_back(std::move(cloud));
    }
    if (mLocked)
    {
        mBuffer.Unlock();
        mLocked = nullptr;
    }
}

int COblaka::UpdateOblako(SCloud& cloud, float dt, int firstVertex, int rewrite)
{
    cloud.position = cloud.position + cloud.velocity * dt;
    const qelmath::Vec3<float>& p = cloud.position;
    const qelmath::Vec3<float>& vel = cloud.velocity;
    // A cloud is gone once its trailing edge passes the side the wind blows towards. With the
    // right side at 10 and minX -2, wind along +x removes it beyond x = 12. An axis without wind
    // is not tested.
    if ((vel.x > 0 && p.x + cloud.minX > mEmitter.x + mEmitterArea.x2) ||
        (vel.x < 0 && p.x + cloud.maxX < mEmitter.x + mEmitterArea.x1) ||
        (vel.z > 0 && p.z + cloud.minZ > mEmitter.z + mEmitterArea.y1) ||
        (vel.z < 0 && p.z + cloud.maxZ < mEmitter.z + mEmitterArea.y2))
        return 0;
    // Drift goes into the x and z of the matrix, so moving a cloud costs no vertex writes. The
    // rest stays as Place or UpdateTempMatrix made it.
    cloud.drawing.m[3][0] = p.x;
    cloud.drawing.m[3][2] = p.z;
    if (!rewrite && !cloud.turning)
        return 1;
    SVertex* v = Locked();
    if (!v)
        return E_FAIL;
    for (std::size_t i = 0; i < cloud.parts.size(); ++i)
    {
        SPart& part = cloud.parts[i];
        if (part.turnSpeed != 0.0f)
        {
            const float a = dt * part.turnSpeed, c = std::cos(a), s = std::sin(a);
            // Turns a direction about the y axis. Up and right take the same angle and so stay
            // perpendicular.
            auto turn = [c, s](qelmath::Vec3<float>& d) { d = {d.x * c - d.z * s, d.y, d.x * s + d.z * c}; };
            turn(part.up);
            turn(part.right);
        }
        // A full rewrite also stores colour and texture coordinates; a turn on its own needs
        // positions alone.
        if (rewrite || part.turnSpeed != 0.0f)
            WriteParticle(part, v + firstVertex + static_cast<int>(i) * 6, !rewrite);
    }
    return 1;
}

int COblaka::Update(float dt, qelgame::CMouseCursor*)
{
    mLocked = nullptr;
    int first = 0;
    // Alpha is stored in the vertex colours, so a change means writing the particles of each cloud
    // again.
    int rewrite = mAlphaChanged ? 1 : 0;
    mAlphaChanged = false;
    for (std::size_t i = 0; i < mClouds.size();)
    {
        if (UpdateOblako(mClouds[i], dt, first, rewrite) == 0)
        {
            // Neither i nor first advances, so the next cloud takes this place. If the first cloud
            // of 15 particles goes, its successor starts at vertex 0 instead of 90.
            mClouds.erase(mClouds.begin() + static_cast<std::ptrdiff_t>(i));
            rewrite = 1; // the later clouds' vertices move up
            continue;
        }
        first += static_cast<int>(mClouds[i].parts.size()) * 6;
        ++i;
    }
    mBirthTimer += dt;
    // An interval of zero turns births off. This comes after the loop because first then points
    // past the last living cloud's vertices, where the new ones go.
    if (mBirthInterval != 0.0f && mBirthTimer >= mBirthInterval &&
        static_cast<int>(mClouds.size()) < mMaxCountOblaka)
    {
        SCloud cloud;
        if (CreateOblako(cloud, first) > 0)
        {
            Place(cloud, mEmitter.x);
            mClouds.push_back(std::move(cloud));
        }
        // Subtracting keeps the excess: a timer of 5.5 against 5 leaves 0.5 towards the next
        // birth. A cloud that could not be made uses up its interval too.
        mBirthTimer -= mBirthInterval;
        mBirthInterval = Pick(mDelta);
    }
    if (mLocked)
    {
        mBuffer.Unlock();
        mLocked = nullptr;
    }
    return 0;
}

int COblaka::Render()
{
    qelcore::CRenderSystem* render = GetRenderSystem();
    if (!render || mClouds.empty())
        return 0;
    render->BindDeclaration(mDeclaration);
    render->BindRenderSeting(mSeting, 1, 0, 1);
    render->BindTexture(0, mTexture);
    render->SetVertexBuffer(0, mBuffer, 0);
    int first = 0;
    for (const SCloud& cloud : mClouds)
    {
        const int n = static_cast<int>(cloud.parts.size());
        render->SetTransform(D3DTS_WORLD, cloud.drawing);
        // Two triangles from six vertices per particle: a cloud of 15 draws 30 triangles and the
        // next one starts 90 vertices later.
        render->DrawPrimitive(D3DPT_TRIANGLELIST, first, n * 2);
        first += n * 6;
    }
    return 0;
}

void COblaka::SetAlpha(float alpha)
{
    const float a = std::clamp(alpha, 0.0f, 1.0f);
    if (a != mAlpha)
        mAlphaChanged = true;
    mAlpha = a;
    // A step of zero time writes the new alpha into the vertices at once, without moving any
    // cloud.
    Update(0.0f, nullptr);
}

void COblaka::UpdateTempMatrix()
{
    qelgame::CBaseGeometryObject::UpdateTempMatrix();
    for (SCloud& cloud : mClouds)
        cloud.drawing = cloud.start * GetTempMatrix3D();
}

int COblaka::Load(int flags)
{
    // The same flag bit that Load from xml tests when it loads the texture.
    if (flags & 2)
        mTexture.Load();
    return 1;
}

int COblaka::UnLoad(int flags)
{
    if (flags & 2)
        mTexture.UnLoad();
    return 1;
}

void COblaka::Defaults()
{
    // Plain values and the lock pointer are reset here; buffer, texture and clouds are Release's
    // part.
    mDeclaration = mSeting = -1;
    mLocked = nullptr;
    mCapacity = 0;
    mEmitter = mWind = {0, 0, 0};
    mSila = mPartAlpha = mSpeedAngle = mDelta = SRange{};
    mX = mY = SRange{1, 1, 0};
    mCountCadr = mCellWidth = 0;
    mMaxCountOblaka = mMaxCountPart = 0;
    mCloudArea = mPartQuad = mEmitterArea = qelmath::Rect2<float>{};
    mBirthTimer = mBirthInterval = 0;
    mBegRotatePart = 0;
    mBeginCountOblaka = 0;
    mAlpha = 1;
    mAlphaChanged = false;
}

int COblaka::Release()
{
    // The buffer goes before Defaults forgets its capacity and the pointer into it.
    mBuffer.Release();
    mTexture.Release();
    mClouds.clear();
    Defaults();
    return qelgame::CBaseGeometryObject::Release();
}
