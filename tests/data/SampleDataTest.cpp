// The data check of the bundled sample game: walks data/sample, resolves every name its files give
// the way the game resolves it (through the file system the configuration sets up, in every
// language), checks the names the code asks for by name, and the names that end up in fixed-width
// fields of the save files. Each rule below is one line of a table, so new data and new formats add
// lines, not code.
#include "engine/base/StringUtil.h"
#include "engine/base/TextCodec.h"
#include "engine/file/FileSystem.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/ModelFile.h"
#include "src/shell/AppConfig.h"
// The story data block below.
#include "engine/base/ByteIO.h"
#include "src/logic/Logic.h"
#include "src/playerdata/RecordText.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// Checks that look at the disk directly start here; CSample gives the same folder to the game's
// file system as its root.
const fs::path kRoot = fs::path(MERROW_SOURCE_DIR) / "data" / "sample";

// What a name refers to, and so how it is resolved.
enum class ERef
{
    // The kind selects the branch in Check, so a new one needs a case there or it ends as "unknown
    // kind". A kind that is looked up inside a container or table also needs a row in kContext,
    // because ContextOf reads that map with at(), which throws for an absent key.
    Folder,    // a folder below the game root
    Pack,      // a zip pack
    Xml,       // an XML file (Xml category)
    TextFile,  // a text table file: below each text root, then as given (Xml category)
    FontFile,  // font, metrics and effect files: game root, Xml and Textures folders
    Texture,   // Textures category
    ModelFile, // Models category
    Sound,     // an .ogg of a sound list (Sounds category)
    ModelName, // a model of the container the element or its ancestors name
    HitName,   // a hit model of the hit container the element or its ancestors name
    TextKey,   // a key of the table the element or its ancestors name
    TextTable, // a table of the texts
    FontName,  // a registered font
    SoundName, // a sound of the sound lists
    Seting,    // a render setting
    Emiter,    // an emitter template of the emitter list
    Effect,    // an effect file, named with or without ".xml" (Xml category)
    Cursor,    // a look of the cursor file
};

// A reference: in files whose root element is `root`, the attribute of the elements whose path (from
// the root's children down, the last segments; "*" matches any element) ends in `path`. Names match
// without regard to ASCII case, as the game's readers match them.
struct SRefRule
{
    // Compared with the name of the document's root element, so one rule covers all files of a
    // format wherever they lie.
    const char* root;
    // An empty path means the root element itself. A single "*" means an element at any depth
    // below the root but not the root, which is why the forms have rows for both.
    const char* path;
    // Elements without this attribute are passed over, so a rule can name an attribute that few
    // elements carry.
    const char* attribute;
    ERef kind;
    // For a contextual reference whose container or table is not on an ancestor: the child of the
    // root that names it (the hint file's messages take the table of its message box).
    const char* contextAt = nullptr;
};

// ForEachMatch applies the rows one by one, and an element may match several. For the path "Font"
// in a form the last segment alone counts, so a Font element is found at any depth;
// "Component/Page" also asks for the right parent.
const SRefRule kRefRules[] = {
    // DataLoc\config.xml
    {"Config", "Path", "Value", ERef::Folder},
    {"Config", "Data/File", "Name", ERef::Pack},
    {"Config", "Text/File", "Name", ERef::TextFile},
    {"Config", "Text/AddRoot", "Name", ERef::Folder},
    {"Config", "Text/DefaultInit", "Table", ERef::TextTable},
    {"Config", "RenderSetings/File", "Name", ERef::Xml},
    {"Config", "Font", "FileFont", ERef::FontFile},
    {"Config", "Font", "FileEffect", ERef::FontFile},
    {"Config", "Font", "FileMetrik", ERef::FontFile},
    {"Config", "SubFont", "FileFont", ERef::FontFile},
    {"Config", "SubFont", "FileEffect", ERef::FontFile},
    {"Config", "SubFont", "FileMetrik", ERef::FontFile},
    {"Config", "Fonts/DefaultInit", "Name", ERef::FontName},
    // Sound lists
    {"Sounds", "Sound", "File", ERef::Sound},
    // Cursors
    {"Cursors", "Cursor", "File", ERef::Texture},
    // The loading screen
    {"Models", "", "QELM", ERef::ModelFile},
    {"Models", "Model", "Name", ERef::ModelName},
    {"Models", "Model", "NameKV", ERef::ModelName},
    // Forms
    {"Form", "", "FileModel", ERef::ModelFile},
    {"Form", "", "FileTriangle", ERef::ModelFile},
    {"Form", "*", "FileModel", ERef::ModelFile},
    {"Form", "*", "FileTriangle", ERef::ModelFile},
    {"Form", "*", "Model", ERef::ModelName},
    {"Form", "*", "ModelHover", ERef::ModelName},
    {"Form", "*", "ModelPressed", ERef::ModelName},
    {"Form", "*", "ModelDisable", ERef::ModelName},
    {"Form", "*", "ModelCheck", ERef::ModelName},
    {"Form", "*", "ModelCheckHover", ERef::ModelName},
    {"Form", "*", "ModelCheckPressed", ERef::ModelName},
    {"Form", "*", "ModelCheckDisable", ERef::ModelName},
    {"Form", "*", "ModelSelect", ERef::ModelName},
    {"Form", "*", "ModelFill", ERef::ModelName},
    {"Form", "*", "Triangle", ERef::HitName},
    {"Form", "*", "Texture", ERef::Texture},
    {"Form", "*", "TextureHover", ERef::Texture},
    {"Form", "*", "TexturePressed", ERef::Texture},
    {"Form", "*", "TextureDisable", ERef::Texture},
    {"Form", "*", "TextureSelect", ERef::Texture},
    {"Form", "*", "TextureFill", ERef::Texture},
    {"Form", "*", "NameText", ERef::TextKey},
    // The strategy guide's pages: each page's number is its key in the form's table.
    {"Form", "Component/Page", "Text", ERef::TextKey},
    {"Form", "*", "Font", ERef::FontName},
    {"Form", "FontTitle", "Name", ERef::FontName},
    {"Form", "FontText", "Name", ERef::FontName},
    {"Form", "Font", "Name", ERef::FontName},
    // The hint window: a message box, messages in the box's table, an arrow from the box's file
    {"HintMenu", "MessageBox", "FileModel", ERef::ModelFile},
    {"HintMenu", "MessageBox", "FileTriangle", ERef::ModelFile},
    {"HintMenu", "*", "Model", ERef::ModelName},
    {"HintMenu", "*", "ModelHover", ERef::ModelName},
    {"HintMenu", "*", "ModelPressed", ERef::ModelName},
    {"HintMenu", "*", "ModelDisable", ERef::ModelName},
    {"HintMenu", "*", "ModelCheck", ERef::ModelName},
    {"HintMenu", "*", "Triangle", ERef::HitName},
    {"HintMenu", "*", "Font", ERef::FontName},
    {"HintMenu", "Text", "NameText", ERef::TextKey, "MessageBox"},
    {"HintMenu", "Text", "NameTitle", ERef::TextKey, "MessageBox"},
    {"HintMenu", "*", "CheckNameText", ERef::TextKey, "MessageBox"},
    {"HintMenu", "*", "SoundOpen", ERef::SoundName},
    {"HintMenu", "*", "SoundClose", ERef::SoundName},
    {"HintMenu", "Object3D", "NameModel", ERef::ModelName, "MessageBox"},
    // Character dialogs
    {"Dialogs", "", "FileModel", ERef::ModelFile},
    {"Dialogs", "*", "Model", ERef::ModelName},
    {"Dialogs", "*", "Texture", ERef::Texture},
    {"Dialogs", "*", "NameText", ERef::TextKey},
    {"Dialogs", "*", "Font", ERef::FontName},
    {"Dialogs", "Dialog", "Sound", ERef::SoundName},
    // Dialog scripts: their voice lines
    {"Dialog", "Sound", "Name", ERef::SoundName},
    // Particles
    {"Emiters", "Emiter", "Texture", ERef::Texture},
    {"Emiters", "Emiter", "Render", ERef::Seting},
    {"Effect", "Emiter", "Template", ERef::Emiter},
    // Scene descriptions: their model files and the models of their entries (their "_path" files
    // share the root and name no model file, so these rules leave them alone)
    {"Level", "", "FileRender", ERef::ModelFile},
    {"Level", "", "FileTriangle", ERef::ModelFile},
    {"Level", "RenderObject/Object", "NameModel", ERef::ModelName},
    {"Level", "RenderObject/Object", "TriangleModel", ERef::HitName},
    // Scene "_anim" files: effect files and emitter templates of the particle objects
    {"Objects", "Object/Properties", "Path", ERef::Effect},
    {"Objects", "Properties/Emiter", "Template", ERef::Emiter},
    {"Objects", "Properties/Emiter", "Texture", ERef::Texture},
    {"Objects", "Properties/Emiter", "Render", ERef::Seting},
};

// Where a ModelName / HitName / TextKey finds its container or table: first the element's own
// attribute "File" + the referring attribute (a look naming another model file), then the nearest
// of these attributes on the element or an ancestor.
const std::map<ERef, std::vector<const char*>> kContext = {
    {ERef::ModelName, {"FileModel", "QELM", "FileRender"}},
    {ERef::HitName, {"FileTriangle"}},
    {ERef::TextKey, {"KeyText"}},
};

// Names that end up in fixed-width fields of the save files, in UTF-16 units.
struct SFieldRule
{
    // This and the next two members have the meaning they have in SRefRule, which lets the
    // ForEachMatch template serve both tables.
    const char* root;
    const char* path;
    const char* attribute;
    // The limit is inclusive: a step name of 49 units passes and one of 50 is reported. Units and
    // not characters are counted, so a character outside the basic plane takes two.
    int maxUnits;
    // Used in the message alone, to say which kind of saved name is too long.
    const char* field;
};

const SFieldRule kFieldRules[] = {
    {"Steps", "*", "NameStep", 49, "step name"},
    {"Levels", "Level", "Xml", 29, "scene key"},
    {"Regions", "Region", "Xml", 29, "scene key"},
    {"Level", "RenderObject/Object", "NameModel", 49, "object"},
    {"Level", "Info/*/Object", "Name", 49, "object"},
    {"Panel", "Predmets/*", "Name", 39, "item"},
};

// Names the code loads by name (as it spells them).
struct SNeed
{
    // Passed straight to Check, so a row means the same as a reference of that kind found in an
    // XML file.
    ERef kind;
    // For a model an empty name is valid and asks for the first model of the container.
    const char* name;
    // Has to be given for models, hit models and text keys, since there is no XML element here
    // from which ContextOf could find it. Null is for kinds that look in no container.
    const char* context; // the container of a model, the table of a key ("" the default table)
};

