#pragma once
// CModelAnimation3D draws one animation model of the core's animation manager (a node hierarchy
// from an animation description file) and plays its clips.
//
// Placement: the model is drawn in its root's rest space, like a static model's mesh: at rest the
// root's mesh is drawn with the drawing matrix D, and the clips move root and children relative to
// that rest pose. Binding leaves the placement alone; LoadTransformForMesh takes the root's rest
// transform from the file (so the rest pose is drawn where the file puts it). GetAABBox is the rest
// pose's box.
//
// Playing: one current clip, played once or looped, and a queue of what follows it. State
// (IsState): 0 idle or at rest, 1 playing, 2 finished (a once-clip ended, or the rest follow-up was
// reached). A once-clip that ends with nothing queued holds its last pose. The blend forms
// cross-fade from the pose shown at the call to the clip over 0.25 s. Clips move nodes and morph
// their meshes (vertex animation by morph-target weights).

#include "engine/objects/AnimationFile.h"
#include "engine/objects/BaseGeometryObject.h"
#include "engine/render/Mesh.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace qelcore
{
struct SMeshDrawOptions;
}

namespace qelgame
{
// The state IsState answers.
enum E_STATE_ANIMATION
{
    E_STATE_ANIMATION_IDLE = 0,
    E_STATE_ANIMATION_PLAY = 1,
    E_STATE_ANIMATION_END = 2
};

class CModelAnimation3D;
// Called when a clip starts or ends, with the clip's name.
using AnimationCallback = void (*)(CModelAnimation3D* animation, const wchar_t* clip);

class CModelAnimation3D : public CBaseGeometryObject
{
public:
    explicit CModelAnimation3D(CGameCore* core);
    ~CModelAnimation3D() override;

    using CBaseGeometryObject::Load;
    using CBaseGeometryObject::SetAlpha;

    // Binds the registered animation model name (meshes made through the render system, rest pose,
    // state 0). flags and data are recorded. Negative (logged) when the model is unknown or there is
    // no render system; the object is then empty and draws nothing.
    int LoadAnimation(const wchar_t* name, int flags = 0, void* data = nullptr);

    // The play calls: clip once / looped / cross-faded (the blend forms) over 0.25 s.
    //   restart 1: from start seconds even when the clip is already playing; 0: a clip already
    //     playing goes on (it only takes the new once/loop choice).
    //   queue 1: starts when the current clip ends (a looped one at the end of its cycle); at once
    //     when nothing plays.
    //   onStart / onEnd (may be null): called with the clip's name when it starts and when it stops
    //     being current (it ended, another play or the rest pose replaced it, or Stop).
    // The empty clip name sets what follows the current clip: the rest pose, state 2 (cross-faded in
    // the blend forms); with nothing playing it goes there at once. Negative (logged) for an unknown
    // clip or an empty object; the current play is then left as it is.
    int Play(const wchar_t* clip, int restart = 1, int queue = 0, float start = 0.0f,
             AnimationCallback onStart = nullptr, AnimationCallback onEnd = nullptr);
    int PlayLoop(const wchar_t* clip, int restart = 1, int queue = 0, float start = 0.0f,
                 AnimationCallback onStart = nullptr, AnimationCallback onEnd = nullptr);
    int PlayBlend(const wchar_t* clip, int restart = 1, int queue = 0, float start = 0.0f,
                  AnimationCallback onStart = nullptr, AnimationCallback onEnd = nullptr);
    int PlayBlendLoop(const wchar_t* clip, int restart = 1, int queue = 0, float start = 0.0f,
                      AnimationCallback onStart = nullptr, AnimationCallback onEnd = nullptr);
    E_STATE_ANIMATION IsState() const { return mState; }

    // Any mode: stops, forgets the queue, rest pose, state 0.
    void Stop(int mode) override;
    // Advances the current clip and the cross-fade by dt seconds (negative counts as 0).
    int Update(float dt, CMouseCursor* cursor) override;
    // Draws every node's mesh in the current pose (nothing while invisible or empty). A model
    // unloaded by UnLoad is loaded again first.
    int Render() override;
    // The same draw again, added on top with that alpha (above 1 brightens further).
    void RenderAsOverlay(float alpha);

    // Mesh alpha of the named node and the nodes below it; a clip's name (that names no node): of the
    // whole model. Unknown names are logged. The object alpha (SetAlpha(a)) multiplies it.
    void SetAlpha(const wchar_t* name, float alpha);
    // Render setting of every sub-mesh of the named node and the nodes below it.
    void SetRenderSeting(const wchar_t* modelName, int id);
    // Filtering of every mesh (true: trilinear with mip-maps, false: bilinear).
    void SetAllSmooth(bool smooth);

    // GPU resources of the meshes (see CBaseObject). Load answers 0, also for an empty object.
    int Load(int flags) override;
    int UnLoad(int flags) override;
    int Release() override;

private:
    struct SQueued
    {
        int clip = -1; // -1: the rest pose
        bool loop = false;
        bool blend = false;
        float start = 0.0f;
        AnimationCallback onStart = nullptr;
        AnimationCallback onEnd = nullptr;
    };

    int PlayAny(const wchar_t* clip, bool loop, bool blend, int restart, int queue, float start,
                AnimationCallback onStart, AnimationCallback onEnd);
    void Begin(const SQueued& next);
    void EndCurrent();
    void ToRest(bool blend, E_STATE_ANIMATION state);
    void StartBlend();
    void EvaluatePose();
    void Draw(const qelcore::SMeshDrawOptions& options);
    // Writes the morphed positions (rest + the weighted target offsets) of every node whose
    // weights changed since they were last written.
    void ApplyMorphs();
    std::vector<int> SubtreeOf(const std::wstring& node) const;

    std::shared_ptr<const SAnimModel> mModel;
    std::vector<qelcore::CMesh> mMeshes; // per node; empty for nodes without a mesh
    std::vector<SNodePose> mPose;
    std::vector<std::vector<float>> mAppliedWeights; // per node, what its vertex buffers hold
    qelmath::Mat4<float> mRootRestInverse = qelmath::Mat4<float>::Identity();
    int mLoadFlags = 0;
    bool mUnloaded = false;
    bool mReloadLogged = false;

    E_STATE_ANIMATION mState = E_STATE_ANIMATION_IDLE;
    int mClip = -1;
    bool mLoop = false;
    float mTime = 0.0f;
    AnimationCallback mOnEnd = nullptr;
    std::deque<SQueued> mQueue;

    bool mBlending = false;
    float mBlendTime = 0.0f;
    std::vector<SNodePose> mBlendFrom;
};
} // namespace qelgame
