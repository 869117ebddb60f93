// The generated placeholder sounds: no clicks. A click is a step in the wave, a jump between two
// samples far steeper than any of the tones has; the music loop is checked across its seam too.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<int16_t> readWav(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string b = ss.str();
    std::vector<int16_t> pcm;
    if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0) return pcm;
    for (size_t i = 44; i + 1 < b.size(); i += 2)
        pcm.push_back(static_cast<int16_t>(static_cast<uint8_t>(b[i]) | static_cast<uint8_t>(b[i + 1]) << 8));
    return pcm;
}

// The steepest step between neighbouring samples; for a loop also from the last sample to the first.
int steepestStep(const std::vector<int16_t>& pcm, bool loop) {
    int worst = 0;
    for (size_t i = 1; i < pcm.size(); ++i) worst = std::max(worst, std::abs(pcm[i] - pcm[i - 1]));
    if (loop && !pcm.empty()) worst = std::max(worst, std::abs(pcm.front() - pcm.back()));
    return worst;
}

struct SoundsTest : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("sounds_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "shipped");
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(SoundsTest, MusicAndEffectsChangeNotesWithoutASteppedWave) {
    fs::path tool = fs::path(GR_BUILD_DIR) / "tools" / "sounds" / "sounds";
    if (!fs::exists(tool)) GTEST_SKIP() << "no sounds tool at " << tool;
    // Several names: the pitch and the root note follow the name.
    const char* musics[] = {"bgm_main.wav", "bgm_game.wav", "m1.wav", "m2.wav", "m3.wav", "m4.wav"};
    const char* effects[] = {"click.wav", "coin.wav", "hit.wav", "gate.wav"};
    std::string rows;
    int id = 1;
    for (const char* m : musics)
        rows += "\"" + std::to_string(id++) + "\": {\"fileName\": \"" + m + "\", \"type\": 2},";
    for (const char* e : effects)
        rows += "\"" + std::to_string(id++) + "\": {\"fileName\": \"" + e + "\", \"type\": 1},";
    rows.pop_back();
    std::ofstream(dir / "cfg.json") << "{\"sound_db\": {" << rows << "}}";
    std::string cmd = tool.string() + " " + (dir / "cfg.json").string() + " " + (dir / "shipped").string() +
                      " " + (dir / "out").string() + " > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);

    // A 5000-high tone of 520 Hz (the highest music note) moves at most 741 a sample at 22050 Hz;
    // an effect of 9000 at up to 2 kHz a little over 5000. A note cut off mid-wave jumps further.
    for (const char* m : musics) {
        auto pcm = readWav(dir / "out" / m);
        ASSERT_EQ(pcm.size(), 44100u) << m;
        EXPECT_LE(steepestStep(pcm, true), 800) << m;
    }
    for (const char* e : effects) {
        auto pcm = readWav(dir / "out" / e);
        ASSERT_FALSE(pcm.empty()) << e;
        EXPECT_LE(std::abs(pcm.front()), 200) << e;
        EXPECT_LE(std::abs(pcm.back()), 200) << e;
        EXPECT_LE(steepestStep(pcm, false), 5400) << e;
    }
}

}  // namespace
