// The game on an SDK backend whose every reply is damaged: it boots to the main menu and plays a run
// without a crash.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "e2e/GameChild.h"
#include "sdk/core/NativeBridge.h"

namespace {

// Wraps the in-process SDK backend so that its replies pass through a damage function before the
// game sees them, and checks from the child's log how the game copes. A parameterised case picks
// one kind of damage; the child builds its backend from that kind, and the damaged text travels
// through the game's own callbacks. File reads, writes and deletes pass through unchanged, so
// saved data stays intact and only the reply path is tested. The log must then show the main menu,
// a first run and the refusal that belongs to the damage.
enum class Damage { BrokenJson, WrongTypes, MissingFields, NotAnObject };

// Every scalar of another type, every object an array and back; the command name stays so the reply
// reaches its handler.
nlohmann::json swapTypes(const nlohmann::json& v) {
    switch (v.type()) {
        case nlohmann::json::value_t::object: {
            nlohmann::json out = nlohmann::json::object();
            // Keys survive and only the values below them change: {"n":1} becomes {"n":"not a
            // number"}.
            for (auto& [k, x] : v.items()) out[k] = swapTypes(x);
            return out;
        }
        case nlohmann::json::value_t::array:
            // Only the first element is kept, under key "0", so [1,2] becomes {"0":"not a
            // number"}; an empty array becomes the two-character string "[]".
            return v.empty() ? nlohmann::json("[]") : nlohmann::json::object({{"0", swapTypes(v[0])}});
        case nlohmann::json::value_t::string:
            return 12345;
        case nlohmann::json::value_t::boolean:
            return "yes";
        case nlohmann::json::value_t::null:
            return nlohmann::json::array();
        default:
            return "not a number";
    }
}

std::string damage(Damage d, const std::string& text) {
    // With exceptions off, unparsable text gives a discarded value, which fails the is_object
    // checks below instead of throwing.
    auto j = nlohmann::json::parse(text, nullptr, false);
    switch (d) {
        case Damage::BrokenJson:
            // Half of {"cmd":"a"}, 11 characters, leaves the 5 characters {"cmd which no parser
            // accepts.
            return text.substr(0, text.size() / 2);
        case Damage::WrongTypes:
            if (!j.is_object()) return text;
            // Only the top-level cmd is spared; one nested deeper is swapped like other values.
            for (auto& [k, v] : j.items())
                if (k != "cmd") v = swapTypes(v);
            return j.dump();
        case Damage::MissingFields:
            if (!j.is_object() || !j.contains("cmd")) return "{}";
            return nlohmann::json{{"cmd", j["cmd"]}}.dump();
        case Damage::NotAnObject:
            // This parses, so the reader gets past its syntax check and fails on the absent cmd
            // instead.
            return "[1, \"two\", null]";
    }
    return text;
}

// The in-process backend with its replies damaged on the way back.
class DamagingBackend : public KVSDKBridge {
  public:
    explicit DamagingBackend(Damage d) : d_(d) {}
    void initSDK(StartCallback onStart, TextCallback onReply) override {
        // The callback captures a copy of the kind, not this, so it does not depend on the
        // wrapper's lifetime.
        Damage d = d_;
        inner_.initSDK(std::move(onStart), [d, onReply](const std::string& t) {
            if (onReply) onReply(damage(d, t));
        });
    }
    void request(const std::string& command, TextCallback callback) override {
        Damage d = d_;
        inner_.request(command, [d, callback](const std::string& t) {
            if (callback) callback(damage(d, t));
        });
    }
    void readFile(const std::string& name, TextCallback callback) override {
        inner_.readFile(name, callback);
    }
    bool writeFile(const std::string& name, const std::string& text) override {
        return inner_.writeFile(name, text);
    }
    void deleteFile(const std::string& name) override { inner_.deleteFile(name); }

  private:
    Damage d_;
    KVSDK::NativeBridge inner_;
};

struct Case {
    const char* name;
    Damage damage;
    const char* readerSays;  // what the game's reply reader logs when it refuses the reply ("": none)
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failure messages.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class MalformedBackend : public ::testing::TestWithParam<Case> {};

TEST_P(MalformedBackend, GameBootsAndPlaysARun) {
    // Process id and case name keep cases running in parallel out of each other's folders.
    e2e::fs::path dir = e2e::fs::temp_directory_path() /
                        ("e2e_backend_" + std::to_string(::getpid()) + "_" + GetParam().name);
    e2e::fs::remove_all(dir);
    e2e::fs::create_directories(dir);
    e2e::GameChild child;
    child.dataDir = dir / "data";
    Damage d = GetParam().damage;
    child.backend = [d] { return std::make_unique<DamagingBackend>(d); };
    e2e::ChildRun r = child.run(dir / "child.log");
    EXPECT_EQ(r.status, 0) << r.log;
    EXPECT_NE(r.log.find("打开:ui://main/PanelMain True"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("autoplay: run 1 normal stage 1"), std::string::npos) << r.log;
    // Tests the first character, so an empty string selects the lenient branch.
    if (*GetParam().readerSays) {
        EXPECT_NE(r.log.find(GetParam().readerSays), std::string::npos) << r.log;
    } else {
        // Read leniently: the reader refuses none of the replies.
        for (const char* refusal : {"解析sdk消息失败", "消息没有data字段", "消息没有cmd字段"})
            EXPECT_EQ(r.log.find(refusal), std::string::npos) << refusal;
    }
    e2e::fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Replies, MalformedBackend,
                         ::testing::Values(Case{"BrokenJson", Damage::BrokenJson, "解析sdk消息失败"},
                                           Case{"WrongTypes", Damage::WrongTypes, ""},  // read leniently
                                           Case{"MissingFields", Damage::MissingFields, "消息没有data字段"},
                                           Case{"NotAnObject", Damage::NotAnObject, "消息没有cmd字段"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
