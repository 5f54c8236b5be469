/*
 * Binds a shared, read-only animation model to meshes of its own, steps one clip at a time and
 * draws the node hierarchy in the resulting pose. LoadAnimation must succeed before anything
 * plays; the play calls meet in PlayAny, which queues a request or hands it to Begin. Update moves
 * the clock and chooses what follows, and EvaluatePose turns clip, time and cross-fade into mPose.
 * Draw takes mPose as it is and derives vertex positions and matrices from it. The per-node
 * vectors share the model's node indexes, so they must keep its node count.
 */
#include "engine/objects/ModelAnimation3D.h"

#include "engine/base/Log.h"
#include "engine/base/Result.h"
#include "engine/core/GameCore.h"
#include "engine/objects/ModelAnimationManager.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qelgame
{
namespace
{
using Mat4f = qelmath::Mat4<float>;

// Update ends a fade after this time and EvaluatePose divides by it, so it must stay above 0. At
// 0.1 s into a fade the weight is 0.4.
constexpr float kBlendSeconds = 0.25f;
} // namespace

CModelAnimation3D::CModelAnimation3D(CGameCore* core) : CBaseGeometryObject(core) {}

CModelAnimation3D::~CModelAnimation3D() = default;

int CModelAnimation3D::LoadAnimation(const wchar_t* name, int flags, void*)
{
    // The old binding goes first, so each failure below leaves an empty object. A clip that was
    // playing is dropped without its end callback.
    Release();
    mLoadFlags = flags;
    const std::wstring wanted = name ? name : L"";
    CGameCore* core = GetCore();
    CModelAnimationManager* manager = core ? core->GetAnimModelManager() : nullptr;
    std::shared_ptr<const SAnimModel> model = manager ? manager->Find(wanted.c_str()) : nullptr;
    if (!model)
    {
        QEL_LOG_ERROR(L"Animation model \"%s\" is not loaded.", wanted.c_str());
        return E_FAIL;
    }
    qelcore::CRenderSystem* rs = GetRenderSystem();
    if (!rs)
    {
        QEL_LOG_ERROR(L"Animation model \"%s\": no render system to load it with.", wanted.c_str());
        return E_FAIL;
    }
    // Nodes without geometry get an empty mesh too, so that a node index addresses its mesh
    // directly.
    mMeshes.assign(model->nodes.size(), qelcore::CMesh());
    for (std::size_t i = 0; i < model->nodes.size(); ++i)
        if (!model->nodes[i].mesh.parts.empty())
            rs->CreateMesh(model->nodes[i].mesh, model->file.c_str(), mMeshes[i]);
    mModel = model;
    // Empty lists mean that no weights were written yet, so the first real weights count as a
    // change in ApplyMorphs.
    mAppliedWeights.assign(model->nodes.size(), {});
    const SAnimNode& root = model->nodes.front();
    // Draw multiplies the root's matrix by this inverse. At rest the two cancel out, which puts
    // the root's mesh at the object's own placement.
    mRootRestInverse = root.LocalMatrix(root.rest).Inverse();
    SetStoredTransform(model->transform);
    SetModelBox(model->box);
    // No clip is set here, so this fills mPose with the rest pose; Draw refuses a pose whose size
    // differs from the node count.
    EvaluatePose();
    return S_OK;
}

int CModelAnimation3D::Play(const wchar_t* clip, int restart, int queue, float start,
                            AnimationCallback onStart, AnimationCallback onEnd)
{
    return PlayAny(clip, false, false, restart, queue, start, onStart, onEnd);
}

int CModelAnimation3D::PlayLoop(const wchar_t* clip, int restart, int queue, float start,
                                AnimationCallback onStart, AnimationCallback onEnd)
{
    return PlayAny(clip, true, false, restart, queue, start, onStart, onEnd);
}

int CModelAnimation3D::PlayBlend(const wchar_t* clip, int restart, int queue, float start,
                                 AnimationCallback onStart, AnimationCallback onEnd)
{
    return PlayAny(clip, false, true, restart, queue, start, onStart, onEnd);
}

int CModelAnimation3D::PlayBlendLoop(const wchar_t* clip, int restart, int queue, float start,
                                     AnimationCallback onStart, AnimationCallback onEnd)
{
    return PlayAny(clip, true, true, restart, queue, start, onStart, onEnd);
}

// Decides whether a request waits, continues the current clip or starts now. The clip is looked up
// before the queue or the current play is touched, so an unknown name changes nothing.
int CModelAnimation3D::PlayAny(const wchar_t* clip, bool loop, bool blend, int restart, int queue,
                               float start, AnimationCallback onStart, AnimationCallback onEnd)
{
    const std::wstring name = clip ? clip : L"";
    if (!mModel)
    {
        QEL_LOG_ERROR(L"Animation \"%s\": no animation model is bound to play \"%s\".", GetName(),
                      name.c_str());
        return E_FAIL;
    }
    // mClip stays set after a once-clip has ended, so the state has to be tested too.
    const bool playing = mState == E_STATE_ANIMATION_PLAY && mClip >= 0;
    if (name.empty())
    {
        SQueued rest;
        rest.blend = blend;
        if (!playing)
        {
            Begin(rest);
            return S_OK;
        }
        // The rest pose replaces what was queued instead of joining the end; Update takes it when
        // the current clip reaches its end.
        mQueue.clear();
        mQueue.push_back(rest);
        return S_OK;
    }
    const int index = mModel->FindClip(name);
    if (index < 0)
    {
        QEL_LOG_ERROR(L"Animation model \"%s\" has no clip \"%s\".", mModel->name.c_str(), name.c_str());
        return E_FAIL;
    }
    SQueued next{index, loop, blend, start, onStart, onEnd};
    if (queue && playing)
    {
        mQueue.push_back(next);
        return S_OK;
    }
    // The running clip keeps its time, its queue and the end callback it was started with. The
    // start position and callbacks passed here are dropped.
    if (!restart && playing && mClip == index)
    {
        mLoop = loop;
        return S_OK;
    }
    mQueue.clear();
    Begin(next);
    return S_OK;
}

// Makes an entry current, then reports the old clip's end before the new clip's start. next is
// still read after the first callback, so callers pass a local copy and not an element of mQueue,
// which the callback may clear.
void CModelAnimation3D::Begin(const SQueued& next)
{
    // Callbacks come last: they may play, stop or release this object.
    const AnimationCallback ended = mClip >= 0 ? mOnEnd : nullptr;
    // After EndCurrent mClip is still set but mOnEnd is null, so an end is not reported twice. The
    // name is copied because a callback can drop the model that holds it.
    const std::wstring endedName = mClip >= 0 ? mModel->clips[static_cast<std::size_t>(mClip)].name : L"";
    if (next.clip < 0)
        ToRest(next.blend, E_STATE_ANIMATION_END);
    else
    {
        const SAnimClip& c = mModel->clips[static_cast<std::size_t>(next.clip)];
        // The fade has to capture mPose before EvaluatePose below overwrites it.
        if (next.blend)
            StartBlend();
        else
            mBlending = false;
        mClip = next.clip;
        mLoop = next.loop;
        float t = std::isfinite(next.start) ? std::max(next.start, 0.0f) : 0.0f;
        // Past the end a looped clip wraps and a once-clip stands at its end: for a 2 s clip a
        // start of 5 gives 1 when looped and 2 when not.
        if (t > c.duration)
            t = mLoop && c.duration > 0.0f ? std::fmod(t, c.duration) : c.duration;
        mTime = t;
        mOnEnd = next.onEnd;
        mState = E_STATE_ANIMATION_PLAY;
        EvaluatePose();
    }
    const std::wstring startedName =
        next.clip >= 0 ? mModel->clips[static_cast<std::size_t>(next.clip)].name : std::wstring();
    if (ended)
        ended(this, endedName.c_str());
    if (next.clip >= 0 && next.onStart)
        next.onStart(this, startedName.c_str());
}

// Finishes a once-clip that nothing follows. mClip and mTime are kept, so EvaluatePose goes on
// giving the last pose. mOnEnd is cleared before the call, so a clip started inside the callback
// keeps the callback it brings.
void CModelAnimation3D::EndCurrent()
{
    const AnimationCallback ended = mOnEnd;
    const std::wstring endedName = mModel->clips[static_cast<std::size_t>(mClip)].name;
    mOnEnd = nullptr;
    mState = E_STATE_ANIMATION_END;
    EvaluatePose();
    if (ended)
        ended(this, endedName.c_str());
}

// Clearing mClip makes EvaluatePose use the rest values alone. mOnEnd is forgotten without a call,
// so callers save it first and report the end afterwards.
void CModelAnimation3D::ToRest(bool blend, E_STATE_ANIMATION state)
{
    if (blend)
        StartBlend();
    else
        mBlending = false;
    mClip = -1;
    mLoop = false;
    mTime = 0.0f;
    mOnEnd = nullptr;
    mState = state;
    EvaluatePose();
}

// Freezes the current pose as the source of the fade. A fade started during another one begins at
// the half-mixed pose, so the picture does not jump.
void CModelAnimation3D::StartBlend()
{
    mBlendFrom = mPose;
    mBlending = true;
    mBlendTime = 0.0f;
}

// The queue is emptied and the rest pose set before the callback runs, so a clip that the callback
// starts is not undone.
void CModelAnimation3D::Stop(int)
{
    if (!mModel)
        return;
    const AnimationCallback ended = mClip >= 0 ? mOnEnd : nullptr;
    const std::wstring endedName = mClip >= 0 ? mModel->clips[static_cast<std::size_t>(mClip)].name : L"";
    mQueue.clear();
    ToRest(false, E_STATE_ANIMATION_IDLE);
    if (ended)
        ended(this, endedName.c_str());
}

// Moves the fade, then the clip, then the pose. Time left over at a change of clip is not carried
// on: a 1 s clip at 0.95 s with dt 0.1 hands over to a successor at its own start time.
int CModelAnimation3D::Update(float dt, CMouseCursor*)
{
    if (!mModel)
        return 0;
    // The negated comparison also catches NaN; isfinite catches infinity.
    if (!(dt > 0.0f) || !std::isfinite(dt))
        dt = 0.0f;
    if (mBlending)
    {
        mBlendTime += dt;
        if (mBlendTime >= kBlendSeconds)
            mBlending = false;
    }
    if (mState == E_STATE_ANIMATION_PLAY && mClip >= 0)
    {
        const float duration = mModel->clips[static_cast<std::size_t>(mClip)].duration;
        mTime += dt;
        // A clip of zero duration meets this at its first update, even with dt 0.
        if (mTime >= duration)
        {
            if (!mQueue.empty())
            {
                // What follows starts from the clip's last pose (a cross-fade fades from there).
                mTime = duration;
                EvaluatePose();
                // Copied and removed before Begin, whose callbacks may change the queue.
                const SQueued next = mQueue.front();
                mQueue.pop_front();
                Begin(next);
                // Begin has evaluated the new pose already, and its callbacks may have replaced
                // the clip or released the model, so nothing more is touched.
                return 0;
            }
            if (!mLoop)
            {
                mTime = duration;
                EndCurrent();
                return 0;
            }
            // The overshoot is kept so that loops do not lose time: 1.9 s plus 0.3 s in a 2 s clip
            // gives 0.2.
            mTime = duration > 0.0f ? std::fmod(mTime, duration) : 0.0f;
        }
    }
    EvaluatePose();
    return 0;
}

// Builds the pose anew on each call: rest values first, then the current clip's tracks over them.
// A node that no track drives thus stays at rest, and nothing piles up from earlier frames.
void CModelAnimation3D::EvaluatePose()
{
    if (!mModel)
    {
        mPose.clear();
        return;
    }
    std::vector<SNodePose> target(mModel->nodes.size());
    for (std::size_t i = 0; i < target.size(); ++i)
        target[i] = mModel->nodes[i].rest;
    if (mClip >= 0)
        for (const SAnimTrack& track : mModel->clips[static_cast<std::size_t>(mClip)].tracks)
            track.Apply(mTime, target[static_cast<std::size_t>(track.node)]);
    // The source is a fixed snapshot while the target keeps playing. A snapshot with another node
    // count cannot be matched node by node, so the target is then taken unmixed.
    if (mBlending && mBlendFrom.size() == target.size())
    {
        const float w = std::min(mBlendTime / kBlendSeconds, 1.0f);
        mPose.resize(target.size());
        for (std::size_t i = 0; i < target.size(); ++i)
            mPose[i] = BlendPose(mBlendFrom[i], target[i], w);
    }
    else
        mPose = std::move(target);
}

// Render and RenderAsOverlay share this and differ in the options. Morphs are written first, then
// the node matrices are chained, then the meshes are drawn.
void CModelAnimation3D::Draw(const qelcore::SMeshDrawOptions& options)
{
    if (!GetVisible() || !mModel || mPose.size() != mModel->nodes.size())
        return;
    qelcore::CRenderSystem* rs = GetRenderSystem();
    if (!rs)
        return;
    if (mUnloaded)
    {
        // mReloadLogged is not reset by Load or Release, so an object that is unloaded again and
        // again logs this once.
        if (!mReloadLogged)
        {
            QEL_LOG_INFO(L"Animation model \"%s\" (object \"%s\") is drawn after UnLoad: loading it again.",
                         mModel->name.c_str(), GetName());
            mReloadLogged = true;
        }
        Load(mLoadFlags);
    }
    ApplyMorphs();
    // Root in its rest space (the object's placement stands for the root's rest transform), children
    // under their parents.
    std::vector<Mat4f> node(mModel->nodes.size());
    // Relies on parents standing before their children in the node list. A node's own matrix
    // stands left of its parent's, so its own motion applies first.
    for (std::size_t i = 0; i < node.size(); ++i)
    {
        const SAnimNode& n = mModel->nodes[i];
        node[i] = n.parent < 0 ? n.LocalMatrix(mPose[i]) * mRootRestInverse
                               : n.LocalMatrix(mPose[i]) * node[static_cast<std::size_t>(n.parent)];
    }
    qelcore::SMeshDrawOptions o = options;
    // The object's own depth setting replaces the one in the caller's options.
    o.depthOff = GetZEnableObject() == 0;
    for (std::size_t i = 0; i < node.size(); ++i)
    {
        if (mMeshes[i].IsEmpty())
            continue;
        const Mat4f world = node[i] * GetTempMatrix3D();
        if (GetRender2D())
            rs->SetTransform3DWorld2D(world);
        else
            rs->SetTransform(D3DTS_WORLD, world);
        rs->RenderMeshWith(mMeshes[i], o);
    }
}

// Morphs on the CPU. Each position starts from the model's rest vertex and not from the buffer, so
// errors do not add up: rest x 1 with offset 4 at weight 0.25 gives 2. mPose must match the node
// count, which Draw checks first.
void CModelAnimation3D::ApplyMorphs()
{
    if (mAppliedWeights.size() != mModel->nodes.size())
        mAppliedWeights.assign(mModel->nodes.size(), {});
    for (std::size_t i = 0; i < mModel->nodes.size(); ++i)
    {
        const std::vector<float>& w = mPose[i].weights;
        // Equal weights mean that the buffers were already dealt with for them, which saves
        // locking them each frame.
        if (w.empty() || w == mAppliedWeights[i])
            continue;
        mAppliedWeights[i] = w;
        const qelcore::SModelData& data = mModel->nodes[i].mesh;
        qelcore::CMesh& mesh = mMeshes[i];
        // Sub-meshes follow the parts one to one unless one could not be made.
        if (static_cast<std::size_t>(mesh.GetSubMeshCount()) != data.parts.size())
            continue;
        for (std::size_t k = 0; k < data.parts.size(); ++k)
        {
            const qelcore::SModelPart& part = data.parts[k];
            if (part.morphTargets.empty())
                continue;
            qelcore::CVertexBuffer vb = mesh.GetSubMesh(static_cast<int>(k)).vertices;
            // The writes below step by the size of SVertex, so a buffer with another layout is
            // left alone.
            if (vb.GetStride() != static_cast<int>(sizeof(qelcore::SVertex)))
                continue;
            auto* bytes = static_cast<std::uint8_t*>(vb.Lock());
            if (!bytes)
                continue;
            // The numbers of weights and targets may differ, as may those of vertices here and in
            // the buffer; the smaller one sets the limit.
            const std::size_t targets = std::min(w.size(), part.morphTargets.size());
            const std::size_t n =
                std::min(part.vertices.size(), static_cast<std::size_t>(vb.GetVertexCount()));
            for (std::size_t v = 0; v < n; ++v)
            {
                float p[3] = {part.vertices[v].x, part.vertices[v].y, part.vertices[v].z};
                for (std::size_t t = 0; t < targets; ++t)
                {
                    const qelmath::Vec3<float>& d = part.morphTargets[t][v];
                    p[0] += w[t] * d.x;
                    p[1] += w[t] * d.y;
                    p[2] += w[t] * d.z;
                }
                // Overwrites the first three floats of the vertex and leaves the rest, so the
                // position must stay at the start of SVertex.
                std::memcpy(bytes + v * sizeof(qelcore::SVertex), p, sizeof p);
            }
            vb.Unlock();
        }
    }
}

int CModelAnimation3D::Render()
{
    Draw(OwnDrawOptions());
    return 0;
}

void CModelAnimation3D::RenderAsOverlay(float alpha)
{
    Draw(OverlayDrawOptions(alpha));
}

// Indexes of the first node with that name and of all nodes below it, in model order; empty
// without a match or a model. With parents -1, 0, 1, 0 and the name at node 1 the result is 1 and
// 2. A later node of the same name counts only when it lies below the first.
std::vector<int> CModelAnimation3D::SubtreeOf(const std::wstring& name) const
{
    std::vector<int> out;
    if (!mModel)
        return out;
    std::vector<bool> in(mModel->nodes.size(), false);
    for (std::size_t i = 0; i < mModel->nodes.size(); ++i)
    {
        const SAnimNode& n = mModel->nodes[i];
        // Parents come before their children, so one pass finds the whole subtree.
        const bool inside =
            (out.empty() && n.name == name) || (n.parent >= 0 && in[static_cast<std::size_t>(n.parent)]);
        if (inside)
        {
            in[i] = true;
            out.push_back(static_cast<int>(i));
        }
    }
    return out;
}

void CModelAnimation3D::SetAlpha(const wchar_t* name, float alpha)
{
    const std::wstring wanted = name ? name : L"";
    std::vector<int> nodes = SubtreeOf(wanted);
    // Node names win over clip names. The search starts at node 0, so the root's name finds the
    // root itself.
    if (nodes.empty() && mModel && mModel->FindClip(wanted) >= 0)
        nodes = SubtreeOf(mModel->nodes.front().name);
    if (nodes.empty())
    {
        QEL_LOG_WARNING(L"Animation \"%s\": no node or clip \"%s\" to set the alpha of.",
                        mModel ? mModel->name.c_str() : L"", wanted.c_str());
        return;
    }
    for (int i : nodes)
        mMeshes[static_cast<std::size_t>(i)].SetAlphaAll(alpha);
}

void CModelAnimation3D::SetRenderSeting(const wchar_t* modelName, int id)
{
    const std::wstring wanted = modelName ? modelName : L"";
    const std::vector<int> nodes = SubtreeOf(wanted);
    if (nodes.empty())
    {
        QEL_LOG_WARNING(L"Animation \"%s\": no node \"%s\" to set the render setting of.",
                        mModel ? mModel->name.c_str() : L"", wanted.c_str());
        return;
    }
    for (int i : nodes)
    {
        qelcore::CMesh& mesh = mMeshes[static_cast<std::size_t>(i)];
        for (int k = 0; k < mesh.GetSubMeshCount(); ++k)
            mesh.SetRenderSeting(k, id);
    }
}

void CModelAnimation3D::SetAllSmooth(bool smooth)
{
    for (auto& mesh : mMeshes)
        mesh.SetAllSmooth(smooth);
}

// The flags are remembered because Draw passes them again when it reloads after UnLoad.
int CModelAnimation3D::Load(int flags)
{
    mLoadFlags = flags;
    for (auto& mesh : mMeshes)
        if (!mesh.IsEmpty())
            mesh.Load(flags);
    mUnloaded = false;
    return 0;
}

// The flag is set only when there was a mesh to unload, so an object without meshes causes no
// reload. Clip and time are untouched, and Update can go on meanwhile.
int CModelAnimation3D::UnLoad(int flags)
{
    for (auto& mesh : mMeshes)
        if (!mesh.IsEmpty())
        {
            mesh.UnLoad(flags);
            mUnloaded = true;
        }
    return 0;
}

// Drops the queue and the end callback without calling it. Only this object's reference to the
// model goes; others bound to it keep theirs. The load flags stay.
int CModelAnimation3D::Release()
{
    mModel.reset();
    mMeshes.clear();
    mPose.clear();
    mAppliedWeights.clear();
    mRootRestInverse = Mat4f::Identity();
    mUnloaded = false;
    mState = E_STATE_ANIMATION_IDLE;
    mClip = -1;
    mLoop = false;
    mTime = 0.0f;
    mOnEnd = nullptr;
    mQueue.clear();
    mBlending = false;
    mBlendTime = 0.0f;
    mBlendFrom.clear();
    return CBaseGeometryObject::Release();
}
} // namespace qelgame
