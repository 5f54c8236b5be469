/*
 * Reads named messages, one message box and an optional arrow from an XML file, then shows queued
 * requests one at a time. Select stores a name, Show copies it with its placement into the queue,
 * and Update drives the front request through its phases: -1 fills and places the box, 0 raises
 * the alpha, 1 passes input to the box, 2 lowers the alpha and removes the request. The requests
 * share a single box and arrow, so a waiting request touches neither until it reaches the front.
 * Load must succeed before Select can find a message.
 */
#include "src/interface/HintMenu.h"

#include "engine/core/GameCore.h"
#include "engine/gui/GUIMessageBox.h"
#include "engine/gui/GUIXml.h"
#include "engine/gui/TextManager.h"
#include "engine/objects/ModelAnimation3D.h"
#include "engine/objects/ModelAnimationManager.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/render/RenderSystem.h"
#include "engine/xml/TiXmlDocument.h"
#include "engine/xml/TiXmlElement.h"
#include "src/interface/InterfaceSound.h"
#include "src/interface/KeyText.h"
#include "src/shell/GameLog.h"

#include <algorithm>
#include <cmath>
#include <numbers>

CHintMenu* mHintMenu = nullptr;
CHintMenu* mHintMenu2 = nullptr;
CHintMenu* mHintMenu3 = nullptr;

namespace
{
using Vec3 = qelmath::Vec3<float>;
constexpr float kPi = std::numbers::pi_v<float>;

// The arrow's angle by side (0, 1, 2) and vertical (0, 4, 8); side 1 with vertical 4 has no arrow.
struct SArrowAngle
{
    // A separate flag is needed because 0 is a real angle, used by side 1 with vertical 8.
    bool drawn;
    float angle;
};
// Rows go by SideIndex and columns by VerticalIndex: side 2 with vertical 0 reads row 2, column 0,
// which is 3 * kPi / 4.
constexpr SArrowAngle kArrowAngles[3][3] = {
    {{true, -3 * kPi / 4}, {true, -kPi / 2}, {true, -kPi / 4}},
    {{true, -kPi}, {false, 0.0f}, {true, 0.0f}},
    {{true, 3 * kPi / 4}, {true, kPi / 2}, {true, kPi / 4}},
};

// Any side other than 0 or 1 counts as 2, so the result is a valid table index for every input.
int SideIndex(int side)
{
    return side == 0 ? 0 : side == 1 ? 1 : 2;
}

// Maps 0 and 4 to the first two columns and every other value, 8 included, to the last.
int VerticalIndex(int vertical)
{
    return vertical == 0 ? 0 : vertical == 4 ? 1 : 2;
}

// The box's offset from its target without an arrow: away from the side it is anchored on.
Vec3 OffsetDirection(int side, int vertical)
{
    // Side 0 with vertical 0 gives (-1, 0, 1), scaled to about (-0.71, 0, 0.71). Layout subtracts
    // this times the distance, so a distance of 100 moves the box about 71 towards +x and 71
    // towards -z.
    static constexpr float kX[3] = {-1.0f, 0.0f, 1.0f};
    static constexpr float kZ[3] = {1.0f, 0.0f, -1.0f};
    const Vec3 v{kX[SideIndex(side)], 0.0f, kZ[VerticalIndex(vertical)]};
    const float length = std::sqrt(v.x * v.x + v.z * v.z);
    // Side 1 with vertical 4 gives the zero vector, which is returned undivided and so means no
    // offset.
    return length > 0.0f ? v / length : v;
}

std::wstring Attr(const TiXmlElement* e, const char* name, bool* present = nullptr)
{
    const bool has = qelgame::XmlHas(e, name);
    if (present)
        *present = has;
    return has ? qelgame::XmlText(e, name) : std::wstring();
}

// The extent along z, the axis the arrow model points along, so for the arrow this is its length.
// An empty box counts as 0.
float AbsHeight(const qelmath::AABBox3<float>& box)
{
    return box.IsEmpty() ? 0.0f : std::fabs(box.max.z - box.min.z);
}
} // namespace

// A null core is accepted: the renderer is then null too, and Layout falls back to a 1024 by 768
// screen.
CHintMenu::CHintMenu(qelgame::CGameCore* core) : mCore(core), mRender(core ? core->GetRender() : nullptr) {}

CHintMenu::~CHintMenu()
{
    Release();
}

