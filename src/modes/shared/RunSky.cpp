/*
 * Dresses the scene from one sky row. Fog, ambient and the directional light change during the
 * call, while the sky gradient follows when its material has loaded, so for a while new fog can
 * stand under the old sky. Colours the row or material lacks leave the present setting alone.
 */
#include "modes/shared/RunSky.h"

#include <string>
#include <vector>

#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/res/TemplateAsset.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Color.h"
#include "framework/assets/mgrDownload.h"
#include "framework/data/db.h"

void RunSky::apply(int skyId) {
    auto* sky = db::get_sky_box_db(std::to_string(skyId));
    if (!sky) return;
    auto& rs = engine::RenderSettings::instance();
    // The sky material: its gradient becomes the scene's sky when it arrives.
    if (!sky->matPath.empty())
        mgrDownload::loadRes<engine::TemplateAsset>(
            sky->matPath,
            [](std::shared_ptr<engine::TemplateAsset> mat) {
                if (!mat || !mat->json().is_object()) return;
                // A missing, non-string or unparseable entry leaves out as it was; alpha is forced
                // to 1.
                auto colour = [&](const char* key, glm::vec4& out) {
                    auto it = mat->json().find(key);
                    if (it == mat->json().end() || !it->is_string()) return;
                    if (auto c = engine::ui::Color::parse(it->get<std::string>()))
                        out = glm::vec4(c->r, c->g, c->b, 1);
                };
                auto& settings = engine::RenderSettings::instance();
                colour("skyTopColor", settings.skyTopColor);
                colour("skyHorizonColor", settings.skyHorizonColor);
                settings.skyEnabled = true;
            },
            0);
    // Channels are divided by 255, so 51 becomes 0.2. A list shorter than three gives back the
    // fallback, here the colour already in use.
    auto rgb = [](const std::vector<float>& c, glm::vec4 fallback) {
        if (c.size() < 3) return fallback;
        return glm::vec4(c[0] / 255.f, c[1] / 255.f, c[2] / 255.f, 1);
    };
    rs.fogColor = rgb(sky->fogColor, rs.fogColor);
    rs.ambientColor = rgb(sky->ambientSkyColorArr, rs.ambientColor);
    if (engine::SceneObject* o = engine::Scene::instance().find("Directional Light")) {
        if (auto* light = o->getComponent<engine::Light>(); light && !sky->directionalLightColor.empty()) {
            // One channel drives all three: 204 gives a grey of 0.8.
            float d = sky->directionalLightColor[0] / 255.f;
            light->color = glm::vec4(d, d, d, 1);
            light->intensity = 0.7f;
        }
    }
}
