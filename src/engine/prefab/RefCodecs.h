/*
 * Lets declared fields hold weak references to scene objects and components, and references to
 * assets, by specialising FieldCodec. Scene references depend on the FieldContext: reading needs
 * its resolvePath, and copying uses its remap functions. Asset references ignore the context and
 * go through AssetResolver. A read that returns false leaves the field as it was. Include this
 * before code that lists such fields, since a specialisation must be declared before its first
 * use.
 */
#pragma once
// Codecs for references: objects and components inside the same template ({"ref": "child/path"}, ""
// being the template's root), and asset keys ("Assets/..." or {"asset": "Assets/..."}). Clones remap
// references that point into the copied subtree and keep the others.
#include "engine/core/Object.h"
#include "engine/prefab/AssetRef.h"
#include "engine/prefab/AssetResolver.h"
#include "engine/prefab/FieldCodec.h"
#include "engine/scene/SceneObject.h"

namespace engine {

template <class X>
struct FieldCodec<WeakRef<X>,
                  std::enable_if_t<std::is_base_of_v<SceneObject, X> || std::is_base_of_v<Component, X>>> {
    static bool read(const nlohmann::ordered_json& j, WeakRef<X>& out, const FieldContext* ctx) {
        std::string path;
        if (j.is_object() && j.contains("ref") && j["ref"].is_string())
            path = j["ref"].get<std::string>();
        else if (j.is_string())
            path = j.get<std::string>();
        else
            return false;
        // A path means nothing without a tree to search, so reading fails when the context brings
        // no resolver.
        if (!ctx || !ctx->resolvePath) return false;
        SceneObject* o = ctx->resolvePath(path);
        if (!o) return false;
        if constexpr (std::is_base_of_v<SceneObject, X>) {
            X* x = dynamic_cast<X*>(o);
            if (!x) return false;
            out.reset(x);
        } else {
            // The path names the object and the type picks the component, so two components of one
            // type on the same object cannot be told apart.
            X* x = o->getComponent<X>();
            if (!x) return false;
            out.reset(x);
        }
        return true;
    }
    // An empty reference becomes null, which FieldList::set takes as "no change" rather than as a
    // request to clear the field.
    static nlohmann::ordered_json write(const WeakRef<X>& r) {
        X* x = r.get();
        if (!x) return nullptr;
        SceneObject* o;
        if constexpr (std::is_base_of_v<SceneObject, X>)
            o = x;
        else
            o = x->object();
        return nlohmann::ordered_json{{"ref", o ? o->path() : std::string()}};
    }
    // Without a context or the matching remap function the copy refers to the same target as the
    // source. The remapped pointer is cast back to X, and a failed cast leaves the copy empty.
    static void copy(const WeakRef<X>& from, WeakRef<X>& to, const FieldContext* ctx) {
        X* x = from.get();
        if (x && ctx) {
            if constexpr (std::is_base_of_v<SceneObject, X>) {
                if (ctx->remapObject) x = dynamic_cast<X*>(ctx->remapObject(x));
            } else {
                if (ctx->remapComponent) x = dynamic_cast<X*>(ctx->remapComponent(x));
            }
        }
        to.reset(x);
    }
};

template <class A>
struct FieldCodec<AssetRef<A>> {
    static bool read(const nlohmann::ordered_json& j, AssetRef<A>& out, const FieldContext*) {
        std::string key;
        if (j.is_string())
            key = j.get<std::string>();
        else if (j.is_object() && j.contains("asset") && j["asset"].is_string())
            key = j["asset"].get<std::string>();
        else
            return false;
        out.key = key;
        // A key that yields no asset of type A still counts as read: the key is kept and asset is
        // null.
        out.asset = std::dynamic_pointer_cast<A>(AssetResolver::resolve(key));
        return true;
    }
    static nlohmann::ordered_json write(const AssetRef<A>& r) { return r.key; }
    static void copy(const AssetRef<A>& from, AssetRef<A>& to, const FieldContext*) { to = from; }
};

}  // namespace engine