// Frees the box and the arrow, which this class owns, and resets what a file had set. Load calls
// it first, so neither old defaults nor queued requests carry over into a newly read file.
void CHintMenu::Release()
{
    delete mBox;
    mBox = nullptr;
    delete mArrowModel;
    mArrowModel = nullptr;
    delete mArrowAnim;
    mArrowAnim = nullptr;
    mArrowAnimName.clear();
    mMessages.clear();
    mDefaults = SHintMessage{};
    mArrowShown = mShown = 0;
    mSelected.name.clear();
    mSelected.alpha = 0.0f;
    mSelected.phase = 0;
    mQueue.clear();
    mMoving = 0;
    mMoveSpeed = mMoveDelta = mMovePhase = mArrowWidth = 0.0f;
    mMoveDir = mMoveBase = Vec3{};
}

// The literal attribute wins over the key attribute. present tells a missing attribute from an
// empty one, so callers can keep an inherited value in the first case and overwrite it in the
// second; it must not be null.
std::wstring CHintMenu::KeyedText(const TiXmlElement* element, const char* literal, const char* keyName,
                                  qelgame::SInitInfoKeyText& key, bool* present) const
{
    bool hasLiteral = false;
    std::wstring text = Attr(element, literal, &hasLiteral);
    if (hasLiteral)
    {
        *present = true;
        return text;
    }
    *present = qelgame::XmlHas(element, keyName);
    if (!*present)
        return {};
    // The box supplies the default key text, so it has to be loaded before any message that names
    // its text by key.
    ReadKeyTextAttribute(key, element, mBox ? mBox->GetDefaultKeyText() : L"", keyName);
    if (key.key[0] == 0 || !mCore || !mCore->GetTextManager())
        return {};
    // The text is looked up once, while the file is read, and kept as a plain string in the
    // message.
    return mCore->GetTextManager()->GetText(key);
}

// Overwrites just the fields whose attributes are present, so whatever m held before acts as the
// default. For the shared defaults withTexts is false, and Value and Title are ignored.
void CHintMenu::ReadMessage(SHintMessage& m, const TiXmlElement* e, bool withTexts) const
{
    bool present = false;
    if (withTexts)
    {
        std::wstring text = KeyedText(e, "Value", "NameText", m.textKey, &present);
        if (present)
            m.text = std::move(text);
        std::wstring title = KeyedText(e, "Title", "NameTitle", m.titleKey, &present);
        if (present)
            m.title = std::move(title);
    }
    for (auto [name, field] : {std::pair{"ButtonOk", &m.buttonOk}, std::pair{"ButtonCancel", &m.buttonCancel},
                               std::pair{"ButtonClose", &m.buttonClose}, std::pair{"SoundOpen", &m.soundOpen},
                               std::pair{"SoundClose", &m.soundClose}})
    {
        // A test for presence, not for content: an empty attribute in a message clears the value
        // taken from the defaults.
        if (qelgame::XmlHas(e, name))
            *field = qelgame::XmlText(e, name);
    }
    std::wstring check = KeyedText(e, "CheckText", "CheckNameText", m.checkKey, &present);
    if (present)
    {
        // A check box named by an empty key still has its box: only the label is empty.
        m.checkText = std::move(check);
        m.hasCheck = 1;
    }
    // The current value is passed as the fallback: with 500 in DefaultProperty, a message without
    // the attribute keeps 500 instead of the built-in 400.
    m.maxLengthText = qelgame::XmlFloat(e, "MaxLenghtText", m.maxLengthText);
    m.maxLengthTitle = qelgame::XmlFloat(e, "MaxLenghtTitle", m.maxLengthTitle);
    m.wrapText = qelgame::XmlInt(e, "PerenosText", m.wrapText);
    m.wrapTitle = qelgame::XmlInt(e, "PerenosTitle", m.wrapTitle);
}

