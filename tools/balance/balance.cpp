// The balance tool: plays the campaign with the built-in player and writes the
// report (docs/BALANCE.md and its plot). Its full run takes a while; the test
// suite plays two stages on a small budget through the same library.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "balance_sim.h"

namespace {
const char* kUsage =
    "usage: svbalance [--stages FIRST-LAST] [--seeds N] [--attempts N] [--max-seconds S]\n"
    "                 [--first-seed N] [--star-tries N] [--level N] [--player both|perfect|human]\n"
    "                 [--jobs N] [--data DIR] [--out FILE.md] [--quiet]\n"
    "  Stages are numbered as players see them (1 to 45). The report and its plot\n"
    "  (FILE.svg beside it) are written when --out is given; otherwise to stdout.\n"
    "  --level sets the level bought before the first stage played (1 to 22), so that a\n"
    "  late range of stages is played with the level the campaign has reached by then.\n"
    "  --jobs spreads the seeds over N processes of this program (the same report as one).\n";

// One word for the shell, quoted so that nothing in it is read as the shell's own.
std::string shellWord(const std::string& word) {
    std::string q = "'";
    for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Reads a whole file; false when it cannot be read.
bool readFile(const std::string& path, std::string& text) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    text = s.str();
    return bool(f);
}

// Writes a whole file through a temporary one renamed over it; false when it cannot.
bool writeFile(const std::string& path, const std::string& text) {
    const std::string part = path + ".part";
    {
        std::ofstream f(part, std::ios::binary | std::ios::trunc);
        f << text;
        f.flush();
        if (!f) return false;
    }
    std::error_code ec;
    std::filesystem::rename(part, path, ec);
    return !ec;
}

// Plays the seeds in `jobs` processes of this program, each writing its summed rows
// to a file of its own, and adds them up. `args` are the options every process shares.
bool playInJobs(const std::string& program, const std::vector<std::string>& args, const balance::CampaignOptions& o,
                int jobs, std::vector<balance::StageRow>& perfect, std::vector<balance::StageRow>& human,
                std::string& log) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path dir = fs::temp_directory_path(ec) / ("svbalance-" + std::to_string(std::random_device{}()));
    if (ec || !fs::create_directories(dir, ec)) {
        std::cerr << "svbalance: could not make a folder for the jobs' rows\n";
        return false;
    }
    std::string shell;
    std::vector<std::string> files;
    for (int j = 0, first = o.firstSeed; j < jobs; ++j) {
        const int seeds = o.seeds / jobs + (j < o.seeds % jobs ? 1 : 0);
        if (!seeds) break;
        files.push_back((dir / ("rows-" + std::to_string(j) + ".json")).string());
        shell += shellWord(program);
        for (const std::string& a : args) shell += " " + shellWord(a);
        shell += " --first-seed " + std::to_string(first) + " --seeds " + std::to_string(seeds) + " --rows " +
                 shellWord(files.back()) + " &\n";
        first += seeds;
    }
    shell += "wait\n";
    bool ok = std::system(shell.c_str()) == 0;
    for (const std::string& file : files) {
        std::string text, error;
        if (!ok) break;
        if (!readFile(file, text) || !balance::addRows(text, perfect, human, log, error)) {
            std::cerr << "svbalance: a job gave no rows (" << (error.empty() ? file : error) << ")\n";
            ok = false;
        }
    }
    fs::remove_all(dir, ec);
    return ok;
}

