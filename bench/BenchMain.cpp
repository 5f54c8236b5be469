// The benchmarks, then one table of the measures that matter: start-up, loading, scene reading,
// frames on the null device and offscreen, the main menu's frame rate (the executable's bench mode)
// and the peak memory of the automated player's plays (written by its harness into the folder of the
// build that ran it: MERROW_PLAY_MEMORY names that folder, else this build's own).

#include "bench/SummaryReporter.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

// Runs the registered benchmarks through a reporter that outlives the run, then builds a table
// from the results it holds. Two more sources feed the table: the output of a child process, which
// gives the menu's frame rate and CPU share, and text files, which give the memory of each play. A
// missing result travels as an empty optional or an empty list, so a row can still print words in
// place of a number. The benchmarks have to run before the table is built, because its rows look
// results up by name.
struct SMenuRate
{
    double fps = 0, cores = 0;
};

// The executable on the sample with its main-menu bench mode, offscreen, the software GL driver,
// a fresh user folder; none when it did not report.
std::optional<SMenuRate> MeasureMainMenu(double seconds)
{
    const fs::path home = fs::temp_directory_path() / ("merrow-bench-menu-" + std::to_string(::getpid()));
    fs::create_directories(home);
    const std::string h = home.string();
    // HOME and the XDG folders all point into the fresh folder, which keeps the files of the
    // user's own home out of the measure. The pipe carries standard output alone.
    const std::string command = "cd '" MERROW_SAMPLE "' && env HOME='" + h + "' XDG_DATA_HOME='" + h +
                                "/xdg' XDG_CONFIG_HOME='" + h + "/config' XDG_CACHE_HOME='" + h +
                                "/cache' SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null "
                                "LIBGL_ALWAYS_SOFTWARE=1 MERROW_BENCH_MENU=" +
                                std::to_string(seconds) + " '" MERROW_EXE "' 2>/dev/null";
    std::optional<SMenuRate> rate;
    if (FILE* pipe = popen(command.c_str(), "r"))
    {
        char line[512];
        while (std::fgets(line, sizeof line, pipe))
        {
            int frames = 0;
            double wall = 0, fps = 0, cpu = 0, cores = 0;
            // All five numbers must convert, so other lines leave the rate as it was. "Main menu:
            // 300 frames in 5.0 s (60.0 fps), CPU 1.5 s (0.3 of a core)" keeps 60.0 and 0.3; a
            // later report replaces an earlier one.
            if (std::sscanf(line, "Main menu: %d frames in %lf s (%lf fps), CPU %lf s (%lf of a core)",
                            &frames, &wall, &fps, &cpu, &cores) == 5)
                rate = SMenuRate{fps, cores};
        }
        // Waits for the child to end, so its folder is removed after its last write.
        pclose(pipe);
    }
    std::error_code ec;
    fs::remove_all(home, ec);
    return rate;
}

// One play's figures. The driver's share counts as part of the peak, which is why the table
// subtracts one from the other.
struct SPlayMemory
{
    std::string play;
    long peakKb = 0, driverKb = 0;
    bool sanitized = false;
};

std::vector<SPlayMemory> ReadPlayMemory(const fs::path& dir)
{
    std::vector<SPlayMemory> plays;
    std::error_code ec;
    // With the error code, a folder that does not exist gives an empty loop instead of an
    // exception, and the table then says "not measured".
    for (const auto& e : fs::directory_iterator(dir, ec))
    {
        if (e.path().extension() != ".txt")
            continue;
        SPlayMemory m;
        m.play = e.path().stem().string();
        std::ifstream in(e.path());
        int sanitized = 0;
        // The file is words parted by white space, a key and then its value, in any order. An
        // unknown key is passed over, and so is its value, read as the next key.
        for (std::string key; in >> key;)
        {
            if (key == "peak_kb")
                in >> m.peakKb;
            else if (key == "driver_kb")
                in >> m.driverKb;
            else if (key == "sanitized")
                in >> sanitized;
        }
        m.sanitized = sanitized != 0;
        // A file without a positive peak gives no entry.
        if (m.peakKb > 0)
            plays.push_back(m);
    }
    return plays;
}

void Row(const std::string& measure, const std::string& value, const char* unit)
{
    std::printf("| %-74s | %12s | %-5s |\n", measure.c_str(), value.c_str(), unit);
}