// Creates at most one kind of arrow, and Object3D goes before Animation3D. Needs mBox, whose
// default model file is used for the still model. An arrow that fails to load is dropped, and the
// hints then work without one.
void CHintMenu::LoadArrow(const TiXmlElement* arrow)
{
    if (const TiXmlElement* object = arrow->FirstChildElementUpper("Object3D"))
    {
        auto* model = new qelgame::CStaticObject3D(mCore);
        const std::wstring name = Attr(object, "NameModel");
        if (model->LoadModel(mBox->GetDefaultFileModel().c_str(), name.c_str(), 11, nullptr))
        {
            model->SetRender2D(0);
            mArrowWidth = AbsHeight(model->GetAABBox(1));
            mArrowModel = model;
        }
        else
            delete model;
    }
    else if (const TiXmlElement* anim = arrow->FirstChildElementUpper("Animation3D"))
    {
        if (qelgame::XmlHas(anim, "FileAnim") && mCore && mCore->GetAnimModelManager())
            mCore->GetAnimModelManager()->Load(Attr(anim, "FileAnim").c_str());
        if (qelgame::XmlHas(anim, "NameAnim"))
        {
            mArrowAnimName = Attr(anim, "NameAnim");
            auto* animation = new qelgame::CModelAnimation3D(mCore);
            if (animation->LoadAnimation(mArrowAnimName.c_str(), 3, nullptr) >= 0)
            {
                mArrowWidth = AbsHeight(animation->GetAABBox(1));
                animation->SetAllSmooth(false);
                mArrowAnim = animation;
            }
            else
                delete animation;
        }
    }
    // An explicit Width replaces the measured length. Layout uses it as the gap between the target
    // and the box.
    mArrowWidth = qelgame::XmlFloat(arrow, "Width", mArrowWidth);
    if (const TiXmlElement* move = arrow->FirstChildElementUpper("Move"))
    {
        mMoveDelta = qelgame::XmlFloat(move, "Delta", mMoveDelta);
        // With a zero Delta the arrow stands still, and Speed is not read.
        if (mMoveDelta != 0.0f)
        {
            mMoving = 1;
            mMoveSpeed = qelgame::XmlFloat(move, "Speed", 0.0f);
        }
    }
}

bool CHintMenu::Load(const wchar_t* path)
{
    // Read also without an engine core (the shell's tests run without one): the box then draws nothing.
    Release();
    TiXmlDocument doc(path ? path : L"");
    if (!doc.LoadFile())
    {
        GAME_LOG_ERROR(L"Load info hint menu for xml %s", path ? path : L"");
        return false;
    }
    TiXmlElement* root = doc.RootElement();
    if (!root || qelcore::StrICmpAscii(root->Value(), "HintMenu") != 0)
        return false;
    TiXmlElement* boxElement = root->FirstChildElementUpper("MessageBox");
    if (!boxElement)
    {
        GAME_LOG_ERROR(L"No find teg <MessageBox> for xml hint menu");
        return false;
    }
    auto* box = new qelgame::CGUIMessageBox(mCore);
    if (box->Load(boxElement, 3, nullptr) < 0)
    {
        delete box;
        GAME_LOG_ERROR(L"Load message box for hint menu.");
        return false;
    }
    box->CloseBox();
    // Set before the messages and the arrow are read, because KeyedText and LoadArrow both use it.
    // Until here the box is a local, so a failed load leaves mBox null.
    mBox = box;

    if (const TiXmlElement* defaults = root->FirstChildElementUpper("DefaultProperty"))
        ReadMessage(mDefaults, defaults, false);
    for (const TiXmlElement* e = root->IterateChildrenElementUpper("Text", nullptr); e;
         e = root->IterateChildrenElementUpper("Text", e))
    {
        if (!qelgame::XmlHas(e, "Name"))
            continue;
        const std::wstring name = Attr(e, "Name");
        if (mMessages.count(name))
            continue; // the first message of a name wins
        // Each message starts as a copy of the defaults, so DefaultProperty applies to all
        // messages wherever it stands in the file.
        SHintMessage message = mDefaults;
        message.text.clear();
        message.title.clear();
        message.textKey = message.titleKey = qelgame::SInitInfoKeyText{};
        ReadMessage(message, e, true);
        mMessages.emplace(name, std::move(message));
    }
    if (const TiXmlElement* arrow = root->FirstChildElementUpper("Arrow"))
        LoadArrow(arrow);
    return true;
}

int CHintMenu::ReInit()
{
    if (mBox)
        mBox->ReInit();
    if (mArrowModel)
        mArrowModel->ReInit();
    if (mArrowAnim)
        mArrowAnim->ReInit();
    return 0;
}

const SHintMessage* CHintMenu::FindMessage(const std::wstring& name) const
{
    const auto it = mMessages.find(name);
    return it == mMessages.end() ? nullptr : &it->second;
}

