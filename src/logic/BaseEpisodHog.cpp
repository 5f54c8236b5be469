// The word list of a hidden-object scene: the pieces of its "hog" task grouped by their words, as
// many lines on the panel as it has room for; the rest wait, switched off, until a line is done.

#include "engine/base/WideFormat.h"
#include "src/interface/GamePanel.h"
#include "src/logic/BaseEpisod.h"
#include "src/logic/Logic.h"
#include "src/playerdata/UserProfile.h"
#include "src/scenes/BaseLevel.h"

#include <algorithm>
#include <string>

namespace
{

// "HK_<name>_0<i>" up to 9, "HK_<name>_<i>" from 10: the piece's text key and scene object.
std::wstring PieceKey(const std::wstring& name, int piece)
{
    return qelcore::FormatWideStr(L"HK_%s_%.2d", name.c_str(), piece);
}

// The key itself stands in when there is no logic, no entry or an empty text. Since the key holds
// the piece number, such a piece shares its line with no other piece of the scene.
std::wstring PieceText(const std::wstring& key)
{
    if (mLogic)
    {
        const auto& items = mLogic->GetHogPredmets();
        auto it = items.find(key);
        if (it != items.end() && !it->second.Text.empty())
            return it->second.Text;
    }
    return key;
}

// The pointer leads into task.Kusoks, so it holds only until that vector grows, shrinks or is
// reordered.
SSadanieKusok* FindPiece(SSadanieComplex& task, int num)
{
    auto it = std::find_if(task.Kusoks.begin(), task.Kusoks.end(),
                           [num](const SSadanieKusok& k) { return k.Num == num; });
    return it == task.Kusoks.end() ? nullptr : &*it;
}

SSadanieComplex* FindHogTask(const std::wstring& name)
{
    // A scene holds one list, of either kind.
    SSadanieComplex* task = nullptr;
    for (const wchar_t* kind : {L"hog", L"hog2"})
        if (mCurrentProfile.LogicInfo.FindComplex(kind, name, task) && task)
            return task;
    return nullptr;
}
} // namespace

int CBaseEpisod::BuildHogList(std::vector<SHogListLine>& lines, const std::wstring& name)
{
    if (SSadanieComplex* task = FindHogTask(name))
    {
        const int count = static_cast<int>(task->Kusoks.size());
        // Pieces are looked up by number, not by position, and the walk ends at the first number
        // that has no piece.
        for (int i = 1; i <= count; ++i)
        {
            SSadanieKusok* piece = FindPiece(*task, i);
            if (!piece)
                break;
            const std::wstring key = PieceKey(name, i);
            const std::wstring text = PieceText(key);
            // Found also receives the pieces of waiting words, because MarkHogLines set their
            // Active to 0 after an earlier build.
            const bool toFind = piece->Active == 1;
            auto same = std::find_if(lines.begin(), lines.end(),
                                     [&](const SHogListLine& l) { return l.Text == text; });
            if (same != lines.end())
            {
                (toFind ? same->ToFind : same->Found).push_back(i);
                // Every object of a waiting line is off, not only its first.
                if (same->Line == 0 && piece->PanelLine == 0)
                    if (CBaseLevel* back = GetCurrentBack())
                        back->UpdateObjWithRegions(key.c_str(), 0);
                continue;
            }
            SHogListLine line;
            line.Text = text;
            (toFind ? line.ToFind : line.Found).push_back(i);
            if (piece->PanelLine == 0)
            {
                // A new word takes the next position. With mHogLineCount 2, the first three words
                // get 1, 2 and 3; 3 is over the limit and goes back to 0. A number stored by an
                // earlier build is kept.
                piece->PanelLine = static_cast<int>(lines.size()) + 1;
                if (piece->PanelLine > mHogLineCount)
                {
                    piece->PanelLine = 0;
                    if (CBaseLevel* back = GetCurrentBack())
                        back->UpdateObjWithRegions(key.c_str(), 0);
                }
            }
            line.Line = static_cast<std::uint32_t>(piece->PanelLine);
            lines.push_back(std::move(line));
        }

        // A panel line with nothing left to find takes the first waiting line.
        for (int k = 1; k <= mHogLineCount; ++k)
        {
            const bool busy =
                std::any_of(lines.begin(), lines.end(),
                            [k](const SHogListLine& l)
                            { return l.Line == static_cast<std::uint32_t>(k) && !l.ToFind.empty(); });
            if (busy)
                continue;
            // The first waiting word in list order wins. Setting its Line below takes it out of
            // the search for the next k.
            auto waiting =
                std::find_if(lines.begin(), lines.end(), [](const SHogListLine& l) { return l.Line == 0; });
            if (waiting == lines.end())
                continue;
            waiting->Line = static_cast<std::uint32_t>(k);
            waiting->Appear = -3.0f;
            // The numbers of a waiting word sit in Found, so promotion moves them to ToFind and
            // sets Active back to 1. Storing k in PanelLine makes the next build put the word on
            // the same line.
            for (int num : waiting->Found)
            {
                if (SSadanieKusok* piece = FindPiece(*task, num))
                {
                    piece->Active = 1;
                    piece->PanelLine = k;
                }
                waiting->ToFind.push_back(num);
                if (CBaseLevel* back = GetCurrentBack())
                    back->UpdateObjWithRegions(PieceKey(name, num).c_str(), 1);
            }
            // Without this each number would stand in both lists.
            waiting->Found.clear();
        }
    }
    return MarkHogLines(name, lines);
}

// Gets its own copy of the lines and changes only the stored pieces. When all words fit on the
// panel nothing waits, so it leaves early.
int CBaseEpisod::MarkHogLines(const std::wstring& name, std::vector<SHogListLine> lines)
{
    if (lines.empty() || static_cast<int>(lines.size()) <= mHogLineCount)
        return 0;
    SSadanieComplex* task = FindHogTask(name);
    if (!task)
        return 0;
    for (const SHogListLine& line : lines)
    {
        if (line.Line != 0)
            continue;
        for (int num : line.ToFind)
        {
            // Only an Active of 1 is turned to 0; other values stay as they are.
            auto it = std::find_if(task->Kusoks.begin(), task->Kusoks.end(),
                                   [num](const SSadanieKusok& k) { return k.Num == num && k.Active == 1; });
            if (it != task->Kusoks.end())
                it->Active = 0;
        }
    }
    return 0;
}