// Each row is checked once per language. When code starts to load something by a literal name, its
// row belongs here, because the walk over the XML files cannot see such names. A name listed twice
// does no more than repeat its message.
const SNeed kNeeds[] = {
    // Start-up and loading
    {ERef::Xml, "DataLoc\\config.xml", nullptr},
    {ERef::Xml, "BaseSetings.xml", nullptr},
    {ERef::Xml, "Data/Interface/LoadProgress.xml", nullptr},
    {ERef::Xml, "Data\\Cursors\\Cursors.xml", nullptr},
    {ERef::Xml, "DataLoc\\Sounds\\Sounds.xml", nullptr},
    {ERef::Xml, "DataLoc\\SoundsKV\\Sounds.xml", nullptr},
    {ERef::Xml, "Data\\Logic\\Steps.xml", nullptr},
    {ERef::Xml, "Data\\Level\\Levels.xml", nullptr},
    {ERef::Xml, "Data\\Regions\\FormRegion.xml", nullptr},
    {ERef::Xml, "Data\\Regions\\Regions.xml", nullptr},
    {ERef::Xml, "Data\\MiniGame\\MiniGames.xml", nullptr},
    {ERef::Xml, "Data\\Roliki\\Roliki.xml", nullptr},
    {ERef::Xml, "Data\\Logic\\predmets.xml", nullptr},
    {ERef::Xml, "Data\\Logic\\hog_predmets.xml", nullptr},
    {ERef::Xml, "Data\\Logic\\logic.xml", nullptr},
    {ERef::Texture, "DataLoc\\Logo\\Logo001.tga", nullptr},
    {ERef::ModelName, "", "obrezka_screen.qelm"},
    {ERef::ModelName, "V_Pause", "V_Pause.qelm"},
    {ERef::ModelName, "Alpha_ekran", "V_GP.qelm"},
    {ERef::HitName, "B_portal_T", "V_GP.QELT"}, // the standard zone of a portal at the bottom edge
    // The menu set, in loading order
    {ERef::Xml, "Data\\Interface\\MainMenu.xml", nullptr},
    {ERef::Xml, "Data\\Interface\\UserMenu.xml", nullptr},
    {ERef::Xml, "Data\\Interface\\UserNameMenu.xml", nullptr},
    {ERef::Xml, "Data\\Interface\\UserDeleteMenu.xml", nullptr},
    {ERef::Xml, "Data\\Interface\\UserExistMenu.xml", nullptr},
    {ERef::Xml, "Data\\Interface\\UserNameMenuMnogo.xml", nullptr},
    {ERef::Xml, "Data\\Interface\\OptionsMenu.xml", nullptr},
    {ERef::Xml, "Data\\Interface\\SaveOptionsMenu.xml", nullptr},
    {ERef::Xml, "Data\\Interface\\SelectDifficultyMenu.xml", nullptr},
    {ERef::Xml, "Data\\Interface\\EscMenu.xml", nullptr},
    {ERef::Xml, "Data\\Interface\\CreditsMenu.xml", nullptr},
    {ERef::Xml, "Data\\Interface\\ExitMenu.xml", nullptr},
    {ERef::Xml, "Data\\Interface\\GamePanel.xml", nullptr},
    {ERef::Xml, "Data\\Interface\\HintMenu.xml", nullptr},
    {ERef::Xml, "Data\\Interface\\Dnevnik.xml", nullptr},
    {ERef::Xml, "Data\\Interface\\Library.xml", nullptr},
    {ERef::Xml, "Data\\Interface\\Map.xml", nullptr},
    {ERef::Xml, "Data\\Interface\\RolikInterfaceMenu.xml", nullptr},
    {ERef::Xml, "Data\\Interface\\UserDestroyMenu.xml", nullptr},
    {ERef::Xml, "Data\\Interface\\NoSound.xml", nullptr},
    {ERef::Xml, "Data\\Interface\\BeyondMenu.xml", nullptr},
    {ERef::Xml, "Data\\Interface\\BonusDisable.xml", nullptr},
    {ERef::Xml, "Data\\Interface\\PlayMenu.xml", nullptr},
    {ERef::Xml, "Data\\Interface\\WarningMenu.xml", nullptr},
    {ERef::Xml, "Data\\Interface\\WinMenu.xml", nullptr},
    {ERef::Xml, "Data\\Interface\\WallpaperOkMenu.xml", nullptr},
    {ERef::Xml, "Data\\Interface\\ExtrasMenuExt.xml", nullptr},
    {ERef::Xml, "Data\\Interface\\GameMessageWindow.xml", nullptr},
    {ERef::Xml, "Data\\Interface\\GuideWnd.xml", nullptr},
    {ERef::Xml, "Data\\Interface\\DataWindow.xml", nullptr},
    {ERef::Xml, "Data\\Interface\\BadWindowMode.xml", nullptr},
    // The item window and the place of its item
    {ERef::Xml, "Data\\Interface\\PredmetMenu.xml", nullptr},
    {ERef::HitName, "Object_place_T", "Objects_found_window.qelt"},
    // The main menu's own objects
    {ERef::Xml, "Data\\Interface\\main_menu_anim.xml", nullptr},
    {ERef::Texture, "MM_Start_Screenline.tga", nullptr},
    {ERef::ModelName, "S_MM_Back", "V_MM.QELM"},
    {ERef::ModelName, "WS_MM_Back", "V_MM.QELM"},
    {ERef::ModelName, "S_startscreen", "V_MM.QELM"},
    {ERef::ModelName, "WS_startscreen", "V_MM.QELM"},
    {ERef::ModelName, "S_logo2KV", "V_MM.QELM"},
    {ERef::ModelName, "S_logo2BlikKV", "V_MM.QELM"},
    {ERef::ModelName, "S_loader_karkas", "V_MM.QELM"},
    {ERef::ModelName, "Alpha_loader_shkala", "V_MM.QELM"},
    {ERef::ModelName, "S_loader_shkala", "V_MM.QELM"},
    {ERef::ModelName, "S_cepi1", "V_MM.QELM"},
    {ERef::ModelName, "S_cepi2", "V_MM.QELM"},
    {ERef::ModelName, "S_textClick", "V_MM.QELM"},
    {ERef::ModelName, "Track_spline_6", "Extras_window.QELP"},
    // Texts
    {ERef::TextKey, "window_app_name", ""},
    {ERef::TextKey, "window_app_name_KV", ""},
    {ERef::TextKey, "t_text1", "k_save_options_menu"},
    {ERef::TextKey, "t_text2", "k_save_options_menu"},
    {ERef::TextKey, "t_extr_menu_ext_wallpapers", "k_extras"},
    {ERef::TextKey, "t_extr_menu_ext_concept", "k_extras"},
    {ERef::TextKey, "t_extr_menu_ext_cut_scene", "k_extras"},
    {ERef::TextKey, "t_extr_menu_ext_music", "k_extras"},
    {ERef::TextKey, "t_extr_menu_ext_minigames", "k_extras"},
    {ERef::TextKey, "t_extr_menu_ext_set", "k_extras"},
    {ERef::TextKey, "t_extr_menu_ext_save", "k_extras"},
    {ERef::TextKey, "t_extr_menu_ext_play", "k_extras"},
    {ERef::TextKey, "t_extr_menu_ext_menu", "k_extras"},
    {ERef::TextKey, "t_gmsgwnd_title_confirm", "k_extras"},
    {ERef::TextKey, "t_gmsgwnd_msg_wallpaper_on_desctop", "k_extras"},
    {ERef::TextKey, "t_gmsgwnd_msg_save_in_mdoc_suc", "k_extras"},
    {ERef::FontName, "Main", nullptr},
    {ERef::FontName, "Title", nullptr},
    // Render settings bound by name
    {ERef::Seting, "MT_TEXTURE_ALPHA_LOGO", nullptr},
    {ERef::Seting, "RS_FONTRENDER", nullptr},
    {ERef::Seting, "MT_TEXTURE_ALPHA_SMOOTH_SECONDTEX_MULTALPHA", nullptr},
    {ERef::Seting, "MT_PARTICLE_GAME", nullptr},
    // Sounds
    {ERef::SoundName, "MainMenu", nullptr},
    {ERef::SoundName, "AS_Wind_in_MM", nullptr},
    {ERef::SoundName, "AS_Noise_MM", nullptr},
    {ERef::SoundName, "AS_Tcepi_MM", nullptr},
    {ERef::SoundName, "V_MM", nullptr},
    // The windows' own
    {ERef::SoundName, "I_Otkrytie_okna", nullptr},
    {ERef::SoundName, "I_Zakrytie_okna", nullptr},
    {ERef::SoundName, "I_Poyavlenie_hinta", nullptr},
    {ERef::SoundName, "I_Poluchenie_obekta_1", nullptr},
    {ERef::SoundName, "I_Poluchenie_obekta_2", nullptr},
    {ERef::SoundName, "I_Poluchenie_obekta_3", nullptr},
    {ERef::SoundName, "I_Poluchenie_obekta_4", nullptr},
    {ERef::SoundName, "I_Poluchenie_obekta_5", nullptr},
    {ERef::SoundName, "I_Otkrytie_okna", nullptr},
    {ERef::SoundName, "I_Zakrytie_okna", nullptr},
    {ERef::SoundName, "I_Sound", nullptr},
    {ERef::SoundName, "I_Svitok_open", nullptr},
    {ERef::SoundName, "I_Svitok_close", nullptr},
    {ERef::SoundName, "I_Kolektciya_open", nullptr},
    {ERef::SoundName, "I_Kolektciya_close", nullptr},
    {ERef::SoundName, "I_Otkrytie_dnevnika", nullptr},
    {ERef::SoundName, "I_Zakrytie_dnevnika", nullptr},
    {ERef::SoundName, "I_Poyavlenie_podskazki_1", nullptr},
    {ERef::SoundName, "I_Poyavlenie_hinta", nullptr},
    {ERef::SoundName, "I_Perehod_na_kartu", nullptr},
    {ERef::SoundName, "I_Zakrytie_karty", nullptr},
    // The scenes' tip sound, the rooms' music, ambient loops and random-sound variants (played by
    // their start actions), and the tips' dialog phrase
    {ERef::SoundName, "I_Poyavlenie_podskazki_2", nullptr},
    {ERef::SoundName, "M_Back_1", nullptr},
    {ERef::SoundName, "M_Back_2", nullptr},
    {ERef::SoundName, "AS_Back_1_fire", nullptr},
    {ERef::SoundName, "AS_Back_2_wind", nullptr},
    {ERef::SoundName, "AS_Back_1_creak_01", nullptr},
    {ERef::SoundName, "AS_Back_1_creak_02", nullptr},
    {ERef::SoundName, "AS_Back_1_creak_03", nullptr},
    {ERef::SoundName, "AS_Back_2_drip_01", nullptr},
    {ERef::SoundName, "AS_Back_2_drip_02", nullptr},
    {ERef::SoundName, "AS_Back_2_drip_03", nullptr},
    {ERef::TextKey, "t_tip_general", "k_game_text"},
    {ERef::TextKey, "tip_b1_start", "k_game_text"},
    {ERef::TextKey, "tip_b2_start", "k_game_text"},
    // Cursor looks
    {ERef::Cursor, "cur_def", nullptr},
    {ERef::Cursor, "cur_click", nullptr},
    {ERef::Cursor, "cur_vzat", nullptr},
    {ERef::Cursor, "cur_lupa", nullptr},
    {ERef::Cursor, "cur_glaz", nullptr},
    {ERef::Cursor, "cur_shesternya", nullptr},
    // Particles
    {ERef::Xml, "Data\\Particles\\Emiters.xml", nullptr},
    {ERef::Emiter, "part_find_sel", nullptr},
    {ERef::Texture, "A_ZonaBlesk.tga", nullptr},
    {ERef::Effect, "Data\\Particles\\V_MM_svechi", nullptr},
    {ERef::Effect, "Data\\Particles\\V_MM_bliki", nullptr},
    {ERef::Effect, "Data\\Particles\\V_MM_iskri", nullptr},
    {ERef::Effect, "Data\\Particles\\V_MM_playButton", nullptr},
    {ERef::Effect, "Data\\Particles\\V_MM_optionsButton", nullptr},
    {ERef::Effect, "Data\\Particles\\V_MM_exitButton", nullptr},
    {ERef::Effect, "Data\\Particles\\V_MM_changePlayerButton", nullptr},
    {ERef::Effect, "Data\\Particles\\V_playWindowButton", nullptr},
    // Character dialogs
    {ERef::Xml, "Data\\Interface\\GPDialogs.xml", nullptr},
    // The combination lock's sounds
    {ERef::SoundName, "55_Nazhimaem_knopku", nullptr},
    {ERef::SoundName, "55_Otpuskaem_knopku", nullptr},
    {ERef::SoundName, "55_Nabrana_kombinatciya_0", nullptr},
};