// The null test comes before the lookup because a wstring cannot be built from a null pointer. The
// selection lasts after Show, so one Select can serve several Show calls.
int CHintMenu::Select(const wchar_t* name)
{
    mSelected.name.clear();
    if (!name || !FindMessage(name))
        return 0;
    mSelected.name = name;
    return 1;
}

int CHintMenu::Show(const Vec3& target, int clearQueue, int withArrow, int autoPlace, float distance,
                    float fadeSpeed, int side, int vertical)
{
    if (!mBox || mSelected.name.empty())
        return 0;
    PlayInterfaceSound(mCore, L"I_Poyavlenie_hinta");
    if (clearQueue)
        mQueue.clear();
    mSelected.target = target;
    mSelected.withArrow = withArrow;
    mSelected.autoPlace = autoPlace;
    mSelected.distance = distance;
    mSelected.fadeSpeed = fadeSpeed;
    mSelected.side = side;
    mSelected.vertical = vertical;
    // mSelected is reused between calls, so the phase and alpha are reset before it is copied into
    // the queue.
    mSelected.phase = -1;
    mSelected.alpha = 0.0f;
    mQueue.push_back(mSelected);
    // Starts the request at once if it is at the front, so the box is placed before Show returns.
    // With a zero dt, a fade already running for an earlier request does not advance.
    Update(0.0f, nullptr);
    return 1;
}

void CHintMenu::SetAlphaAll(float alpha)
{
    if (mBox)
        mBox->SetAlpha(alpha);
    if (mArrowAnim && !mArrowAnimName.empty())
        mArrowAnim->SetAlpha(mArrowAnimName.c_str(), alpha);
    if (mArrowModel)
        mArrowModel->SetAlpha(alpha);
}

// Erasing shifts the remaining requests, so references to queue elements must not be used
// afterwards.
void CHintMenu::PopFront()
{
    if (!mQueue.empty())
        mQueue.erase(mQueue.begin());
}

// Fills the shared box from the message. The sounds are copied into the request so that Update can
// play them without another lookup; they are cleared first, so a failed lookup leaves none behind.
bool CHintMenu::ApplyMessage(SHintRequest& request)
{
    request.soundOpen.clear();
    request.soundClose.clear();
    const SHintMessage* m = FindMessage(request.name);
    if (!m || !mBox)
        return false;
    mBox->Clear();
    mBox->SetText3D(m->text, m->wrapText, L"", m->maxLengthText);
    mBox->SetTitle3D(m->title, m->wrapTitle, L"", m->maxLengthTitle);
    mBox->SetButtonProperty(m->buttonOk, m->buttonCancel, m->buttonClose);
    mBox->SetCheckProperty(m->hasCheck, m->checkText);
    request.soundOpen = m->soundOpen;
    request.soundClose = m->soundClose;
    return true;
}

// Puts the arrow's origin at point, turns it and works out mMoveDir, which Layout then uses to set
// the box behind the arrow. One of the two arrow objects must exist.
void CHintMenu::PlaceArrow(const Vec3& point, float angle)
{
    qelgame::CBaseGeometryObject* arrow = mArrowModel
                                              ? static_cast<qelgame::CBaseGeometryObject*>(mArrowModel)
                                              : static_cast<qelgame::CBaseGeometryObject*>(mArrowAnim);
    arrow->SetPosition3D(point);
    arrow->SetAngleAxisY(angle);
    if (!mArrowModel)
        mArrowAnim->PlayLoop(mArrowAnimName.c_str(), 1, 0, 0.0f);
    // The model points along its -z axis, which the turn carries to -(direction x up).
    Vec3 dir = -arrow->GetDirection3D().Cross(arrow->GetUp3D());
    const float length = dir.Length();
    mMoveDir = length > 0.0f ? dir / length : dir;
    // The far end of the bobbing path, one full delta behind the target point.
    mMoveBase = point - mMoveDir * mMoveDelta;
}

