/*
 * Slides figures around a ring of places, each move following a loaded path point by point. Load
 * reads the paths, BackStart builds the ring and puts the figures on it, and UpdatePuzzle steps
 * the places in turn: a released figure starts a crawl, Crawl moves it on later frames and
 * EndCrawl records the move in mRing. Until then mRing keeps the figure on the place it left, so
 * the target still counts as free. The win is tested only when nothing moves.
 */
#include "src/puzzles/Region_35_1.h"

#include "engine/base/StringUtil.h"
#include "engine/core/GameCore.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/objects/TriangleObject3D.h"
#include "engine/sound/GameSoundSystem.h"
#include "src/playerdata/UserProfile.h"
#include "src/puzzles/kit/PuzzleSound.h"
#include "src/shell/GameLog.h"

#include <cstdio>
#include <string>

namespace
{
constexpr const wchar_t* kHooked = L"S_Kusok_01";
constexpr const wchar_t* kPointFile = L"Back_35_reg_1.QELP";
constexpr const wchar_t* kFinal = L"a_final_b35r1_mg";
constexpr const wchar_t* kClick = L"35_Klikaem_po_figurke";
constexpr const wchar_t* kCrawlSound = L"35_Figurka_peremeschaetsya";
constexpr const wchar_t* kStop = L"35_Figurka_stop";
// Where the figures stand at the start, by place (place 1 is free).
const CRegion_35_1::Point kStartPoints[CRegion_35_1::kPlaces] = {
    {-172.0f, 0.0f, -8.0f}, {0.0f, 0.0f, 0.0f}, {-61.0f, 0.0f, -13.0f}, {58.0f, 0.0f, -12.0f}};

std::wstring Numbered(const wchar_t* format, int n)
{
    wchar_t text[64];
    std::swprintf(text, 64, format, n);
    return text;
}

// Does nothing when there is no game core or no sound system.
void StopSound(const wchar_t* name)
{
    if (mGameCore && mGameCore->GetSound())
        mGameCore->GetSound()->Stop(std::wstring_view(name), 0.0f);
}
} // namespace

// The trigger moves along with the looks, so the clickable area stays under the drawn figure.
// Parts that are not found are skipped, but position is stored regardless.
void CRegion_35_1::CCustomButton::Place(const CBaseBack& scene, const Point& point)
{
    position = point;
    for (const CEntryRef* ref : {&mNormalRef, &mPressedRef, &mHoverRef})
        if (qelgame::CBaseGeometryObject* part = ref->Object(scene))
            part->SetPosition3D(point);
    if (qelgame::CTriangleObject3D* trigger = mTriggerRef.Trigger(scene))
        trigger->SetPosition3D(point);
}

CRegion_35_1::CRegion_35_1()
{
    mActions.Add(L"a_back_start", [this] { BackStart(); });
    mActions.Add(L"a_skip", [this] { mActive = 0; });
    mActions.Add(kFinal, [this] { mActive = 0; });
}

CRegion_35_1::~CRegion_35_1() = default;

int CRegion_35_1::Load(int flags)
{
    for (int i = 0; i < kPaths; ++i)
    {
        auto& path = mPaths[static_cast<std::size_t>(i)];
        // Dropped before loading, so a failed load leaves the path null rather than holding the
        // old points. The log flag is cleared with it, and a path that is still unusable is
        // reported again.
        path.reset();
        mPathLogged[static_cast<std::size_t>(i)] = false;
        auto points = std::make_unique<qelgame::CPointObject3D>(mGameCore);
        if (points->LoadModel(kPointFile, Numbered(L"P_B35R1spline%d", i + 1).c_str(), 9, nullptr))
            path = std::move(points);
    }
    return CBaseRegion::Load(flags);
}