// An empty value becomes "not run", so callers can pass a lookup on without testing it.
std::string Number(std::optional<double> v, int decimals)
{
    if (!v)
        return "not run";
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, *v);
    return text;
}

void PrintTable(const CSummaryReporter& r, const std::optional<SMenuRate>& menu, const fs::path& memoryDir)
{
    std::printf("\n| %-74s | %12s | %-5s |\n", "Measure", "Value", "Unit");
    // Each rule is two wider than its column (74, 12 and 5), for the spaces beside the bars.
    std::printf("|%s|%s|%s|\n", std::string(76, '-').c_str(), std::string(14, '-').c_str(),
                std::string(7, '-').c_str());
    Row("Start-up to the main menu (in process, null device)",
        Number(r.Milliseconds("BM_StartUpToMainMenu"), 1), "ms");
    // The three counters below are set under these names by BM_SampleLoadVersusLibraries; a rename
    // has to be made in both places.
    const std::string load = "BM_SampleLoadVersusLibraries";
    Row("Loading sequence (start-up, CGame Init and Start)", Number(r.Counter(load, "load_ms"), 1), "ms");
    Row("The libraries' own decode of the sample's files", Number(r.Counter(load, "libs_ms"), 1), "ms");
    Row("Loading / libraries", Number(r.Counter(load, "ratio"), 2), "ratio");
    for (const char* scene : {"Back2", "Back25"})
    {
        const std::string name = std::string("BM_Read") + scene + "From";
        // "Back25" names the benchmark and becomes "Back_25" in the label.
        const std::string label = std::string(scene).insert(4, "_");
        const auto twin = r.Milliseconds(name + "Twin"), xml = r.Milliseconds(name + "Xml");
        // The value is in milliseconds and the row in microseconds: 0.25 prints as 250.0. An empty
        // result stays empty through the conversion.
        Row(label + " read from its twin", Number(twin ? std::optional(*twin * 1000) : std::nullopt, 1),
            "us");
        Row(label + " read from its XML", Number(xml ? std::optional(*xml * 1000) : std::nullopt, 1), "us");
    }
    const auto nullFrame = r.Milliseconds("BM_Back25Frame");
    const auto entries = r.Counter("BM_Back25Frame", "entries");
    Row("Back_25 (the heaviest" + (entries ? ", " + Number(entries, 0) + " entries" : "") +
            ") frame, null device",
        Number(nullFrame ? std::optional(*nullFrame * 1000) : std::nullopt, 1), "us");
    Row("Main menu offscreen, software GL (paced at 60)", menu ? Number(menu->fps, 1) : "not measured",
        "fps");
    Row("  its CPU", menu ? Number(menu->cores, 2) : "not measured", "cores");
    const auto glFrame = r.Milliseconds("BM_Back25FrameOffscreenGl");
    // Time per frame turned into a rate: 20 ms gives 50.0 fps.
    Row("Back_25 offscreen, software GL (unpaced)",
        Number(glFrame ? std::optional(1000 / *glFrame) : std::nullopt, 1), "fps");
    const std::vector<SPlayMemory> plays = ReadPlayMemory(memoryDir);
    if (plays.empty())
        Row("Peak memory of the automated play", "not measured", "MB");
    for (const SPlayMemory& m : plays)
    {
        // A peak of 256000 KB with 102400 KB for the driver prints 250.0, 100.0 and 150.0 MB.
        Row("Peak resident, " + m.play, Number(m.peakKb / 1024.0, 1), "MB");
        if (m.sanitized)
            Row("  played in a sanitized build: its shadow memory inflates the peak", "", "");
        Row("  of it the GL driver's libraries (resident at quit)", Number(m.driverKb / 1024.0, 1), "MB");
        Row("  the rest (goal: at most 200)", Number((m.peakKb - m.driverKb) / 1024.0, 1), "MB");
    }
}
} // namespace

int main(int argc, char** argv)
{
    // Takes the library's own flags out of argv; what is left over is reported below and ends the
    // program.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Colours for a terminal only, as the library's own default reporter does.
    CSummaryReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                    : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto menu = MeasureMainMenu(5.0);
    const char* memory = std::getenv("MERROW_PLAY_MEMORY");
    // An empty variable counts as unset. The play-memory subfolder is added to whichever folder
    // was chosen.
    PrintTable(reporter, menu, fs::path(memory && *memory ? memory : MERROW_BINARY_DIR) / "play-memory");
    benchmark::Shutdown();
    return 0;
}
