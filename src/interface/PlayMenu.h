#pragma once
// The play window of the main menu: continue or start the main story ("B1") or the bonus chapter
// ("B2"), or close ("B3"), by the click bit. Starting the line other than the one in progress asks
// the warning first. Its transition only fades (no scaling, no move); the closing ends hidden. A
// particle effect over the window plays on the first visit after the main story was completed.

#include "src/interface/MenuWindow.h"

#include <memory>

namespace ParticleEngine
{
class CParticleEffect;
}

class CPlayMenu : public CMenuWindow
{
public:
    CPlayMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
    ~CPlayMenu() override;

    int LoadProperty(TiXmlElement* element, int flags, void* data) override;
    // Only while visible; the warning takes the update while it is visible.
    int Update(float dt, qelgame::CMouseCursor* cursor) override;
    // Only while visible: the form, the effect, the warning.
    int Render() override;
    using CMenuWindow::Release;
    int Release(int flags) override;

    int Animate(float dt) override;
    int Show() override;
    int Close() override;

    // 1 opening, -1 closing, 0 at rest.
    int GetState() const { return mState; }
    bool IsEffectShown() const { return mEffectShown; }
    const ParticleEngine::CParticleEffect* GetEffect() const { return mEffect.get(); }

private:
    void Apply(float shown);

    int mState = 0;
    float mPhase = 0.0f;
    bool mEffectShown = false;
    std::unique_ptr<ParticleEngine::CParticleEffect> mEffect;
    qelgame::CGUIBaseObject* mMainStory = nullptr;
    qelgame::CGUIBaseObject* mBonus = nullptr;
    qelgame::CGUIBaseObject* mClose = nullptr;
    qelgame::CGUIBaseObject* mBonusImage = nullptr;
    qelgame::CGUIBaseObject* mBonusOpen = nullptr;
    qelgame::CGUIBaseObject* mBonusLocked = nullptr;
};

extern CPlayMenu* mPlayMenu;
