/*
 * Runs a puzzle of loose pieces that are carried to their home places. mBoard keeps the positions,
 * the flights and the carried piece, while PlacePiece copies a position to the scene objects and
 * the class adds its own lift and hover effects. BackStart takes the homes from where the models
 * stand before it scatters them. UpdatePuzzle advances the board and then reads the pointer; the
 * first piece's render hook draws all the pieces and holds the loose ones within view.
 */
#include "src/puzzles/Level_12_MG17.h"

#include "engine/base/StringUtil.h"
#include "engine/core/GameCore.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/objects/TriangleObject3D.h"
#include "engine/render/RenderSystem.h"
#include "src/playerdata/UserProfile.h"
#include "src/puzzles/kit/PuzzleInput.h"
#include "src/puzzles/kit/PuzzleSound.h"

#include <algorithm>
#include <cstdio>

namespace
{
constexpr const wchar_t* kKey = L"B12_MG17";
constexpr const wchar_t* kFirst = L"S_Part_01";
constexpr float kLiftRate = 3.0f;
constexpr float kHoverRate = 2.0f;
constexpr float kFlight = 0.25f;
// Loose pieces stay this far inside the bottom and the top edge.
constexpr float kBottomMargin = 200.0f;
constexpr float kTopMargin = 30.0f;
} // namespace

CLevel_12_MG17::CLevel_12_MG17()
{
    mActions.Add(L"a_back_start", [this] { BackStart(); });
    // Input stops at once, but UpdatePuzzle keeps advancing the board while the puzzle is
    // inactive, so pieces on their way home still move.
    mActions.Add(L"a_skip",
                 [this]
                 {
                     RegisterCompletedMiniGame(kKey);
                     mActive = false;
                     mBoard.SendHome();
                 });
    mActions.Add(L"a_start_mg_b12mg17pergament", [this] { mActive = true; });
}

void CLevel_12_MG17::BackStart()
{
    SetObjectHook(kFirst, 1);
    mWon = false;
    std::vector<qelmath::Vec3<float>> homes;
    for (int k = 0; k < kPieces; ++k)
    {
        wchar_t model[32], hit[32];
        std::swprintf(model, 32, L"S_Part_%.2d", k + 1);
        std::swprintf(hit, 32, L"T_Part_%.2d", k + 1);
        SPiece& piece = mPieces[static_cast<std::size_t>(k)];
        piece.model.Bind(*this, model);
        piece.hit.Bind(*this, hit);
        piece.hover = piece.lift = 0.0f;
        // Every piece is drawn by the first piece's hook.
        if (k > 0)
            SetEntryVisible(model, 0);
        const auto* object = piece.model.Object(*this);
        // The homes have to be read before the scatter below moves the models. A missing model
        // still adds an entry, at the origin, so that homes[k] stays the home of piece k.
        homes.push_back(object ? object->GetPosition3D() : qelmath::Vec3<float>{0.0f, 0.0f, 0.0f});
    }
    mBoard.Setup(homes, kSnapRadius, CCarryDrop::EMiss::Stay, kFlight);
    const SLogicInfo& story = mCurrentProfile.LogicInfo;
    mActive = story.GetSimpleState(L"find", L"B12MG17Active") == 1;
    // A completed puzzle overrides a saved active state, and the return leaves out the scatter.
    if (story.GetSimpleState(L"find", L"B12MG17Completed") == 1)
    {
        mActive = false;
        for (int k = 0; k < kPieces; ++k)
            PlacePiece(k, mBoard.Home(k));
        return;
    }
    for (int k = 0; k < kPieces; ++k)
    {
        // The pair holds x and z; y is 0.
        const auto& at = kScatter[static_cast<std::size_t>(k)];
        mBoard.Place(k, {at[0], 0.0f, at[1]});
        PlacePiece(k, mBoard.Position(k));
    }
}

void CLevel_12_MG17::PlacePiece(int piece, const qelmath::Vec3<float>& at)
{
    // The model and its hit area move together; otherwise the pointer would find a piece where it
    // is not drawn.
    const SPiece& p = mPieces[static_cast<std::size_t>(piece)];
    if (auto* model = p.model.Object(*this))
        model->SetPosition3D(at);
    if (auto* hit = p.hit.Trigger(*this))
        hit->SetPosition3D(at);
}

void CLevel_12_MG17::UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor)
{
    for (int k = 0; k < kPieces; ++k)
    {
        SPiece& p = mPieces[static_cast<std::size_t>(k)];
        // The carried piece rises and the others sink, each taking a third of a second for the
        // full range, whether or not the puzzle is active.
        p.lift = mBoard.Carried() == k ? std::min(1.0f, p.lift + kLiftRate * dt)
                                       : std::max(0.0f, p.lift - kLiftRate * dt);
    }
    mBoard.Update(dt);
    // Flying and settled pieces are copied to the scene here. The carried one is moved by Input,
    // and the render hook places the loose ones.
    for (int k = 0; k < kPieces; ++k)
        if (mBoard.IsFlying(k) || mBoard.IsInPlace(k))
            PlacePiece(k, mBoard.Position(k));
    if (mActive && cursor)
        Input(dt, cursor);
}

