#pragma once
// A freed captive's reward to the hero that freed it, by its help_npc_db row: "1" walks the captive to
// the hero in 0.3 s, hides the prop and asks for a follower (the mode's event, the value as text); "2"
// pays effectValue coins and hides the prop 0.7 s later; "3" plays the captive's "atk" (the prop hides
// 0.8 s later), raises the fire-rate level by effectValue and shows the rate word. Timers are bound to
// the hero's object.
#include <any>
#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/tween/SceneTweens.h"
#include "framework/core/IEventHander.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/Timer.h"
#include "framework/data/db.h"
#include "modes/shared/HelpNpcSuccessParam.h"
#include "modes/shared/RunUtil.h"

class HelpNpcReward {
  public:
    template <class Hero>
    static void give(Hero& hero, const std::any& data, const char* followerEvent) {
        const HelpNpcSuccessParam* param = eventData<HelpNpcSuccessParam>(data);
        if (!param) return;
        const db::help_npc_db* row = db::get_help_npc_db(param->npcId);
        if (!row) return;
        engine::SceneObject* me = hero.object();
        engine::WeakRef<engine::SceneObject> self(me);
        engine::WeakRef<engine::SceneObject> prop = param->propObject;
        engine::SceneObject* npc = param->npcObject.get();
        int value = row->effectValue;
        auto hideLater = [me, prop](float s) {
            Timer::callLater(
                s,
                [prop]() {
                    if (engine::SceneObject* o = prop.get()) o->setActive(false);
                },
                me);
        };
        if (row->id == "1") {
            if (!npc) return;
            auto move = engine::SceneTweens::move(npc, me->position(), 0.3f);
            std::string event = followerEvent;
            move->onComplete([self, prop, value, event]() {
                if (!self) return;
                if (engine::SceneObject* o = prop.get()) o->setActive(false);
                KVEventDispatcher::DispatchEvent(event, std::to_string(value));
            });
        } else if (row->id == "2") {
            hero.addCoin(value, npc ? npc->position() : me->position());
            hideLater(0.7f);
        } else if (row->id == "3") {
            if (npc && RunUtil::playAnim(npc, "atk")) hideLater(0.8f);
            hero.bulletRateLevel += value;
            hero.playReduceEffect(1);
        }
    }
};
