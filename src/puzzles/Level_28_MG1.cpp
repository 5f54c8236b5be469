/*
 * Runs a book-swapping puzzle: the first click marks a book, the second trades it with another,
 * and a book that ends on its own place locks. The shelf map is changed at the click, while each
 * book's flags then carry its picture through fade-in, lift, move, settle and fade-out. Updates
 * step the books, count the locked ones and only then read the mouse. Playing starts by an action
 * or at once from the saved state, and from then on the shelf entry's hook draws the books in
 * place of the object pass.
 */
#include "src/puzzles/Level_28_MG1.h"

#include "engine/base/StringUtil.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/objects/TriangleObject3D.h"
#include "src/playerdata/UserProfile.h"
#include "src/puzzles/kit/PuzzleInput.h"
#include "src/puzzles/kit/PuzzleSound.h"
#include "src/shell/EngineGlobals.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
constexpr const wchar_t* kKey = L"B28_MG1";
constexpr const wchar_t* kShelf = L"S_Kusok_02";
constexpr const wchar_t* kSelectSound = L"28_Klikaem_po_knizhke";
constexpr const wchar_t* kTradeSound = L"28_Knizhki_menyayutsya_mestami";
constexpr const wchar_t* kLockSound = L"28_Knigi_zafiksirovalis";
constexpr float kGlowTop = 0.3f;
constexpr float kLift = 0.05f;
constexpr float kArc = 0.3f;

std::wstring Numbered(const wchar_t* format, int n)
{
    wchar_t text[64];
    std::swprintf(text, 64, format, n);
    return text;
}
} // namespace

CLevel_28_MG1::CLevel_28_MG1()
{
    mActions.Add(L"a_back_start", [this] { BackStart(); });
    mActions.Add(L"a_skip", [this] { Skip(); });
    mActions.Add(L"a_start_b28mg1", [this] { StartPlaying(); });
    // Gives the drawing back to the object pass, the reverse of what StartPlaying does; the
    // playing flag stays as it is.
    mActions.Add(L"a_off_render_b28mg1",
                 [this]
                 {
                     SetObjectHook(kShelf, 0);
                     ShowBookEntries(1);
                 });
}

void CLevel_28_MG1::BackStart()
{
    mSkipMode = 0;
    // Place k is where the scene puts book k, so the solved shelf is the one with every book on
    // the place of its own number.
    std::vector<Point> homes(kBooks);
    for (int k = 0; k < kBooks; ++k)
    {
        SBook& b = mBooks[Index(k)];
        b = SBook{};
        const std::wstring model = Numbered(L"S_Book_%.2d", k + 1);
        const std::wstring shadow = Numbered(L"S_TenBook_%.2d", k + 1);
        const std::wstring overlay = Numbered(L"S_SelOverlay_%.2d", k + 1);
        // Homes come from the scene file's placement, so a second start in one visit finds the same.
        for (const std::wstring* name : {&model, &shadow, &overlay})
            ResetEntryTransform(name->c_str());
        b.model.Bind(*this, model.c_str());
        b.shadow.Bind(*this, shadow.c_str());
        b.overlay.Bind(*this, overlay.c_str());
        b.trigger.Bind(*this, Numbered(L"T_Book_%.2d", k + 1).c_str());
        // The highlight is drawn only as an overlay by the shelf's hook.
        SetEntryVisible(overlay.c_str(), 0);
        qelgame::CBaseGeometryObject* m = b.model.Object(*this);
        qelgame::CBaseGeometryObject* s = b.shadow.Object(*this);
        if (m)
        {
            b.at = m->GetPosition3D();
            m->SetRender2D(1);
        }
        // The offset is measured before any book is moved; Place adds it to keep the shadow at the
        // same distance wherever the book goes.
        if (m && s)
            b.shadowOffset = s->GetPosition3D() - b.at;
        if (s)
            s->SetRender2D(1);
        homes[static_cast<std::size_t>(k)] = b.at;
    }
    mShelf.Setup(homes);
    mShelf.SetArrangement(std::vector<int>(kStart.begin(), kStart.end()));
    // Setting the arrangement changes only the map, so each model is carried to its starting place
    // here.
    for (int p = 0; p < kBooks; ++p)
        Place(mBooks[Index(BookOn(p))], PlacePosition(p));
    mSelectedBook = -1;
    mPlaying = 0;
    SetObjectHook(kShelf, 0);
    ShowBookEntries(1);
    // This has to come last, because the lines above switch the hook off and show the entries
    // again.
    if (mCurrentProfile.LogicInfo.GetSimpleState(L"find", L"B28MG1ActiveNow") == 1)
        StartPlaying();
}

