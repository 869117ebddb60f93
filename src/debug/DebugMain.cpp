/*
 * Builds a list of cheats from the modes in progress and runs the one picked. labels_ keeps the
 * row order and actions_ finds the function for a label, so the two must hold the same labels;
 * add() keeps them in step. A row click and press() both end in runRow, which works by index into
 * labels_. Separately, rixaText turns the build times and the remote fields into one text, with
 * fillRixa supplying its input.
 */
#include "debug/DebugMain.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <type_traits>
#include <variant>

#include "engine/core/Log.h"
#include "engine/res/BuiltinResources.h"
#include "engine/ui/Button.h"
#include "engine/ui/List.h"
#include "engine/ui/Text.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/Tools.h"
#include "framework/data/FileRecord.h"
#include "framework/data/db.h"
#include "framework/data/mItem.h"
#include "meta/challenge/mgrEquip.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "modes/vedidov/mgrChallengeVedIdovGame.h"
#include "ui/base/ExportNode.h"
#include "ui/common/mgrAlert.h"

namespace {

// The load then the enter of a bonus stage, both delivered at the next drain in that order.
void enterBonusStage(int stageId) {
    KVEventDispatcher::DispatchEvent(BASE_MSG::MSG_LOAD_EASTER_EGG_STAGE_CHALLENGE, stageId);
    KVEventDispatcher::DispatchEvent(BASE_MSG::MSG_ENTER_EASTER_EGG_STAGE_CHALLENGE, stageId);
}

template <class Map>
int rowsOf(const Map* map) {
    // A missing table counts as empty, so the loops over its rows add nothing.
    return map ? static_cast<int>(map->size()) : 0;
}

// The stream's default format keeps six significant digits and drops trailing zeros: 0.5 gives
// "0.5" where std::to_string would give "0.500000".
std::string floatText(double v) {
    std::ostringstream os;
    os << v;
    return os.str();
}

// One remote value as text: numbers in decimal, booleans True/False, texts as they are, lists as JSON.
std::string valueText(const db::rixa_db::Ref& ref) {
    return std::visit(
        [](auto* p) -> std::string {
            // A null pointer in the variant becomes an exception, which rixaText catches for that
            // one field.
            if (!p) throw std::runtime_error("the field has no value");
            using T = std::decay_t<decltype(*p)>;
            // The branches are chosen at compile time by the pointed-to type, so std::to_string is
            // not instantiated for a list. What matches none of the four scalar types is dumped as
            // JSON.
            if constexpr (std::is_same_v<T, db::cfg_bool>)
                return *p ? "True" : "False";
            else if constexpr (std::is_same_v<T, db::cfg_int>)
                return std::to_string(*p);
            else if constexpr (std::is_same_v<T, db::cfg_float>)
                return floatText(*p);
            else if constexpr (std::is_same_v<T, db::cfg_text>)
                return *p;
            else
                return nlohmann::json(*p).dump();
        },
        ref);
}

}  // namespace

void DebugMain::getExportNodeNames() {
    using P = DebugMain;
    bindExports(*this, *this, "cc_",
                {exportButton(&P::btnClose, "btnClose", &P::on_click_btnClose),
                 exportField(&P::scrollInfo, "scrollInfo"), exportField(&P::textScroll, "textScroll"),
                 exportField(&P::btnList, "btnList"), exportField(&P::fpsText, "fpsText")});
}

void DebugMain::add(const std::string& label, Action action) {
    // On a repeated label the first action stays and no second row is added.
    if (!actions_.emplace(label, std::move(action)).second) return;  // labels are unique
    labels_.push_back(label);
}

// The mode checks are independent, so several groups of rows can appear together. They are made
// once, while the table is built; a mode that starts later adds no rows to it.
void DebugMain::buildTable() {
    add("删除存档", [] {
        FileRecord::deletAllData(false);
        mgrAlert::alertText("删除成功");
    });
    // Calling an empty std::function throws, so the hook is tested before it is called.
    if (normal.running && normal.running()) {
        int n = rowsOf(db::get_stage_db_map());
        for (int i = 1; i <= n; ++i)
            add("关卡" + std::to_string(i), [i] {
                // Looked up again when the row is pressed, since the hook is static and may be set
                // or cleared after the table was built.
                if (normal.enterStage) normal.enterStage(i);
            });
    }
    if (mgrChallengeGame::bChallenge) {
        add("加挑战模式钱1K", [] {
            if (mItem::Inst) mItem::Inst->addItem("4", 1000, -1);
        });
        add("得到所有装备", [] {
            // The ids first: a new piece's event must not meet a table walk in progress.
            std::vector<int> ids;
            if (const auto* map = db::get_challenge_equip_db_map())
                for (const auto& [key, row] : *map) ids.push_back(Tools::safeParseInt(row.id));
            for (int id : ids) mgrEquip::addEquip(id, 1);
        });
        add("通关挑战关卡", [] { mgrChallengeGame::passStage(); });
        add("常规彩蛋关卡", [] { enterBonusStage(1001); });
        add("武器彩蛋关卡", [] { enterBonusStage(1); });
        add("塔彩蛋关卡", [] { enterBonusStage(2); });
        add("魔道彩蛋关卡", [] { enterBonusStage(1002); });
        // Two fewer rows than the table has: 12 table rows give stages 1 to 10. A missing table
        // gives -2 and the loop does not run.
        int n = rowsOf(db::get_challenge_stage_db_map()) - 2;
        for (int i = 1; i <= n; ++i)
            add("挑战关卡" + std::to_string(i), [i] {
                // The stage number travels as a text here, while enterBonusStage sends an int;
                // listeners must read the matching type.
                KVEventDispatcher::DispatchEvent(BASE_MSG::MSG_DEBUG_CHALLENGE_STAGE, std::to_string(i));
            });
    }
    if (mgrChallengeGame::bVedIdovStage) {
        using V = mgrChallengeVedIdovGame;
        add("茅山攻击力+2", [] { V::addExtraBullet1Power(2); });
        const std::pair<const char*, int> weapons[] = {{"茅山加招魂铃", 3}, {"茅山加八卦镜", 2},
                                                       {"茅山加天雷术", 4}, {"茅山加幽冥珠", 6},
                                                       {"茅山加御剑术", 5}, {"茅山加黄符", 1}};
        for (const auto& [label, weapon] : weapons) {
            // The lambda outlives both the loop and the weapons array, so it captures its own int
            // and not the binding into that array.
            int w = weapon;
            add(label, [w] { V::addBulletLevel(w, false); });
        }
    }
}

