// Where things sit on the shipped screens: the win panels' share button inside their card, clear of
// the other buttons; toasts clear of the title bar of the panel on show; one bottom tab bar on the
// challenge screens; name pictures centred inside the slot that shows them.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Loader.h"
#include "engine/ui/Package.h"
#include "engine/ui/Text.h"
#include "framework/core/PanelFixture.h"
#include "ui/common/ViewTipItem.h"
#include "ui/common/mgrAlert.h"

namespace {

struct Rect {
    float x0, y0, x1, y1;
    bool overlaps(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

Rect rootRect(const engine::ui::Node* n) {
    glm::vec2 a = n->localToRoot({0, 0}), b = n->localToRoot({n->width(), n->height()});
    return {a.x, a.y, b.x, b.y};
}

engine::ui::Node* find(engine::ui::Node* n, const std::string& name) {
    if (!n) return nullptr;
    if (n->name() == name) return n;
    if (auto* c = dynamic_cast<engine::ui::Component*>(n))
        for (const auto& child : c->children())
            if (auto* hit = find(child.get(), name)) return hit;
    return nullptr;
}

// A panel showing a shipped layout, its url set before it opens.
struct Shipped : TestPanel<PANEL_STYLE::DIALOG, PANEL_LAYER::UI_TOP> {
    Shipped() { url = next; }
    static inline std::string next;
};

struct ScreenPlaces : PanelFixture {
    void SetUp() override {
        PanelFixture::SetUp();
        if (HasFatalFailure()) return;
        ViewTipItem::reset();
        ViewTipItem::init();
    }
    void TearDown() override {
        ViewTipItem::reset();
        mgrAlert::reset();
        PanelFixture::TearDown();
    }
    // A panel loads its layout's packages as it opens.
    Shipped* show(const std::string& url) {
        Shipped::next = url;
        Director::openPanel<Shipped>();
        Shipped* p = nullptr;
        for (int i = 0; i < 120 && !(p && p->isLoaded()); ++i) {
            p = Director::findPanel<Shipped>();
            frames(1);
        }
        frames(30);  // the open animation
        return Director::findPanel<Shipped>();
    }
};

TEST_F(ScreenPlaces, TheWinPanelsShareButtonSitsInsideTheCardBesideTheOtherButtons) {
    for (const char* url : {"ui://getgold/PanelGetGold", "ui://getgold/PanelChallengeWinGame"}) {
        Shipped* p = show(url);
        ASSERT_TRUE(p && p->resNode) << url;
        engine::ui::Node* card = find(p->resNode, "card");
        engine::ui::Node* share = find(p->resNode, "CC_buttonShare");
        ASSERT_TRUE(card && share) << url;
        Rect c = rootRect(card), s = rootRect(share);
        EXPECT_GE(s.x0, c.x0 + 8) << url << ": on the card's left edge";
        EXPECT_LE(s.x1, c.x1 - 8) << url;
        EXPECT_GE(s.y0, c.y0) << url;
        EXPECT_LE(s.y1, c.y1) << url;
        for (const char* other : {"CC_buttonClose", "CC_buttonAd", "CC_labelClose", "CC_labelAd"})
            if (engine::ui::Node* o = find(p->resNode, other))
                EXPECT_FALSE(s.overlaps(rootRect(o))) << url << ": over " << other;
        p->close(true);
        frames(2);
    }
}

// One toast or a full stack over panels whose title bars sit at different heights: no line covers
// the title; with no title in the way the stack keeps its place.
TEST_F(ScreenPlaces, ToastsStayClearOfThePanelsTitleBar) {
    struct Case {
        const char* url;  // null: no panel
        int toasts;
        bool moves;  // the stack leaves its usual place
    } cases[] = {
        {nullptr, 4, false},
        {"ui://main/PanelSetting", 1, true},  // title at 240-290, under the newest line
        {"ui://main/PanelSetting", 4, true},
        {"ui://sign/PanelSign", 2, true},
        {"ui://challengeRevive/PanelChallengeRevive", 3, true},  // a title bar behind the title
        {"ui://challengeMerge/PanelChallengeMerge", 1, false},   // a title at the top
        {"ui://challengeMerge/PanelChallengeMerge", 4, true},    // ... the fourth line reaches it
        {"ui://main/PanelDialog", 4, false},                     // a title below the stack
    };
    for (const auto& c : cases) {
        Shipped* p = c.url ? show(c.url) : nullptr;
        engine::ui::Node* title = nullptr;
        if (p) {
            ASSERT_TRUE(p->resNode) << c.url;
            title = p->resNode->getChild("titleBar");
            if (!title) title = p->resNode->getChild("title");
            ASSERT_TRUE(title) << c.url;
        }
        for (int i = 0; i < c.toasts; ++i) mgrAlert::alertText("toast " + std::to_string(i));
        frames(20);  // risen
        bool moved = false;
        int shown = 0;
        for (size_t k = 0; k < ViewTipItem::itemList.size(); ++k) {
            ViewTipItem* line = ViewTipItem::itemList[k].get();
            if (!line || line->isDone()) continue;
            ++shown;
            moved = moved || line->y() != ViewTipItem::start_y + ViewTipItem::delta_y * static_cast<float>(k);
            engine::ui::Node* band = line->animNode->getChild("bg");
            ASSERT_TRUE(band);
            if (title)
                EXPECT_FALSE(rootRect(band).overlaps(rootRect(title)))
                    << c.url << " x" << c.toasts << ": line " << k << " covers the title";
        }
        EXPECT_EQ(shown, c.toasts) << (c.url ? c.url : "no panel");
        EXPECT_EQ(moved, c.moves) << (c.url ? c.url : "no panel") << " x" << c.toasts;
        frames(60 * 3);  // every line done
        if (p) p->close(true);
        frames(2);
    }
}

// The words a tab shows: its own title or its texts.
std::string tabWords(engine::ui::Node* n) {
    std::string out;
    if (auto* b = dynamic_cast<engine::ui::Button*>(n); b && !b->title().empty()) return b->title();
    if (auto* t = dynamic_cast<engine::ui::Text*>(n)) out += t->text();
    if (auto* c = dynamic_cast<engine::ui::Component*>(n))
        for (const auto& child : c->children())
            if (child->visible()) out += tabWords(child.get());
    return out;
}

// The lobby, the shop and the bag share one bottom tab bar: 装备, 关卡, 商店 from the left.
TEST_F(ScreenPlaces, TheBottomTabBarKeepsOneOrderAndOneNameOnEveryScreen) {
    for (const char* url : {"ui://challengeMain/PanelChallengeMain", "ui://challengeShop/PanelChallengeShop",
                            "ui://challengeBag/PanelChallengeBag"}) {
        Shipped* p = show(url);
        ASSERT_TRUE(p && p->resNode) << url;
        engine::ui::Node* bar = find(p->resNode, "CC_comBtmBtns");
        ASSERT_TRUE(bar) << url;
        std::vector<std::pair<float, std::string>> tabs;
        for (const char* name : {"CC_buttonMainEquip", "CC_buttonMainStage", "CC_buttonMainShop"}) {
            engine::ui::Node* tab = find(bar, name);
            ASSERT_TRUE(tab) << url << " " << name;
            tabs.push_back({rootRect(tab).x0, tabWords(tab)});
        }
        std::sort(tabs.begin(), tabs.end());
        std::vector<std::string> words;
        for (auto& t : tabs) words.push_back(t.second);
        EXPECT_EQ(words, (std::vector<std::string>{"装备", "关卡", "商店"})) << url;
        p->close(true);
        frames(2);
    }
}

// The glyphs of a name picture's text as drawn, in the coordinates of `in` (an ancestor).
Rect glyphsIn(const engine::ui::Text* t, const engine::ui::Node* in) {
    float w = t->textWidth() * t->drawScale(), h = t->textHeight() * t->drawScale();
    float x = t->align() == engine::ui::TextAlign::Center  ? (t->width() - w) / 2
              : t->align() == engine::ui::TextAlign::Right ? t->width() - w
                                                           : 0;
    float y = t->verticalAlign() == engine::ui::TextVAlign::Middle   ? (t->height() - h) / 2
              : t->verticalAlign() == engine::ui::TextVAlign::Bottom ? t->height() - h
                                                                     : 0;
    glm::vec2 a = in->globalToLocal(t->localToGlobal({x, y})),
              b = in->globalToLocal(t->localToGlobal({x + w, y + h}));
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Every name picture the icon package ships with a prefix (prefix + 1, 2, ... while they exist).
std::vector<std::string> namePictures(const std::string& prefix) {
    std::vector<std::string> out;
    for (int i = 1; i < 100; ++i) {
        std::string url = "ui://challengeEquipIcon/" + prefix + std::to_string(i);
        if (!engine::ui::Package::getItemByUrl(url)) break;
        out.push_back(url);
    }
    return out;
}

// The arena's pick cards: every skill's name sits centred on its card and inside it.
TEST_F(ScreenPlaces, ThePickCardsNamesSitCentredInsideTheCard) {
    for (const char* pkg : {"challengeEquipIcon", "challengeVedIdovStartSelectSkill", "challengeVedIdovThreeSelectOne"}) {
        support::addShipped(pkg);
        if (HasFatalFailure()) return;
    }
    std::vector<std::string> names = namePictures("skill_name_");
    ASSERT_GE(names.size(), 6u);
    for (const char* card : {"ui://challengeVedIdovStartSelectSkill/SkillCard",
                             "ui://challengeVedIdovThreeSelectOne/SkillCard"}) {
        auto obj = engine::ui::Package::createObjectFromUrl(card);
        auto* c = dynamic_cast<engine::ui::Component*>(obj.get());
        ASSERT_TRUE(c) << card;
        auto* loader = dynamic_cast<engine::ui::Loader*>(c->getChild("loaderName"));
        ASSERT_TRUE(loader) << card;
        for (const auto& url : names) {
            loader->setUrl(url);
            auto* holder = dynamic_cast<engine::ui::Component*>(loader->content());
            auto* text = holder ? dynamic_cast<engine::ui::Text*>(holder->getChild("text")) : nullptr;
            ASSERT_TRUE(text) << url;
            Rect g = glyphsIn(text, c);
            EXPECT_GE(g.x0, 6) << card << " " << text->text() << ": past the card's left edge";
            EXPECT_LE(g.x1, c->width() - 6) << card << " " << text->text() << ": past the card's right edge";
            EXPECT_NEAR((g.x0 + g.x1) / 2, c->width() / 2, 2)
                << card << " " << text->text() << ": off centre";
            EXPECT_GE(text->fontSize() * text->drawScale() * holder->scaleY(), 18)
                << card << " " << text->text();
        }
    }
}

// The role-level bars of the challenge run and the arena: every level's name clear of the bar.
TEST_F(ScreenPlaces, TheRoleLevelsNameSitsClearOfItsBar) {
    for (const char* pkg : {"challengeEquipIcon", "challengeMain"}) {
        support::addShipped(pkg);
        if (HasFatalFailure()) return;
    }
    std::vector<std::string> names = namePictures("level_name_");
    std::vector<std::string> demon = namePictures("level_name_mo_");
    names.insert(names.end(), demon.begin(), demon.end());
    ASSERT_GE(names.size(), 8u);
    for (const char* item : {"ui://challengeMain/CustomItemStageRoleLevel",
                             "ui://challengeMain/CustomItemStageRoleLevelVedIdov"}) {
        auto obj = engine::ui::Package::createObjectFromUrl(item);
        auto* c = dynamic_cast<engine::ui::Component*>(obj.get());
        ASSERT_TRUE(c) << item;
        auto* loader = dynamic_cast<engine::ui::Loader*>(c->getChild("CC_loaderLevelIcon"));
        engine::ui::Node* bar = c->getChild("CC_progressRoleLevel");
        ASSERT_TRUE(loader && bar) << item;
        Rect b{bar->x(), bar->y(), bar->x() + bar->width(), bar->y() + bar->height()};
        for (const auto& url : names) {
            loader->setUrl(url);
            auto* holder = dynamic_cast<engine::ui::Component*>(loader->content());
            auto* text = holder ? dynamic_cast<engine::ui::Text*>(holder->getChild("text")) : nullptr;
            ASSERT_TRUE(text) << url;
            Rect g = glyphsIn(text, c);
            EXPECT_FALSE(g.overlaps(b)) << item << " " << text->text() << ": glyphs " << g.x0 << ".." << g.x1
                                        << " over the bar from " << b.x0;
            EXPECT_GE(g.x0, 0) << item << " " << text->text();
            EXPECT_GE(text->fontSize() * text->drawScale() * holder->scaleY(), 16)
                << item << " " << text->text();
        }
    }
}

}  // namespace
