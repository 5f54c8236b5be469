/*
 * Simulates a tree of jointed branches swaying in gusts and draws it. Load builds the branches
 * recursively from the XML, each with its mesh and its offset from its parent. UpdateTree works
 * out one gust strength for the whole tree, UpdateBranch turns each branch by the forces on it,
 * and UpdateMatrices then rebuilds the world matrices, from which the next step's forces take
 * their directions. mRenderList holds pointers into the branch vectors, so it is built after
 * loading is done and cleared before the roots.
 */
#include "src/objects/Derevo.h"

#include "engine/base/Result.h"
#include "engine/render/RenderSystem.h"
#include "engine/xml/TiXmlElement.h"
#include "src/shell/GameLog.h"
#include "src/shell/SharedHelpers.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kPi = 3.1415927f;

qelmath::Vec3<float> ReadVector(const TiXmlElement* e)
{
    if (!e)
        return {0, 0, 0};
    return {e->AttributeFloat("x", 0.0f), e->AttributeFloat("y", 0.0f), e->AttributeFloat("z", 0.0f)};
}

// Row vector times the 3 x 3 part.
qelmath::Vec3<float> Turn(const qelmath::Vec3<float>& v, const qelmath::Mat4<float>& m)
{
    return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0],
            v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
            v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]};
}

// The larger distance from the origin along one axis: -3 to 1 gives 3. The floor keeps the result
// above 0.
float Extent(float lo, float hi)
{
    return std::max(0.01f, std::max(std::fabs(lo), std::fabs(hi)));
}
} // namespace

float CDerevo::SRange::Pick() const
{
    return range ? min + (max - min) * RandomFloat() : min;
}

void CDerevo::ReadRange(const TiXmlElement* e, const char* minName, const char* maxName, SRange& out)
{
    out.min = std::max(0.0f, e->AttributeFloat(minName, 0.0f));
    out.max = e->AttributeFloat(maxName, 0.0f);
    if (out.max < out.min)
        out.max = out.min;
    out.range = out.max != out.min ? 1 : 0;
}