void CLevel_12_MG17::Input(float dt, qelgame::CMouseCursor* cursor)
{
    CPuzzleInput input(cursor);
    // Kept from before the drop, so the lines after Drop still know which piece was meant.
    const int carried = mBoard.Carried();
    if (carried >= 0)
    {
        mBoard.Follow(input.Point());
        PlacePiece(carried, mBoard.Position(carried));
        if (!input.Clicked())
            return;
        CPuzzleSound::Play(L"12_Kladem_kusochek");
        if (mBoard.Drop() == CCarryDrop::EDrop::Home)
            PlacePiece(carried, mBoard.Home(carried));
        // The win is tested after a drop only, so pieces sent home by a skip do not come through
        // here.
        if (mBoard.IsSolved() && !mWon)
        {
            mWon = true;
            mActive = false;
            WinMiniGame(kKey, L"a_Back_12_MG17_complete");
        }
        return;
    }
    // The piece drawn last among those under the pointer is the one taken.
    int hovered = -1;
    for (int k : mBoard.DrawOrder())
        if (!mBoard.IsInPlace(k) && !mBoard.IsFlying(k) &&
            input.IsOver(mPieces[static_cast<std::size_t>(k)].hit.Trigger(*this)))
            hovered = k;
    if (hovered >= 0)
    {
        input.ShowUsable(L"cur_vzat");
        if (input.Clicked() && mBoard.Pick(hovered, input.Point()))
        {
            CPuzzleSound::Play(L"12_Berem_kusochek");
            // While a piece is carried, Input returns before the hover loop, so a remaining hover
            // value would stay frozen on it for the whole carry.
            mPieces[static_cast<std::size_t>(hovered)].hover = 0.0f;
            hovered = -1;
        }
    }
    for (int k = 0; k < kPieces; ++k)
    {
        SPiece& p = mPieces[static_cast<std::size_t>(k)];
        p.hover = k == hovered ? std::min(1.0f, p.hover + kHoverRate * dt)
                               : std::max(0.0f, p.hover - kHoverRate * dt);
    }
}

// A loose piece's shadow is offset by 5 units at rest and 15 at full lift. For a piece in place
// the offset starts from the same 15 and shrinks to nothing: at lift 0.5 it is 7.5.
void CLevel_12_MG17::DrawPiece(int piece)
{
    const SPiece& p = mPieces[static_cast<std::size_t>(piece)];
    auto* model = p.model.Get<qelgame::CStaticObject3D>(*this);
    if (!model)
        return;
    // The shadow moves away as the piece is lifted; a piece in place casts one only while it settles.
    if (!mBoard.IsInPlace(piece))
        model->RenderShadow(-(10.0f * p.lift + 5.0f), -(10.0f * p.lift + 5.0f), 0.5f);
    else if (p.lift > 0.0f)
        model->RenderShadow(-15.0f * p.lift, -15.0f * p.lift, 0.5f);
    model->Render();
    if (p.hover > 0.0f)
        model->RenderAsOverlay(0.3f * p.hover);
}

int CLevel_12_MG17::RenderObjectHook(SBackObject& entry)
{
    if (qelcore::StrICmpAscii(entry.NameModel, kFirst) != 0)
        return CBaseLevel::RenderObjectHook(entry);
    // Settled pieces are drawn first, so that the loose ones lie over them.
    for (int k = 0; k < kPieces; ++k)
        if (mBoard.IsInPlace(k))
            DrawPiece(k);
    float w = 1024.0f, h = 768.0f;
    if (mGameCore && mGameCore->GetRender())
    {
        w = mGameCore->GetRender()->Get2DWidth();
        h = mGameCore->GetRender()->Get2DHeight();
    }
    std::vector<int> order;
    for (int k : mBoard.DrawOrder())
        if (!mBoard.IsInPlace(k) && k != mBoard.Carried())
            order.push_back(k);
    // Added last, which puts the carried piece on top of the others.
    if (mBoard.Carried() >= 0)
        order.push_back(mBoard.Carried());
    for (int k : order)
    {
        // A loose piece is never drawn outside the visible area, wherever it was put down.
        qelmath::Vec3<float> at = mBoard.Position(k);
        at.x = std::clamp(at.x, -w / 2.0f, w / 2.0f);
        // With a height of 768, z is held between 200 - 384 = -184 and 384 - 30 = 354.
        at.z = std::clamp(at.z, kBottomMargin - h / 2.0f, h / 2.0f - kTopMargin);
        // A resting piece keeps the corrected place on the board. For the carried and the flying
        // ones only the scene objects are held in view, so the board's own movement of them is not
        // overwritten.
        if (k != mBoard.Carried() && !mBoard.IsFlying(k))
            mBoard.Place(k, at);
        PlacePiece(k, at);
        DrawPiece(k);
    }
    // The base is not called for this entry, because DrawPiece has already drawn the first piece
    // along with the rest.
    return 0;
}
