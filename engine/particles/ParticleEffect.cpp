/*
 * Plays an effect file as a set of emitters on one clock. LoadEffect makes an emitter for each
 * usable Emiter element, works out the loop period and starts the clock. Time passes only in
 * Advance, which Update calls by default and Render calls in synchronised mode. Advance turns the
 * clock step into seconds of emission for each emitter through EmissionOverlap and passes them on
 * with the spawn matrix. Once the effect stops, Advance still runs with no emission, so live
 * particles finish unless Clear removes them.
 */
#include "engine/particles/ParticleEffect.h"

#include "engine/base/Log.h"
#include "engine/base/StringUtil.h"
#include "engine/core/GameCore.h"
#include "engine/file/FileSystem.h"
#include "engine/particles/ParticleEmiterStateManager.h"
#include "engine/particles/ParticleXml.h"
#include "engine/render/RenderSystem.h"
#include "engine/xml/TiXmlDocument.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace ParticleEngine
{
namespace
{
constexpr float kMaxRenderStep = 0.05f;
// Beyond this many emission windows in one step the overlap is taken as the average share.
constexpr double kMaxWindowsPerStep = 1000.0;

// A pack entry counts as it is, while a path on disk must be a regular file, so a folder with the
// given name does not keep LoadEffect from trying the name with .xml. The error_code overload
// answers false on a disk error and does not throw.
bool IsEffectFile(const std::wstring& name)
{
    auto found = qelfile::CFileSystem::GetCurrent().Resolve(name, qelfile::CATEGORY_XML);
    if (!found)
        return false;
    std::error_code ec;
    return found->InPack() || std::filesystem::is_regular_file(found->realPath, ec);
}
} // namespace

CParticleEffect::CParticleEffect(qelgame::CGameCore* core) : CBaseGeometryObject(core) {}

CParticleEffect::~CParticleEffect() = default;

bool CParticleEffect::LoadEffect(const wchar_t* path, int infinity, const qelmath::Mat4<float>* m, int)
{
    // Comes before every check, so a failed load also leaves the earlier effect gone.
    Release();
    std::wstring given = path ? path : L"";
    std::wstring name = given;
    if (!given.empty() && !IsEffectFile(name))
        name = given + L".xml";
    if (given.empty() || !IsEffectFile(name))
    {
        QEL_LOG_ERROR(L"Particle effect %s not found.", given.c_str());
        return false;
    }
    TiXmlDocument doc;
    if (!doc.LoadFile(std::wstring_view(name)))
    {
        QEL_LOG_ERROR(L"Particle effect %s did not load.", name.c_str());
        return false;
    }
    TiXmlElement* root = doc.RootElement();
    if (!root || qelcore::StrICmpAscii(root->Value(), "Effect") != 0)
    {
        QEL_LOG_ERROR(L"Particle effect %s: the root element is not Effect.", name.c_str());
        return false;
    }
    qelgame::CGameCore* core = GetCore();
    qelgame::CParticleEmiterStateManager* states = core ? core->GetParticleStateManager() : nullptr;
    if (!states)
    {
        QEL_LOG_ERROR(L"Particle effect %s: no emitter list.", name.c_str());
        return false;
    }

    for (const TiXmlElement* x = root->IterateChildrenElementUpper("Emiter", nullptr); x;
         x = root->IterateChildrenElementUpper("Emiter", x))
    {
        std::wstring tplName = x->AttributeUtf8("Template");
        const qelgame::SEmiterTemplate* tpl = states->Find(tplName);
        if (!tpl)
        {
            QEL_LOG_ERROR(L"Particle effect %s: no emitter %s in the emitter list.", name.c_str(),
                          tplName.c_str());
            continue;
        }
        SEntry e;
        e.emiter = std::make_unique<qelgame::CParticleEmiter>(*tpl);
        // The effect's clock decides when its emitters emit.
        e.emiter->SetDuration(0.0f);
        if (x->Attributes().FindUpper("Rate"))
            e.emiter->SetRate(qelgame::ParticleFloat(*x, "Rate", tpl->rate));
        // Tested after the Rate override, which can give a rate to a template without one or take
        // it away with 0. An entry left out here does not count towards mPeriod either.
        if (e.emiter->GetEmissionRate() <= 0.0f)
        {
            QEL_LOG_ERROR(L"Particle effect %s: emitter %s would never emit (no rate).", name.c_str(),
                          tplName.c_str());
            continue;
        }
        float v[3] = {0.0f, 0.0f, 0.0f};
        qelgame::ParticleList(*x, "Offset", v, 3);
        e.offset = {v[0], v[1], v[2]};
        e.emiter->SetOrigin(e.offset);
        e.delay = qelgame::ParticleFloat(*x, "Delay", 0.0f);
        // The template's duration, switched off in the emitter above, serves here as the default
        // length of the window on the effect's clock.
        e.duration = qelgame::ParticleFloat(*x, "Duration", tpl->duration);
        mEntries.push_back(std::move(e));
    }
    if (mEntries.empty())
    {
        QEL_LOG_ERROR(L"Particle effect %s has no emitter that can run.", name.c_str());
        return false;
    }

    // Delay 1 with duration 2 and delay 0 with duration 5 give max(3, 5) = 5. If no entry has a
    // duration the period stays 0 and nothing repeats.
    mPeriod = 0.0;
    for (const SEntry& e : mEntries)
        if (e.duration > 0.0f)
            mPeriod = std::max(mPeriod, static_cast<double>(e.delay) + e.duration);
    mInfinity = infinity != 0;
    mPath = name;
    SetLocationMatrix3D(m ? *m : qelmath::Mat4<float>::Identity());
    Start(1);
    return true;
}

int CParticleEffect::Load(TiXmlElement* properties, const wchar_t*, int flags, void*)
{
    if (!properties)
    {
        QEL_LOG_ERROR(L"Null xml element.");
        return E_FAIL;
    }
    std::wstring path = properties->AttributeUtf8("Path");
    if (path.empty())
    {
        QEL_LOG_ERROR(L"Particle effect %s: no Path.", GetName());
        return E_FAIL;
    }
    return LoadEffect(path.c_str(), properties->AttributeInt("Infinity", 0), nullptr, flags) ? 0 : E_FAIL;
}

int CParticleEffect::Load(int)
{
    return 0;
}

int CParticleEffect::UnLoad(int)
{
    // The emitters keep their texture handles, and their next Render loads the textures again.
    for (SEntry& e : mEntries)
        e.emiter->UnLoadTexture();
    return 0;
}

void CParticleEffect::Start(int restart)
{
    if (restart == 1)
        Clear();
    mClock = 0.0;
    // With no entries the effect cannot run, so IsActive does not report an empty effect as
    // waiting to emit.
    mRunning = !mEntries.empty();
    for (SEntry& e : mEntries)
        e.emiter->Start();
}

void CParticleEffect::Stop(int mode)
{
    mRunning = false;
    for (SEntry& e : mEntries)
        e.emiter->Stop();
    if (mode == 0)
        Clear();
}

void CParticleEffect::Clear()
{
    for (SEntry& e : mEntries)
        e.emiter->ClearParticles();
}

int CParticleEffect::IsActive() const
{
    return mActive && (mRunning || GetCountParticle() > 0) ? 1 : 0;
}

void CParticleEffect::SetSinhronizeUpdateRender(bool sync)
{
    mSync = sync;
    // Keeps the time that passed before the switch out of the next step taken in Render.
    mRenderTimer.Zero();
}

// Measures emission by overlap and not by testing the clock at one moment, so a window shorter
// than a step still counts for its true length. With delay 1 and duration 2, the step [0.5, 1.5)
// yields 0.5 s.
float CParticleEffect::EmissionOverlap(const SEntry& e, double t0, double t1) const
{
    const double d = e.delay, dur = e.duration;
    auto overlap = [&](double s, double end) { return std::max(0.0, std::min(t1, end) - std::max(t0, s)); };
    // Without a duration the window stays open from the delay on, in looping effects too.
    if (dur <= 0.0)
        return static_cast<float>(overlap(d, t1));
    if (!mInfinity || mPeriod <= 0.0)
        return static_cast<float>(overlap(d, d + dur));
    // Window k is [d + kP, d + dur + kP); only those that meet [t0, t1) count.
    double first = std::max(0.0, std::floor((t0 - d - dur) / mPeriod) + 1.0);
    // With d = 1, dur = 2 and a period of 4, the step [2, 6) gives first = 0 and last = 1. Window
    // [1, 3) adds 1 s and window [5, 7) adds 1 s, so the total is 2.
    double last = std::floor((t1 - d) / mPeriod);
    // The step lies in a gap between windows or before the first one, where last is -1.
    if (last < first)
        return 0.0f;
    // Bounds the loop when the period is tiny against the step. A step of 3000 s with duration 1
    // and period 2 is taken as 3000 * 1 / 2 = 1500 s.
    if (last - first > kMaxWindowsPerStep)
        return static_cast<float>((t1 - t0) * dur / mPeriod);
    double total = 0.0;
    for (double k = first; k <= last; k += 1.0)
        total += overlap(d + k * mPeriod, d + dur + k * mPeriod);
    return static_cast<float>(total);
}

// One entry without a duration keeps the timeline open until Stop is called.
bool CParticleEffect::TimelineOver() const
{
    for (const SEntry& e : mEntries)
        if (e.duration <= 0.0f || mClock < static_cast<double>(e.delay) + e.duration)
            return false;
    return true;
}

void CParticleEffect::Advance(float dt)
{
    dt = std::isfinite(dt) && dt > 0.0f ? dt : 0.0f;
    const double t0 = mClock, t1 = mClock + dt;
    // Built anew each step, so a move or turn of the object reaches the next births. The world
    // matrix is left out because Render applies it to all particles.
    const qelmath::Mat4<float> spawn =
        GetScaleMatrix() * GetOrientationMatrix() * GetTranslateMatrix() * GetLocationMatrix3D();
    // Emitters are updated even when the effect is stopped; an emission time of 0 lets live
    // particles move and age without new ones.
    for (SEntry& e : mEntries)
        e.emiter->Update(dt, mRunning ? EmissionOverlap(e, t0, t1) : 0.0f, spawn);
    mClock = t1;
    // Checked after the emitters have had this step, so the last part of a window is still
    // emitted. Mode 2 leaves the live particles to finish.
    if (mRunning && !mInfinity && TimelineOver())
        Stop(2);
}

int CParticleEffect::Update(float dt, qelgame::CMouseCursor*)
{
    if (mActive && !mSync)
        Advance(dt);
    return 0;
}

int CParticleEffect::Render()
{
    if (!mActive || !GetVisible())
        return 0;
    // Must precede the count check below, since this step may bear the first particles. The cap
    // matters after a pause: 2 s without a draw advance the effect by only 0.05 s.
    if (mSync)
        Advance(std::min(mRenderTimer.GetElapsedTime(), kMaxRenderStep));
    if (GetCountParticle() == 0)
        return 0;
    qelcore::CRenderSystem* rs = GetRenderSystem();
    if (!rs)
        return 0;
    qelgame::SetParticleWorld(*rs, GetWorldMatrix3D(), GetRender2D() != 0);
    for (SEntry& e : mEntries)
        e.emiter->Render(*rs, GetAlpha(), mScratch);
    return 0;
}

int CParticleEffect::Release()
{
    // The active switch and the synchronised mode are not reset, so they carry over to the next
    // LoadEffect.
    mEntries.clear();
    mPath.clear();
    mRunning = false;
    mClock = 0.0;
    mPeriod = 0.0;
    return CBaseGeometryObject::Release();
}

int CParticleEffect::GetCountParticle() const
{
    int n = 0;
    for (const SEntry& e : mEntries)
        n += e.emiter->GetCount();
    return n;
}
} // namespace ParticleEngine
