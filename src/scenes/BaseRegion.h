#pragma once
// A close-up region: a small scene a level opens over itself (a drawer, a box, a detail of a wall).
// It is a complete scene with its own frame, the shared region frame form with its close button
// "B_Close". It grows out of the point it was opened from while fading in, runs its own frame while
// open, tells the level when it wants to close or is finished, and shrinks back into that point.
// Its actions live in the task state under its parent level's name. Region classes override
// UpdateScene with their puzzle logic and call the base from it.
//
// Results of Update to the level: 0 nothing, 1 close requested, 2 closed by a script at once,
// 3 finished.

#include "src/scenes/BaseBack.h"

#include <string>

namespace qelgame
{
class CGUIBaseObject;
class CGUIForm;
} // namespace qelgame

class CBaseRegion : public CBaseBack
{
public:
    explicit CBaseRegion(qelgame::CGameCore* core);
    ~CBaseRegion() override;

    using CBaseBack::Load;
    int Render() override;
    int Update(float dt, qelgame::CMouseCursor* cursor) override;
    // Forgets the frame form, then the scene base's release.
    int Release() override;
    // A region runs no regions: its own action only.
    int RunAction(const wchar_t* name, int runType, const SActionLine* query, int mask) override;
    int ExecuteActionLine(SActionLine& line, int runType, int recompute) override;
    // In the task state's table of the parent level, under the region's name.
    bool FindAction(const wchar_t* name, SAction*& action) override;
    int InitEpisod(CBaseEpisod* episode, CBaseBack* parent) override;
    int AttachEpisod(CBaseEpisod* episode, CBaseBack* parent) override;
    int StartBack(int flags) override;
    // False while opening or closing.
    bool IsReadyForInput() override;
    void UpdateBackSounds(float dt) override;

    virtual void UpdateScene(float dt, qelgame::CMouseCursor* cursor);
    virtual void ShowHintOnObjectByName(const wchar_t* name);
    // The late pass of the level: the region itself when it is drawn late, then its top layers.
    virtual void RenderLate();
    virtual void UnLoadRenderObjects();
    // Starts closing after delay seconds; 0 unless open.
    virtual int Close(float delay);
    // One closing frame; 1 while still closing, 0 when done.
    virtual int UpdateClosing(float dt, qelgame::CMouseCursor* cursor);
    virtual void SetTaskName(const wchar_t* name);
    virtual const std::wstring& GetTaskName() const;
    // Called when the level has had its first update while this region is open. Base: nothing.
    virtual void OnRegionStart();
    virtual void SetOpenFlag(int value);
    virtual void SetFrameShown(int value);
    virtual void SetRenderLate(int value);
    // The region grows out of this point instead of the cursor.
    virtual void SetOpenOrigin(float x, float y, float z);
    // The region's own hint search: 1 found (shown unless queryOnly), 0 refused, -1 nothing to hint.
    // HasTargetsOfKind: open targets of "push", "spush", "hpush" or "mouse"; other kinds false.
    virtual int Hint(int queryOnly);
    virtual bool HasTargetsOfKind(const wchar_t* kind);

    // Read-only views for the level, the tools and the tests.
    int GetAnimState() const { return mAnimState; }
    float GetAppearance() const { return mAppear; }
    int GetCloseResult() const { return mCloseResult; }
    int IsFrameShown() const { return mFrameShown; }
    int IsRenderLate() const { return mRenderLate; }
    const qelmath::Vec3<float>& GetOpenOrigin() const { return mOrigin; }

protected:
    // The region's scene transform: scale on x and z, translation x and z.
    void SetRegionTransform(float scale, float x, float z);
    void DrawRegion();
    // Takes the shared frame form and its close button; false (logged) without a parent level.
    bool BindFrame(CBaseBack* parent);

    // Not owned: the shared region frame form and its close button.
    qelgame::CGUIForm* mFrameForm = nullptr;
    qelgame::CGUIBaseObject* mCloseButton = nullptr;
    // 2 opening from the cursor, 1 opening, 0 open, -1 closing.
    int mAnimState = 0;
    // Animation phase (radians), appearance (alpha), and the scales it runs between.
    float mPhase = 0.0f;
    float mAppear = 0.0f;
    float mStartScale = 0.5f;
    float mEndScale = 1.0f;
    qelmath::Vec3<float> mOrigin{};
    int mOriginSet = 0;
    // Set by the first close line of a visit.
    int mCloseResult = 0;
    std::wstring mTaskName;
    int mOpenFlag = 0;
    int mFrameShown = 0;
    int mRenderLate = 0;
};