void CRegion_35_1::BackStart()
{
    CButton::SetGameCore(mGameCore);
    mActive = 1;
    mBusy = 0;
    for (int n = 1; n <= kFigures; ++n)
    {
        CCustomButton& figure = mFigures[static_cast<std::size_t>(n - 1)];
        const std::wstring normal = Numbered(L"S_Zmey_%.2d", n);
        const std::wstring hover = Numbered(L"S_SelZmey_%.2d", n);
        figure.Bind(*this, normal.c_str(), Numbered(L"T_Zmey_%.2d", n).c_str(), hover.c_str());
        // Homes and start places differ: figure 0 belongs on place 0 but starts on place 3, figure
        // 1 on 2 but starts on 0, figure 2 on 3 but starts on 2.
        figure.place = kHomes[static_cast<std::size_t>(n - 1)];
        // The figures are drawn by the hooked entry only.
        SetEntryVisible(normal.c_str(), 0);
        SetEntryVisible(hover.c_str(), 0);
    }
    std::vector<std::vector<int>> links;
    std::vector<Point> points;
    for (int p = 0; p < kPlaces; ++p)
    {
        SPlace& place = mPlaces[static_cast<std::size_t>(p)];
        place = SPlace{};
        // Both neighbours wrap around: place 3 has next 0, and place 0 has prev (0 + 3) % 4 = 3.
        // Adding kPlaces - 1 avoids a negative remainder.
        place.next = (p + 1) % kPlaces;
        place.prev = (p + kPlaces - 1) % kPlaces;
        // Path k + 1 leads from place k to the next one.
        place.forward = p;
        // Going back uses the previous place's forward path: from place 0 to place 3 that is path
        // 3, walked from its end.
        place.backward = place.prev;
        // A free neighbour is looked for next first, then prev.
        links.push_back({place.next, place.prev});
        points.push_back(kStartPoints[p]);
    }
    mRing.Setup(std::move(links), std::move(points));
    mRing.SetArrangement({kStart.begin(), kStart.end()}, {kHomes.begin(), kHomes.end()});
    for (int p = 0; p < kPlaces; ++p)
        if (const int figure = kStart[static_cast<std::size_t>(p)]; figure >= 0)
            mFigures[static_cast<std::size_t>(figure)].Place(*this, kStartPoints[p]);
    SetObjectHook(kHooked, 1);
    // A region already solved undoes the hook set just above and stays inactive, so no figures are
    // drawn or updated.
    if (mCurrentProfile.LogicInfo.GetSimpleState(L"find", L"B35R1CompleteMG") == 1)
    {
        SetObjectHook(kHooked, 0);
        mActive = 0;
    }
}

// Accepts any index: one out of range gives false without touching the arrays or the log.
bool CRegion_35_1::IsUsable(int path)
{
    const qelgame::CPointObject3D* points =
        path >= 0 && path < kPaths ? mPaths[static_cast<std::size_t>(path)].get() : nullptr;
    if (points && points->GetCountPoint() >= 2)
        return true;
    if (path >= 0 && path < kPaths && !mPathLogged[static_cast<std::size_t>(path)])
    {
        mPathLogged[static_cast<std::size_t>(path)] = true;
        GAME_LOG_WARNING(L"%s: no figure crawls along P_B35R1spline%d, which has fewer than two points",
                         GetName(), path + 1);
    }
    return false;
}

bool CRegion_35_1::AnyMoving() const
{
    for (const SPlace& place : mPlaces)
        if (place.moving)
            return true;
    return false;
}

bool CRegion_35_1::StartCrawl(int p)
{
    SPlace& place = mPlaces[static_cast<std::size_t>(p)];
    const int to = mRing.FreeNeighbour(p);
    if (to < 0)
        return false;
    // The direction picks both the path and the way it is walked. From place 2 to the free place 1
    // the target is prev, so moving is 2 and path 1 is walked in reverse.
    const int moving = to == place.next ? 1 : 2;
    if (!IsUsable(moving == 1 ? place.forward : place.backward))
        return false;
    place.moving = moving;
    place.progress = 0.0f;
    // The crawl begins on the segment between points 0 and 1, counted in walking order.
    place.pointIndex = 0;
    place.nextIndex = 1;
    CPuzzleSound::Play(kCrawlSound);
    return true;
}