void CLevel_28_MG1::StartPlaying()
{
    SetObjectHook(kShelf, 1);
    // While the shelf's hook draws the books, the object pass must not draw them as well.
    ShowBookEntries(0);
    mPlaying = 1;
}

void CLevel_28_MG1::ShowBookEntries(int shown)
{
    for (int k = 0; k < kBooks; ++k)
    {
        SetEntryVisible(Numbered(L"S_Book_%.2d", k + 1).c_str(), shown);
        SetEntryVisible(Numbered(L"S_TenBook_%.2d", k + 1).c_str(), shown);
    }
}

void CLevel_28_MG1::Skip()
{
    RegisterCompletedMiniGame(kKey);
    mSkipMode = 1;
    std::vector<int> solved(kBooks);
    for (int k = 0; k < kBooks; ++k)
        solved[static_cast<std::size_t>(k)] = k;
    // The map is solved at once and the pictures catch up: each unlocked book travels, settles,
    // fades and locks through the usual steps, and the win follows from the count in UpdatePuzzle.
    mShelf.SetArrangement(solved);
    // Otherwise the next click would trade with a book chosen before the skip.
    mSelectedBook = -1;
    for (int k = 0; k < kBooks; ++k)
    {
        SBook& b = mBooks[Index(k)];
        if (!b.active)
            continue;
        // Whatever the book was doing, it now only goes home; the rest of its way follows from there.
        b.lifting = b.settling = b.fadingIn = b.fadingOut = 0;
        b.partner = -1;
        b.moving = 1;
        // The trip begins where the book is now, even halfway through a trade, so it does not
        // jump.
        b.start = b.at;
        b.target = PlacePosition(k);
        b.moveTimer = b.fadeTimer = b.scaleTimer = 0.0f;
    }
}

void CLevel_28_MG1::Place(SBook& b, const Point& p)
{
    b.at = p;
    for (const CEntryRef* ref : {&b.model, &b.overlay})
        if (qelgame::CBaseGeometryObject* object = ref->Object(*this))
            object->SetPosition3D(p);
    if (qelgame::CBaseGeometryObject* shadow = b.shadow.Object(*this))
        shadow->SetPosition3D(p + b.shadowOffset);
    // The click area moves with the book, so the mouse finds it at its new place.
    if (qelgame::CTriangleObject3D* trigger = b.trigger.Trigger(*this))
        trigger->SetPosition3D(p);
}