// Chooses where the box and arrow go for one request. The shown flags are cleared first, so an
// arrow from the previous request does not remain.
bool CHintMenu::Layout(const SHintRequest& r)
{
    mMovePhase = 0.0f;
    mShown = mArrowShown = 0;
    if (!mBox)
        return false;
    const float W = mRender ? mRender->Get2DWidth() : 1024.0f;
    const float H = mRender ? mRender->Get2DHeight() : 768.0f;
    const bool hasArrow = mArrowModel || mArrowAnim;
    int side = r.side;
    int vertical = r.vertical;
    Vec3 anchor = r.target;
    if (r.autoPlace)
    {
        // Sets the centred anchoring before measuring. The zero-distance branch below relies on
        // it, as it does not call VisibleBox again.
        mBox->VisibleBox(1, 4);
        const qelmath::Vec2<float> size = mBox->GetRectRender3D(0);
        const float BW = size.x, BH = size.y;
        Vec3 p = r.target;
        // A target off the screen is pulled to its edge: with a width of 1024, x = 700 becomes
        // 512.
        p.x = std::clamp(p.x, -W / 2, W / 2);
        p.z = std::clamp(p.z, -H / 2, H / 2);
        // Picks the side by the half of the screen the target is in: x = 200 gives side 2, x = 0
        // or less gives side 0. Side 1 is set only once vertical is 0 or 8. reach is the gap taken
        // by the arrow or the distance.
        auto choose = [&](float reach)
        {
            side = p.x > 0 ? 2 : 0;
            if (BH + reach > H + std::fabs(p.z))
                vertical = 4;
            else
            {
                vertical = p.z >= 0 ? 0 : 8;
                if (BW + reach > W + std::fabs(p.x))
                    side = 1;
            }
        };
        if (r.withArrow && hasArrow)
        {
            choose(mArrowWidth);
            const SArrowAngle a = kArrowAngles[SideIndex(side)][VerticalIndex(vertical)];
            if (a.drawn)
            {
                PlaceArrow(p, a.angle);
                mArrowShown = 1;
                // PlaceArrow must have run, since it sets mMoveDir. With an arrow length of 60 the
                // box is anchored 60 behind the arrow's point.
                anchor = p - mMoveDir * mArrowWidth;
            }
            else
                anchor = r.target;
            mBox->SetPosition3D(anchor);
            mBox->VisibleBox(side, vertical);
        }
        else if (r.distance == 0.0f)
        {
            // Nudged so that the box keeps inside the visible area; it stays centred on its anchor.
            p.x = std::clamp(p.x, -W / 2 + BW / 2, std::max(-W / 2 + BW / 2, W / 2 - BW / 2));
            // The std::max keeps the upper bound from dropping below the lower one, which
            // std::clamp does not allow. With H = 768 a box 200 high may centre between -284 and
            // 284; one 900 high would give 66 and -66, so both bounds become 66.
            p.z = std::clamp(p.z, -H / 2 + BH / 2, std::max(-H / 2 + BH / 2, H / 2 - BH / 2));
            mBox->SetPosition3D(p);
        }
        else
        {
            choose(r.distance);
            mBox->SetPosition3D(p - OffsetDirection(side, vertical) * r.distance);
            mBox->VisibleBox(side, vertical);
        }
    }
    else
    {
        SArrowAngle a = kArrowAngles[SideIndex(side)][VerticalIndex(vertical)];
        // VerticalIndex sends an unknown vertical such as 5 to the last column, which has an
        // arrow. On side 1 this check refuses it, so only 0 and 8 draw one there.
        if (side == 1 && vertical != 0 && vertical != 8)
            a.drawn = false;
        // When an arrow is asked for and exists, the distance is ignored: the arrow's length sets
        // the gap, and without a drawn arrow the box sits on the target itself.
        if (r.withArrow && hasArrow)
        {
            if (a.drawn)
            {
                PlaceArrow(r.target, a.angle);
                mArrowShown = 1;
                anchor = r.target - mMoveDir * mArrowWidth;
            }
        }
        else if (r.distance != 0.0f)
            anchor = r.target - OffsetDirection(side, vertical) * r.distance;
        mBox->SetPosition3D(anchor);
        mBox->VisibleBox(side, vertical);
    }
    mShown = 1;
    return true;
}

