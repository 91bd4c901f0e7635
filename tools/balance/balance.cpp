// The balance tool: plays the campaign with the built-in player and writes the
// report (docs/BALANCE.md and its plot). Its full run takes a while; the test
// suite plays two stages on a small budget through the same library.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <utility>

#include "balance_sim.h"

namespace {
const char* kUsage =
    "usage: svbalance [--stages FIRST-LAST] [--seeds N] [--attempts N] [--max-seconds S]\n"
    "                 [--first-seed N] [--star-tries N] [--player both|perfect|human] [--data DIR] [--out FILE.md] "
    "[--quiet]\n"
    "  Stages are numbered as players see them (1 to 45). The report and its plot\n"
    "  (FILE.svg beside it) are written when --out is given; otherwise to stdout.\n";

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
    std::string out, player = "both";
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        int n = 0, m = 0;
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
        if (a == "--stages") {
            std::string s = v;
            size_t dash = s.find('-');
            if (dash == std::string::npos || !number(s.substr(0, dash).c_str(), 1, 45, n) ||
                !number(s.substr(dash + 1).c_str(), n, 45, m)) {
                std::cerr << "svbalance: --stages needs FIRST-LAST within 1-45\n";
                return 2;
            }
            o.firstStage = n - 1, o.lastStage = m - 1;
        } else if (a == "--seeds" && number(v, 1, 1000, n)) {
            o.seeds = n;
        } else if (a == "--attempts" && number(v, 1, 100, n)) {
            o.attemptsPerStage = n;
        } else if (a == "--max-seconds" && number(v, 10, 36000, n)) {
            o.maxSeconds = n;
        } else if (a == "--first-seed" && number(v, 1, 1000000, n)) {
            o.firstSeed = n;
        } else if (a == "--star-tries" && number(v, 0, 100, n)) {
            o.starTries = n;
        } else if (a == "--player" &&
                   (std::string(v) == "both" || std::string(v) == "perfect" || std::string(v) == "human")) {
            player = v;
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
    if (player != "human") perfect = balance::playCampaign(o, prices, quiet ? nullptr : &log);
    o.human = true;
    if (player != "perfect") human = balance::playCampaign(o, prices, quiet ? nullptr : &log);
    if (!quiet) std::cerr << log;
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
