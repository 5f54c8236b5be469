// The built-in handling of a click on a task object, by its kind: found, taken into the hand, used
// with the item in hand, or collected piece by piece. Before any effect the episode is given the
// removal name ("del_<kind>_<name>", for a piece also "del_<kind>_<name>_kus" and "del_" + the hit
// model through the scene); an answer of 0 vetoes and leaves the object as it was.
//
// The removal actions may change anything the scene holds, so nothing found before them is trusted
// after them: the entry is re-read by index and a piece is looked up again in the pieces in play.

#include "engine/objects/BaseGeometryObject.h"
#include "engine/objects/TriangleObject3D.h"
#include "engine/particles/BaseParamInitEmiter.h"
#include "engine/particles/ParticleSystem.h"
#include "src/interface/GamePanel.h"
#include "src/logic/BaseEpisod.h"
#include "src/playerdata/UserProfile.h"
#include "src/scenes/BaseBack.h"
#include "src/shell/GameLog.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>

namespace
{
// What must hold before a kind's removal names are asked.
enum class EKindPre
{
    // A panel and an empty hand.
    PanelEmptyHand,
    // A panel; the hand is not looked at.
    Panel,
    // The item in hand is this object.
    ItemIsObject,
};

// Capacity of a rule's step array. The longest rule, spush, fills seven slots; a rule listing more
// than eight steps would not compile. The slots a rule leaves unfilled still hold a valid-looking
// zero enumerator, so a reader of the array must stop at StepCount.
constexpr int kMaxSteps = 8;

// Kind "find" with name "key" gives "del_find_key". Callers add L"_kus" themselves when they ask
// about a single piece.
std::wstring RemovalName(const std::wstring& kind, const std::wstring& name)
{
    return L"del_" + kind + L"_" + name;
}

// Without a panel the answer is false, so a missing panel refuses a click just as an occupied hand
// does.
bool PanelHandEmpty()
{
    return mGamePanel && mGamePanel->IsHandEmpty();
}

// A missing panel gives an empty string, which the push rules read as an empty hand.
std::wstring ItemInHand()
{
    return mGamePanel ? mGamePanel->GetPredmetInHand() : std::wstring();
}
} // namespace

// With no episode the answer is 1, so the lack of an episode does not veto a removal.
int CBaseBack::RunEpisodAction(const std::wstring& name, int runType, const SActionLine* query, int mask)
{
    return mEpisode ? mEpisode->RunAction(name.c_str(), runType, query, mask) : 1;
}

// Hides the entry and closes it to picking. The scene's Unset calls run first, and the entry
// reference is taken only after them and after the index check, so no reference is held across
// those calls.
void CBaseBack::TakeEntry(int index)
{
    UnsetObjectVisible(index);
    UnsetObjectTriVisible(index);
    UnsetObjectPickState(index);
    if (!IsEntryIndex(index))
        return;
    SBackObject& entry = mObjects[index];
    entry.Visible = 0;
    entry.TriVisible = 0;
    entry.PickState = 3;
    SetObjectPickState(index, 3);
}