// The comparison for element names, attribute names and file extensions. It folds ASCII letters
// alone, so other letters have to match exactly.
bool Same(std::string_view a, std::string_view b)
{
    return qelcore::StrICmpAscii(a, b) == 0;
}

// A logical path as one key: either slash, any case.
std::string Key(std::string_view name)
{
    // "Data\Cursors\Cursors.xml" and "data/cursors/cursors.xml" give the same key. Sets and maps
    // filled through Key must be searched through Key as well, or a name in another spelling is
    // missed.
    std::string key = qelcore::ToLowerAscii(name);
    std::replace(key.begin(), key.end(), '\\', '/');
    return key;
}

std::wstring Wide(std::string_view s)
{
    return qelcore::Utf8ToWide(s);
}

std::string Narrow(std::wstring_view s)
{
    return qelcore::WideToUtf8(s);
}

// Counts what the save fields hold, not bytes or wchar_t elements: a Cyrillic letter is two UTF-8
// bytes but one unit, and a character outside the basic plane is four bytes and two units. Going
// through WideToUtf16 keeps the count the same where wchar_t is 32 bits wide.
int Utf16Units(const std::string& utf8)
{
    return static_cast<int>(qelcore::WideToUtf16(Wide(utf8)).size());
}

// Every XML file of the sample, parsed.
struct SXmlFile
{
    fs::path path;
    // Also the sort key and the name used in messages, so the text does not depend on where the
    // source tree lies.
    std::string rel; // relative to the game root, '/' separated
    // The nodes handed to the visitors are handles into this tree and are valid while the document
    // lives. Documents cannot be copied, so the files are held by unique_ptr.
    pugi::xml_document doc;
};

// Files that do not parse are reported in problems and left out of the result. The other checks
// therefore work on whole trees, and EveryFileIsWellFormed is the test that fails for the rest.
std::vector<std::unique_ptr<SXmlFile>> LoadAllXml(std::vector<std::string>& problems)
{
    std::vector<std::unique_ptr<SXmlFile>> files;
    for (const auto& entry : fs::recursive_directory_iterator(kRoot))
    {
        if (!entry.is_regular_file() || !Same(entry.path().extension().string(), ".xml"))
            continue;
        auto f = std::make_unique<SXmlFile>();
        f->path = entry.path();
        f->rel = fs::relative(entry.path(), kRoot).generic_string();
        pugi::xml_parse_result r = f->doc.load_file(entry.path().c_str());
        if (!r)
            problems.push_back(f->rel + ": not well-formed: " + r.description());
        else
            files.push_back(std::move(f));
    }
    // Directory iteration has no set order; sorting keeps the order of the messages the same from
    // run to run.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a->rel < b->rel; });
    return files;
}

// The element path from the root's children down, e.g. {"Text", "File"}.
std::vector<std::string> PathOf(pugi::xml_node e)
{
    // Built from the element upwards with each name put in front. The loop ends at the element
    // whose parent is the document, so the root's name is left out and the root itself gives an
    // empty path.
    std::vector<std::string> path;
    for (pugi::xml_node n = e; n && n.parent() && n.parent().type() != pugi::node_document; n = n.parent())
        path.insert(path.begin(), n.name());
    return path;
}

// Splits the pattern at its slashes and compares it with the end of the path.
// "RenderObject/Object" accepts RenderObject, Object and also that pair further down, while "*"
// stands for exactly one segment.
bool PathMatches(const std::vector<std::string>& path, const char* pattern)
{
    std::vector<std::string> want;
    std::string cur;
    for (const char* p = pattern; *p; ++p)
    {
        if (*p == '/')
        {
            want.push_back(cur);
            cur.clear();
        }
        else
            cur += *p;
    }
    // The last segment has no slash after it and would be lost without this.
    if (!cur.empty())
        want.push_back(cur);
    if (want.empty())
        return path.empty(); // "" is the root element itself
    // Needed before the loop, which counts back from the end of path and would otherwise index
    // before its start.
    if (want.size() > path.size())
        return false;
    for (std::size_t i = 0; i < want.size(); ++i)
    {
        const std::string& w = want[want.size() - 1 - i];
        if (w != "*" && !Same(w, path[path.size() - 1 - i]))
            return false;
    }
    return true;
}

// The first attribute that matches wins. With none the result is a null attribute, which tests
// false and whose value() is an empty string, so callers can chain value() without a test.
pugi::xml_attribute FindAttr(pugi::xml_node e, const char* name)
{
    for (pugi::xml_attribute a : e.attributes())
        if (Same(a.name(), name))
            return a;
    return {};
}

// Calls visit(element, attribute value) for every element/attribute of the files a rule names.
template <class Rule>
void ForEachMatch(const std::vector<std::unique_ptr<SXmlFile>>& files, const Rule& rule,
                  const std::function<void(const SXmlFile&, pugi::xml_node, const std::string&)>& visit)
{
    for (const auto& f : files)
    {
        pugi::xml_node root = f->doc.document_element();
        if (!Same(root.name(), rule.root))
            continue;
        // An explicit stack instead of recursion. Popping from the back while children are pushed
        // last to first gives document order, so the messages follow the file.
        std::vector<pugi::xml_node> stack{root};
        while (!stack.empty())
        {
            pugi::xml_node e = stack.back();
            stack.pop_back();
            for (pugi::xml_node c = e.last_child(); c; c = c.previous_sibling())
                if (c.type() == pugi::node_element)
                    stack.push_back(c);
            // The children are already on the stack at this point, so an element that does not
            // match still has its subtree searched.
            if (!PathMatches(PathOf(e), rule.path))
                continue;
            // The attribute tests true when it exists, even with an empty value. Whether an empty
            // value counts as a reference is left to the visitor.
            if (pugi::xml_attribute a = FindAttr(e, rule.attribute))
                visit(*f, e, a.value());
        }
    }
}

// A folder below the root, each component matched without regard to ASCII case.
bool FolderExists(const std::string& logical)
{
    // Descends one real folder per segment, so cur has the spelling on disk while the caller's
    // name may differ in case and slashes.
    fs::path cur = kRoot;
    std::string part;
    auto step = [&](const std::string& name)
    {
        // Empty segments come from doubled or trailing separators and stay in the current folder,
        // so "Data\" and "Data" are the same.
        if (name.empty() || name == ".")
            return true;
        // With the error code a folder that cannot be opened gives an empty iteration and the
        // answer false, not an exception that ends the test.
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(cur, ec))
            if (entry.is_directory() && Same(entry.path().filename().string(), name))
            {
                // Changing cur inside the loop over its entries is possible because the function
                // returns at once and the iterator is not used again.
                cur = entry.path();
                return true;
            }
        return false;
    };
    for (char c : logical)
    {
        if (c == '\\' || c == '/')
        {
            if (!step(part))
                return false;
            part.clear();
        }
        else
            part += c;
    }
    // The last segment has no separator after it. After a trailing slash it is empty and passes.
    return step(part);
}

// The sample as the game sees it in one language.
class CSample
{
public:
    // The order matters: the configuration has to be read before it can set up the file system,
    // and the four loaders read through that file system and take their file lists from the
    // configuration. A failed load is kept in mOk for the tests to assert, since a constructor has
    // no answer.
    explicit CSample(const wchar_t* lang) : mFs(kRoot.string()), mLang(lang)
    {
        mOk = mConfig.Load(L"DataLoc\\config.xml");
        mConfig.InitFileSystem(&mFs, lang);
        LoadSetings();
        LoadTexts();
        LoadFonts();
        LoadNames();
    }

    bool ConfigLoaded() const { return mOk; }
    std::string Lang() const { return mLang ? Narrow(mLang) : std::string("(none)"); }
    qelfile::CFileSystem& Fs() { return mFs; }
    // Kept and compared with their exact spelling, unlike the sound, emitter and cursor names
    // below.
    const std::set<std::string>& Setings() const { return mSetings; }
    // Sound, emitter and cursor names compare without regard to ASCII case, as the engine finds them.
    bool HasSound(const std::string& name) const { return mSounds.count(Key(name)) > 0; }
    bool HasEmiter(const std::string& name) const { return mEmiters.count(Key(name)) > 0; }
    bool HasCursor(const std::string& name) const { return mLooks.count(Key(name)) > 0; }

    // The mask of categories decides which folders are searched, so a name found as a texture may
    // be missing as a model file.
    bool Exists(const std::string& name, std::uint32_t mask)
    {
        return mFs.FileExist(Wide(name), nullptr, 1, mask);
    }

