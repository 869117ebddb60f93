#pragma once
// The declared fields of a record or component type, by name: our reflection. Table rows, the remote
// configuration record and template components list their fields once and are filled, read back and
// copied through it:
//   static const FieldList<Row> fields = FieldList<Row>().field("id", &Row::id).field("hp", &Row::hp);
//   fields.apply(row, json);            // every present key; missing keys keep their values
//   fields.set(row, "hp", 12);          // one field by name
// A static variable is a field too (field("name", &Klass::staticMember)).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/prefab/FieldCodec.h"

namespace engine {

template <class T>
class FieldList {
  public:
    using Json = nlohmann::ordered_json;
    using Setter = std::function<bool(T&, const Json&, const FieldContext*)>;
    using Getter = std::function<Json(const T&)>;
    using Copier = std::function<void(const T&, T&, const FieldContext*)>;

    struct Field {
        std::string name;
        Setter set;
        Getter get;
        Copier copy;
    };

    // A data member.
    template <class F>
    FieldList& field(std::string name, F T::*member) {
        return add({std::move(name),
                    [member](T& t, const Json& j, const FieldContext* c) {
                        return FieldCodec<F>::read(j, t.*member, c);
                    },
                    [member](const T& t) { return FieldCodec<F>::write(t.*member); },
                    [member](const T& from, T& to, const FieldContext* c) {
                        FieldCodec<F>::copy(from.*member, to.*member, c);
                    }});
    }
    // A static variable (shared by every instance; copies leave it alone).
    template <class F>
    FieldList& field(std::string name, F* variable) {
        return add({std::move(name),
                    [variable](T&, const Json& j, const FieldContext* c) {
                        return FieldCodec<F>::read(j, *variable, c);
                    },
                    [variable](const T&) { return FieldCodec<F>::write(*variable); }, nullptr});
    }
    // A getter/setter pair; the value type is the getter's.
    template <class G, class S>
    FieldList& property(std::string name, G getter, S setter) {
        using F = std::decay_t<std::invoke_result_t<G, const T&>>;
        return add({std::move(name),
                    [getter, setter](T& t, const Json& j, const FieldContext* c) {
                        F v = std::invoke(getter, static_cast<const T&>(t));
                        if (!FieldCodec<F>::read(j, v, c)) return false;
                        std::invoke(setter, t, v);
                        return true;
                    },
                    [getter](const T& t) { return FieldCodec<F>::write(std::invoke(getter, t)); },
                    [getter, setter](const T& from, T& to, const FieldContext* c) {
                        F v = std::invoke(getter, to);
                        FieldCodec<F>::copy(std::invoke(getter, from), v, c);
                        std::invoke(setter, to, v);
                    }});
    }
    // An enum member read from its names (numbers are taken too).
    template <class E>
    FieldList& enumField(std::string name, E T::*member, std::vector<std::pair<std::string, E>> names) {
        auto table = std::make_shared<std::vector<std::pair<std::string, E>>>(std::move(names));
        return add({std::move(name),
                    [member, table](T& t, const Json& j, const FieldContext* c) {
                        if (j.is_string()) {
                            for (auto& [n, v] : *table)
                                if (n == j.template get_ref<const std::string&>()) return t.*member = v, true;
                        }
                        return FieldCodec<E>::read(j, t.*member, c);
                    },
                    [member, table](const T& t) -> Json {
                        for (auto& [n, v] : *table)
                            if (v == t.*member) return n;
                        return FieldCodec<E>::write(t.*member);
                    },
                    [member](const T& from, T& to, const FieldContext*) { to.*member = from.*member; }});
    }
    // Anything else: its own setter and, optionally, getter and copier.
    FieldList& custom(std::string name, Setter set, Getter get = nullptr, Copier copy = nullptr) {
        return add({std::move(name), std::move(set), std::move(get), std::move(copy)});
    }
    // The fields of a base type, for a derived one.
    template <class B>
    FieldList& include(const FieldList<B>& base) {
        static_assert(std::is_base_of_v<B, T>);
        for (const auto& f : base.fields()) {
            auto bf = f;
            add({bf.name,
                 [bf](T& t, const Json& j, const FieldContext* c) {
                     return bf.set(static_cast<B&>(t), j, c);
                 },
                 bf.get ? Getter([bf](const T& t) { return bf.get(static_cast<const B&>(t)); }) : nullptr,
                 bf.copy ? Copier([bf](const T& from, T& to, const FieldContext* c) {
                     bf.copy(static_cast<const B&>(from), static_cast<B&>(to), c);
                 })
                         : nullptr});
        }
        return *this;
    }

    const std::vector<Field>& fields() const { return fields_; }
    const Field* find(std::string_view name) const {
        for (auto& f : fields_)
            if (f.name == name) return &f;
        return nullptr;
    }
    bool has(std::string_view name) const { return find(name) != nullptr; }

    // Sets one field; false with a reason when the name is unknown or the value does not fit (the field
    // keeps its value then).
    bool set(T& obj, std::string_view name, const Json& value, std::string* error = nullptr,
             const FieldContext* ctx = nullptr) const {
        const Field* f = find(name);
        if (!f) {
            if (error) *error = "unknown field " + std::string(name);
            return false;
        }
        if (value.is_null()) return true;
        bool ok = false;
        try {
            ok = f->set(obj, value, ctx);
        } catch (const std::exception& e) {
            ok = false;
        }
        if (!ok && error) *error = "field " + f->name + " cannot take " + value.dump();
        return ok;
    }
    // Sets every declared field present in a JSON object; returns how many took their value. Problems
    // (unknown keys when listed, values that do not fit) go to errors when given.
    int apply(T& obj, const Json& object, std::vector<std::string>* errors = nullptr,
              const FieldContext* ctx = nullptr, bool reportUnknown = false) const {
        if (!object.is_object()) {
            if (errors) errors->push_back("not a JSON object");
            return 0;
        }
        int n = 0;
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!has(it.key())) {
                if (reportUnknown && errors) errors->push_back("unknown field " + it.key());
                continue;
            }
            std::string err;
            if (set(obj, it.key(), it.value(), &err, ctx))
                ++n;
            else if (errors)
                errors->push_back(err);
        }
        return n;
    }
    // The field's value as JSON (null when unknown or write-only).
    Json get(const T& obj, std::string_view name) const {
        const Field* f = find(name);
        return f && f->get ? f->get(obj) : Json();
    }
    Json toJson(const T& obj) const {
        Json out = Json::object();
        for (auto& f : fields_)
            if (f.get) out[f.name] = f.get(obj);
        return out;
    }
    // Copies every field (references through ctx's remap when given).
    void copy(const T& from, T& to, const FieldContext* ctx = nullptr) const {
        for (auto& f : fields_) {
            if (f.copy)
                f.copy(from, to, ctx);
            else if (f.get && f.set)
                f.set(to, f.get(from), ctx);
        }
    }

  private:
    FieldList& add(Field f) {
        for (auto& existing : fields_) {
            if (existing.name == f.name) {
                existing = std::move(f);
                return *this;
            }
        }
        fields_.push_back(std::move(f));
        return *this;
    }
    std::vector<Field> fields_;
};

}  // namespace engine