// Carries out one entry of a kind's step list. The index is tested on each call because an earlier
// step of the same list may have changed the scene. The piece number matters only to the
// FoundPiece steps and LeavePlay; ClickSimple passes 0.
void CBaseBack::RunKindStep(EKindStep step, int index, const std::wstring& kind, const std::wstring& name,
                            int piece)
{
    if (!IsEntryIndex(index))
        return;
    switch (step)
    {
    case EKindStep::MarkDeleted:
        if (mEpisode)
            mEpisode->MarkSimpleDeleted(kind, name);
        break;
    // Records the object under "sfind" whatever kind was passed in. The spush rule needs this
    // beside MarkDeleted, because the same name is then marked under both kinds.
    case EKindStep::MarkSfindDeleted:
        if (mEpisode)
            mEpisode->MarkSimpleDeleted(L"sfind", name);
        break;
    case EKindStep::StoreCount:
        if (mEpisode)
            mEpisode->StorePredmetCount(name);
        break;
    case EKindStep::Taken:
        TakeEntry(index);
        break;
    case EKindStep::RemoveSparkle:
        RemoveSparkle(index, 0);
        break;
    case EKindStep::StopGlow:
        StopGlow(index);
        break;
    case EKindStep::RegionEnd:
        DecOwnRegionEnd();
        break;
    case EKindStep::ClickSound:
        if (mSoundManager)
            PlaySound(L"I_Klik_po_iskomomu_obektu", 1.0f, 0.0f, 1);
        break;
    // Clears only the two visibility fields. Unlike TakeEntry it leaves the pick state alone and
    // goes through none of the scene's setters, and the sfind rule that uses it has no MarkDeleted
    // step either.
    case EKindStep::HideUnsaved:
        mObjects[index].Visible = 0;
        mObjects[index].TriVisible = 0;
        break;
    // The panel is given the render object to carry, or the triangle object when there is no
    // render object. With neither, a null pointer is passed along with the name.
    case EKindStep::TakeIntoHand:
        if (mGamePanel)
        {
            SBackObject& entry = mObjects[index];
            qelgame::CBaseGeometryObject* carried = entry.RenderObject;
            if (!carried)
                carried = entry.TriangleObject;
            mGamePanel->TakePredmet(name, carried);
        }
        break;
    case EKindStep::ReleaseItem:
        if (mGamePanel)
            mGamePanel->ReleasePredmet(2);
        break;
    // The opposite of Taken in what is seen: the object appears, its triangle goes, and pick state
    // 3 ends picking. The setters are called before the reference is taken, and the fields are
    // then written directly.
    case EKindStep::PushUsed:
    {
        SetObjectVisible(index, 1);
        SetObjectTriVisible(index, 0);
        SBackObject& entry = mObjects[index];
        entry.Visible = 1;
        entry.TriVisible = 0;
        entry.PickState = 3;
        SetObjectPickState(index, 3);
        break;
    }
    case EKindStep::FoundPiece:
        if (mEpisode)
            mEpisode->OnFoundObject(kind, name, piece, mObjects[index].RenderObject);
        break;
    case EKindStep::FoundPieceNoObject:
        if (mEpisode)
            mEpisode->OnFoundObject(kind, name, piece, nullptr);
        break;
    // Both the entry index and the piece number must match before a piece is erased. An unknown
    // object or a piece already gone leaves the list untouched.
    case EKindStep::LeavePlay:
    {
        ComplexGroups::value_type* group = nullptr;
        SComplexObjectInfo* record = nullptr;
        if (!FindComplexByName(kind.c_str(), name.c_str(), group, record))
            break;
        for (std::size_t i = 0; i < record->KusokInPlay.size(); ++i)
        {
            const SKusokInfo& k = record->KusokInPlay[i];
            if (k.ind == index && k.num == piece)
            {
                // The erase invalidates the reference k, so the loop has to be left at once; the
                // break that follows leaves the loop, not the switch.
                record->KusokInPlay.erase(record->KusokInPlay.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
        break;
    }
    case EKindStep::OverlayParticle:
        StartOverlayParticle(index, 0, 0);
        break;
    }
}

// Finds the rule for the kind, checks its precondition, asks the removal names, then runs the
// steps. The result is 2 only when a removal action vetoes; 0 covers an unknown kind, an unmet
// precondition and a completed click alike.
int CBaseBack::ClickSimple(int index, const wchar_t* kindText, const wchar_t* nameText)
{
    using S = EKindStep;
    struct SRule
    {
        std::wstring_view Kind;
        EKindPre Pre;
        int StepCount;
        std::array<EKindStep, kMaxSteps> Steps;
    };
    // Steps run in the order listed, and the count before each list must match its length: too
    // small a count silently drops the last steps, too large a one runs unfilled slots. Of these
    // kinds only hog accepts a click with an item still in hand.
    static const std::array<SRule, 11> kRules = {{
        {L"find",
         EKindPre::PanelEmptyHand,
         6,
         {S::MarkDeleted, S::StoreCount, S::Taken, S::RemoveSparkle, S::RegionEnd, S::ClickSound}},
        {L"sfind",
         EKindPre::PanelEmptyHand,
         4,
         {S::HideUnsaved, S::ClickSound, S::TakeIntoHand, S::RemoveSparkle}},
        {L"free", EKindPre::PanelEmptyHand, 4, {S::MarkDeleted, S::RegionEnd, S::Taken, S::ClickSound}},
        {L"push",
         EKindPre::ItemIsObject,
         6,
         {S::MarkDeleted, S::ReleaseItem, S::PushUsed, S::StopGlow, S::RemoveSparkle, S::RegionEnd}},
        {L"spush",
         EKindPre::ItemIsObject,
         7,
         {S::MarkSfindDeleted, S::MarkDeleted, S::ReleaseItem, S::PushUsed, S::StopGlow, S::RemoveSparkle,
          S::RegionEnd}},
        {L"hpush",
         EKindPre::ItemIsObject,
         6,
         {S::MarkDeleted, S::ReleaseItem, S::PushUsed, S::StopGlow, S::RemoveSparkle, S::RegionEnd}},
        {L"mouse", EKindPre::PanelEmptyHand, 4, {S::MarkDeleted, S::Taken, S::RemoveSparkle, S::RegionEnd}},
        {L"hog", EKindPre::Panel, 4, {S::MarkDeleted, S::Taken, S::RemoveSparkle, S::RegionEnd}},
        {L"click", EKindPre::PanelEmptyHand, 2, {S::MarkDeleted, S::Taken}},
        {L"morph", EKindPre::PanelEmptyHand, 2, {S::MarkDeleted, S::Taken}},
        {L"lupa", EKindPre::PanelEmptyHand, 2, {S::MarkDeleted, S::Taken}},
    }};

    if (!kindText || !nameText)
        return 0;
    const std::wstring kind(kindText);
    const std::wstring name(nameText);
    const SRule* rule = nullptr;
    // The kinds in the table are distinct, so scanning to the end finds the same rule as stopping
    // at the match. Were a kind listed twice, the later rule would win.
    for (const SRule& r : kRules)
    {
        if (r.Kind == kind)
            rule = &r;
    }
    if (!rule)
        return 0;

    // Preconditions come before the removal names, so a click refused here has run no episode
    // action.
    switch (rule->Pre)
    {
    case EKindPre::PanelEmptyHand:
        if (!PanelHandEmpty())
            return 0;
        break;
    case EKindPre::Panel:
        if (!mGamePanel)
            return 0;
        break;
    case EKindPre::ItemIsObject:
    {
        const std::wstring held = ItemInHand();
        if (held != name)
        {
            // A wrong item asks for the general tips after the input step; an empty hand gets the
            // item's own hint at once.
            if (!held.empty())
                mTipsRequest = 1;
            else
                ShowPredmetTips(name.c_str());
            return 0;
        }
        // The right item is in hand, so a tips request left by an earlier wrong attempt is
        // dropped.
        mTipsRequest = 0;
        break;
    }
    }

    if (!RunEpisodAction(RemovalName(kind, name), ACTION_RUN_NORMAL, nullptr, -1))
        return 2;
    // A spush click asks for a second name once the first has passed: for "key", "del_spush_key"
    // and then "del_sfind_key". Either veto ends the click before the first step.
    if (kind == L"spush" && !RunEpisodAction(RemovalName(L"sfind", name), ACTION_RUN_NORMAL, nullptr, -1))
        return 2;
    for (int i = 0; i < rule->StepCount; ++i)
        RunKindStep(rule->Steps[static_cast<std::size_t>(i)], index, kind, name, 0);
    return 0;
}

// Handles one piece of a multi-piece object. Hog kinds and push collect the piece; find goes only
// as far as the check that the piece is in play. As in ClickSimple, 2 means a veto and 0 any other
// outcome.
int CBaseBack::ClickComplex(int index, const wchar_t* kindText, const wchar_t* nameText)
{
    using S = EKindStep;
    if (!kindText || !nameText || !IsEntryIndex(index))
        return 0;
    const std::wstring kind(kindText);
    const std::wstring name(nameText);
    const bool hog = IsHogListKind(kind);
    const bool push = kind == L"push";
    if (!hog && !push && kind != L"find")
        return 0;

    // The piece number of the entry among the pieces in play; -1 when it is not there.
    const auto pieceInPlay = [this, index]
    {
        ComplexGroups::value_type* group = nullptr;
        SComplexObjectInfo* record = nullptr;
        SKusokInfo* piece = nullptr;
        return FindComplexPieceByIndex(index, group, record, piece) ? piece->num : -1;
    };

    if (push)
    {
        const std::wstring held = ItemInHand();
        if (held != name)
        {
            if (!held.empty())
            {
                mTipsRequest = 1;
                return 0;
            }
            // With an empty hand the piece's own text is preferred. A piece not in play, a failed
            // lookup and an empty text all end in the same fallback, the tips of the item.
            std::wstring text;
            const int num = pieceInPlay();
            if (num < 0 || !mCurrentProfile.LogicInfo.GetKusokText(kind, name, num, text))
                text.clear();
            if (text.empty())
                ShowPredmetTips(name.c_str());
            else
                ShowTips(text.c_str());
            return 0;
        }
        mTipsRequest = 0;
    }
    else if (!PanelHandEmpty())
        return 0;

    // For push a piece that is no longer in play is an ordinary case and ends quietly; for the
    // other kinds it is logged as an error.
    int num = pieceInPlay();
    if (num < 0)
    {
        if (!push)
            GAME_LOG_ERROR(L"No find comlex kusok pref = %s name = %s ind_obj = %i", kind.c_str(),
                           name.c_str(), index);
        return 0;
    }
    if (!hog && !push)
        return 0;

    // Built before any action runs, while the index tested at the top still holds. The later names
    // come from the local copies of kind and name, which the actions cannot alter.
    const std::wstring hitName = L"del_" + mObjects[index].TriangleModel;
    if (!RunActionE(hitName.c_str(), ACTION_RUN_NORMAL, nullptr, -1))
        return 2;
    if (!RunEpisodAction(RemovalName(kind, name) + L"_kus", ACTION_RUN_NORMAL, nullptr, -1))
        return 2;
    // Only when this test holds is the name of the whole object asked too. A push item leaves the
    // hand only here, so after any other piece it stays in hand for the next one.
    if (IsComplexPieceOpen(kind.c_str(), name.c_str(), index))
    {
        if (!RunEpisodAction(RemovalName(kind, name), ACTION_RUN_NORMAL, nullptr, -1))
            return 2;
        if (push && mGamePanel)
            mGamePanel->ReleasePredmet(2);
    }
    // The actions may have taken the piece out of play already; then it is not collected twice.
    num = pieceInPlay();
    if (num < 0)
        return 0;

    // The piece is reported before LeavePlay erases it and before Taken hides it, and the hog list
    // passes the entry's render object along with that report.
    static const std::array<EKindStep, 6> kHogSteps = {S::FoundPiece,      S::LeavePlay, S::Taken,
                                                       S::OverlayParticle, S::RegionEnd, S::ClickSound};
    static const std::array<EKindStep, 6> kPushSteps = {S::FoundPieceNoObject, S::LeavePlay, S::Taken,
                                                        S::RemoveSparkle,      S::StopGlow,  S::RegionEnd};
    // Uses the piece number read after the actions, so LeavePlay matches the list as it is now.
    for (EKindStep step : hog ? kHogSteps : kPushSteps)
        RunKindStep(step, index, kind, name, num);
    return 0;
}

// Asks whether a click on a simple object would be allowed, using a query run. Null text and kinds
// outside the list, such as sfind, spush, hpush and hog, answer 1 without asking. The entry index
// is not used.
int CBaseBack::TestSimpleDel(int, const wchar_t* kindText, const wchar_t* nameText, const SActionLine* query,
                             int mask)
{
    static const std::array<std::wstring_view, 7> kAsked = {L"find",  L"free",  L"mouse", L"push",
                                                            L"click", L"morph", L"lupa"};
    if (!kindText || !nameText)
        return 1;
    const std::wstring kind(kindText);
    bool asked = false;
    for (std::wstring_view k : kAsked)
        asked = asked || kind == k;
    if (!asked)
        return 1;
    return RunEpisodAction(RemovalName(kind, nameText), ACTION_RUN_QUERY, query, mask) ? 1 : 0;
}

// The query twin of ClickComplex for push; any other kind answers 1. The names are asked in the
// same order as in the click, and the first 0 decides, so a change to the click's order or
// conditions belongs here as well.
int CBaseBack::TestComplexDel(int index, const wchar_t* kindText, const wchar_t* nameText,
                              const SActionLine* query, int mask)
{
    if (!kindText || !nameText || std::wstring_view(kindText) != L"push" || !IsEntryIndex(index))
        return 1;
    const std::wstring kind(kindText);
    const std::wstring name(nameText);
    if (!IsComplexPieceIndex(index))
        return 1;
    const std::wstring hitName = L"del_" + mObjects[index].TriangleModel;
    if (!RunActionE(hitName.c_str(), ACTION_RUN_QUERY, query, mask))
        return 0;
    if (!RunEpisodAction(RemovalName(kind, name) + L"_kus", ACTION_RUN_QUERY, query, mask))
        return 0;
    if (IsComplexPieceOpen(kind.c_str(), name.c_str(), index) &&
        !RunEpisodAction(RemovalName(kind, name), ACTION_RUN_QUERY, query, mask))
        return 0;
    return 1;
}

// Applies the first rule whose kind matches. A kind that is not listed, or one that needs an empty
// hand while an item is held, leaves the cursor as it was. Hog kinds also call the hover hook with
// the entry index.
void CBaseBack::SetCursorForKind(const wchar_t* kindText, int index)
{
    struct SCursorRule
    {
        std::wstring_view Kind;
        int Cursor;
        bool NeedsEmptyHand;
        bool Hook;
    };
    static const std::array<SCursorRule, 9> kCursors = {{
        {L"push", 1, false, false},
        {L"spush", 1, false, false},
        {L"find", 2, true, false},
        {L"sfind", 2, true, false},
        {L"free", 2, true, false},
        {L"morph", 2, true, false},
        {L"mouse", 3, true, false},
        {L"hog", 4, false, true},
        {L"hog2", 4, false, true},
    }};
    // The null test on the kind is needed before the loop, since comparing a string_view with a
    // null pointer is undefined.
    if (!mGamePanel || !kindText)
        return;
    for (const SCursorRule& rule : kCursors)
    {
        if (rule.Kind != kindText)
            continue;
        if (rule.NeedsEmptyHand && !mGamePanel->IsHandEmpty())
            return;
        mGamePanel->SetCursorKind(rule.Cursor, nullptr, nullptr);
        if (rule.Hook)
            HoverHook(index);
        return;
    }
}

// Sets the same cursor as the push row of the table above, but without an entry index. The match
// is exact, so spush does nothing here.
void CBaseBack::SetPushCursor(const wchar_t* kind)
{
    if (mGamePanel && kind && std::wstring_view(kind) == L"push")
        mGamePanel->SetCursorKind(1, nullptr, nullptr);
}

// Starts a burst over the entry's render object; an entry without one gets none. The two unnamed
// parameters are ignored.
void CBaseBack::StartOverlayParticle(int index, int, int)
{
    if (!IsEntryIndex(index) || !mObjects[index].RenderObject || !mPanelParticles2)
        return;
    qelgame::CBaseGeometryObject* object = mObjects[index].RenderObject;
    const qelmath::AABBox3<float> box = object->GetAABBox(0);
    qelgame::CBaseParamInitEmiter desc;
    desc.emiterName = L"pm_fv_part1";
    desc.textureName = L"E_part_01.tga";
    desc.renderSetingName = L"MT_PARTICLE_OVERLAY";
    desc.params[0] = 2;
    desc.params[1] = 1;
    // The emitter's rectangle is flat, so the box's x and z become its x and y, scaled by three. A
    // box from -10 to 20 along x gives x1 = -30, x2 = 60 and w = 90.
    desc.rect.x1 = box.min.x * 3.0f;
    desc.rect.y1 = box.min.z * 3.0f;
    desc.rect.x2 = box.max.x * 3.0f;
    desc.rect.y2 = box.max.z * 3.0f;
    desc.rect.w = std::fabs(box.max.x - box.min.x) * 3.0f;
    desc.rect.h = std::fabs(box.max.z - box.min.z) * 3.0f;
    desc.rect.sx = 1.0f;
    desc.rect.sy = 1.0f;
    desc.position = object->GetPosition3D();
    // Only the y of the object's position is replaced; x and z keep the burst over the object.
    desc.position.y = 100.0f;
    mPanelParticles2->AddEmiter(desc, 1.0f);
}