    // A container as the game reads it, cached; null with the reason in error.
    const qelcore::SModelFile* Container(const std::string& name, std::string& error)
    {
        // The normalised key lets different spellings of one container share an entry. Failures
        // are stored too, so a broken file is read once per language, and later references get the
        // same reason back.
        const std::string key = Key(name);
        auto it = mContainers.find(key);
        if (it == mContainers.end())
        {
            SEntry entry;
            auto bytes = mFs.ReadFile(Wide(name), qelfile::CATEGORY_MODELS);
            if (!bytes)
                entry.error = "not found";
            else if (!qelcore::ParseModelFile(*bytes, Wide(name), entry.file, entry.error, &entry.warnings))
                entry.ok = false;
            else
                entry.ok = true;
            // A file that was not read leaves the first branch with just its error text set, so
            // the flag is put down here along with it.
            if (!bytes)
                entry.ok = false;
            it = mContainers.emplace(key, std::move(entry)).first;
        }
        if (!it->second.ok)
        {
            error = it->second.error;
            return nullptr;
        }
        // The pointer stays valid while more containers are added, because a std::map does not
        // move its elements. It ends with the CSample.
        return &it->second.file;
    }
    const std::vector<std::string>& ContainerWarnings(const std::string& name)
    {
        std::string error;
        // Called to make sure the entry exists, so the lookup below finds it and does not create
        // an empty one. The error text is dropped here; the caller gets it from its own call of
        // Container.
        Container(name, error);
        return mContainers[Key(name)].warnings;
    }

    // An empty name means the default table of the configuration, which is how the rows of kNeeds
    // with "" as context are resolved. HasText follows the same rule.
    bool HasTable(const std::string& table) const
    {
        return mTexts.count(table.empty() ? mDefaultTable : table) > 0;
    }
    // Table and key are compared exactly. A table that does not exist gives false, the same as a
    // missing key, so Check asks HasTable first to tell the two apart.
    bool HasText(const std::string& table, const std::string& key) const
    {
        auto it = mTexts.find(table.empty() ? mDefaultTable : table);
        return it != mTexts.end() && it->second.count(key);
    }
    const std::map<std::string, std::set<std::string>>& Texts() const { return mTexts; }
    const std::vector<std::string>& TextProblems() const { return mTextProblems; }
    bool HasFont(const std::string& name) const
    {
        // A linear search with Same, since mFonts keeps names in their own spelling and a font may
        // be asked for in another case.
        return std::any_of(mFonts.begin(), mFonts.end(), [&](const std::string& f) { return Same(f, name); });
    }

    // The text roots in the order the text manager tries them.
    std::vector<std::wstring> TextRoots() const
    {
        // The common roots come first and those of the selected language after them. LoadTexts and
        // TextFileExists both use this list, so a file that is said to exist is the one whose
        // texts are loaded.
        std::vector<std::wstring> roots = mConfig.TextRoots;
        if (const SLangConfig* l = mConfig.SelectLanguage(mLang))
            roots.insert(roots.end(), l->TextRoots.begin(), l->TextRoots.end());
        return roots;
    }
    // Tries the name below each root, then as given, and stops at the first hit.
    bool TextFileExists(const std::wstring& file)
    {
        for (const std::wstring& root : TextRoots())
            if (mFs.FileExist(root + L"\\" + file, nullptr, 1, qelfile::CATEGORY_XML))
                return true;
        return mFs.FileExist(file, nullptr, 1, qelfile::CATEGORY_XML);
    }

private:
    // One cached container. With ok false the file must not be used and error holds the reason;
    // warnings are kept for containers that load but with complaints.
    struct SEntry
    {
        bool ok = false;
        qelcore::SModelFile file;
        std::string error;
        std::vector<std::string> warnings;
    };

    std::optional<pugi::xml_document> ReadXml(const std::wstring& name)
    {
        auto bytes = mFs.ReadFile(name, qelfile::CATEGORY_XML);
        if (!bytes)
            return std::nullopt;
        // Built in place because a document cannot be copied. load_buffer takes a copy of the
        // bytes, so the tree outlives the local buffer.
        std::optional<pugi::xml_document> doc(std::in_place);
        if (!doc->load_buffer(bytes->data(), bytes->size()))
            return std::nullopt;
        return doc;
    }

    // Collects the names from the base file and the files the configuration adds. A file that does
    // not load is skipped without a word here; the reference rules and kNeeds report it by name.
    void LoadSetings()
    {
        std::vector<std::wstring> files{L"BaseSetings.xml"};
        files.insert(files.end(), mConfig.RenderSetingsFiles.begin(), mConfig.RenderSetingsFiles.end());
        for (const std::wstring& file : files)
            if (auto doc = ReadXml(file))
                for (pugi::xml_node s : doc->document_element().children())
                    if (Same(s.name(), "Seting") || Same(s.name(), "Setting"))
                        mSetings.insert(FindAttr(s, "Name").value());
    }

    // Gathers the keys of each table over all text files of the language, so tables split between
    // files are joined.
    void LoadTexts()
    {
        const SLangConfig* l = mConfig.SelectLanguage(mLang);
        // A selected language brings its own file list, which replaces the common one instead of
        // adding to it. The roots are different: there both lists are used.
        const std::vector<std::wstring>& files = l ? l->TextFiles : mConfig.TextFiles;
        for (const std::wstring& file : files)
        {
            std::optional<pugi::xml_document> doc;
            // The test for an empty doc stops at the first root that has a readable file, so the
            // order of the roots decides which of two files with the same name is used.
            for (const std::wstring& root : TextRoots())
                if (!doc)
                    doc = ReadXml(root + L"\\" + file);
            if (!doc)
                doc = ReadXml(file);
            if (!doc)
            {
                // Kept as a problem and not asserted, so the remaining files still load.
                // EveryReferenceResolvesInEveryLanguage adds these lines to its own.
                mTextProblems.push_back(Lang() + ": text file " + Narrow(file) + " does not load");
                continue;
            }
            for (pugi::xml_node t : doc->document_element().children())
                if (Same(t.name(), "Table"))
                    for (pugi::xml_node k : t.children())
                        if (Same(k.name(), "Text"))
                            mTexts[FindAttr(t, "Name").value()].insert(FindAttr(k, "Key").value());
        }
        // The default table is the Table attribute of the configuration's Text/DefaultInit.
        pugi::xml_document config;
        // Read straight from the disk, since only this one attribute is needed. If several
        // DefaultInit elements exist the last one sets the table.
        if (config.load_file((kRoot / "DataLoc" / "config.xml").c_str()))
            for (pugi::xml_node t : config.document_element().children())
                if (Same(t.name(), "Text"))
                    for (pugi::xml_node d : t.children())
                        if (Same(d.name(), "DefaultInit"))
                            mDefaultTable = FindAttr(d, "Table").value();
    }

    // Names listed by the children of a file's root: sounds, emitter templates, cursor looks.
    void LoadNames()
    {
        // Both sound lists fill the same set, so a sound counts as known when either has it. The
        // element name keeps other children of a root from being taken for entries.
        const struct
        {
            const wchar_t* file;
            const char* element;
            std::set<std::string>* names;
        } lists[] = {{L"DataLoc\\Sounds\\Sounds.xml", "Sound", &mSounds},
                     {L"DataLoc\\SoundsKV\\Sounds.xml", "Sound", &mSounds},
                     {L"Data\\Particles\\Emiters.xml", "Emiter", &mEmiters},
                     {L"Data\\Cursors\\Cursors.xml", "Cursor", &mLooks}};
        for (const auto& list : lists)
            if (auto doc = ReadXml(list.file))
                for (pugi::xml_node e : doc->document_element().children())
                    if (Same(e.name(), list.element))
                        list.names->insert(Key(FindAttr(e, "Name").value()));
    }

    // A font is known by its FontName or, without one, by the file name of its metrics. Fonts of
    // the selected language are added to the common ones.
    void LoadFonts()
    {
        auto add = [&](const std::vector<SFontInfo>& fonts)
        {
            for (const SFontInfo& f : fonts)
            {
                if (!f.FontName.empty())
                    mFonts.push_back(Narrow(f.FontName));
                else if (!f.FileMetrik.empty())
                    mFonts.push_back(
                        fs::path(Narrow(f.FileMetrik)).stem().string()); // "Data\Fonts\X.xml" -> X
            }
        };
        add(mConfig.Fonts);
        if (const SLangConfig* l = mConfig.SelectLanguage(mLang))
            add(l->Fonts);
        // Where the backslash is no path separator, stem() of "Data\Fonts\X.xml" leaves
        // "Data\Fonts\X". Cutting after the last slash of either kind gives "X" on all platforms.
        for (std::string& f : mFonts)
        {
            auto slash = f.find_last_of("\\/");
            if (slash != std::string::npos)
                f = f.substr(slash + 1);
        }
    }

    // The constructor initialises this from the sample's root, so it exists before the
    // configuration changes its search folders.
    qelfile::CFileSystem mFs;
    CAppConfig mConfig;
    // Not a copy: the string given to the constructor has to outlive this object. The tests pass
    // c_str() of an element of mLangs, which does.
    const wchar_t* mLang;
    bool mOk = false;
    // Filled while constructing and only read afterwards, like the name sets that follow.
    std::set<std::string> mSetings;
    std::set<std::string> mSounds, mEmiters, mLooks;
    std::map<std::string, std::set<std::string>> mTexts;
    std::vector<std::string> mTextProblems;
    std::string mDefaultTable;
    std::vector<std::string> mFonts;
    // Grows on demand through Container, under the names that Key gives.
    std::map<std::string, SEntry> mContainers;
};

// The languages the configuration offers; every check runs in each.
std::vector<std::wstring> Languages()
{
    // Read from the file and not from a list in the test, so a language added to the configuration
    // is checked without further work. If the file does not load the result is empty, which SetUp
    // refuses.
    pugi::xml_document config;
    std::vector<std::wstring> langs;
    if (config.load_file((kRoot / "DataLoc" / "config.xml").c_str()))
        for (pugi::xml_node n : config.document_element().children())
            if (Same(n.name(), "Languages"))
                for (pugi::xml_node l : n.children())
                    if (Same(l.name(), "Language"))
                        langs.push_back(Wide(FindAttr(l, "name").value()));
    return langs;
}

// Puts each problem on a line of its own, so a failed test shows its whole list at once.
std::string Join(const std::vector<std::string>& lines)
{
    std::string s;
    for (const std::string& l : lines)
        s += "\n  " + l;
    return s;
}