void DebugMain::onLoaded() {
    // Built before the list is checked, so press() and labels() work even when the layout has no
    // list.
    buildTable();
    if (!btnList) return;
    btnList->itemRenderer = [this](int i, engine::ui::Node* row) {
        if (i < 0 || i >= static_cast<int>(labels_.size()) || !row) return;
        // The index is stored as an int, the exact type the click handler casts to.
        row->kvData = i;
        if (auto* b = dynamic_cast<engine::ui::Button*>(row))
            b->setTitle(labels_[i]);
        else if (auto* t = dynamic_cast<engine::ui::Text*>(row))
            t->setText(labels_[i]);
    };
    btnList->onClickItem().add([this](engine::ui::Event& e) {
        if (!e.item) return;
        if (const int* i = std::any_cast<int>(&e.item->kvData)) runRow(*i);
    });
    btnList->setNumItems(static_cast<int>(labels_.size()));
}

void DebugMain::runRow(int index) {
    if (index < 0 || index >= static_cast<int>(labels_.size())) return;
    // The menu is disposed by the close: the action leaves it first.
    Action action = actions_[labels_[index]];
    // Closing comes before the action, so during an arena run the resume event sent by Dispose
    // goes out before the cheat takes effect.
    close(false);
    if (action) action();
}

// Takes the same path as a click, closing the menu included. Nothing of the menu is read after
// runRow, because it is disposed by then.
bool DebugMain::press(const std::string& label) {
    auto it = std::find(labels_.begin(), labels_.end(), label);
    if (it == labels_.end()) return false;
    runRow(static_cast<int>(it - labels_.begin()));
    return true;
}

void DebugMain::on_click_btnClose() { close(false); }

void DebugMain::Dispose() {
    // Without this check a second Dispose would send the resume event again.
    if (isDisposed()) return;
    if (mgrChallengeGame::bVedIdovStage)
        KVEventDispatcher::DispatchEventImm(BASE_MSG::GAME_MAO_SHAN_RESUME_CHALLENGE);
    DebugBase::Dispose();
}

DebugMain::BuildInfo DebugMain::readBuildInfo(const std::string& buildInfoText) {
    BuildInfo info;
    // With exceptions switched off, damaged or empty text yields a discarded value, which is not
    // an object and so ends in the warning below.
    auto doc = nlohmann::json::parse(buildInfoText, nullptr, false);
    if (doc.is_object()) {
        auto text = [&doc](const char* key) {
            auto it = doc.find(key);
            return it != doc.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        info.buildProjectTime = text("buildProjectTime");
        info.buildResTime = text("buildResTime");
    } else {
        engine::Log::warn("DebugMain: build_info is not a JSON object");
    }
    return info;
}

// The list is taken by value, so sorting leaves the caller's order alone. Names compare byte by
// byte, which puts "B" before "a", and a null name sorts as an empty one.
std::string DebugMain::rixaText(const std::string& buildInfoText, std::vector<db::rixa_db::Field> fields) {
    BuildInfo info = readBuildInfo(buildInfoText);
    std::string out =
        "资源编译时间:" + info.buildResTime + "\n" + "工程编译时间:" + info.buildProjectTime + "\n";
    std::sort(fields.begin(), fields.end(), [](const db::rixa_db::Field& a, const db::rixa_db::Field& b) {
        return std::string_view(a.name ? a.name : "") < std::string_view(b.name ? b.name : "");
    });
    for (const auto& f : fields) {
        std::string name = f.name ? f.name : "";
        // Each field has its own try, so a bad one costs only its own line. The line is complete
        // before it is appended, so a failure leaves no half-written name in the text.
        try {
            out += name + ":" + valueText(f.ref) + "\n";
        } catch (const std::exception& e) {
            engine::Log::warn("解析" + name + "出错");
            engine::Log::warn(e.what());
        }
    }
    return out;
}

void DebugMain::fillRixa() {
    auto text = engine::BuiltinResources::loadText("build_info");
    if (!text) engine::Log::warn("DebugMain: no build_info");
    // Without build_info the empty text still goes through: both times come out empty and the
    // remote values are listed all the same.
    std::string info = rixaText(text.value_or(""), db::rixa_db::fields());
    if (textScroll) textScroll->setText(info);
}