// Takes a whole decimal number from lo to hi and leaves out untouched on failure. Empty text and
// trailing characters such as "12x" are refused; a number too large for long is clamped by strtol
// and then fails the range check.
bool number(const char* s, int lo, int hi, int& out) {
    char* end = nullptr;
    long v = std::strtol(s, &end, 10);
    if (!*s || *end || v < lo || v > hi) return false;
    out = int(v);
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    balance::CampaignOptions o;
    o.dataDir = std::string(SV_SOURCE_DIR) + "/data";
    std::string out, player = "both", rows;
    bool quiet = false;
    int jobs = 1;
    std::vector<std::string> shared;  // the options a job process is given as they were
    o.command = "svbalance";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        int n = 0, m = 0;
        // A whole-number option within its range, stored in `to`; false for any other argument.
        auto whole = [&](const char* name, int lo, int hi, auto& to) {
            if (a != name || !number(v, lo, hi, n)) return false;
            to = n;
            return true;
        };
        if (a == "--help") {
            std::cout << kUsage;
            return 0;
        }
        if (a == "--quiet") {
            quiet = true;
            continue;
        }
        if (!v) {
            std::cerr << kUsage;
            return 2;
        }
        ++i;
        if (a != "--out" && a != "--rows" && a != "--quiet") o.command += " " + a + " " + v;
        if (a != "--out" && a != "--jobs" && a != "--rows" && a != "--first-seed" && a != "--seeds")
            shared.insert(shared.end(), {a, v});
        if (a == "--stages") {
            std::string s = v;
            size_t dash = s.find('-');
            if (dash == std::string::npos || !number(s.substr(0, dash).c_str(), 1, 45, n) ||
                !number(s.substr(dash + 1).c_str(), n, 45, m)) {
                std::cerr << "svbalance: --stages needs FIRST-LAST within 1-45\n";
                return 2;
            }
            o.firstStage = n - 1, o.lastStage = m - 1;
        } else if (whole("--seeds", 1, 1000, o.seeds) || whole("--attempts", 1, 100, o.attemptsPerStage) ||
                   whole("--max-seconds", 10, 36000, o.maxSeconds) || whole("--first-seed", 1, 1000000, o.firstSeed) ||
                   whole("--star-tries", 0, 100, o.starTries) || whole("--level", 1, 22, o.startLevel) ||
                   whole("--jobs", 1, 64, jobs)) {
        } else if (a == "--player" &&
                   (std::string(v) == "both" || std::string(v) == "perfect" || std::string(v) == "human")) {
            player = v;
        } else if (a == "--rows") {
            rows = v;
        } else if (a == "--data") {
            o.dataDir = v;
        } else if (a == "--out") {
            out = v;
        } else {
            std::cerr << "svbalance: bad argument " << a << " " << v << "\n" << kUsage;
            return 2;
        }
    }
    std::string err;
    balance::Prices prices = balance::loadPrices(o.dataDir, err);
    if (!err.empty()) std::cerr << "svbalance: " << err << "\n";
    std::string log;
    std::vector<balance::StageRow> perfect, human;
    if (jobs > 1) {
        shared.push_back("--quiet");
        if (!playInJobs(argv[0], shared, o, jobs, perfect, human, log)) return 1;
    } else {
        if (player != "human") perfect = balance::playSeeds(o, prices, &log);
        o.human = true;
        if (player != "perfect") human = balance::playSeeds(o, prices, &log);
    }
    if (!rows.empty()) {
        // A job of a run spread over processes: its summed rows for the run's first process.
        if (writeFile(rows, balance::rowsText(perfect, human, log))) return 0;
        std::cerr << "svbalance: could not write " << rows << "\n";
        return 1;
    }
    balance::finishRows(perfect);
    balance::finishRows(human);
    if (!quiet) std::cerr << log;
    if (!out.empty()) o.command += " --out " + out;
    std::string plot = out.empty() ? "balance.svg" : out.substr(0, out.rfind('.')) + ".svg";
    std::string plotName = plot.substr(plot.rfind('/') + 1);
    std::string md = balance::reportMarkdown(perfect, human, o, prices, plotName);
    if (out.empty()) {
        std::cout << md;
        return 0;
    }
    for (const auto& [path, text] : {std::pair{out, md}, std::pair{plot, balance::reportSvg(perfect, human)}}) {
        std::ofstream f(path);
        f << text;
        f.close();
        if (!f) {
            std::cerr << "svbalance: could not write " << path << "\n";
            return 1;
        }
    }
    std::cerr << "svbalance: wrote " << out << " and " << plot << "\n";
    return 0;
}