CDerevo::CDerevo(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

CDerevo::~CDerevo()
{
    CDerevo::Release();
}

int CDerevo::Load(TiXmlElement* element, const wchar_t* file, int flags, void* data)
{
    Release();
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
    // Here the attribute wins over the file argument, which is only the fallback.
    const std::wstring modelFile = element->AttributeUtf8("NameFile", file ? file : L"");
    mKoefSopr = element->AttributeFloat("KoefSopr", 0.0f);
    if (const TiXmlElement* veter = element->FirstChildElementUpper("Veter"))
    {
        ReadRange(veter, "MinDTime", "MaxDTime", mDTime);
        ReadRange(veter, "MinTimeSila", "MaxTimeSila", mTimeSila);
        ReadRange(veter, "MinSila", "MaxSila", mSila);
        mValueReverse = veter->AttributeFloat("ValueReverse", 0.0f);
        mWindDir = ReadVector(veter->FirstChildElementUpper("Dir"));
    }
    if (const TiXmlElement* pull = element->FirstChildElementUpper("SilaPrit"))
    {
        mPull = pull->AttributeFloat("Value", 0.0f);
        mPullDir = ReadVector(pull->FirstChildElementUpper("Dir"));
    }
    if (const TiXmlElement* korni = element->FirstChildElementUpper("Korni"))
    {
        for (const TiXmlElement* k = korni->IterateChildrenElementUpper("Koren", nullptr); k;
             k = korni->IterateChildrenElementUpper("Koren", k))
        {
            // A root that fails is logged and skipped, and the others still load; Load answers 0
            // even with no roots.
            if (!k->Attributes().FindUpper("NameModel"))
            {
                GAME_LOG_ERROR(L"No find attribute  NameModel");
                continue;
            }
            const std::wstring name = k->AttributeUtf8("NameModel");
            SDerevoKoren root;
            if (!render->GetMatrixTransform(modelFile.c_str(), name.c_str(), root.transform))
            {
                GAME_LOG_ERROR(L"LoadDerevo. Load koren transform file = %s model = %s", modelFile.c_str(),
                               name.c_str());
                continue;
            }
            if (LoadBranch(modelFile.c_str(), root.branch, k, root.transform.GetTranslation(), flags, data))
                mRoots.push_back(std::move(root));
        }
    }
    // The matrices come first because the draw order is taken from them. The list points into the
    // roots and their children, so no branch may be added after it is built: a vector that grows
    // would move them.
    UpdateMatrices();
    BuildRenderList();
    return 0;
}

// Fills branch and, by calling itself, the branches below it. False drops the branch with its
// whole subtree, while a child that fails leaves its parent in place.
bool CDerevo::LoadBranch(const wchar_t* file, SDerevoBranch& branch, const TiXmlElement* element,
                         const qelmath::Vec3<float>& pivot, int flags, void* data)
{
    if (!element->Attributes().FindUpper("NameModel"))
    {
        GAME_LOG_ERROR(L"No find attribute  NameModel");
        return false;
    }
    const std::wstring name = element->AttributeUtf8("NameModel");
    qelcore::CRenderSystem* render = GetRenderSystem();
    if (!render || render->LoadMesh(file, branch.mesh, name.c_str(), flags, data) < 0)
    {
        GAME_LOG_ERROR(L"LoadDerevo. Load model file = %s model = %s", file, name.c_str());
        branch.mesh.Release();
        return false;
    }
    branch.name = name;
    branch.koefUprugosti = element->AttributeFloat("KoefUprugosti", 1.0f);
    branch.silaUprugosti = element->AttributeFloat("SilaUprugosti", 1.0f);
    branch.napravlDir = element->AttributeFloat("NapravlDir", 1.0f);
    branch.napravlRight = element->AttributeFloat("NapravlRight", 1.0f);
    const qelmath::Vec3<float> position = branch.mesh.GetTransform().GetTranslation();
    branch.T = qelmath::Mat4<float>::Translation(pivot - position);
    // The offset from the parent's origin to this one: with the pivot at x = 1 and the mesh at x =
    // 4, T moves by -3 and C0 by 3.
    branch.C0 = branch.T.Inverse();
    branch.R = qelmath::Mat4<float>::Identity();
    branch.Tinv = branch.C0;
    const qelmath::AABBox3<float>& box = branch.mesh.GetBox();
    branch.length = Extent(box.min.z, box.max.z);
    branch.width = Extent(box.min.x, box.max.x);
    for (const TiXmlElement* c = element->IterateChildrenElementUpper("Child", nullptr); c;
         c = element->IterateChildrenElementUpper("Child", c))
    {
        SDerevoBranch child;
        if (LoadBranch(file, child, c, position, flags, data))
            branch.children.push_back(std::move(child));
    }
    return true;
}

int CDerevo::Update(float dt, qelgame::CMouseCursor*)
{
    UpdateTree(dt);
    return 0;
}

void CDerevo::UpdateTree(float dt)
{
    float a = 0.0f;
    if (mSila.max > 0.0f && mDTime.max > 0.0f && mTimeSila.max > 0.0f)
    {
        mGustRemaining -= dt;
        // The strength follows half a sine wave: at a length of 2 it is full with 1 left and about
        // 0.71 of that with 0.5 left. The division is reached only with time left, so never with a
        // length of 0.
        if (mGustRemaining <= 0.0f)
            mGustForce = 0.0f;
        else
            a = std::sin(mGustRemaining * kPi / mGustLength) * mGustForce;
        // The wait is counted from the start of the last gust, so a short one can replace a gust
        // still blowing. After Release mUntilGust is 0, which brings the first gust at once.
        mSinceGust += dt;
        if (mSinceGust > mUntilGust)
        {
            mGustForce = mSila.Pick();
            mGustLength = mGustRemaining = mTimeSila.Pick();
            mUntilGust = mDTime.Pick();
            if (mValueReverse > 0.0f && mValueReverse > RandomFloat())
                mGustForce = -mGustForce;
            mSinceGust = 0.0f;
        }
    }
    for (SDerevoKoren& root : mRoots)
        UpdateBranch(root.branch, dt, 0.0f, mWindDir, a);
    UpdateMatrices();
}

void CDerevo::UpdateBranch(SDerevoBranch& b, float dt, float parentVelocity, const qelmath::Vec3<float>& wind,
                           float a)
{
    const qelmath::Vec3<float> D = Turn(b.restDir, b.W);
    const qelmath::Vec3<float> R = Turn(b.restRight, b.W);
    float fa = 0.0f, fb = 0.0f;
    if (a != 0.0f)
    {
        fa = -a * b.napravlDir * R.Dot(wind) * b.length;
        fb = -a * b.napravlRight * D.Dot(wind) * b.width;
    }
    if (mPull > 0.0f)
        fa -= b.napravlDir * R.Dot(mPullDir) * mPull;
    if (b.pushForce > 0.0f)
    {
        b.pushRemaining -= dt;
        if (b.pushRemaining <= 0.0f)
            b.pushForce = 0.0f;
        else
        {
            // A push builds up from 0 and then stops at once: with length 2 and force 10 it is 2.5
            // with 1.5 left and 7.5 with 0.5 left.
            const float A = (1.0f - b.pushRemaining / b.pushLength) * b.pushForce;
            fa -= b.napravlDir * R.Dot(b.pushDir) * A * b.length;
            fb -= A * b.napravlRight * D.Dot(b.pushDir) * b.width;
        }
    }
    const float s = b.dir.x;
    // KoefUprugosti scales the spring term, which follows dir.x, and also takes its share of the
    // applied force: 0.25 leaves 0.75 of that force, and 1 leaves none. The last two terms are
    // drag from the branch's own velocity and from the branches carrying it.
    const float e = fa + fb -
                    (s * b.koefUprugosti * b.silaUprugosti + b.koefUprugosti * (fa + fb) +
                     b.length * b.velocity * mKoefSopr + b.length * parentVelocity * mKoefSopr);
    const float delta = e * dt;
    // The step uses the new velocity: with dt 0.5, velocity 2 and e 4, delta is 2 and g is 1 + 1 =
    // 2, the same as 0.5 * 4. Changing velocity before this line would count delta twice.
    const float g = dt * b.velocity + dt * delta;
    const qelmath::Mat4<float> turn = qelmath::Mat4<float>::RotationY(-g);
    b.dir = Turn(b.dir, turn);
    b.right = Turn(b.right, turn);
    b.R = b.R * turn;
    b.velocity += delta;
    // Children get the summed velocity of the branches above them: 0.2 here under a parent of 0.1
    // passes on 0.3.
    for (SDerevoBranch& child : b.children)
        UpdateBranch(child, dt, parentVelocity + b.velocity, wind, a);
}

void CDerevo::UpdateMatrices()
{
    for (SDerevoKoren& root : mRoots)
        UpdateBranchMatrix(root.branch, root.transform);
}

void CDerevo::UpdateBranchMatrix(SDerevoBranch& b, const qelmath::Mat4<float>& parent)
{
    const qelmath::Mat4<float> carry = b.R * b.C0 * parent;
    // The object's matrix goes into W only. Passing on W instead of carry would apply it again at
    // each level.
    b.W = carry * GetTempMatrix3D();
    for (SDerevoBranch& child : b.children)
        UpdateBranchMatrix(child, carry);
}

void CDerevo::BuildRenderList()
{
    mRenderList.clear();
    for (SDerevoKoren& root : mRoots)
        AddToRenderList(root.branch);
}

void CDerevo::AddToRenderList(SDerevoBranch& b)
{
    // Farther (lower y) first; equal heights keep their order.
    auto at = std::find_if(mRenderList.begin(), mRenderList.end(),
                           [&](const SDerevoBranch* other) { return other->W.m[3][1] > b.W.m[3][1]; });
    // The test is strict: with heights 1, 3 and 5 in the list, another 3 goes between 3 and 5.
    mRenderList.insert(at, &b);
    for (SDerevoBranch& child : b.children)
        AddToRenderList(child);
}

int CDerevo::Render()
{
    qelcore::CRenderSystem* render = GetRenderSystem();
    if (!render)
        return 0;
    for (SDerevoBranch* b : mRenderList)
    {
        render->SetTransform(256, b->W);
        render->RenderMesh(b->mesh, 0, 1);
    }
    return 0;
}

int CDerevo::Load(int flags)
{
    for (SDerevoBranch* b : mRenderList)
        b->mesh.Load(flags);
    return 1;
}

int CDerevo::UnLoad(int flags)
{
    for (SDerevoBranch* b : mRenderList)
        b->mesh.UnLoad(flags);
    return 1;
}

int CDerevo::Release()
{
    mDTime = mTimeSila = mSila = SRange{};
    mValueReverse = 0.0f;
    mWindDir = {0, 0, 0};
    mGustForce = mSinceGust = mUntilGust = mGustRemaining = mGustLength = 0.0f;
    mPull = 0.0f;
    mPullDir = {0, 0, 0};
    mKoefSopr = 0.0f;
    mRenderList.clear();
    mRoots.clear();
    return qelgame::CBaseGeometryObject::Release();
}

void CDerevo::SetAlpha(float alpha)
{
    for (SDerevoBranch* b : mRenderList)
        b->mesh.SetAlphaAll(alpha);
}

void CDerevo::UpdateTempMatrix()
{
    // W contains the object's matrix, so a moved object needs the matrices of all branches
    // rebuilt.
    qelgame::CBaseGeometryObject::UpdateTempMatrix();
    UpdateMatrices();
}

namespace
{
void CollectNames(const SDerevoBranch& b, std::vector<std::wstring>& names)
{
    names.push_back(b.mesh.GetNameModel());
    for (const SDerevoBranch& c : b.children)
        CollectNames(c, names);
}

SDerevoBranch* Find(SDerevoBranch& b, const std::wstring& name)
{
    // The search goes depth first, so of two branches with the same name the first in XML order is
    // found.
    if (b.name == name)
        return &b;
    for (SDerevoBranch& c : b.children)
        if (SDerevoBranch* found = Find(c, name))
            return found;
    return nullptr;
}
} // namespace

void CDerevo::GetModelNames(std::vector<std::wstring>& names) const
{
    for (const SDerevoKoren& root : mRoots)
        CollectNames(root.branch, names);
}

// The pointer leads into the branch vectors and is valid only until the next Load or Release.
SDerevoBranch* CDerevo::FindBranch(const std::wstring& name)
{
    for (SDerevoKoren& root : mRoots)
        if (SDerevoBranch* found = Find(root.branch, name))
            return found;
    return nullptr;
}

qelmath::Mat4<float> CDerevo::GetBranchMatrix(const std::wstring& name)
{
    const SDerevoBranch* b = FindBranch(name);
    return b ? b->W : qelmath::Mat4<float>::Identity();
}

// Replaces a push still running instead of adding to it. The force builds from 0 over the given
// time, and a force of 0 or less ends the push, because UpdateBranch acts only on positive ones.
// Null when no branch has the name.
SDerevoBranch* CDerevo::PushBranch(const std::wstring& name, const qelmath::Vec3<float>& direction,
                                   float force, float time)
{
    SDerevoBranch* b = FindBranch(name);
    if (b)
    {
        b->pushDir = direction;
        b->pushForce = force;
        b->pushRemaining = b->pushLength = time;
    }
    return b;
}
