#pragma once
// CGUIBaseObject: what every form widget shares — placement relative to its parent (a form, or a
// widget that owns parts such as a button's caption), the cursor hit test, the per-frame interaction
// state and its event bits, the commands it runs, visibility, enabling and alpha.
//
// Placement: a widget whose look is a model takes that model's stored transform as its own placement
// (so GetPosition3D is where the model file puts it, relative to the form) unless its element gives
// X, Y, Z; its world matrix is its parent's drawing matrix, so moving, scaling or fading the parent
// moves, scales and fades every child. Alpha multiplies down the chain of parents.
//
// Events (GetEvent, the bits of the last Update): 0x01 hovered, 0x02 pressed this frame (the left
// button went down over it), 0x04 held (pressed here and down over it now, the press frame included), 0x10
// clicked (pressed and released over it; dragging off while held cancels), 0x40 value changed (check boxes,
// sliders, list boxes, edit boxes). A press and release within one frame give 0x02 and 0x10 together. An
// invisible or disabled widget raises nothing; a click on a disabled widget runs its DisabledCommand.
// A null cursor means no input this frame.
//
// Common XML attributes: Name, X, Y, Z, ScaleX, ScaleY, ScaleZ, Alpha, Visible, Enable, Command,
// HoverCommand, DisabledCommand, CommandIndex, and a hit area (GUIHitArea.h). A widget without a hit
// area takes the cursor over the box of its main look.

#include "engine/gui/GUIHitArea.h"
#include "engine/gui/GUILook.h"
#include "engine/objects/BaseGeometryObject.h"
#include "engine/render/GUIPixelMap.h"

#include <string>
#include <vector>

namespace qelgame
{
class CScriptFunctions;

class CGUIBaseObject : public CBaseGeometryObject
{
public:
    explicit CGUIBaseObject(CGameCore* core, CGUIBaseObject* parent = nullptr);
    ~CGUIBaseObject() override;

    // Reads the common attributes (above). Subclasses read their looks first, then call this, so
    // that X, Y, Z override the placement a model gives. 0; negative for a null element.
    int LoadProperty(TiXmlElement* element, int flags, void* data) override;

    // Hit test, interaction state, events and commands of one frame. Answers the event bits.
    int Update(float dt, CMouseCursor* cursor) override;
    // Draws the widget unless it is invisible.
    int Render() override;
    // Draws the widget whether it is visible or not. Base: nothing.
    virtual int RenderAlways();
    // Makes the GPU resources resident again / frees them (section 0 of the engine contract).
    int Load(int flags) override;
    int UnLoad(int flags) override;
    // Re-derives what depends on the pixel factors (text layouts). 0.
    int ReInit() override;
    // Re-reads texts that come from text tables. Base: nothing.
    virtual void ReLoadTexts();
    // Frees looks and hit area; placement, name and state flags stay. 0.
    int Release() override;

    // The event bits of the last Update.
    int GetEvent() const { return mEvent; }
    // Forgets hover, press and events (the pressed look goes).
    virtual void ClearState();
    // A disabled widget draws its disabled look and raises no events.
    virtual void Enable(int enable);
    int IsEnabled() const { return mEnabled ? 1 : 0; }
    // Hovered or pressed.
    int GetActive() const { return (mHover || mPressed) ? 1 : 0; }

    // The first model name the widget draws; "" when it draws none.
    virtual const wchar_t* GetFirstNameModel() const;
    // Appends every model name the widget draws.
    virtual void CollectModelNames(std::vector<std::wstring>& out) const;
    // The models a container's children draw, in order; null when it has none. A single widget has
    // none (base: null); forms answer their children's list.
    virtual const std::vector<std::wstring>* GetListModelName() const { return nullptr; }

    // Whether world (x, z) lies on the widget (visibility and enabling not considered).
    virtual bool HitTest(float x, float z) const;
    // Whether the widget takes the cursor at all (hover, clicks). Images and labels do only when
    // they have a command or a hit area of their own, so decor never hides the widgets behind it.
    virtual bool TakesCursor() const { return true; }
    // A command or an explicit hit area.
    bool IsInteractive() const;