// The container (or table) a contextual reference of element e looks in.
std::string ContextOf(pugi::xml_node e, const char* attribute, ERef kind, const char* contextAt = nullptr)
{
    // The named child of the root decides alone here, and the referring element's ancestors are
    // not looked at. For a Text of the hint file the table is the KeyText of the MessageBox beside
    // it.
    if (contextAt)
    {
        // Climbs to the root element, the one whose parent is the document.
        pugi::xml_node top = e;
        while (top.parent() && top.parent().type() != pugi::node_document)
            top = top.parent();
        for (pugi::xml_node c : top.children())
            if (Same(c.name(), contextAt))
                for (const char* name : kContext.at(kind))
                    if (pugi::xml_attribute a = FindAttr(c, name); a && *a.value())
                        return a.value();
        return {};
    }
    // The name is put together from the attribute: ModelHover looks for FileModelHover, and Model
    // for FileModel. Text keys leave this step out because their table comes from KeyText alone.
    if (pugi::xml_attribute own = FindAttr(e, (std::string("File") + attribute).c_str());
        own && kind != ERef::TextKey)
        return own.value();
    // Goes from the element outwards, so the nearest ancestor wins over the root. Empty attributes
    // are passed over and do not hide a value further out. The loop ends at the document node,
    // which is no element.
    for (pugi::xml_node n = e; n && n.type() == pugi::node_element; n = n.parent())
        for (const char* name : kContext.at(kind))
            if (pugi::xml_attribute a = FindAttr(n, name); a && *a.value())
                return a.value();
    return {};
}

// An empty name becomes a null pointer, the way to ask a container for its first model.
const qelcore::SModelData* FindModel(const qelcore::SModelFile& file, const std::string& name)
{
    return file.Find(name.empty() ? nullptr : Wide(name).c_str());
}

// One reference checked in one language; an empty answer is success.
std::string Check(CSample& s, ERef kind, const std::string& name, const std::string& context)
{
    using namespace qelfile;
    // All kinds return from inside the switch and there is no default branch. The same function
    // serves the XML references and the rows of kNeeds, so both follow one set of rules.
    switch (kind)
    {
    case ERef::Folder:
        // The one kind that looks at the disk and not through the file system, so its answer does
        // not depend on the language.
        return FolderExists(name) ? "" : "folder not found";
    case ERef::Pack:
        return s.Exists(name, CATEGORY_ALL) ? "" : "pack not found";
    case ERef::Xml:
        return s.Exists(name, CATEGORY_XML) ? "" : "not found (Xml)";
    case ERef::TextFile:
        return s.TextFileExists(Wide(name)) ? "" : "text file not found";
    case ERef::FontFile:
        // Metrics are XML and the font images are textures, so both categories are searched for
        // the three font attributes.
        return s.Exists(name, CATEGORY_XML | CATEGORY_TEXTURES) ? "" : "font file not found";
    case ERef::Texture:
        return s.Exists(name, CATEGORY_TEXTURES) ? "" : "texture not found";
    case ERef::ModelFile:
        return s.Exists(name, CATEGORY_MODELS) ? "" : "model file not found";
    case ERef::Sound:
        return s.Exists(name, CATEGORY_SOUNDS) ? "" : "sound file not found";
    case ERef::ModelName:
    case ERef::HitName:
    {
        // Without a container there is nothing to search. The separate message points to a missing
        // file attribute in the XML and not to a missing model.
        if (context.empty())
            return "no model file names its container";
        std::string error;
        const qelcore::SModelFile* file = s.Container(context, error);
        if (!file)
            return "container " + context + ": " + error;
        return FindModel(*file, name) ? "" : "no model of that name in " + context;
    }
    case ERef::TextKey:
        // Asked first, so a misspelled table is told from a misspelled key.
        if (!s.HasTable(context))
            return "no text table \"" + context + "\"";
        return s.HasText(context, name) ? "" : "no text of that key in table \"" + context + "\"";
    case ERef::TextTable:
        return s.HasTable(name) ? "" : "no such text table";
    case ERef::FontName:
        return s.HasFont(name) ? "" : "no font registered by that name";
    case ERef::SoundName:
        return s.HasSound(name) ? "" : "in no sound list";
    case ERef::Seting:
        return s.Setings().count(name) ? "" : "no render setting of that name";
    case ERef::Emiter:
        return s.HasEmiter(name) ? "" : "no emitter template of that name";
    case ERef::Effect:
        // The name is tried as given and then with ".xml" added, so "Data\Particles\V_MM_svechi"
        // and the full file name both resolve.
        return s.Exists(name, CATEGORY_XML) || s.Exists(name + ".xml", CATEGORY_XML)
                   ? ""
                   : "effect file not found";
    case ERef::Cursor:
        return s.HasCursor(name) ? "" : "no cursor look of that name";
    }
    return "unknown kind";
}

// Parsed files and languages that the tests below share. googletest makes a new fixture object for
// each test, so the files are parsed again and one test cannot change the trees of another.
class SampleData : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An ASSERT here keeps the test body from running, so a wrong source folder gives one
        // message and not a long list of missing names.
        ASSERT_TRUE(fs::is_directory(kRoot)) << kRoot;
        mFiles = LoadAllXml(mParseProblems);
        mLangs = Languages();
        // With fewer than two, the checks that compare or repeat per language would pass without
        // having tested anything between languages.
        ASSERT_GE(mLangs.size(), 2u) << "the sample ships two languages";
    }
    std::vector<std::unique_ptr<SXmlFile>> mFiles;
    std::vector<std::string> mParseProblems;
    std::vector<std::wstring> mLangs;
};

// The failures were gathered in SetUp, where the broken files were left out of mFiles.
TEST_F(SampleData, EveryFileIsWellFormed)
{
    EXPECT_TRUE(mParseProblems.empty()) << Join(mParseProblems);
}

// Runs each rule over the sample once per language, because the file system finds other files for
// another language. Problems are collected and reported together, so one run shows all broken
// names.
TEST_F(SampleData, EveryReferenceResolvesInEveryLanguage)
{
    std::vector<std::string> problems;
    for (const std::wstring& lang : mLangs)
    {
        CSample s(lang.c_str());
        ASSERT_TRUE(s.ConfigLoaded());
        for (const SRefRule& rule : kRefRules)
            ForEachMatch(mFiles, rule,
                         [&](const SXmlFile& f, pugi::xml_node e, const std::string& value)
                         {
                             // Just the kinds with a row in kContext may go to ContextOf, which
                             // would throw for others.
                             const bool contextual = kContext.count(rule.kind) > 0;
                             const std::string context =
                                 contextual ? ContextOf(e, rule.attribute, rule.kind, rule.contextAt) : "";
                             // An empty model name selects the first model; an empty key or font is no
                             // reference.
                             if (value.empty() && rule.kind != ERef::ModelName)
                                 return;
                             // Check also gets the empty model names that pass the test above;
                             // FindModel turns them into a request for the first model.
                             std::string why = Check(s, rule.kind, value, context);
                             if (!why.empty())
                                 problems.push_back(s.Lang() + ": " + f.rel + ": <" + e.name() + " " +
                                                    rule.attribute + "=\"" + value + "\">: " + why);
                         });
        // Text files that did not load would otherwise show as a row of missing keys without the
        // cause.
        problems.insert(problems.end(), s.TextProblems().begin(), s.TextProblems().end());
    }
    EXPECT_TRUE(problems.empty()) << Join(problems);
}

// Covers names that stand in the code and in no XML attribute, with the same Check as the
// references.
TEST_F(SampleData, NamesTheCodeAsksForExist)
{
    std::vector<std::string> problems;
    for (const std::wstring& lang : mLangs)
    {
        CSample s(lang.c_str());
        for (const SNeed& need : kNeeds)
        {
            // std::string cannot be made from a null pointer, so a row without a context passes an
            // empty text.
            std::string why = Check(s, need.kind, need.name, need.context ? need.context : "");
            if (!why.empty())
                problems.push_back(s.Lang() + ": " + need.name +
                                   (need.context ? std::string(" (") + need.context + ")" : "") + ": " + why);
        }
    }
    EXPECT_TRUE(problems.empty()) << Join(problems);
}

// Goes over the container files on disk and not over the references, so a model file that nothing
// names is still loaded and checked. Render settings and textures are looked up the way the
// language's configuration finds them.
TEST_F(SampleData, EveryContainerLoadsCleanlyWithItsTexturesAndSetings)
{
    std::vector<std::string> problems;
    for (const std::wstring& lang : mLangs)
    {
        CSample s(lang.c_str());
        // Made anew for each language, since the same texture name can lead to another file there.
        std::set<std::string> decoded; // a texture shared by many models is read once
        for (const auto& entry : fs::recursive_directory_iterator(kRoot))
        {
            std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || !(Same(ext, ".qelm") || Same(ext, ".qelt") || Same(ext, ".qelp")))
                continue;
            const std::string rel = fs::relative(entry.path(), kRoot).generic_string();
            std::string error;
            const qelcore::SModelFile* file = s.Container(rel, error);
            if (!file)
            {
                problems.push_back(s.Lang() + ": " + rel + ": " + error);
                continue;
            }
            // A container that loads with complaints fails this test too, so the sample has to be
            // free of warnings.
            for (const std::string& w : s.ContainerWarnings(rel))
                problems.push_back(s.Lang() + ": " + rel + ": " + w);
            for (const qelcore::SModelData& m : file->models)
                for (const qelcore::SModelPart& part : m.parts)
                {
                    const std::string where = s.Lang() + ": " + rel + " model " + Narrow(m.name) + ": ";
                    // An empty material is no reference. The set is compared exactly, so a setting
                    // written in another case is reported.
                    if (!part.material.empty() && !s.Setings().count(Narrow(part.material)))
                        problems.push_back(where + "render setting " + Narrow(part.material) +
                                           " is not defined");
                    // insert().second is false when the texture was met before, which skips the
                    // second read. A bad texture is thus reported once per language, under the
                    // first model that uses it.
                    if (part.texture.empty() || !decoded.insert(Key(Narrow(part.texture))).second)
                        continue;
                    // Read through the file system, as a part gives just a texture name; a file
                    // that is found still has to decode.
                    auto bytes = s.Fs().ReadFile(part.texture, qelfile::CATEGORY_TEXTURES);
                    qelcore::SImage img;
                    std::string why;
                    if (!bytes)
                        problems.push_back(where + "texture " + Narrow(part.texture) + " not found");
                    else if (!qelcore::DecodeImage(bytes->data(), bytes->size(), img, why))
                        problems.push_back(where + "texture " + Narrow(part.texture) + ": " + why);
                }
        }
    }
    EXPECT_TRUE(problems.empty()) << Join(problems);
}

