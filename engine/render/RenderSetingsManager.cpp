/*
 * Turns XML text into render settings and keeps them in one vector whose index is the id handed to
 * callers. Loading from a file reads the bytes and hands them to the text loader, which starts
 * each setting from its defaults, overlays the attributes it recognises and stores the result
 * through SetSeting. The name search skips slot 0, which is filled at construction, so lookups
 * have something to fall back on. Entries are appended or overwritten in place but never removed,
 * which keeps an id valid across later loads.
 */
#include "engine/render/RenderSetingsManager.h"

#include "engine/base/Log.h"
#include "engine/base/Result.h"
#include "engine/base/StringUtil.h"
#include "engine/base/TextCodec.h"
#include "engine/render/RenderFiles.h"

#include <algorithm>
#include <cstring>
#include <pugixml.hpp>
#include <utility>

namespace qelcore
{
namespace
{
struct SKeyword
{
    const char* name;
    int value;
};

constexpr SKeyword kBlend[] = {{"ZERO", 1},      {"ONE", 2},          {"SRCCOLOR", 3},  {"INVSRCCOLOR", 4},
                               {"SRCALPHA", 5},  {"INVSRCALPHA", 6},  {"DESTALPHA", 7}, {"INVDESTALPHA", 8},
                               {"DESTCOLOR", 9}, {"INVDESTCOLOR", 10}};
constexpr SKeyword kCull[] = {{"NONE", 0}, {"CW", 1}, {"CCW", 2}};
constexpr SKeyword kSwitch[] = {{"INHERIT", -1}, {"OFF", 0}, {"ON", 1}};
constexpr SKeyword kFilter[] = {{"INHERIT", -1}, {"POINT", 0}, {"LINEAR", 1}, {"TRILINEAR", 2}};
constexpr SKeyword kWrap[] = {{"INHERIT", -1}, {"CLAMP", 0}, {"WRAP", 1}};
constexpr SKeyword kStage1[] = {{"NONE", static_cast<int>(EStage1Op::None)},
                                {"MODULATE", static_cast<int>(EStage1Op::Modulate)},
                                {"MODULATEALPHA", static_cast<int>(EStage1Op::ModulateAlpha)},
                                {"ADD", static_cast<int>(EStage1Op::Add)}};

// Tries the keywords first, ignoring ASCII case, then, where numbers are allowed, takes text that
// starts with a digit as a number: "SrcAlpha" and "5" both give 5 from kBlend. On failure out is
// left untouched, and ReadKeyword relies on that to keep the default.
template <std::size_t N>
bool ParseKeyword(const char* text, const SKeyword (&table)[N], bool numbersAllowed, int& out)
{
    for (const auto& k : table)
        if (StrICmpAscii(text, k.name) == 0)
        {
            out = k.value;
            return true;
        }
    if (numbersAllowed && text[0] >= '0' && text[0] <= '9')
    {
        out = ParseIntC(std::string_view(text));
        return true;
    }
    return false;
}

pugi::xml_attribute FindAttribute(const pugi::xml_node& node, const char* name)
{
    // pugixml's own lookup is case-sensitive, hence the walk; the first match wins. The empty
    // attribute given otherwise tests false and has "" as its value.
    for (auto a : node.attributes())
        if (StrICmpAscii(a.name(), name) == 0)
            return a;
    return {};
}

template <std::size_t N>
void ReadKeyword(const pugi::xml_node& node, const char* attr, const SKeyword (&table)[N], bool numbers,
                 int& field, const std::wstring& source, const std::wstring& name)
{
    pugi::xml_attribute a = FindAttribute(node, attr);
    // An absent attribute keeps the default silently; a warning is given only for one that is
    // present but unknown.
    if (!a)
        return;
    if (!ParseKeyword(a.value(), table, numbers, field))
        QEL_LOG_WARNING(L"Render settings \"%s\": setting \"%s\": %S=\"%S\" is not known; default kept.",
                        source.c_str(), name.c_str(), attr, a.value());
}
} // namespace

CRenderSetingsManager::CRenderSetingsManager()
{
    // GetSeting returns mSetings[0] for a bad id, so this entry must exist before any lookup.
    mSetings.emplace_back();
}

int CRenderSetingsManager::LoadSetingsFromXml(const wchar_t* file, int)
{
    std::wstring name = file ? file : L"";
    std::vector<std::uint8_t> bytes;
    if (!ReadDataFile(name, kCategoryXml, bytes))
    {
        QEL_LOG_ERROR(L"Render settings file \"%s\" not found.", name.c_str());
        return E_FAIL;
    }
    return LoadSetingsFromText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                               name);
}

