// The region's hint search: the open task objects of the region in a fixed order of kinds, one target
// picked at random among the first kind that has any.

#include "src/interface/GamePanel.h"
#include "src/scenes/BaseRegion.h"
#include "src/scenes/HintSearch.h"

#include <cstddef>

using hintsearch::SCandidate;

namespace
{
// The list must not be empty: the result refers to an element inside it, so it stays valid only as
// long as the caller's list does. Each caller tests for empty first.
const SCandidate& Pick(const std::vector<SCandidate>& list)
{
    return list[static_cast<std::size_t>(hintsearch::PickIndex(static_cast<int>(list.size())))];
}
} // namespace

int CBaseRegion::Hint(int queryOnly)
{
    const bool show = queryOnly == 0;
    // Only a real hint is refused while the pause event is in front; a query goes on and reports
    // what could be hinted.
    if (show && GetFrontEvent() == BACK_EVENT_PAUSE)
        return 0;

    // Hidden objects first.
    std::vector<SCandidate> found;
    // The five searches share one list, so the random pick is made across these kinds together
    // rather than kind by kind.
    hintsearch::OpenClickablePieces(*this, L"find", found);
    hintsearch::OpenClickablePieces(*this, L"hog", found);
    hintsearch::OpenClickablePieces(*this, L"hog2", found);
    hintsearch::OpenClickableSimple(*this, L"find", found);
    hintsearch::OpenClickableSimple(*this, L"free", found);
    if (!found.empty())
    {
        const SCandidate& target = Pick(found);
        if (show)
            ShowHintOnObject(target.Index, nullptr, 0);
        return 1;
    }

    // Pick-up and use pairs. Pairing comes first, so that a pickable pair is never missed and an
    // unpaired pick-up falls through to the later stages.
    const std::wstring inHand = hintsearch::ItemInHand();
    // An open "sfind" object counts when it can be clicked, or without that test when its name is
    // that of the item in hand, so a pair half done by the player can still be completed.
    std::vector<SCandidate> pickUps;
    for (const SSimpleObjectInfo& object : hintsearch::SimpleObjects(*this, L"sfind"))
    {
        if (!hintsearch::OpenSimpleTask(L"sfind", object.Name))
            continue;
        if ((!inHand.empty() && object.Name == inHand) ||
            hintsearch::Clickable(*this, object.ind, L"simple", L"sfind", object.Name))
            pickUps.push_back({object.ind, object.Name, {}});
    }
    std::vector<SCandidate> uses;
    hintsearch::OpenClickableSimple(*this, L"spush", uses);
    // Pairs hold copies of both candidates. With pick-ups A and B and uses A (index 3), C, A
    // (index 7), the only pair is A with index 7; B has no partner and drops out.
    std::vector<std::pair<SCandidate, SCandidate>> pairs;
    for (const SCandidate& pickUp : pickUps)
    {
        // The last use object of the name is the partner.
        for (std::size_t j = uses.size(); j-- > 0;)
        {
            if (uses[j].Name == pickUp.Name)
            {
                pairs.emplace_back(pickUp, uses[j]);
                break;
            }
        }
    }
    if (!pairs.empty())
    {
        const auto& pair =
            pairs[static_cast<std::size_t>(hintsearch::PickIndex(static_cast<int>(pairs.size())))];
        if (show)
        {
            // The pick-up is pointed out only with a panel present and while its item is not
            // already in hand; the place of use is pointed out either way.
            if (mGamePanel && inHand != pair.first.Name)
                ShowHintOnObject(pair.first.Index, nullptr, 0);
            ShowHintOnObject(pair.second.Index, nullptr, 1);
        }
        return 1;
    }

    // The sum calls all three counters, which a short-circuit test would not do. Zero means
    // nothing is left, and the stages below are not searched.
    if (CountMouseLeft(0) + FillHogList(1) + CountPushLeft() == 0)
        return -1;

    // Items to use: ordinary clicks, then clicks that start a mini-game.
    for (int pass = 0; pass < 2; ++pass)
    {
        // The list starts fresh in each pass, and it is filtered before the empty test. If the
        // filter drops every ordinary item, the loop therefore still goes on to the mini-game
        // pass.
        std::vector<SCandidate> items;
        if (pass == 0)
            hintsearch::PushCandidates(*this, true, nullptr, -1, items);
        else
            hintsearch::PushCandidates(*this, false, &hintsearch::MiniGameQuery(), hintsearch::kMiniGameMask,
                                       items);
        hintsearch::KeepItemsWithRecord(items, false);
        if (items.empty())
            continue;
        const SCandidate& target = Pick(items);
        if (show)
        {
            ShowHintOnObject(target.Index, nullptr, 1);
            if (mGamePanel)
                mGamePanel->ShowPredmetHint(target.Name);
        }
        return 1;
    }

    // Held items.
    std::vector<SCandidate> held;
    hintsearch::OpenClickableSimple(*this, L"hpush", held);
    hintsearch::KeepItemsWithRecord(held, false);
    if (!held.empty())
    {
        // A held target matching the item in hand wins over the random pick, and then the panel
        // hint is left out. The match returns 1 for a query too.
        if (mGamePanel && !inHand.empty())
        {
            for (const SCandidate& candidate : held)
            {
                if (candidate.Name == inHand)
                {
                    if (show)
                        ShowHintOnObject(candidate.Index, nullptr, 0);
                    return 1;
                }
            }
        }
        const SCandidate& target = Pick(held);
        if (show)
        {
            ShowHintOnObject(target.Index, nullptr, 1);
            if (mGamePanel)
                mGamePanel->ShowPredmetHint(target.Name);
        }
        return 1;
    }

    // Mouse targets with a text come before plain ones, since their hint can also show that text.
    std::vector<SCandidate> tips;
    hintsearch::OpenWithText(*this, L"mouse", tips);
    if (!tips.empty())
    {
        const SCandidate& target = Pick(tips);
        if (show)
        {
            ShowHintOnObject(target.Index, nullptr, 0);
            ShowTipsFromTable(target.Text.c_str(), L"k_game_text", nullptr);
        }
        return 1;
    }

    std::vector<SCandidate> mouse;
    hintsearch::OpenClickableSimple(*this, L"mouse", mouse);
    if (!mouse.empty())
    {
        const SCandidate& target = Pick(mouse);
        if (show)
            ShowHintOnObject(target.Index, nullptr, 0);
        return 1;
    }
    // Reached when the counters above still report work but no stage found a target for it.
    return -1;
}

bool CBaseRegion::HasTargetsOfKind(const wchar_t* kindText)
{
    // A null kind becomes an empty string, which matches no branch, so the answer is false.
    const std::wstring kind = kindText ? kindText : L"";
    std::vector<SCandidate> list;
    if (kind == L"push")
    {
        // One search without the mini-game query stands for both item passes of Hint, with the
        // same record filter after it.
        hintsearch::PushCandidates(*this, false, nullptr, -1, list);
        hintsearch::KeepItemsWithRecord(list, false);
    }
    else if (kind == L"spush" || kind == L"hpush")
        hintsearch::OpenClickableSimple(*this, kind.c_str(), list);
    else if (kind == L"mouse")
    {
        // Same order as in Hint: targets with a text first, plain clickable ones only when there
        // are none.
        hintsearch::OpenWithText(*this, L"mouse", list);
        if (list.empty())
            hintsearch::OpenClickableSimple(*this, L"mouse", list);
    }
    return !list.empty();
}
