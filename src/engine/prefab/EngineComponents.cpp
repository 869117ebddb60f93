// Field lists of the engine's own components, as templates write them.
#include "engine/anim/Animator.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/prefab/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/DigitSprites.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/res/Texture.h"

namespace engine {

namespace {
using Json = nlohmann::ordered_json;

// Built on the first call and then shared. The strings are the spellings used in templates, so
// changing one changes the file format.
const std::vector<std::pair<std::string, TextAnchor>>& anchorNames() {
    static const std::vector<std::pair<std::string, TextAnchor>> n = {
        {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
        {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
        {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
        {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
        {"LowerRight", TextAnchor::LowerRight}};
    return n;
}
const std::vector<std::pair<std::string, TextAlignment>>& alignmentNames() {
    static const std::vector<std::pair<std::string, TextAlignment>> n = {
        {"Left", TextAlignment::Left}, {"Center", TextAlignment::Center}, {"Right", TextAlignment::Right}};
    return n;
}

// The cast gives null both when nothing was resolved and when the key names an asset of another
// kind, so callers cannot tell the two apart.
std::shared_ptr<Texture> textureFor(const std::string& key) {
    return std::dynamic_pointer_cast<Texture>(AssetResolver::resolve(key));
}

// A texture by asset key, kept as the key and the loaded texture.
template <class T>
FieldList<T>& textureField(FieldList<T>& f, std::string T::*key, std::shared_ptr<Texture> T::*texture) {
    // Takes member pointers, so one helper serves both Material and SpriteRenderer. Only the key
    // is written to JSON; reading resolves the texture from it again.
    return f.custom(
        "texture",
        [key, texture](T& t, const Json& j, const FieldContext*) {
            if (!j.is_string()) return false;
            t.*key = j.get<std::string>();
            // A texture that does not resolve is still a successful read: the key stays and the
            // pointer is null, so the owner can load it later. Only a value that is not text
            // fails.
            t.*texture = textureFor(t.*key);
            return true;
        },
        [key](const T& t) { return Json(t.*key); },
        [key, texture](const T& from, T& to, const FieldContext*) {
            // Key and texture travel together so that they keep matching. The target shares the
            // already loaded texture, with no second lookup.
            to.*key = from.*key;
            to.*texture = from.*texture;
        });
}

// A material: {"color": "#FF9F1C", "texture": "Assets/...", "emission": [r,g,b], "unlit": false}.
const FieldList<Material>& materialFields() {
    static const FieldList<Material> f = [] {
        FieldList<Material> m;
        m.field("color", &Material::color)
            .field("emission", &Material::emission)
            .field("unlit", &Material::unlit);
        // textureField returns a reference to the local m, but the lambda's deduced return type is
        // a value, so the list is copied out before m is destroyed.
        return textureField(m, &Material::textureKey, &Material::texture);
    }();
    return f;
}

void registerColliders(ComponentRegistry& reg) {
    // The properties both colliders inherit are declared once here and included in each, so a new
    // Collider property needs one line.
    FieldList<Collider> base;
    base.property("isTrigger", &Collider::isTrigger, &Collider::setTrigger)
        .property("center", &Collider::center, &Collider::setCenter);
    reg.add<BoxCollider>("BoxCollider")
        .include(base)
        .property("size", &BoxCollider::size, &BoxCollider::setSize);
    reg.add<SphereCollider>("SphereCollider")
        .include(base)
        .property("radius", &SphereCollider::radius, &SphereCollider::setRadius);
    // Values pass through the setters, so their rules hold: a mass of 0 leaves the default 1.
    // setKinematic(true) clears the velocity while setVelocity has no kinematic check, so with
    // both given the result depends on which is set last.
    reg.add<RigidBody>("RigidBody")
        .property("mass", &RigidBody::mass, &RigidBody::setMass)
        .property("useGravity", &RigidBody::useGravity, &RigidBody::setUseGravity)
        .property("isKinematic", &RigidBody::isKinematic, &RigidBody::setKinematic)
        .property("velocity", &RigidBody::velocity, &RigidBody::setVelocity);
}

void registerAnimation(ComponentRegistry& reg) {
    // "states": [{"name": "idle", "layer": 0, "length": 1, "loop": true}, ...]; "play": a starting state.
    reg.add<Animator>("Animator")
        .field("speed", &Animator::speed)
        .custom(
            "states",
            [](Animator& a, const Json& j, const FieldContext*) {
                if (!j.is_array()) return false;
                for (const Json& s : j) {
                    // A bare name takes addState's own defaults for the rest.
                    if (s.is_string()) {
                        a.addState(s.get<std::string>());
                        continue;
                    }
                    // s is const, and operator[] on a const object needs an existing key, so
                    // contains() must be asked first.
                    if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) return false;
                    // Absent keys get the defaults given here: {"name": "run", "length": 0.5}
                    // becomes layer 0, length 0.5, looping. States are added as they are read, so
                    // those ahead of a bad element stay.
                    a.addState(s["name"].get<std::string>(), s.value("layer", 0), s.value("length", 1.0f),
                               s.value("loop", true));
                }
                return true;
            },
            [](const Animator& a) {
                Json list = Json::array();
                // Goes layer by layer, so the order can differ from the input: idle on 0, wave on
                // 1, run on 0 is written with wave last.
                for (int l = 0; l < a.layerCount(); ++l)
                    for (auto& s : a.states(l))
                        list.push_back(
                            {{"name", s.name}, {"layer", l}, {"length", s.length}, {"loop", s.loop}});
                return list;
            })
        .custom("play", [](Animator& a, const Json& j, const FieldContext*) {
            // The && keeps get() from throwing on a value that is not text. A name that play()
            // turns down fails the read as well.
            return j.is_string() && a.play(j.get<std::string>());
        });
    // These are plain data members bound by pointer, so no setter sees or adjusts the values.
    reg.add<ParticleSystem>("ParticleSystem")
        .field("duration", &ParticleSystem::duration)
        .field("loop", &ParticleSystem::loop)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("emissionRate", &ParticleSystem::emissionRate)
        .field("burstCount", &ParticleSystem::burstCount)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSize", &ParticleSystem::startSize)
        .field("startColor", &ParticleSystem::startColor)
        .field("gravityModifier", &ParticleSystem::gravityModifier)
        .field("coneAngle", &ParticleSystem::coneAngle)
        .field("maxParticles", &ParticleSystem::maxParticles);
}

void registerRenderers(ComponentRegistry& reg) {
    // Each primitive is listed in lower case and capitalised, so a new one needs two rows to be
    // accepted in the same way.
    reg.add<MeshRenderer>("MeshRenderer")
        .enumField("mesh", &MeshRenderer::mesh,
                   {{"box", Primitive::Box},
                    {"sphere", Primitive::Sphere},
                    {"cylinder", Primitive::Cylinder},
                    {"capsule", Primitive::Capsule},
                    {"plane", Primitive::Plane},
                    {"quad", Primitive::Quad},
                    {"Box", Primitive::Box},
                    {"Sphere", Primitive::Sphere},
                    {"Cylinder", Primitive::Cylinder},
                    {"Capsule", Primitive::Capsule},
                    {"Plane", Primitive::Plane},
                    {"Quad", Primitive::Quad}})
        .field("castShadows", &MeshRenderer::castShadows)
        // The first material's keys may stand on the renderer itself.
        .custom("color",
                [](MeshRenderer& r, const Json& j, const FieldContext* c) {
                    // The codec starts from the present colour, so [1, 0, 0] changes red, green
                    // and blue and keeps the alpha. No writer is given, since the colour is
                    // written as part of "materials".
                    return FieldCodec<glm::vec4>::read(j, r.material().color, c);
                })
        .custom("texture",
                [](MeshRenderer& r, const Json& j, const FieldContext* c) {
                    // Goes through the material's own "texture" field, so key and loaded texture
                    // are set together just as in a "materials" entry.
                    return materialFields().set(r.material(), "texture", j, nullptr, c);
                })
        .custom(
            "materials",
            [](MeshRenderer& r, const Json& j, const FieldContext* c) {
                if (!j.is_array()) return false;
                // Filled on the side and moved in only when each entry has been read, so a bad
                // second material leaves the renderer's list untouched. An empty array is accepted
                // and empties the list.
                std::vector<Material> list(j.size());
                for (size_t i = 0; i < j.size(); ++i) {
                    // apply() reports problems through this vector, so it is what decides success
                    // here; the messages themselves go no further.
                    std::vector<std::string> errors;
                    materialFields().apply(list[i], j[i], &errors, c);
                    if (!errors.empty()) return false;
                }
                // Replaces the whole list. A "color" or "texture" set on the renderer before this
                // is lost with the old materials, while one set after it changes the new first
                // material.
                r.materials() = std::move(list);
                return true;
            },
            [](const MeshRenderer& r) {
                Json list = Json::array();
                for (auto& m : r.materials()) list.push_back(materialFields().toJson(m));
                return list;
            },
            [](const MeshRenderer& from, MeshRenderer& to, const FieldContext*) {
                // The materials are copied by value, so recolouring the copy leaves the source
                // alone, but the textures inside are shared.
                to.materials() = from.materials();
            });
    reg.add<TextMesh>("TextMesh")
        .field("text", &TextMesh::text)
        .field("color", &TextMesh::color)
        .field("fontSize", &TextMesh::fontSize)
        .field("characterSize", &TextMesh::characterSize)
        .field("bold", &TextMesh::bold)
        .enumField("anchor", &TextMesh::anchor, anchorNames())
        .enumField("alignment", &TextMesh::alignment, alignmentNames())
        .field("keepOnScreen", &TextMesh::keepOnScreen);
    // Text goes through setText, unlike the plain members above it.
    reg.add<DigitSprites>("DigitSprites")
        .field("spritePrefix", &DigitSprites::spritePrefix)
        .field("color", &DigitSprites::color)
        .field("digitHeight", &DigitSprites::digitHeight)
        .field("spacing", &DigitSprites::spacing)
        .enumField("alignment", &DigitSprites::alignment, alignmentNames())
        .property("text", &DigitSprites::text, &DigitSprites::setText);
    // textureField returns the list it was given, so the chain goes on with the sprite's other
    // fields.
    textureField(reg.add<SpriteRenderer>("SpriteRenderer"), &SpriteRenderer::textureKey,
                 &SpriteRenderer::texture)
        .field("color", &SpriteRenderer::color)
        .field("size", &SpriteRenderer::size);
    // The key is "lightType" because the registry's toJson stores the class name under "type" and
    // would overwrite a field of that name.
    reg.add<Light>("Light")
        .enumField("lightType", &Light::type,
                   {{"Directional", Light::Type::Directional},
                    {"Point", Light::Type::Point},
                    {"Spot", Light::Type::Spot}})
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("spotAngle", &Light::spotAngle)
        .enumField(
            "shadows", &Light::shadows,
            {{"None", Light::Shadows::None}, {"Hard", Light::Shadows::Hard}, {"Soft", Light::Shadows::Soft}});
    reg.add<Camera>("Camera")
        .field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("clearWithSky", &Camera::clearWithSky)
        .field("depth", &Camera::depth)
        .field("cullingMask", &Camera::cullingMask)
        .field("viewport", &Camera::viewport);
}
}  // namespace

// The three calls can run in any order, as none looks up a class another registers. Calling this
// again replaces the entries by name, and after clear() it adds them anew.
void registerEngineComponents() {
    ComponentRegistry& reg = ComponentRegistry::instance();
    registerColliders(reg);
    registerAnimation(reg);
    registerRenderers(reg);
}

}  // namespace engine