int CRenderSetingsManager::LoadSetingsFromText(std::string_view xml, const std::wstring& source)
{
    pugi::xml_document doc;
    // The length is passed along, so the text needs no terminator. Parsing finishes before the
    // first SetSeting, so malformed text changes nothing in the registry.
    pugi::xml_parse_result res = doc.load_buffer(xml.data(), xml.size());
    if (!res)
    {
        QEL_LOG_ERROR(L"Render settings file \"%s\" is malformed: %S at offset %d.", source.c_str(),
                      res.description(), static_cast<int>(res.offset));
        return E_FAIL;
    }
    pugi::xml_node root = doc.document_element();
    int count = 0;
    for (pugi::xml_node node : root.children())
    {
        if (node.type() != pugi::node_element)
            continue;
        if (StrICmpAscii(node.name(), "Seting") != 0 && StrICmpAscii(node.name(), "Setting") != 0)
        {
            QEL_LOG_WARNING(L"Render settings \"%s\": element <%S> ignored.", source.c_str(), node.name());
            continue;
        }
        SRenderSeting s;
        s.name = Utf8ToWide(FindAttribute(node, "Name").value());
        if (s.name.empty())
        {
            QEL_LOG_WARNING(L"Render settings \"%s\": a setting without a name ignored.", source.c_str());
            continue;
        }
        // ReadKeyword writes an int, so the enum travels through one; it starts at the default,
        // which casts back unchanged when the attribute is absent.
        int stage1 = static_cast<int>(s.stage1);
        ReadKeyword(node, "SrcBlend", kBlend, true, s.srcBlend, source, s.name);
        ReadKeyword(node, "DestBlend", kBlend, true, s.dstBlend, source, s.name);
        ReadKeyword(node, "Cull", kCull, false, s.cull, source, s.name);
        ReadKeyword(node, "ZTest", kSwitch, false, s.zTest, source, s.name);
        ReadKeyword(node, "ZWrite", kSwitch, false, s.zWrite, source, s.name);
        ReadKeyword(node, "Filter", kFilter, false, s.filter, source, s.name);
        ReadKeyword(node, "Wrap", kWrap, false, s.wrap, source, s.name);
        ReadKeyword(node, "Stage1", kStage1, false, stage1, source, s.name);
        s.stage1 = static_cast<EStage1Op>(stage1);
        if (pugi::xml_attribute a = FindAttribute(node, "AlphaTest"))
        {
            float v = 0.0f;
            const bool finite = ParseFloatChecked(std::string_view(a.value()), v) != ENumberParse::OutOfRange;
            // An out-of-range number keeps the default, others are clamped: "1.5" gives 1 with a
            // warning because used differs from v, while "0.5" passes unchanged.
            const float used = finite ? std::clamp(v, 0.0f, 1.0f) : s.alphaTest;
            if (!finite || used != v)
                QEL_LOG_WARNING(L"Render settings \"%s\": AlphaTest=\"%S\" of %s is out of 0..1; %g is used.",
                                source.c_str(), a.value(), s.name.c_str(), double(used));
            s.alphaTest = used;
        }
        // Names repeated inside one file also overwrite, so the last one wins, though count
        // includes both.
        SetSeting(s);
        ++count;
    }
    QEL_LOG_INFO(L"Render settings \"%s\": %d settings.", source.c_str(), count);
    return S_OK;
}

int CRenderSetingsManager::FindRenderSetingID(qelcore::NameArg name) const
{
    if (name.empty())
        return -1;
    // Starts at 1 because slot 0 is only a fallback and must not be found by name.
    for (std::size_t i = 1; i < mSetings.size(); ++i)
        if (StrICmpAscii(mSetings[i].name, name) == 0)
            return static_cast<int>(i);
    return -1;
}

int CRenderSetingsManager::GetRenderSetingID(const wchar_t* name)
{
    std::wstring n = name ? name : L"";
    int id = FindRenderSetingID(n);
    if (id >= 0)
        return id;
    // The set holds lower-cased names to match the search, so "Glow" and "GLOW" share one warning.
    if (mWarned.insert(ToLowerAscii(n)).second)
        QEL_LOG_WARNING(L"Render setting \"%s\" is not defined; alpha blending used instead.", n.c_str());
    return 0;
}

// The reference points into the vector: a SetSeting that adds an entry may move the storage, so
// don't hold it across one.
const SRenderSeting& CRenderSetingsManager::GetSeting(int id) const
{
    if (id < 0 || id >= static_cast<int>(mSetings.size()))
        return mSetings[0];
    return mSetings[static_cast<std::size_t>(id)];
}

int CRenderSetingsManager::SetSeting(const SRenderSeting& seting)
{
    int id = FindRenderSetingID(seting.name);
    if (id < 0)
    {
        mSetings.push_back(seting);
        return static_cast<int>(mSetings.size() - 1);
    }
    // The whole entry is replaced: an attribute left out of the later definition returns to its
    // default, not to the earlier value.
    mSetings[static_cast<std::size_t>(id)] = seting;
    return id;
}
} // namespace qelcore
