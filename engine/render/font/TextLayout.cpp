#include "engine/render/font/TextLayout.h"

namespace qelcore
{
// A no-break space is not a blank: it holds its words together.
bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == 0x3000;
}

namespace
{
// A text measured and then laid out in a rect of exactly its width must not wrap because the rect's
// corners lost a bit in the subtraction.
constexpr float kWrapSlack = 1.0f / 64.0f;

STextLine MakeLine(std::wstring_view text, const std::vector<float>& advance, const std::vector<float>& join,
                   std::size_t begin, std::size_t end)
{
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    STextLine line{begin, end, 0.0f};
    for (std::size_t i = begin; i < end; ++i)
        line.width += advance[i] + (i > begin ? join[i] : 0.0f);
    return line;
}
} // namespace

std::vector<STextLine> BreakLines(std::wstring_view text, const std::vector<float>& advance,
                                  const std::vector<float>& join, float wrapWidth, bool singleLine)
{
    std::vector<STextLine> lines;
    if (text.empty())
        return lines;
    const std::size_t npos = std::wstring_view::npos;
    std::size_t lineStart = 0;
    float width = 0;
    std::size_t runStart = npos;                   // first blank of the blank run being read
    std::size_t breakEnd = npos, breakNext = npos; // the last blank run after ink: line end, next start
    bool sawInk = false;

    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const wchar_t c = text[i];
        if (c == L'\n' && !singleLine)
        {
            lines.push_back(MakeLine(text, advance, join, lineStart, i));
            lineStart = i + 1;
            width = 0;
            runStart = breakEnd = breakNext = npos;
            sawInk = false;
            continue;
        }
        const float step = advance[i] + (i > lineStart ? join[i] : 0.0f);
        if (IsBlank(c))
        {
            // Blanks never start a new line: they hang past the edge and are trimmed.
            if (runStart == npos)
                runStart = i;
            width += step;
            continue;
        }
        if (runStart != npos && sawInk)
        {
            breakEnd = runStart;
            breakNext = i;
        }
        runStart = npos;
        if (wrapWidth > 0 && !singleLine && i > lineStart && width + step > wrapWidth + kWrapSlack)
        {
            if (breakNext != npos)
            {
                lines.push_back(MakeLine(text, advance, join, lineStart, breakEnd));
                lineStart = breakNext;
            }
            else
            {
                lines.push_back(MakeLine(text, advance, join, lineStart, i));
                lineStart = i;
            }
            breakEnd = breakNext = npos;
            width = 0;
            for (std::size_t j = lineStart; j < i; ++j)
                width += advance[j] + (j > lineStart ? join[j] : 0.0f);
            width += advance[i] + (i > lineStart ? join[i] : 0.0f);
            sawInk = true;
            continue;
        }
        width += step;
        sawInk = true;
    }
    lines.push_back(MakeLine(text, advance, join, lineStart, text.size()));
    return lines;
}
} // namespace qelcore