int CHintMenu::Update(float dt, qelgame::CMouseCursor* cursor)
{
    if (mQueue.empty())
    {
        mShown = mArrowShown = 0;
        return 0x80;
    }
    // A reference into the queue, so each path that calls PopFront returns straight afterwards.
    SHintRequest& front = mQueue.front();
    if (front.phase == -1)
    {
        // A request that cannot be filled or placed is dropped, and the next one gets its turn on
        // the following call.
        if (!ApplyMessage(front) || !Layout(front))
        {
            PopFront();
            return 0;
        }
        if (!front.soundOpen.empty())
            PlayInterfaceSound(mCore, front.soundOpen.c_str());
        if (front.fadeSpeed <= 0.0f)
        {
            front.phase = 1;
            front.alpha = 1.0f;
        }
        else
        {
            front.phase = 0;
            front.alpha = 0.0f;
        }
        SetAlphaAll(front.alpha);
        return 0;
    }
    // Fading in at speed 2 with dt 0.1 adds 0.2 a call. The box takes no input meanwhile, but the
    // call that reaches 1 goes on to update it.
    if (front.phase == 0)
    {
        front.alpha += dt * front.fadeSpeed;
        if (front.alpha >= 1.0f)
        {
            front.alpha = 1.0f;
            front.phase = 1;
        }
        SetAlphaAll(front.alpha);
    }
    else if (front.phase == 2)
    {
        front.alpha -= dt * front.fadeSpeed;
        if (front.alpha <= 0.0f)
        {
            SetAlphaAll(0.0f);
            PopFront();
            return 0;
        }
        SetAlphaAll(front.alpha);
    }
    if (!mShown)
        return 0;
    // Runs while fading in and while shown. In a fade-out mShown is 0, so the arrow stays where it
    // was.
    if (mArrowShown)
    {
        if (mArrowAnim)
            mArrowAnim->Update(dt, nullptr);
        if (mMoving)
        {
            // The phase counts whole cycles, so the speed is in cycles per unit of dt. Taking off
            // 1 causes no jump because the sine repeats there. With a delta of 20, phase 0 puts
            // the arrow 10 behind the target, 0.25 on it and 0.75 a full 20 behind, so it does not
            // pass the target.
            mMovePhase += mMoveSpeed * dt;
            if (mMovePhase > 1.0f)
                mMovePhase -= 1.0f;
            const Vec3 p =
                mMoveBase + mMoveDir * (mMoveDelta * (1.0f + std::sin(2.0f * kPi * mMovePhase)) / 2.0f);
            if (mArrowModel)
                mArrowModel->SetPosition3D(p);
            if (mArrowAnim)
                mArrowAnim->SetPosition3D(p);
        }
    }
    if (front.phase != 1)
        return 0;
    const int result = mBox->UpdateBox(dt, cursor);
    // Bit 0x80 means the box has closed. The bit still goes back to the caller, while a request
    // with a fade speed stays queued in phase 2 until its alpha reaches 0.
    if (result & 0x80)
    {
        mShown = 0;
        if (!front.soundClose.empty())
            PlayInterfaceSound(mCore, front.soundClose.c_str());
        if (front.fadeSpeed > 0.0f)
            front.phase = 2;
    }
    return result;
}

void CHintMenu::Hide(int clearAll, float fadeSpeed)
{
    if (clearAll)
    {
        mQueue.clear();
        if (mBox)
            mBox->CloseBox();
    }
    else
    {
        if (mQueue.empty())
            return;
        if (fadeSpeed > 0.0f)
        {
            // The fade starts from the current alpha and replaces the request's own speed: hidden
            // at alpha 0.5 with speed 1, it is gone after 0.5 of dt.
            mQueue.front().phase = 2;
            mQueue.front().fadeSpeed = fadeSpeed;
        }
        else
        {
            PopFront();
            if (mBox)
                mBox->CloseBox();
        }
    }
    // Stops input to the box at once, even when a fade-out follows.
    mShown = 0;
}

void CHintMenu::Render()
{
    if (mQueue.empty() || !mBox)
        return;
    // mShown is already 0 during a fade-out, so phase 2 needs its own way to be drawn. A request
    // still in phase -1 draws nothing.
    if (mShown)
        mBox->Render();
    else if (mQueue.front().phase == 2)
        mBox->RenderAlways();
    else
        return;
    // mArrowShown outlives mShown, which lets the arrow fade out together with the box.
    if (mArrowShown)
    {
        if (mArrowModel)
            mArrowModel->Render();
        if (mArrowAnim)
            mArrowAnim->Render();
    }
}

// Depends on the queue and not on mShown, so a box that is fading out still reports its rectangle.
qelmath::Rect2<float> CHintMenu::GetRect(int flag) const
{
    if (!mQueue.empty() && mBox)
        return mBox->GetRectRender2D(flag, 1);
    return qelmath::Rect2<float>::FromCorners(1, 1, 0, 0);
}

// Stays readable during a fade-out. Read it before the last request leaves the queue, after which
// the answer is 0.
int CHintMenu::GetCheck() const
{
    return mBox && !mQueue.empty() ? mBox->GetCheck() : 0;
}