// Two checks: the tables and keys of each language against the first one, and then the decoding of
// each image on disk, used or not.
TEST_F(SampleData, EveryLanguageHasTheSameTextsAndEveryTextureDecodes)
{
    std::vector<std::string> problems;
    std::map<std::string, std::set<std::string>> first;
    std::string firstLang;
    for (const std::wstring& lang : mLangs)
    {
        CSample s(lang.c_str());
        // The first language becomes the measure. Whole maps are compared, so a missing key, an
        // extra key or a table of another name makes the language differ; the wording of the texts
        // is not looked at.
        if (firstLang.empty())
        {
            first = s.Texts();
            firstLang = s.Lang();
        }
        else if (s.Texts() != first)
            problems.push_back(s.Lang() + ": its tables and keys differ from " + firstLang + "'s");
    }
    for (const auto& entry : fs::recursive_directory_iterator(kRoot))
    {
        std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || !(Same(ext, ".png") || Same(ext, ".tga") || Same(ext, ".jpg")))
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses around the first iterator keep this from being read as the
        // declaration of a function.
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
        qelcore::SImage img;
        std::string why;
        if (!qelcore::DecodeImage(bytes.data(), bytes.size(), img, why))
            problems.push_back(fs::relative(entry.path(), kRoot).generic_string() + ": " + why);
    }
    EXPECT_TRUE(problems.empty()) << Join(problems);
}

// No language loop is needed, as the names come from the parsed files alone.
TEST_F(SampleData, NamesFitTheirSavedFields)
{
    std::vector<std::string> problems;
    for (const SFieldRule& rule : kFieldRules)
        ForEachMatch(mFiles, rule,
                     [&](const SXmlFile& f, pugi::xml_node e, const std::string& value)
                     {
                         // A name of exactly maxUnits passes.
                         if (Utf16Units(value) > rule.maxUnits)
                             problems.push_back(f.rel + ": <" + e.name() + " " + rule.attribute + "=\"" +
                                                value + "\">: a " + rule.field + " holds at most " +
                                                std::to_string(rule.maxUnits) + " units");
                     });
    EXPECT_TRUE(problems.empty()) << Join(problems);
}

// A scene description and its companions, read with the rules of the game's scene reader: names in
// any ASCII case, an entry kept when one of its names is set, group objects without a name left out.
struct SSceneFiles
{
    // The name of the description relative to the sample, put in front of its messages.
    std::string rel;
    std::string fileRender, fileTriangle;
    // The position in this list is the index that the attributes ind and ind_sel refer to, so
    // left-out entries must not be added.
    std::vector<std::pair<std::string, std::string>> entries; // NameModel, TriangleModel
    // The names of the entries once more, for lookups from portals and companion files. Spelling
    // has to match exactly.
    std::set<std::string> models, hits;
    // Filled by ReadSceneFiles and then by CheckCompanions, so one list covers the scene with its
    // companions.
    std::vector<std::string> problems;
};

// A null name takes all child elements. Comments and text nodes are left out, and a null element
// gives an empty list, so calls can be nested without a test in between.
std::vector<pugi::xml_node> ChildrenNamed(pugi::xml_node e, const char* name)
{
    std::vector<pugi::xml_node> found;
    for (pugi::xml_node c : e.children())
        if (c.type() == pugi::node_element && (!name || Same(c.name(), name)))
            found.push_back(c);
    return found;
}

// Answers a null node when there is none; passed on to ChildrenNamed or FindAttr, that behaves
// like an element without content.
pugi::xml_node FirstNamed(pugi::xml_node e, const char* name)
{
    auto found = ChildrenNamed(e, name);
    return found.empty() ? pugi::xml_node() : found.front();
}

// The suffixes have five characters each, which is what the comparison counts on. A stem of just
// "_anim" is not longer than five and is no companion.
bool IsCompanionName(const fs::path& p)
{
    const std::string stem = qelcore::ToLowerAscii(p.stem().string());
    for (const char* suffix : {"_anim", "_form", "_path"})
        if (stem.size() > 5 && stem.compare(stem.size() - 5, 5, suffix) == 0)
            return true;
    return false;
}

