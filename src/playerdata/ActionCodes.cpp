/*
 * Turns the keywords of the action scripts into their numeric codes. Each of the four public
 * functions passes its own constant table to one shared linear search, which returns the code of
 * the first row that matches, or Unknown. The tables are separate because the same word can have a
 * different number in each: Delete is 3 as a verb but 2 as a condition, and Predmet is 9 as an
 * action object but 5 as a condition object.
 */
#include "src/playerdata/ActionCodes.h"

#include "engine/base/StringUtil.h"

#include <span>

namespace
{
// One spelling and its code. Several rows may share a code, which is how a further spelling is
// added without a new enumerator.
template <typename E> struct SKeyword
{
    const wchar_t* keyword;
    E code;
};

using AN = EActionName;
// Row order is free, since no keyword appears twice here and the code comes from the row, not from
// its index.
constexpr SKeyword<AN> kActionNames[] = {
    {L"Visible", AN::Visible},
    {L"Open", AN::Open},
    {L"OpenAlwaysPick", AN::OpenAlwaysPick},
    {L"Run", AN::Run},
    {L"Add", AN::Add},
    {L"Delete", AN::Delete},
    {L"Cursor", AN::Cursor},
    {L"Update", AN::Update},
    {L"VisibleMask", AN::VisibleMask},
    {L"Start", AN::Run},
    {L"Play", AN::Run},
    {L"Stop", AN::Stop},
    {L"Close", AN::Close},
    {L"Render2D", AN::Render2D},
    {L"TopRender", AN::TopRender},
    {L"SetTextTips", AN::SetTextTips},
    {L"Sinhronize", AN::Sinhronize},
    {L"LoadTexture", AN::LoadTexture},
};

using AT = EActionType;
// Musik (28) and Music (36) are two codes, not two spellings of one, so their rows must not be
// merged.
constexpr SKeyword<AT> kActionTypes[] = {
    {L"ObjTri", AT::ObjTri},
    {L"Obj", AT::Obj},
    {L"Sadanie_simple", AT::Sadanie_simple},
    {L"Sadanie_complex", AT::Sadanie_complex},
    {L"MiniGame", AT::MiniGame},
    {L"Dialog", AT::Dialog},
    {L"BeginAction", AT::BeginAction},
    {L"End", AT::End},
    {L"Run", AT::Run},
    {L"Predmet", AT::Predmet},
    {L"Pause", AT::Pause},
    {L"CameraMove", AT::CameraMove},
    {L"Level", AT::Level},
    {L"Action", AT::Action},
    {L"ActionE", AT::ActionE},
    {L"Region", AT::Region},
    {L"Beg", AT::Beg},
    {L"Path", AT::Path},
    {L"Particle", AT::Particle},
    {L"MoveTexture", AT::MoveTexture},
    {L"AnimModelLoop", AT::AnimModelLoop},
    {L"Rolik", AT::Rolik},
    {L"Animation", AT::Animation},
    {L"SetType", AT::SetType},
    {L"SetPredmet", AT::SetPredmet},
    {L"TopText", AT::TopText},
    {L"AmbientSound", AT::AmbientSound},
    {L"Sound", AT::Sound},
    {L"Musik", AT::Musik},
    {L"VideoObj", AT::VideoObj},
    {L"MaxAnim", AT::MaxAnim},
    {L"GamePanel", AT::GamePanel},
    {L"ParticleEffect", AT::ParticleEffect},
    {L"AnimationList", AT::AnimationList},
    {L"Page", AT::Page},
    {L"MapLevel", AT::MapLevel},
    {L"Music", AT::Music},
    {L"Morf", AT::Morf},
    {L"Sadanie_complex_kusok", AT::Sadanie_complex_kusok},
    {L"AmbientSoundGroup", AT::AmbientSoundGroup},
    {L"TruncateAlpha", AT::TruncateAlpha},
    {L"FrameAnim", AT::FrameAnim},
    {L"MoveSpline", AT::MoveSpline},
    {L"GlobalAmbientSound", AT::GlobalAmbientSound},
    {L"Hint", AT::Hint},
    {L"BackMainMenu", AT::BackMainMenu},
};

using CN = EConditionName;
// The negated kinds have codes of their own with no fixed distance from the plain ones: Visible 0
// and NoVisible 4, but Update 10 and NoUpdate 11. A negation therefore can't be computed from the
// code.
constexpr SKeyword<CN> kConditionNames[] = {
    {L"Visible", CN::Visible},   {L"Open", CN::Open},           {L"Delete", CN::Delete},
    {L"Exist", CN::Exist},       {L"NoVisible", CN::NoVisible}, {L"NoOpen", CN::NoOpen},
    {L"NoDelete", CN::NoDelete}, {L"NoExist", CN::NoExist},     {L"CountRestKus", CN::CountRestKus},
    {L"Cursor", CN::Cursor},     {L"Update", CN::Update},       {L"NoUpdate", CN::NoUpdate},
    {L"RefQual", CN::RefQual},   {L"RefNoQual", CN::RefNoQual},
};

using CT = EConditionType;
constexpr SKeyword<CT> kConditionTypes[] = {
    {L"ObjTri", CT::ObjTri},
    {L"Obj", CT::Obj},
    {L"Sadanie_simple", CT::Sadanie_simple},
    {L"Sadanie_complex", CT::Sadanie_complex},
    {L"BeginAction", CT::BeginAction},
    {L"Predmet", CT::Predmet},
};

// Works for an enum that has an Unknown member, which is the result when the loop runs out. An
// empty keyword ends there too, as no row has an empty spelling.
template <typename E> E Lookup(std::span<const SKeyword<E>> table, std::wstring_view keyword)
{
    for (const auto& k : table)
    {
        if (qelcore::StrICmpAscii(keyword, k.keyword) == 0)
            return k.code;
    }
    return E::Unknown;
}
} // namespace

EActionName ActionNameFromKeyword(std::wstring_view keyword)
{
    // The enum is named explicitly because a template argument can't be deduced through the
    // conversion from array to span.
    return Lookup<EActionName>(kActionNames, keyword);
}

EActionType ActionTypeFromKeyword(std::wstring_view keyword)
{
    return Lookup<EActionType>(kActionTypes, keyword);
}

EConditionName ConditionNameFromKeyword(std::wstring_view keyword)
{
    return Lookup<EConditionName>(kConditionNames, keyword);
}

EConditionType ConditionTypeFromKeyword(std::wstring_view keyword)
{
    return Lookup<EConditionType>(kConditionTypes, keyword);
}
