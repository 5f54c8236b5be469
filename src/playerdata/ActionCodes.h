#pragma once
// The codes of the action-script language: verbs, object types, condition kinds and condition objects,
// with the keywords the episode files spell them with. The numbers are what the binary episode records
// store and what the interpreters switch on. A code field may hold any 32-bit value read from a file;
// Unknown (0xFF000000) stands for a keyword that was not recognised or not given.

#include <cstdint>
#include <string_view>

inline constexpr std::uint32_t ACTION_CODE_UNKNOWN = 0xFF000000u;

enum class EActionName : std::uint32_t
{
    Visible = 0,
    Open = 1,
    Add = 2,
    Delete = 3,
    Run = 4,
    Cursor = 5,
    Update = 6,
    VisibleMask = 7,
    Stop = 8,
    Close = 9,
    Render2D = 10,
    TopRender = 11,
    SetTextTips = 12,
    OpenAlwaysPick = 13,
    Sinhronize = 14,
    LoadTexture = 15,
    Unknown = ACTION_CODE_UNKNOWN
};

enum class EActionType : std::uint32_t
{
    ObjTri = 0,
    Obj = 1,
    Sadanie_simple = 2,
    Sadanie_complex = 3,
    MiniGame = 4,
    Dialog = 5,
    BeginAction = 6,
    End = 7,
    Run = 8,
    Predmet = 9,
    Pause = 10,
    CameraMove = 11,
    Level = 12,
    Action = 13,
    ActionE = 14,
    Region = 15,
    Beg = 16,
    Path = 17,
    Particle = 18,
    MoveTexture = 19,
    AnimModelLoop = 20,
    Rolik = 21,
    Animation = 22,
    SetType = 23,
    SetPredmet = 24,
    TopText = 25,
    AmbientSound = 26,
    Sound = 27,
    Musik = 28,
    VideoObj = 29,
    MaxAnim = 30,
    GamePanel = 31,
    ParticleEffect = 32,
    AnimationList = 33,
    Page = 34,
    MapLevel = 35,
    Music = 36,
    Morf = 37,
    Sadanie_complex_kusok = 38,
    AmbientSoundGroup = 39,
    TruncateAlpha = 40,
    FrameAnim = 41,
    MoveSpline = 42,
    GlobalAmbientSound = 43,
    Hint = 44,
    BackMainMenu = 45,
    Unknown = ACTION_CODE_UNKNOWN
};

enum class EConditionName : std::uint32_t
{
    Visible = 0,
    Open = 1,
    Delete = 2,
    Exist = 3,
    NoVisible = 4,
    NoOpen = 5,
    NoDelete = 6,
    NoExist = 7,
    CountRestKus = 8,
    Cursor = 9,
    Update = 10,
    NoUpdate = 11,
    RefQual = 12,
    RefNoQual = 13,
    Unknown = ACTION_CODE_UNKNOWN
};

enum class EConditionType : std::uint32_t
{
    ObjTri = 0,
    Obj = 1,
    Sadanie_simple = 2,
    Sadanie_complex = 3,
    BeginAction = 4,
    Predmet = 5,
    Unknown = ACTION_CODE_UNKNOWN
};

// Keyword to code, the whole text compared without regard to (ASCII) case; Unknown when none matches.
// "Start" and "Play" are further spellings of the verb Run.
EActionName ActionNameFromKeyword(std::wstring_view keyword);
EActionType ActionTypeFromKeyword(std::wstring_view keyword);
EConditionName ConditionNameFromKeyword(std::wstring_view keyword);
EConditionType ConditionTypeFromKeyword(std::wstring_view keyword);