void CLevel_28_MG1::Step(int book, float dt)
{
    SBook& b = mBooks[Index(book)];
    if (!b.active)
    {
        // Outside a skip the glow climbs by 2 per second and stops at 0.3, after 0.15 seconds.
        if (!mSkipMode)
            b.glow = std::min(kGlowTop, b.glow + 2.0f * dt);
        else if (b.glow > 0.0f)
            b.glow = std::max(0.0f, b.glow - 3.0f * dt);
        else
            b.glow += 2.0f * dt;
        // A locked book has nothing left to animate.
        return;
    }
    // One stage runs per step, and fade-in is tested first, so a book cannot lift before its
    // highlight is complete.
    if (b.fadingIn)
    {
        b.fadeTimer += dt / b.fadeTime;
        if (b.fadeTimer < 1.0f)
        {
            b.overlayAlpha = b.overlayLevel = b.fadeTimer * b.maxAlpha;
            return;
        }
        b.fadingIn = 0;
        // Only the second book of a trade has a partner, and its fade-in lifts both. The first
        // book has none, so it stays lit and waits for the second click.
        if (b.partner >= 0)
        {
            for (SBook* lifted : {&b, &mBooks[Index(b.partner)]})
            {
                lifted->lifting = 1;
                // Settling leaves this timer at 1 or more, so without the reset a book's second
                // trip would skip its lift.
                lifted->scaleTimer = 0.0f;
            }
            b.partner = -1;
        }
        b.overlayAlpha = b.overlayLevel = 1.0f;
        b.fadeTimer = 0.0f;
    }
    else if (b.lifting)
    {
        // At 5 per second the lift takes 0.2 seconds; halfway the scale is 1 + 0.05 * 0.5 = 1.025.
        b.scaleTimer += 5.0f * dt;
        b.scale = 1.0f + kLift * b.scaleTimer;
        if (b.scaleTimer >= 1.0f)
        {
            b.scale = 1.0f + kLift;
            b.lifting = 0;
            b.moving = 1;
            b.scaleTimer = 0.0f;
        }
    }
    else if (b.moving)
    {
        b.moveTimer += dt / b.moveTime;
        const float t = b.moveTimer;
        if (t < 1.0f)
        {
            const Point d = b.target - b.start;
            Point p = b.start + d * t;
            // Only x and z count, as the bow is sideways in that plane. It peaks at t = 0.5 with
            // 0.3 * 0.25 = 0.075 of the way, 7.5 for a way of 100. Traded books have opposite
            // directions, so they bow to opposite sides and pass each other.
            const float length = std::sqrt(d.x * d.x + d.z * d.z);
            // A book sent to where it stands has no sideways direction: it stays put.
            if (length > 0.0f)
                p = p + Point{-d.z / length, 0.0f, d.x / length} * (kArc * t * (1.0f - t) * length);
            Place(b, p);
            return;
        }
        // The last step rarely lands on 1 exactly, so the book is put on its target itself.
        Place(b, b.target);
        b.moving = 0;
        b.settling = 1;
        // The following stages count from 0 on these timers.
        b.moveTimer = b.scaleTimer = b.fadeTimer = 0.0f;
    }
    else if (b.settling)
    {
        b.scaleTimer += 5.0f * dt;
        b.scale = 1.0f + kLift - kLift * b.scaleTimer;
        if (b.scaleTimer >= 1.0f)
        {
            b.scale = 1.0f;
            b.settling = 0;
            b.fadingOut = 1;
        }
    }
    else if (b.fadingOut)
    {
        b.fadeTimer += dt / b.fadeTime;
        if (b.fadeTimer < 1.0f)
        {
            b.overlayAlpha = 1.0f - b.fadeTimer * b.maxAlpha;
            b.overlayLevel = 1.0f - b.fadeTimer;
            return;
        }
        b.overlayAlpha = b.overlayLevel = 0.0f;
        b.fadingOut = 0;
        b.selected = 0;
        b.fadeTimer = 0.0f;
        // The map has held the new place since the click, so the test is valid here. A book away
        // from home becomes clickable again; one at home is locked for good until the next start.
        if (mShelf.IsHome(book))
        {
            b.active = 0;
            CPuzzleSound::Play(kLockSound);
        }
    }
}

bool CLevel_28_MG1::Clickable(const SBook& b, const CPuzzleInput& input) const
{
    // A marked book is refused too, so a second click on it neither trades it with itself nor
    // unmarks it.
    if (!b.active || b.selected || Busy(b) || b.fadingOut)
        return false;
    qelgame::CTriangleObject3D* trigger = b.trigger.Trigger(*this);
    return trigger && input.IsOver(trigger);
}

