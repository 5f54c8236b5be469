/*
 * Hosts emitters that share one set of coordinates and one drawing matrix. Load and AddEmiter both
 * go through Make, which turns a description into an emitter or refuses it, and both append to one
 * list that Update, Render and the particle count walk. Each entry records whether Load made it,
 * which decides if Play and Stop touch it, while SetEmiterState reaches any entry by id. Entries
 * leave when their emitter has ended and holds no particles, or all at once through Clear.
 */
#include "engine/particles/ParticleSystem.h"

#include "engine/base/Log.h"
#include "engine/core/GameCore.h"
#include "engine/particles/ParticleEmiterStateManager.h"
#include "engine/particles/ParticleXml.h"
#include "engine/render/RenderSystem.h"
#include "engine/xml/TiXmlElement.h"

#include <algorithm>

namespace qelgame
{
CParticleSystem::CParticleSystem(CGameCore* core) : CBaseGeometryObject(core) {}

CParticleSystem::~CParticleSystem() = default;

void CParticleSystem::Init(int reserve)
{
    // Room for the quads of one emitter, six vertices a particle, since the emitters take turns
    // with this memory: 100 asks for 600 vertices, and the cap stops at 120000.
    if (reserve > 0)
        mScratch.reserve(static_cast<std::size_t>(std::min(reserve, CParticleEmiter::kMaxParticles)) * 6);
}

std::unique_ptr<CParticleEmiter> CParticleSystem::Make(const CBaseParamInitEmiter& desc)
{
    CGameCore* core = GetCore();
    CParticleEmiterStateManager* states = core ? core->GetParticleStateManager() : nullptr;
    if (!states)
    {
        QEL_LOG_ERROR(L"Particle system: no emitter list for emitter %s.", desc.emiterName.c_str());
        return nullptr;
    }
    const SEmiterTemplate* tpl = states->Find(desc.emiterName);
    if (!tpl)
    {
        QEL_LOG_ERROR(L"Particle system: no emitter %s in the emitter list.", desc.emiterName.c_str());
        return nullptr;
    }
    auto e = std::make_unique<CParticleEmiter>(*tpl);
    e->SetTextureName(desc.textureName);
    e->SetRenderSetingName(desc.renderSetingName);
    e->SetBursts(desc.params[0], desc.params[1]);
    e->SetOrigin(desc.position);
    if (desc.params[2] == 1 && !desc.region.IsEmpty())
        e->SetSpawnRegion(desc.region);
    else
        e->SetSpawnRect(desc.rect);
    // Needs the bursts set above, and runs before either caller applies a strength, so a strength
    // of 0 is no reason to refuse.
    if (e->GetEmissionRate() <= 0.0f)
    {
        QEL_LOG_ERROR(L"Particle system: emitter %s would never emit (no rate and no bursts).",
                      desc.emiterName.c_str());
        return nullptr;
    }
    return e;
}

int CParticleSystem::AddEmiter(const CBaseParamInitEmiter& desc, float strength)
{
    std::unique_ptr<CParticleEmiter> e = Make(desc);
    if (!e)
        return -1;
    // At 0 the scale stays 1, so a later state 1 emits at the full rate and not at nothing.
    if (strength > 0.0f)
    {
        e->SetStrength(strength);
        e->Start();
    }
    // Taken only after Make succeeded, and Clear does not reset the counter, so an old id cannot
    // reach a newer emitter.
    int id = mNextId++;
    mEmiters.push_back({id, false, std::move(e)});
    return id;
}

CParticleSystem::SEntry* CParticleSystem::FindEntry(int id)
{
    for (SEntry& s : mEmiters)
        if (s.id == id)
            return &s;
    return nullptr;
}

void CParticleSystem::SetEmiterState(int id, int state, int flag)
{
    SEntry* s = FindEntry(id);
    if (!s)
        return;
    if (state != CParticleEmiter::STATE_STOPPED && state != CParticleEmiter::STATE_EMITTING &&
        state != CParticleEmiter::STATE_ENDING)
    {
        QEL_LOG_WARNING(L"Particle system: emitter state %d is not known; ignored.", state);
        return;
    }
    // Clearing comes first so that state 3 with flag 1 finishes at once: 50 live particles go,
    // IsFinished holds and the entry is erased below, without waiting for Update.
    if (flag == 1)
        s->emiter->ClearParticles();
    if (state == CParticleEmiter::STATE_EMITTING)
        s->emiter->Start();
    else if (state == CParticleEmiter::STATE_STOPPED)
        s->emiter->Stop();
    else
        s->emiter->End();
    // The erase frees the emitter and shifts the entries, so s must not be used after it.
    if (s->emiter->IsFinished())
        std::erase_if(mEmiters, [id](const SEntry& e) { return e.id == id; });
}

int CParticleSystem::Load(TiXmlElement* properties, const wchar_t*, int, void*)
{
    // Runs before the null check, so a failed load also leaves the system empty, emitters from
    // AddEmiter included.
    Release();
    if (!properties)
    {
        QEL_LOG_ERROR(L"Null xml element.");
        return E_FAIL;
    }
    const bool play = properties->AttributeInt("Play", 1) != 0;
    for (const TiXmlElement* x = properties->IterateChildrenElementUpper("Emiter", nullptr); x;
         x = properties->IterateChildrenElementUpper("Emiter", x))
    {
        CBaseParamInitEmiter desc;
        desc.emiterName = x->AttributeUtf8("Template");
        desc.textureName = x->AttributeUtf8("Texture");
        desc.renderSetingName = x->AttributeUtf8("Render");
        float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        // A short list fills from the left: "5 7" gives (5, 7, 0).
        if (ParticleList(*x, "Position", v, 3) > 0)
            desc.position = {v[0], v[1], v[2]};
        float r[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        if (ParticleList(*x, "Rect", r, 4) > 0)
            desc.rect = qelmath::Rect2<float>::FromCorners(r[0], r[1], r[2], r[3]);
        float b[2] = {0.0f, 0.0f};
        ParticleList(*x, "Burst", b, 2);
        // Fractions are cut off, and both numbers must end above 0 for bursts: "5" gives 5 and 0,
        // which leaves the steady rate in force.
        desc.params[0] = static_cast<int>(b[0]);
        desc.params[1] = static_cast<int>(b[1]);
        std::unique_ptr<CParticleEmiter> e = Make(desc);
        if (!e)
            continue;
        e->SetStrength(ParticleFloat(*x, "Strength", 1.0f));
        if (play)
            e->Start();
        mEmiters.push_back({mNextId++, true, std::move(e)});
    }
    if (mEmiters.empty())
    {
        QEL_LOG_ERROR(L"Particle system %s: no emitter could be made.", GetName());
        return E_FAIL;
    }
    return 0;
}

int CParticleSystem::Load(int)
{
    return 0;
}

int CParticleSystem::UnLoad(int)
{
    for (SEntry& s : mEmiters)
        s.emiter->UnLoadTexture();
    return 0;
}

void CParticleSystem::Play(int)
{
    for (SEntry& s : mEmiters)
        if (s.loaded)
            s.emiter->Start();
}

void CParticleSystem::Stop(int mode)
{
    for (SEntry& s : mEmiters)
        if (s.loaded)
        {
            s.emiter->Stop();
            if (mode == 0)
                s.emiter->ClearParticles();
        }
}

void CParticleSystem::Clear()
{
    mEmiters.clear();
}

int CParticleSystem::Release()
{
    Clear();
    return CBaseGeometryObject::Release();
}

int CParticleSystem::Update(float dt, CMouseCursor*)
{
    static const qelmath::Mat4<float> kIdentity = qelmath::Mat4<float>::Identity();
    // Identity keeps births in the system's own coordinates; the world matrix is applied only at
    // drawing, so moving the system carries its live particles along.
    for (SEntry& s : mEmiters)
        s.emiter->Update(dt, dt, kIdentity);
    std::erase_if(mEmiters, [](const SEntry& s) { return s.emiter->IsFinished(); });
    return 0;
}

int CParticleSystem::Render()
{
    if (!GetVisible() || GetCountParticle() == 0)
        return 0;
    qelcore::CRenderSystem* rs = GetRenderSystem();
    if (!rs)
        return 0;
    SetParticleWorld(*rs, GetTempMatrix3D(), GetRender2D() != 0);
    for (SEntry& s : mEmiters)
        s.emiter->Render(*rs, GetAlpha(), mScratch);
    return 0;
}

int CParticleSystem::GetCountParticle() const
{
    int n = 0;
    for (const SEntry& s : mEmiters)
        n += s.emiter->GetCount();
    return n;
}
} // namespace qelgame