void CRegion_35_1::EndCrawl(int p)
{
    mPlaces[static_cast<std::size_t>(p)].moving = 0;
    // Only now does the figure change places in the ring, which frees the place it left. Its
    // coordinates were set by Crawl.
    mRing.SlideNow(p);
    CPuzzleSound::Play(kStop);
    StopSound(kCrawlSound);
}

void CRegion_35_1::Crawl(int p, float dt)
{
    SPlace& place = mPlaces[static_cast<std::size_t>(p)];
    CCustomButton& figure = mFigures[static_cast<std::size_t>(mRing.FigureAt(p))];
    const int path = place.moving == 1 ? place.forward : place.backward;
    const qelgame::CPointObject3D* points = mPaths[static_cast<std::size_t>(path)].get();
    const int count = points ? points->GetCountPoint() : 0;
    // The path went away under the crawl (a reload): the figure arrives at once.
    if (count < 2 || place.nextIndex >= count)
    {
        EndCrawl(p);
        return;
    }
    // Moving back walks the path from its last point to its first.
    const auto at = [&](int i) { return points->GetPoint(place.moving == 1 ? i : count - 1 - i, true); };
    const Point a = at(place.pointIndex);
    const Point b = at(place.nextIndex);
    // Progress is a share of the segment, not a distance: at speed 15 a frame of 0.02 s adds 0.3,
    // so the fourth frame reaches 1.2 and ends the segment. Long and short segments take equally
    // long.
    place.progress += dt * place.speed;
    if (place.progress < 1.0f)
    {
        figure.Place(*this, a + (b - a) * place.progress);
        return;
    }
    // The surplus is dropped and the figure set exactly on the point, so a long frame advances one
    // segment at most.
    place.progress = 0.0f;
    figure.Place(*this, b);
    // With 3 points the first segment ends at nextIndex 1 and the crawl goes on; the second ends
    // at 2, the last point.
    if (place.nextIndex + 1 >= count)
    {
        EndCrawl(p);
        return;
    }
    ++place.pointIndex;
    ++place.nextIndex;
}

bool CRegion_35_1::StepPlace(int p, float dt, qelgame::CMouseCursor* cursor)
{
    const SPlace& place = mPlaces[static_cast<std::size_t>(p)];
    // A figure with no free neighbour cannot move, so its button is not updated. At the start
    // place 1 is free, so places 0 and 2 respond and place 3 does not.
    if (mRing.FigureAt(place.prev) != CSlideGraph::kFree && mRing.FigureAt(place.next) != CSlideGraph::kFree)
        return false;
    const int figure = mRing.FigureAt(p);
    if (figure == CSlideGraph::kFree)
        return false;
    if (place.moving)
    {
        Crawl(p, dt);
        return false;
    }
    CCustomButton& button = mFigures[static_cast<std::size_t>(figure)];
    button.Update(*this, dt, cursor);
    if (button.IsPressed())
        CPuzzleSound::Play(kClick);
    return button.IsReleased() && StartCrawl(p);
}

void CRegion_35_1::UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor)
{
    if (!mActive)
        return;
    CButton::ResetHover();
    // One crawl at a time: once one runs (or starts in this frame) no place sees the cursor.
    bool started = false;
    // StepPlace stands left of the || so that it runs for every place; the other way round, a
    // started crawl would skip the rest. mBusy still holds the last frame's value, so no click
    // counts in the frame a crawl ends.
    for (int p = 0; p < kPlaces; ++p)
        started = StepPlace(p, dt, mBusy || started ? nullptr : cursor) || started;
    if (AnyMoving())
    {
        mBusy = 1;
        return;
    }
    mBusy = 0;
    if (mRing.IsSolved())
    {
        // Cleared before the action runs, so the next update cannot fire the final again.
        mActive = 0;
        RunSceneAction(kFinal);
    }
}

int CRegion_35_1::RenderObjectHook(SBackObject& entry)
{
    if (mActive && qelcore::StrICmpAscii(entry.NameModel, kHooked) == 0)
        for (CCustomButton& figure : mFigures)
            figure.Render(*this);
    return CBaseRegion::RenderObjectHook(entry);
}