void CLevel_28_MG1::Input(CPuzzleInput& input)
{
    for (int k = 0; k < kBooks; ++k)
    {
        SBook& b = mBooks[Index(k)];
        if (!Clickable(b, input))
            continue;
        input.ShowUsable();
        if (!input.IsButton(CPuzzleInput::kLeft, CPuzzleInput::kWentUp))
            continue;
        if (mSelectedBook < 0)
        {
            b.fadeTimer = 0.0f;
            b.fadingIn = 1;
            b.selected = 1;
            CPuzzleSound::Play(kSelectSound);
            mSelectedBook = k;
            return;
        }
        SBook& first = mBooks[Index(mSelectedBook)];
        first.start = first.at;
        // Both targets must be read before TurnNow, which changes what PlaceOf answers. With book
        // 2 on place 5 and book 4 on place 1, book 2 heads for place 1 and book 4 for place 5.
        first.target = PlacePosition(PlaceOf(k));
        b.start = b.at;
        b.target = PlacePosition(PlaceOf(mSelectedBook));
        // A cycle of two places is a plain swap.
        mShelf.TurnNow({PlaceOf(mSelectedBook), PlaceOf(k)});
        b.partner = mSelectedBook;
        b.fadingIn = 1;
        b.selected = 1;
        b.fadeTimer = b.scaleTimer = b.moveTimer = 0.0f;
        b.overlayAlpha = b.overlayLevel = 0.0f;
        CPuzzleSound::Play(kTradeSound);
        // The trade no longer needs the choice, so another pair can be picked while these two are
        // still moving.
        mSelectedBook = -1;
        return;
    }
}

void CLevel_28_MG1::UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor)
{
    // Without a cursor the animations stand still as well, not just the input.
    if (!mPlaying || !cursor)
        return;
    int locked = 0;
    for (int k = 0; k < kBooks; ++k)
    {
        Step(k, dt);
        locked += !mBooks[Index(k)].active;
    }
    // Books lock at the end of their fade-out, so the win waits for the last animation. Clearing
    // the playing flag keeps it from being reported again, while the hook goes on drawing.
    if (locked == kBooks)
    {
        mPlaying = 0;
        WinMiniGame(kKey, L"a_Back_28_MG1_complete");
        return;
    }
    CPuzzleInput input(cursor);
    Input(input);
}

void CLevel_28_MG1::DrawBook(SBook& b)
{
    auto* model = b.model.Get<qelgame::CStaticObject3D>(*this);
    if (!b.active)
    {
        if (model)
        {
            model->Render();
            if (b.glow > 0.0f)
                model->RenderShadow(0.0f, 0.0f, b.glow);
        }
        return;
    }
    auto* shadow = b.shadow.Get<qelgame::CStaticObject3D>(*this);
    // The shadow is left out during the trip and returns when the book settles.
    if (shadow && !b.moving)
    {
        shadow->SetScale(b.scale, 1.0f, b.scale);
        shadow->Render();
    }
    if (model)
    {
        // The scale grows in x and z only, the plane the books move in; y stays at 1.
        model->SetScale(b.scale, 1.0f, b.scale);
        model->Render();
    }
    auto* overlay = b.overlay.Get<qelgame::CStaticObject3D>(*this);
    if (overlay && b.overlayAlpha > 0.0f)
    {
        overlay->SetScale(b.scale, 1.0f, b.scale);
        overlay->RenderAsOverlay(b.overlayAlpha);
    }
}

int CLevel_28_MG1::RenderObjectHook(SBackObject& entry)
{
    // For the shelf the base hook is not called, since the shelf is rendered below between the two
    // groups of books.
    if (qelcore::StrICmpAscii(entry.NameModel, kShelf) != 0)
        return CBaseLevel::RenderObjectHook(entry);
    // Books at rest under the shelf's front, the busy or lit ones over it.
    for (int k = kBooks - 1; k >= 0; --k)
    {
        SBook& b = mBooks[Index(k)];
        if (!Busy(b) && b.overlayLevel == 0.0f)
            DrawBook(b);
    }
    if (qelgame::CBaseGeometryObject* shelf = GetPointObject(kShelf))
        shelf->Render();
    for (int k = kBooks - 1; k >= 0; --k)
    {
        SBook& b = mBooks[Index(k)];
        // This is the exact opposite of the first loop's test, so each book is drawn in one of the
        // two passes and never in both. A marked book waiting for its partner counts as lit and is
        // drawn here.
        if (Busy(b) || b.overlayLevel != 0.0f)
            DrawBook(b);
    }
    return 0;
}