    void SetCommand(const std::wstring& command) { mCommand = command; }
    const std::wstring& GetCommand() const { return mCommand; }
    void SetHoverCommand(const std::wstring& command) { mHoverCommand = command; }
    void SetCommandIndex(int index) { mCommandIndex = index; }
    int GetCommandIndex() const { return mCommandIndex; }

    CGUIBaseObject* GetParent() const { return mParent; }
    // Alpha times the parents' alphas.
    float GetAlphaAll() const;
    // The defaults children inherit: the model file, hit-model file and text table of the nearest
    // widget (usually the form) that names one.
    virtual const std::wstring& GetDefaultFileModel() const;
    virtual const std::wstring& GetDefaultFileTriangle() const;
    virtual const wchar_t* GetDefaultKeyText() const;

    // The pixel-space matrix that puts text laid out at rest (the widget's own origin mapped to
    // pixels as if it stood at the world origin) where the widget stands now; for
    // CRenderSystem::SetTransform2DWorld2D.
    qelmath::Mat4<float> GetTextMatrix2D() const;

    void UpdateTempMatrix() override;
    void SetRender2D(int render2D) override;

    // The interaction state, saved and restored by owners that update one widget in several places
    // in a frame (property-viewer rows).
    struct SInputState
    {
        bool hover = false;
        bool pressed = false;
        int event = 0;
    };
    SInputState GetInputState() const { return {mHover, mPressed, mEvent}; }
    void SetInputState(const SInputState& s);

protected:
    // A parent hands its placement and drawing mode to the parts it attaches.
    void Attach(CGUIBaseObject* part);
    void Detach(CGUIBaseObject* part);
    // The hover of this frame: the first widget that asks for it under a form's Update takes it.
    virtual bool TakeHover(CGUIBaseObject* child);

    // The widget's own defaults from its element (FileModel, FileTriangle, KeyText); a widget loaded
    // on its own (a message box of another file) names them itself.
    void ReadOwnDefaults(const TiXmlElement* e);
    // The placement from the main look: a model's stored transform is in the file's space, which is
    // the form's; the widget stands where the model file puts it, relative to its parent (a part of
    // a widget — a slider's handle — relative to that widget's model). A quad or no look leaves the
    // placement at the parent's origin.
    void SetBaseFromLook(const CGUILook& look);
    // The world matrix of a look or hit model stored at `stored` in the model file.
    qelmath::Mat4<float> PartMatrix(const qelmath::Mat4<float>& stored) const;
    void RenderLook(CGUILook& look, float alpha);
    bool HitLookBox(const CGUILook& look, float x, float z) const;
    // The main look: what the widget hit-tests without a hit area and names first.
    virtual const CGUILook* GetMainLook() const { return nullptr; }

    // The cursor's world point; false without a cursor.
    static bool CursorPoint(CMouseCursor* cursor, float& x, float& z);
    // Left-button state this frame from the core's input system (all false without one).
    struct SButtons
    {
        bool down = false, held = false, up = false;
    };
    SButtons ReadButtons() const;
    // Runs a command by name with this widget as the sender.
    void RunCommand(const std::wstring& name, int index);
    // A click (0x10) on an enabled widget; base: runs Command with CommandIndex.
    virtual void OnClick();

    CGUIHitArea mHit;
    int mEvent = 0;
    bool mHover = false;
    bool mPressed = false;
    bool mEnabled = true;
    int mLoadFlags = 0;
    void* mLoadData = nullptr;

private:
    CGUIBaseObject* mParent;
    std::vector<CGUIBaseObject*> mParts;
    // The main model's stored transform (file space) and its inverse; identity without a model.
    qelmath::Mat4<float> mBase = qelmath::Mat4<float>::Identity();
    qelmath::Mat4<float> mBaseInverse = qelmath::Mat4<float>::Identity();
    std::wstring mCommand, mHoverCommand, mDisabledCommand;
    int mCommandIndex = -1;
    bool mDisabledPressed = false;
    std::wstring mOwnFileModel, mOwnFileTriangle, mOwnKeyText;
    bool mHasOwnFileModel = false, mHasOwnFileTriangle = false, mHasOwnKeyText = false;
};
} // namespace qelgame