// Every scene description of the sample: an .xml below Data\Level or Data\Regions whose root is Level
// and whose name is not a companion's.
std::vector<fs::path> SceneDescriptions()
{
    // Looks at the files directly in the two folders and not below them. A folder that does not
    // exist is passed over.
    std::vector<fs::path> found;
    for (const char* folder : {"Level", "Regions"})
    {
        const fs::path dir = kRoot / "Data" / folder;
        if (!fs::is_directory(dir))
            continue;
        for (const auto& entry : fs::directory_iterator(dir))
        {
            pugi::xml_document doc;
            // The conditions run from cheap to costly: extension and name are tested before the
            // file is parsed, and the root element can be asked for once the parse has succeeded.
            if (entry.is_regular_file() && Same(entry.path().extension().string(), ".xml") &&
                !IsCompanionName(entry.path()) && doc.load_file(entry.path().c_str()) &&
                Same(doc.document_element().name(), "Level"))
                found.push_back(entry.path());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

// The names a twin line holds: 258 UTF-16 units, no line feed.
void CheckLine(SSceneFiles& s, const std::string& what, const std::string& value)
{
    // A line feed would end the line early and shift what follows it. The message shows at most 40
    // bytes of the value, so a very long name does not flood the output.
    if (Utf16Units(value) > 258 || value.find('\n') != std::string::npos)
        s.problems.push_back(s.rel + ": " + what + " \"" + value.substr(0, 40) +
                             "...\" does not fit a line of the binary twin (258 units, no line feed)");
}

// Reads a scene in two passes: first RenderObject, which fixes the entries and their numbering,
// then Info, whose objects refer to entries by index. Findings are collected in the result and do
// not stop the reading.
SSceneFiles ReadSceneFiles(const fs::path& xml)
{
    SSceneFiles s;
    s.rel = fs::relative(xml, kRoot).generic_string();
    pugi::xml_document doc;
    doc.load_file(xml.c_str());
    pugi::xml_node level = doc.document_element();
    s.fileRender = FindAttr(level, "FileRender").value();
    s.fileTriangle = FindAttr(level, "FileTriangle").value();
    CheckLine(s, "FileRender", s.fileRender);
    CheckLine(s, "FileTriangle", s.fileTriangle);
    // Without entries there is nothing for an index to point at, so the Info part is not read
    // either.
    pugi::xml_node objects = FirstNamed(level, "RenderObject");
    if (!objects)
        return s;
    for (pugi::xml_node o : ChildrenNamed(objects, "Object"))
    {
        std::string model = FindAttr(o, "NameModel").value(), hit = FindAttr(o, "TriangleModel").value();
        CheckLine(s, "NameModel", model);
        CheckLine(s, "TriangleModel", hit);
        // An entry with neither name is not kept and takes no index. With one such entry between
        // two named ones, the second named one has index 1.
        if (model.empty() && hit.empty())
            continue;
        s.entries.emplace_back(model, hit);
        if (!model.empty())
            s.models.insert(model);
        if (!hit.empty())
            s.hits.insert(hit);
    }
    // Taken after the loop, when the numbering is complete; valid indices run from 0 to count - 1.
    const int count = static_cast<int>(s.entries.size());
    // For an optional index both a missing attribute and -1 mean "none" and pass. Otherwise the
    // value has to name an entry: with 3 entries, 2 passes and 3 is reported.
    auto checkIndex = [&](const std::string& where, pugi::xml_node e, const char* attribute, bool optional)
    {
        pugi::xml_attribute a = FindAttr(e, attribute);
        if (!a && optional)
            return;
        const int v = a.as_int();
        if (!(optional && v == -1) && (v < 0 || v >= count))
            s.problems.push_back(s.rel + ": " + where + ": " + attribute + " " + std::to_string(v) +
                                 " is outside the " + std::to_string(count) + " entries");
    };
    // The element name of a group is free and serves as the prefix of its objects, so all children
    // of Info are read, not a fixed list. A scene without Info gives no groups.
    for (pugi::xml_node group : ChildrenNamed(FirstNamed(level, "Info"), nullptr))
    {
        CheckLine(s, "prefix", group.name());
        for (pugi::xml_node o : ChildrenNamed(group, "Object"))
        {
            const std::string name = FindAttr(o, "Name").value();
            const std::string where = std::string(group.name()) + " object " + name;
            CheckLine(s, "object name", name);
            if (name.empty())
                s.problems.push_back(s.rel + ": a " + group.name() + " object without a name is left out");
            // An object is either a single one, with ind on the element itself, or made of pieces
            // below it. The attribute decides, and an object with ind does not have its pieces
            // looked at.
            if (FindAttr(o, "ind"))
            {
                checkIndex(where, o, "ind", false);
                checkIndex(where, o, "ind_sel", true);
                // The portal's zone is its hit model "TPO_" + name; a plaque of the bonus hall is hit
                // through the plaque.
                if (std::string(group.name()) == "portal" && !s.hits.count("TPO_" + name) &&
                    !s.hits.count("T_B10_p_" + name))
                    s.problems.push_back(s.rel + ": portal " + name +
                                         " has no entry with the hit model TPO_" + name);
                continue;
            }
            // For an object of pieces the indices stand on the Kusok elements, each with a number
            // of its own.
            auto pieces = ChildrenNamed(o, "Kusok");
            if (pieces.empty())
                s.problems.push_back(s.rel + ": " + where + " has neither ind nor pieces");
            for (pugi::xml_node k : pieces)
            {
                if (!FindAttr(k, "num"))
                    s.problems.push_back(s.rel + ": " + where + ": a piece without num");
                checkIndex(where, k, "ind", false);
                checkIndex(where, k, "ind_sel", true);
            }
        }
    }
    return s;
}

// The kind keywords of the "_anim" factory.
const char* const kAnimKinds[] = {
    "FIRE",          "DEREVO",
    "MOLNII_ELEKTR", "LUCHIPIL",
    "PARTICLE",      "STRUYA",
    "MOVE_TEXTURE",  "OBLAKA",
    "ANIMATION3D",   "ANIMTEXTURE3D",
    "LAMPA",         "BLESK",
    "ROTATE",        "KACHANIE",
    "MOVE_SPLINE",   "ANIM_TEXTURE_LOOP",
    "ROBLIKI",       "MODEL_ANIMATOIN_LIST",
    "LUCHI",         "ANIM_MODEL_LOOP",
    "FRAME_ANIM",    "MOLNIA",
    "RAIN",          "OTRAGENIE",
    "FIRE_PART",     "PLAVAET",
    "LISTOPAD",      "MAX_ANIM",
    "VIDEO_OBJ",     "PARTICLE_EFFECT",
    "MORFING",
};

// The companions of a scene name its entries: "_anim" objects and "_path" objects by model name, and
// the "_form" is drawn with the scene's own model files.
void CheckCompanions(SSceneFiles& s, const fs::path& xml)
{
    // Puts the companion's path together from the scene's stem, so Back_1.xml has Back_1_anim.xml
    // beside it.
    auto companion = [&](const char* suffix)
    { return xml.parent_path() / (xml.stem().string() + suffix + ".xml"); };
    // Findings go under the companion's name and not the scene's, but into the scene's list.
    auto say = [&](const fs::path& f, const std::string& what)
    { s.problems.push_back(fs::relative(f, kRoot).generic_string() + ": " + what); };
    // One document serves all three companions; loading a file replaces the tree of the one
    // before. A companion that does not exist is no problem.
    pugi::xml_document doc;
    if (fs::path f = companion("_anim"); fs::exists(f) && doc.load_file(f.c_str()))
        for (pugi::xml_node o : ChildrenNamed(doc.document_element(), "Object"))
        {
            const std::string type = FindAttr(o, "Type").value(), obj = FindAttr(o, "NameObj").value();
            // Kinds match in any ASCII case, so "rotate" is ROTATE, whereas the model name tested
            // after it has to match exactly.
            if (std::none_of(std::begin(kAnimKinds), std::end(kAnimKinds),
                             [&](const char* k) { return Same(k, type); }))
                say(f, "object " + obj + ": no kind \"" + type + "\"");
            if (!s.models.count(obj))
                say(f, "object " + obj + " is no entry's model");
        }
    if (fs::path f = companion("_path"); fs::exists(f) && doc.load_file(f.c_str()))
    {
        // The groups are collected before the path objects are read, so the place of Pathes in the
        // file does not matter.
        std::set<std::string> groups;
        for (pugi::xml_node g : ChildrenNamed(FirstNamed(doc.document_element(), "Pathes"), "GroupPath"))
            groups.insert(FindAttr(g, "Name").value());
        for (pugi::xml_node p : ChildrenNamed(doc.document_element(), "PathObject"))
        {
            const std::string name = FindAttr(p, "Name").value();
            if (!groups.count(FindAttr(p, "PathGroup").value()))
                say(f,
                    "path object " + name + ": no path group \"" + FindAttr(p, "PathGroup").value() + "\"");
            // Any child element of a path object counts as a step here, whatever its name, and its
            // Obj has to be a model of the scene.
            for (pugi::xml_node item : ChildrenNamed(p, nullptr))
                if (!s.models.count(FindAttr(item, "Obj").value()))
                    say(f, "path object " + name + ": " + FindAttr(item, "Obj").value() +
                               " is no entry's model");
        }
    }
    if (fs::path f = companion("_form"); fs::exists(f) && doc.load_file(f.c_str()))
    {
        pugi::xml_node form = doc.document_element();
        // Compared through Key, so "a.QELM" and "a.qelm" are the same file.
        if (Key(FindAttr(form, "FileModel").value()) != Key(s.fileRender) ||
            Key(FindAttr(form, "FileTriangle").value()) != Key(s.fileTriangle))
            say(f, "the scene draws its form with " + s.fileRender + " and " + s.fileTriangle +
                       "; the form should name them");
    }
}

// Asks for the two rooms by name and then for a .dat file beside each description. It tests that
// the twins exist; whether their content fits is left to EveryTwinIsUpToDateWithItsDescription.
TEST_F(SampleData, EveryRoomShipsBothForms)
{
    const std::vector<fs::path> scenes = SceneDescriptions();
    // Without this, an empty folder would let the loops below pass with nothing to look at.
    ASSERT_FALSE(scenes.empty()) << "the sample has rooms";
    for (const char* room : {"Back_1", "Back_2"})
        EXPECT_TRUE(
            std::any_of(scenes.begin(), scenes.end(), [&](const fs::path& p) { return p.stem() == room; }))
            << room;
    std::vector<std::string> problems;
    for (const fs::path& xml : scenes)
        if (!fs::exists(fs::path(xml).replace_extension(".dat")))
            problems.push_back(fs::relative(xml, kRoot).generic_string() + ": no binary twin");
    EXPECT_TRUE(problems.empty()) << Join(problems);
}

// Each scene gets a new SSceneFiles, so the names of one room cannot satisfy references in
// another.
TEST_F(SampleData, ScenesAndTheirCompanionsNameTheirOwnEntries)
{
    std::vector<std::string> problems;
    for (const fs::path& xml : SceneDescriptions())
    {
        SSceneFiles s = ReadSceneFiles(xml);
        CheckCompanions(s, xml);
        problems.insert(problems.end(), s.problems.begin(), s.problems.end());
    }
    EXPECT_TRUE(problems.empty()) << Join(problems);
}

// The twins are what tools/make_scene_twin.py makes of the descriptions today.
TEST_F(SampleData, EveryTwinIsUpToDateWithItsDescription)
{
    // The check needs the Python tool, so without python3 the test is skipped and not failed.
    if (std::system("python3 --version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 is not installed";
    const fs::path tool = fs::path(MERROW_SOURCE_DIR) / "tools" / "make_scene_twin.py";
    const fs::path log = fs::path(MERROW_BINARY_DIR) / "scene_twin_check.txt";
    // Paths are quoted for folders with spaces. The output of the tool goes to a file in the build
    // tree, because std::system gives back a status and no text.
    const std::string cmd = "python3 \"" + tool.string() + "\" --check \"" + (kRoot / "Data").string() +
                            "\" > \"" + log.string() + "\" 2>&1";
    const int rc = std::system(cmd.c_str());
    // Read back so that a failure shows the tool's own words beside the advice below.
    std::ifstream in(log);
    const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(rc, 0) << said
                     << "run python3 tools/make_sample_scenes.py (or tools/make_scene_twin.py on the "
                        "descriptions you edited) and commit the twins";
}

// The scene rules catch what they are for.
TEST(SampleDataRules, SceneChecksCatchBrokenScenes)
{
    // Built in the build tree and emptied first, so files of an earlier run cannot take part.
    const fs::path dir = fs::path(MERROW_BINARY_DIR) / "scene_rules";
    fs::remove_all(dir);
    fs::create_directories(dir);
    auto write = [&](const char* name, const std::string& text) { std::ofstream(dir / name) << text; };
    // The four objects give three entries, numbered 0 to 2: S_a with T_a, TPO_Out alone, and the
    // name of 259 units, one more than a line holds. So ind 3 and ind_sel 4 fall outside, and
    // portal Out finds its hit model while Lost does not.
    write("Back_9.xml",
          "<Level FileRender='a.QELM' FileTriangle='a.QELT'><RenderObject>"
          "<Object NameModel='S_a' TriangleModel='T_a'/><Object/><Object TriangleModel='TPO_Out'/>"
          "<Object NameModel='" +
              std::string(259, 'x') +
              "'/></RenderObject><Info>"
              "<find><Object Name='a' ind='3'/><Object Name='b' ind='0' ind_sel='4'/></find>"
              "<portal><Object Name='Out' ind='1'/><Object Name='Lost' ind='1'/></portal>"
              "<hog><Object Name='c'><Kusok ind='0'/></Object></hog></Info></Level>");
    // The first object is right in spite of its lower-case kind; the second has both an unknown
    // kind and a model that no entry has.
    write("Back_9_anim.xml",
          "<Objects><Object Type='rotate' NameObj='S_a'/><Object Type='SPIN' NameObj='S_b'/></Objects>");
    // The path object asks for group H where only G exists, and its step names S_z, which is no
    // entry.
    write("Back_9_path.xml",
          "<Level><Pathes><GroupPath Name='G'/></Pathes><PathObject Name='P' PathGroup='H'>"
          "<Step Obj='S_z'/></PathObject></Level>");
    // FileModel differs from the scene's in case alone and is accepted; b.QELT against a.QELT is
    // what has to be reported.
    write("Back_9_form.xml", "<Form FileModel='a.qelm' FileTriangle='b.QELT'/>");
    // CheckCompanions needs the models and hit names that this call collects, so it comes second
    // and adds to the same list.
    SSceneFiles s = ReadSceneFiles(dir / "Back_9.xml");
    EXPECT_EQ(s.entries.size(), 3u) << "the entry with neither name takes no index";
    CheckCompanions(s, dir / "Back_9.xml");
    const std::string all = Join(s.problems);
    // Each fragment belongs to one fault planted above. A new rule in the scene checks should get
    // a fault in the files and its fragment here.
    for (const char* expected :
         {"does not fit a line", "ind 3 is outside", "ind_sel 4 is outside", "portal Lost has no entry",
          "a piece without num", "no kind \"SPIN\"", "S_b is no entry's model", "no path group \"H\"",
          "S_z is no entry's model", "the form should name them"})
        EXPECT_NE(all.find(expected), std::string::npos) << expected << " in" << all;
    // A valid portal must stay unreported, or the portal rule would be too strict.
    EXPECT_EQ(all.find("portal Out"), std::string::npos) << all;
    EXPECT_EQ(all.find("\"ROTATE\""), std::string::npos) << "kinds match in any case" << all;
}

// The checks themselves: a broken name is caught, a differently spelled one is not.
TEST(SampleDataRules, ResolveAnyCaseEitherSlashAndCatchMissingNames)
{
    // "en" has to be a language of the sample, as the names below are resolved in it.
    CSample s(L"en");
    ASSERT_TRUE(s.ConfigLoaded());
    // Names of files pass in any case and with either slash; the near miss btn_wider.png shows
    // that the lookup does not simply accept everything.
    EXPECT_EQ(Check(s, ERef::Xml, "data/interface/MAINMENU.XML", ""), "");
    EXPECT_EQ(Check(s, ERef::Texture, "interface\\BTN_WIDE.PNG", ""), "");
    EXPECT_NE(Check(s, ERef::Texture, "Interface/btn_wider.png", ""), "");
    // The container may be spelled in another case, but the model inside it may not, as the next
    // line shows.
    EXPECT_EQ(Check(s, ERef::ModelName, "V_Pause", "v_pause.QELM"), "");
    EXPECT_NE(Check(s, ERef::ModelName, "v_pause", "V_Pause.qelm"), "") << "model names are exact";
    // The pair covers both ways a text can be missing: an unknown key in a table that exists, then
    // a known key's name in a table that does not.
    EXPECT_NE(Check(s, ERef::TextKey, "t_nothing", "k_common"), "");
    EXPECT_NE(Check(s, ERef::TextKey, "t_ok", "k_nothing"), "");
    EXPECT_EQ(Check(s, ERef::FontName, "small11", ""), "") << "a plain font registers under its metrics file";
    EXPECT_EQ(Check(s, ERef::Folder, "data\\TEXTURES", ""), "");

    pugi::xml_document doc;
    // Two levels that each name a model file and a text table, so the nearest one and the fallback
    // to the root give different answers.
    ASSERT_TRUE(
        doc.load_string("<Form KeyText='k_a' FileModel='a.qelm'><Button FileModel='b.qelm'>"
                        "<Caption KeyText='k_b' NameText='t'/></Button><Label NameText='u'/></Form>"));
    pugi::xml_node button = doc.child("Form").child("Button");
    // The button's own FileModel wins over the form's. The label has none, so the search climbs to
    // the form and finds a.qelm.
    EXPECT_EQ(ContextOf(button, "Model", ERef::ModelName), "b.qelm");
    EXPECT_EQ(ContextOf(doc.child("Form").child("Label"), "Model", ERef::ModelName), "a.qelm");
    EXPECT_EQ(ContextOf(button.child("Caption"), "NameText", ERef::TextKey), "k_b");
    EXPECT_EQ(ContextOf(doc.child("Form").child("Label"), "NameText", ERef::TextKey), "k_a");
    // The wildcard stands for Tools. The next path has two segments where the pattern wants three,
    // so it fails on length alone.
    EXPECT_TRUE(PathMatches({"Info", "Tools", "Object"}, "Info/*/Object"));
    EXPECT_FALSE(PathMatches({"RenderObject", "Object"}, "Info/*/Object"));
}
} // namespace

namespace
{
// The story: every step opens an episode or clip that exists, every listed episode loads, an
// episode's twin loads to the same tables as its XML, and the items' models and texts exist.
std::vector<std::uint8_t> EpisodBytes(const SEpisodLogic& e)
{
    // Writes the tables of an episode in a fixed order, so two episodes can be compared as byte
    // strings without comparing their nested maps member by member. The result is used for that
    // comparison alone.
    qelcore::ByteWriter w;
    playerdata::WriteDatLine(w, e.Name);
    w.WriteI32(e.LogicInfo.End);
    e.LogicInfo.Actions.Actions.WriteDat(w);
    for (const auto& [name, back] : e.LogicInfo.Backs)
    {
        playerdata::WriteDatLine(w, name);
        w.WriteI32(back.End);
        w.WriteI32(back.Beg);
        for (const auto& [r, v] : back.RegionEnd)
            w.WriteI32(v);
        for (const auto& [r, v] : back.RegionBeg)
            w.WriteI32(v);
    }
    // The action tables follow in the same manner: the scene's name, its own actions, then those
    // of its regions.
    for (const auto& [name, table] : e.LogicInfo.Actions.Backs)
    {
        playerdata::WriteDatLine(w, name);
        table.Actions.WriteDat(w);
        for (const auto& [r, map] : table.Regions)
            map.WriteDat(w);
    }
    return w.Bytes();
}

// Sound lines of the action scripts name sounds of the sound lists; a random-sound group names its
// variants "<name>_01" .. "<name>_<count>".
TEST_F(SampleData, ActionScriptsPlaySoundsTheListsHave)
{
    // The action types whose par1 is the name of a single sound. AmbientSoundGroup is missing here
    // because its par1 is just the front part of several names.
    static const char* const kSoundLines[] = {"Sound", "Musik", "Music", "AmbientSound",
                                              "GlobalAmbientSound"};
    std::vector<std::string> problems;
    CSample s(L"en");
    ASSERT_TRUE(s.ConfigLoaded());
    for (const auto& file : mFiles)
    {
        // Searching from position 0 tests for a prefix, so the files of these two folders are the
        // ones read.
        if (file->rel.rfind("DataLoc/Episodes/", 0) != 0 && file->rel.rfind("Data/Logic/", 0) != 0)
            continue;
        std::vector<pugi::xml_node> stack{file->doc.document_element()};
        while (!stack.empty())
        {
            const pugi::xml_node e = stack.back();
            stack.pop_back();
            for (pugi::xml_node child : e.children())
                if (child.type() == pugi::node_element)
                    stack.push_back(child);
            // The type is compared exactly, with no folding of case, so a line with another
            // spelling is not taken for a sound line.
            const std::string type = e.attribute("Type").value(), name = e.attribute("par1").value();
            if (name.empty())
                continue;
            std::vector<std::string> sounds;
            if (type == "AmbientSoundGroup")
            {
                // The number gets two digits: with par_i1 = 3 the names end in _01, _02 and _03,
                // and a tenth one would end in _10. A missing count reads as 0 and gives no names.
                for (int i = 1; i <= e.attribute("par_i1").as_int(); ++i)
                    sounds.push_back(name + (i < 10 ? "_0" : "_") + std::to_string(i));
            }
            else if (std::find(std::begin(kSoundLines), std::end(kSoundLines), type) != std::end(kSoundLines))
                sounds.push_back(name);
            for (const std::string& sound : sounds)
            {
                const std::string why = Check(s, ERef::SoundName, sound, "");
                if (!why.empty())
                    problems.push_back(file->rel + ": <" + e.name() + " Type=\"" + type + "\">: " + sound +
                                       ": " + why);
            }
        }
    }
    EXPECT_TRUE(problems.empty()) << Join(problems);
}

// Loads the steps, clips and episodes through the game's own reader and then checks what they
// refer to. The loads are asserted, since the loops below mean nothing without their tables.
TEST_F(SampleData, TheStoryHangsTogether)
{
    std::vector<std::string> problems;
    CSample s(L"en");
    ASSERT_TRUE(s.ConfigLoaded());
    CLogic story;
    ASSERT_EQ(story.LoadSteps(L"Data\\Logic\\Steps.xml"), 1);
    ASSERT_EQ(story.LoadRoliki(), 1);
    ASSERT_TRUE(story.LoadSadanies(L"Data\\Logic\\logic.xml"));
    // Fixed to the sample's story: adding or removing a step means changing this number.
    EXPECT_EQ(story.GetStepCount(), 8);
    for (const SStep& step : story.GetSteps())
    {
        // The kind of a step decides where its Value is looked up, among the episodes or among the
        // clips.
        if (step.kind == SStep::KIND_LEVEL && !story.GetEpisodLogics().count(step.Value))
            problems.push_back(Narrow(step.NameStep) + ": no episode " + Narrow(step.Value));
        if (step.kind == SStep::KIND_ROLIK && !mRoliki.count(step.Value))
            problems.push_back(Narrow(step.NameStep) + ": no clip " + Narrow(step.Value));
    }
    // A list with one twin; another episode that ships a .dat file is checked by adding its path
    // here.
    for (const fs::path& dat : {kRoot / "DataLoc" / "Episodes" / "Ep_Main.dat"})
    {
        if (!fs::exists(dat))
        {
            problems.push_back(dat.string() + ": the twin is missing");
            continue;
        }
        SEpisodLogic fromXml;
        // The XML is read into a separate object, so the comparison below sets it against the
        // episode the story already holds under the same name.
        ASSERT_TRUE(story.LoadEpisodFromXml(Wide(dat.stem().string() + ".xml"), &fromXml, true));
        auto it = story.GetEpisodLogics().find(fromXml.Name);
        // The iterator is used right after this, so a missing episode has to end the test here.
        ASSERT_NE(it, story.GetEpisodLogics().end());
        if (EpisodBytes(*it->second) != EpisodBytes(fromXml))
            problems.push_back(dat.string() +
                               ": the twin differs from its XML (run tools/make_episode_twin.py)");
    }
    // The items: each model file holds the models the loader asks for, each text key has a text.
    pugi::xml_document items;
    // From here on elements and attributes are fetched with pugixml's own lookups, which respect
    // case, so these files have to use the spelling written here.
    ASSERT_TRUE(items.load_file((kRoot / "Data" / "Logic" / "predmets.xml").c_str()));
    const pugi::xml_node list = items.child("Panel").child("Predmets");
    for (const std::wstring& lang : mLangs)
    {
        CSample texts(lang.c_str());
        for (pugi::xml_node item : list.children())
        {
            const std::string kind = item.name(), name = item.attribute("Name").value();
            const std::string file = item.attribute("Model").value();
            std::string error;
            const qelcore::SModelFile* models = texts.Container(file, error);
            if (!models)
                problems.push_back(name + ": " + file + ": " + error);
            else if (kind == "find" && !FindModel(*models, "F_" + name))
                problems.push_back(name + ": no model F_" + name + " in " + file);
            // The two text attributes take their tables from different attributes of the list:
            // TextPanel from Def_Key_Text, TextLevelHint from Def_Key_Text_Hint.
            for (const char* attr : {"TextPanel", "TextLevelHint"})
            {
                const std::string key = item.attribute(attr).value();
                const std::string table =
                    list.attribute(std::string(attr) == "TextPanel" ? "Def_Key_Text" : "Def_Key_Text_Hint")
                        .value();
                // A missing attribute gives an empty key, which counts as no text wanted.
                if (!key.empty() && !texts.HasText(table, key))
                    problems.push_back(texts.Lang() + ": " + name + ": no text " + table + "/" + key);
            }
        }
    }
    // The hidden-object words: each piece of a scene's "hog" list has its word, in every language.
    pugi::xml_document words;
    // Words are checked in two directions: first that each word has its text in all languages,
    // then that each piece of a scene has a word.
    ASSERT_TRUE(words.load_file((kRoot / "Data" / "Logic" / "hog_predmets.xml").c_str()));
    const pugi::xml_node wordList = words.child("Predmets");
    for (const std::wstring& lang : mLangs)
    {
        CSample texts(lang.c_str());
        for (pugi::xml_node word : wordList.children("Predmet"))
            if (!texts.HasText(wordList.attribute("DefKeyValue").value(), word.attribute("NameText").value()))
                problems.push_back(texts.Lang() + ": " + word.attribute("Name").value() + ": no text " +
                                   word.attribute("NameText").value());
    }
    for (const fs::path& scene : SceneDescriptions())
    {
        pugi::xml_document doc;
        doc.load_file(scene.c_str());
        // The lookups give null nodes for a scene without Info or hog, and the loops then run zero
        // times.
        for (pugi::xml_node task : doc.document_element().child("Info").child("hog").children("Object"))
            for (pugi::xml_node piece : task.children("Kusok"))
            {
                char key[80];
                // Task "c" with piece number 3 gives "HK_c_03". snprintf cuts a longer key to the
                // buffer, so an overlong name cannot write past it.
                std::snprintf(key, sizeof key, "HK_%s_%02d", task.attribute("Name").value(),
                              piece.attribute("num").as_int());
                if (!wordList.find_child_by_attribute("Predmet", "Name", key))
                    problems.push_back(scene.filename().string() + ": piece " + key + " has no word");
            }
    }
    EXPECT_TRUE(problems.empty()) << Join(problems);
    // Comes last because the checks above read the story's steps and episodes.
    story.Release();
}
} // namespace
