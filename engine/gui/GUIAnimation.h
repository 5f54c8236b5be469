#pragma once
// CGUIAnimation: a widget that draws an animation model of the core's animation manager and keeps
// a clip playing (a speaking character, a pointer that bobs). The model is drawn at the widget's
// placement in the form, with the widget's alpha chain and drawing mode; the widget takes no cursor
// unless it has a command or a hit area.
//
// XML: <Animation Name=.. FileAnim="Data\Animation\x.gltf" NameAnim="model name" Clip="clip"
//        X=.. Y=.. Z=../>
// FileAnim (optional) is loaded into the animation manager first; NameAnim binds the model; Clip,
// when given, plays looped from the start (again after every Restart).

#include "engine/gui/GUIBaseObject.h"

#include <memory>

namespace qelgame
{
class CModelAnimation3D;

class CGUIAnimation : public CGUIBaseObject
{
public:
    explicit CGUIAnimation(CGameCore* core, CGUIBaseObject* parent = nullptr);
    ~CGUIAnimation() override;

    int LoadProperty(TiXmlElement* element, int flags, void* data) override;
    // Advances the clip; then the common cursor handling.
    int Update(float dt, CMouseCursor* cursor) override;
    int RenderAlways() override;
    bool TakesCursor() const override { return IsInteractive(); }
    bool HitTest(float x, float z) const override;
    int Load(int flags) override;
    int UnLoad(int flags) override;
    int Release() override;
    void UpdateTempMatrix() override;
    void SetRender2D(int render2D) override;

    // Plays the Clip from its start again (nothing without one).
    void Restart();
    // Null when no model is bound.
    CModelAnimation3D* GetAnimation() const { return mAnimation.get(); }

private:
    std::unique_ptr<CModelAnimation3D> mAnimation;
    std::wstring mClip;
};
} // namespace qelgame
