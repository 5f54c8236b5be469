#pragma once
// The hint window: short tutorial and help messages in one message box, with an optional arrow that
// points at a spot of the screen and bobs along its own axis. Messages are named, all read from one
// file; a caller selects a message and shows it at a target point. Show requests queue and are
// displayed one after the other, each fading in, staying until a box button closes it or the caller
// hides it, and fading out.
//
// File (element and attribute names without regard to case):
//   <HintMenu>
//     <MessageBox ../>                                    the box (the engine widget's format)
//     <DefaultProperty ButtonOk=.. CheckText=.. | CheckNameText=.. MaxLenghtText=.. ../>
//     <Text Name=.. Value=.. | NameText=.. Title=.. | NameTitle=.. .. the defaults again ../>
//     <Arrow Width=..> <Object3D NameModel=../> | <Animation3D FileAnim=.. NameAnim=../>
//                      <Move Delta=.. Speed=../> </Arrow>
//   </HintMenu>
// The arrow points along its model's -z axis; it is turned about y to point at the target.

#include "engine/gui/TextInfo.h"
#include "engine/math/Rect2.h"
#include "engine/math/Vec.h"

#include <map>
#include <string>
#include <vector>

class TiXmlElement;
namespace qelcore
{
class CRenderSystem;
}
namespace qelgame
{
class CGameCore;
class CGUIMessageBox;
class CModelAnimation3D;
class CMouseCursor;
class CStaticObject3D;
} // namespace qelgame

struct SHintMessage
{
    std::wstring text;
    std::wstring title;
    qelgame::SInitInfoKeyText textKey{};
    qelgame::SInitInfoKeyText titleKey{};
    std::wstring buttonOk, buttonCancel, buttonClose;
    std::wstring checkText;
    qelgame::SInitInfoKeyText checkKey{};
    int hasCheck = 0;
    float maxLengthText = 400.0f;
    float maxLengthTitle = 300.0f;
    int wrapText = 0;
    int wrapTitle = 0;
    std::wstring soundOpen, soundClose;
};

struct SHintRequest
{
    std::wstring soundOpen, soundClose;
    std::wstring name;
    qelmath::Vec3<float> target{};
    int withArrow = 0;
    int autoPlace = 0;
    float distance = 0.0f;
    int side = 0;
    int vertical = 0;
    // -1 new, 0 fading in, 1 shown, 2 fading out.
    int phase = -1;
    float alpha = 0.0f;
    // Alpha change per second; 0 or less: no fade.
    float fadeSpeed = 0.0f;
};

class CHintMenu
{
public:
    explicit CHintMenu(qelgame::CGameCore* core);
    virtual ~CHintMenu();
    CHintMenu(const CHintMenu&) = delete;
    CHintMenu& operator=(const CHintMenu&) = delete;

    // False (logged) when the file cannot be read, has no HintMenu root, or its box does not load.
    bool Load(const wchar_t* path);
    void Release();
    // Re-creates the device resources of the box and the arrow after a display change. 0.
    int ReInit();

    // 1 when a message of exactly that name exists (it becomes the selected name), else 0 and the
    // selected name is emptied.
    int Select(const wchar_t* name);
    // Queues the selected message at target; 0 without a box or a selected name.
    // Virtual so that tests can see the requests.
    virtual int Show(const qelmath::Vec3<float>& target, int clearQueue, int withArrow, int autoPlace, float distance,
             float fadeSpeed, int side, int vertical);
    // The box's event bits; 0x80 every frame while nothing is queued.
    // Virtual, as are Show and GetCheck, so that scene tests can answer for the window.
    virtual int Update(float dt, qelgame::CMouseCursor* cursor);
    // clearAll: empties the queue and closes the box at once. Else the front request fades out at
    // fadeSpeed (removed at once without one); nothing at all with an empty queue.
    void Hide(int clearAll, float fadeSpeed);
    void Render();

    // The box on screen in the cursor's world x and z while a request is queued; else a rectangle that
    // holds no point. Virtual so that scene tests can place it.
    virtual qelmath::Rect2<float> GetRect(int flag) const;
    // The box's check box; 0 while nothing is queued (the box keeps the last message's tick).
    virtual int GetCheck() const;
    int IsShown() const { return mShown; }
    const std::wstring& GetSelectedName() const { return mSelected.name; }

    // For tests and the debug overlay.
    int GetQueueSize() const { return static_cast<int>(mQueue.size()); }
    const SHintRequest* GetFront() const { return mQueue.empty() ? nullptr : &mQueue.front(); }
    const SHintMessage* FindMessage(const std::wstring& name) const;
    int IsArrowShown() const { return mArrowShown; }
    qelgame::CGUIMessageBox* GetBox() const { return mBox; }
    qelgame::CStaticObject3D* GetArrowModel() const { return mArrowModel; }
    float GetArrowWidth() const { return mArrowWidth; }
    float GetMoveDelta() const { return mMoveDelta; }
    float GetMoveSpeed() const { return mMoveSpeed; }
    int IsMoving() const { return mMoving; }

private:
    void ReadMessage(SHintMessage& message, const TiXmlElement* element, bool withTexts) const;
    std::wstring KeyedText(const TiXmlElement* element, const char* literal, const char* keyName,
                           qelgame::SInitInfoKeyText& key, bool* present) const;
    void LoadArrow(const TiXmlElement* arrow);
    bool ApplyMessage(SHintRequest& request);
    bool Layout(const SHintRequest& request);
    void PlaceArrow(const qelmath::Vec3<float>& point, float angle);
    void SetAlphaAll(float alpha);
    void PopFront();

    qelgame::CGameCore* mCore = nullptr;
    qelcore::CRenderSystem* mRender = nullptr;
    qelgame::CGUIMessageBox* mBox = nullptr;
    qelgame::CModelAnimation3D* mArrowAnim = nullptr;
    qelgame::CStaticObject3D* mArrowModel = nullptr;
    std::wstring mArrowAnimName;
    int mMoving = 0;
    float mMoveSpeed = 0.0f;
    float mMoveDelta = 0.0f;
    qelmath::Vec3<float> mMoveDir{};
    qelmath::Vec3<float> mMoveBase{};
    float mMovePhase = 0.0f;
    std::map<std::wstring, SHintMessage> mMessages;
    SHintMessage mDefaults;
    int mArrowShown = 0;
    int mShown = 0;
    SHintRequest mSelected;
    std::vector<SHintRequest> mQueue;
    float mArrowWidth = 0.0f;
};

extern CHintMenu* mHintMenu;
extern CHintMenu* mHintMenu2;
extern CHintMenu* mHintMenu3;
