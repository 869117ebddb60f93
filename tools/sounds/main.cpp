// sounds <allCfgDb.json> <shipped sound folder> <output folder>
// Writes a small generated WAV for every file of the sound table that is not shipped in the sound
// folder: music rows (type 2) get a two-second loop, effects a short tone whose pitch follows the
// name. Output is the same on every run; files of earlier runs that are no longer wanted are removed.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

uint32_t nameHash(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

void put(std::string& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

std::string wav(const std::vector<int16_t>& pcm) {
    std::string out = "RIFF";
    put(out, 36 + static_cast<uint32_t>(pcm.size() * 2), 4);
    out += "WAVEfmt ";
    put(out, 16, 4);
    put(out, 1, 2);  // PCM
    put(out, 1, 2);  // mono
    put(out, kRate, 4);
    put(out, kRate * 2, 4);
    put(out, 2, 2);
    put(out, 16, 2);
    out += "data";
    put(out, static_cast<uint32_t>(pcm.size() * 2), 4);
    for (int16_t s : pcm) put(out, static_cast<uint16_t>(s), 2);
    return out;
}

std::vector<int16_t> effect(const std::string& name) {
    uint32_t h = nameHash(name);
    double f0 = 330.0 * std::pow(2.0, (h % 24) / 12.0);  // two octaves from E4
    double len = 0.12 + (h >> 8) % 4 * 0.05;
    double slide = ((h >> 12) % 3) - 1.0;  // falling, flat or rising
    int n = static_cast<int>(len * kRate);
    std::vector<int16_t> pcm(n);
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / n;
        phase += 2 * kPi * f0 * (1 + 0.5 * slide * t) / kRate;
        double env = std::min(1.0, i / 80.0) * std::pow(1 - t, 2);
        pcm[i] = static_cast<int16_t>(9000 * env * std::sin(phase));
    }
    return pcm;
}

std::vector<int16_t> music(const std::string& name) {
    uint32_t h = nameHash(name);
    const double roots[] = {220.0, 246.94, 261.63, 293.66};
    double root = roots[h % 4] * (1 + ((h >> 4) % 7) * 0.03);
    const double steps[] = {1.0, 1.25, 1.5, 1.25};  // a gentle arpeggio, loops seamlessly
    const int n = 2 * kRate, note = n / 8;
    const int fade = kRate / 200;  // 5 ms in and out: no step in the wave where one note meets the next
    std::vector<int16_t> pcm(n);
    for (int i = 0; i < n; ++i) {
        int beat = i / note, k = i % note;
        double f = root * steps[beat % 4];
        double t = static_cast<double>(k) / note;
        // Each note starts at phase 0 and dies away to silence before the next one begins.
        double edge = std::min({1.0, static_cast<double>(k) / fade, static_cast<double>(note - 1 - k) / fade});
        double env = edge * (1 - 0.6 * t);
        pcm[i] = static_cast<int16_t>(5000 * env * std::sin(2 * kPi * f * k / kRate));
    }
    return pcm;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: sounds <allCfgDb.json> <shipped sound folder> <output folder>\n";
        return 2;
    }
    fs::path cfg = argv[1], shipped = argv[2], out = argv[3];
    std::set<std::string> wanted;
    std::error_code ec;
    fs::create_directories(out, ec);
    if (fs::exists(cfg)) {
        nlohmann::json db;
        try {
            db = nlohmann::json::parse(readFile(cfg));
        } catch (const std::exception& e) {
            std::cerr << "sounds: " << cfg << " is not JSON: " << e.what() << "\n";
            return 1;
        }
        const auto& rows = db.contains("sound_db") ? db["sound_db"] : nlohmann::json::object();
        for (const auto& row : rows) {
            if (!row.is_object() || !row.contains("fileName") || !row["fileName"].is_string()) continue;
            std::string file = row["fileName"].get<std::string>();
            if (file.empty() || file.find('/') != std::string::npos || file.find("..") != std::string::npos)
                continue;
            if (fs::path(file).extension() != ".wav" || fs::exists(shipped / file)) continue;
            bool isMusic = row.value("type", 0) == 2;
            std::string bytes = wav(isMusic ? music(file) : effect(file));
            if (readFile(out / file) != bytes) {
                std::ofstream(out / file, std::ios::binary) << bytes;
            }
            wanted.insert(file);
        }
    }
    for (const auto& f : fs::directory_iterator(out, ec)) {
        if (f.is_regular_file() && !wanted.count(f.path().filename().string())) fs::remove(f.path(), ec);
    }
    std::cout << "sounds: " << wanted.size() << " generated\n";
    return 0;
}
