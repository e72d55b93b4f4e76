#pragma once
// Registration of types for data: include this in the .cpp of a registered class only.
//
// In the class:          RR_TYPE(GamingManager)        (components, records, assets)
//                        RR_STRUCT_TYPE(StageGoal)     (plain structs held by value)
// Next to its code:      RR_REGISTER(GamingManager, Engine::Behaviour) {
//                            RR_FIELD(stageTime);          // name, type and default (the initialiser)
//                            RR_METHOD(Action_OnWin);      // callable by name from data
//                        }
//                        RR_REGISTER_STRUCT(StageGoal) { RR_FIELD(type); RR_FIELD(count); }
// Enumerations are integers in data; RR_ENUM_NAMES lets data use their names as well.
//
// A field whose changes must reach something else (a physics shape, a body) is a property: loading,
// copies and animation then go through its setter. The getter is a member or a const member function:
//                        RR_PROPERTY("size", _size, SetSize);
// A private member under its data name, without a setter: RR_FIELD_AS(_angularDrag, "angularDrag").
// Sibling components a component cannot work without: RR_REQUIRES(Engine::Rigidbody2D, ...). A data
// object missing one is refused on load; one put together in code is reported when it wakes.
#include <string>
#include <type_traits>
#include <vector>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Math.h"
#include "Engine/Core/Reflection.h"

namespace Engine {

template <class T>
struct IsVector : std::false_type {};
template <class E>
struct IsVector<std::vector<E>> : std::true_type {
    using Element = E;
};
template <class T>
struct IsRef : std::false_type {};
template <class U>
struct IsRef<Ref<U>> : std::true_type {
    using Target = U;
};

template <class E>
struct EnumNames {
    static const EnumInfo* Get() { return info; }
    static inline const EnumInfo* info = nullptr;
};

template <class T>
const FieldType& FieldTypeOf();

namespace detail {

template <class T>
FieldType MakeFieldType() {
    FieldType f;
    f.newValue = []() -> void* { return new T(); };
    f.deleteValue = [](void* p) { delete static_cast<T*>(p); };
    if constexpr (std::is_same_v<T, bool>)
        f.kind = FieldKind::Bool;
    else if constexpr (std::is_same_v<T, int>)
        f.kind = FieldKind::Int;
    else if constexpr (std::is_same_v<T, float>)
        f.kind = FieldKind::Float;
    else if constexpr (std::is_same_v<T, std::string>)
        f.kind = FieldKind::String;
    else if constexpr (std::is_same_v<T, Vec2>)
        f.kind = FieldKind::Vec2;
    else if constexpr (std::is_same_v<T, Vec3>)
        f.kind = FieldKind::Vec3;
    else if constexpr (std::is_same_v<T, Color>)
        f.kind = FieldKind::Color;
    else if constexpr (std::is_enum_v<T>) {
        static_assert(sizeof(T) == sizeof(int), "enumerations in data are 32-bit integers");
        f.kind = FieldKind::Enum;
        f.size = sizeof(T);
        f.enumInfo = &EnumNames<T>::Get;
    } else if constexpr (IsRef<T>::value) {
        using U = typename IsRef<T>::Target;
        if constexpr (std::is_same_v<U, GameObject>) {
            f.kind = FieldKind::ObjectRef;
        } else {
            static_assert(std::is_base_of_v<Component, U>, "Ref fields name objects or components");
            f.kind = FieldKind::ComponentRef;
            f.type = &U::StaticType;
        }
    } else if constexpr (std::is_pointer_v<T>) {
        using U = std::remove_const_t<std::remove_pointer_t<T>>;
        static_assert(std::is_base_of_v<Object, U> && !std::is_base_of_v<Component, U>,
                      "pointer fields name shared assets; use Ref<T> for scene objects");
        f.kind = FieldKind::Asset;
        f.type = &U::StaticType;
    } else if constexpr (IsVector<T>::value) {
        using E = typename IsVector<T>::Element;
        f.kind = FieldKind::List;
        f.element = &FieldTypeOf<E>();
        f.listSize = [](const void* l) { return static_cast<const T*>(l)->size(); };
        f.listResize = [](void* l, size_t n) { static_cast<T*>(l)->resize(n); };
        f.listAt = [](void* l, size_t i) -> void* { return &(*static_cast<T*>(l))[i]; };
    } else if constexpr (std::is_base_of_v<EventBase, T>) {
        f.kind = FieldKind::Event;
        f.eventArg = T::Arg;
    } else {
        static_assert(!std::is_base_of_v<Object, T>, "objects are held by Ref<T> or pointer, not by value");
        f.kind = FieldKind::Struct;
        f.type = &T::StaticType;
    }
    return f;
}

template <class T>
T ArgAs(const MethodArg& a) {
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, bool>)
        return a.b;
    else if constexpr (std::is_same_v<D, int>)
        return a.i;
    else if constexpr (std::is_same_v<D, float>)
        return a.f;
    else if constexpr (std::is_same_v<D, std::string>)
        return a.s;
    else {
        static_assert(std::is_pointer_v<D>,
                      "operations called by name take bool, int, float, text or an object");
        using U = std::remove_const_t<std::remove_pointer_t<D>>;
        return dynamic_cast<U*>(Object::Resolve(a.object));
    }
}

// Properties hold values: a reference or event would have to be resolved into a temporary.
template <class T>
constexpr bool IsPropertyValue() {
    if constexpr (IsVector<T>::value)
        return IsPropertyValue<typename IsVector<T>::Element>();
    else
        return std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string> ||
               std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> || std::is_same_v<T, Color> ||
               std::is_pointer_v<T>;
}

template <class M>
struct MethodSig;
template <class C>
struct MethodSig<void (C::*)()> {
    using Class = C;
    static constexpr int Arity = 0;
    using Arg = void;
};
template <class C>
struct MethodSig<void (C::*)() const> {
    using Class = C;
    static constexpr int Arity = 0;
    using Arg = void;
};
template <class C, class A>
struct MethodSig<void (C::*)(A)> {
    using Class = C;
    static constexpr int Arity = 1;
    using Arg = A;
};
template <class C, class A>
struct MethodSig<void (C::*)(A) const> {
    using Class = C;
    static constexpr int Arity = 1;
    using Arg = A;
};

}  // namespace detail

template <class T>
const FieldType& FieldTypeOf() {
    static const FieldType f = detail::MakeFieldType<T>();
    return f;
}

template <class T>
class TypeBuilder {
public:
    using Class = T;

    static TypeInfo& Build(const char* name, const TypeInfo& (*base)(), void (*bind)(TypeBuilder&),
                           TypeCategory category) {
        auto* info = new TypeInfo;  // lives for the whole program, like the class itself
        info->name = name;
        info->base = base ? &base() : nullptr;
        info->category = category;
        if constexpr (std::is_base_of_v<Object, T>) {
            if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
                info->create = []() -> Object* { return new T(); };
        } else {
            info->newDefault = []() -> void* { return new T(); };
            info->deleteDefault = [](void* p) { delete static_cast<T*>(p); };
        }
        if constexpr (std::is_base_of_v<Component, T>) info->callbacks = CallbacksOf();
        TypeBuilder b(*info);
        bind(b);
        TypeInfo::Add(info);
        return *info;
    }

    template <auto Member>
    void Field(const char* name, bool (*check)(const void*, std::string&) = nullptr,
               bool loadedOnUse = false) {
        using M = std::remove_cvref_t<decltype(std::declval<T&>().*Member)>;
        FieldInfo f;
        f.name = name;
        f.type = &FieldTypeOf<M>();
        f.owner = &_info;
        f.check = check;
        f.loadedOnUse = loadedOnUse;
        f.access = [](void* self) -> void* {
            if constexpr (std::is_base_of_v<Object, T>)
                return &(static_cast<T*>(static_cast<Object*>(self))->*Member);
            else
                return &(static_cast<T*>(self)->*Member);
        };
        _info.fields.push_back(std::move(f));
    }

    template <auto Get, auto Set>
    void Property(const char* name, bool (*check)(const void*, std::string&) = nullptr) {
        using V = std::remove_cvref_t<decltype(Read<Get>(std::declval<const T&>()))>;
        static_assert(detail::IsPropertyValue<V>(),
                      "a property holds a plain value (number, text, vector, colour, enumeration, asset)");
        static_assert(std::is_invocable_v<decltype(Set), T&, const V&>, "the setter takes the getter's type");
        FieldInfo f;
        f.name = name;
        f.type = &FieldTypeOf<V>();
        f.owner = &_info;
        f.check = check;
        f.get = [](const void* self, void* out) { *static_cast<V*>(out) = Read<Get>(Self(self)); };
        f.set = [](void* self, const void* in) {
            (const_cast<T&>(Self(self)).*Set)(*static_cast<const V*>(in));
        };
        _info.fields.push_back(std::move(f));
    }

    template <class... Need>
    void Require() {
        static_assert((std::is_base_of_v<Component, Need> && ...), "required siblings are components");
        (_info.required.push_back(&Need::StaticType), ...);
    }

    template <auto Fn>
    void Method(const char* name) {
        using Sig = detail::MethodSig<decltype(Fn)>;
        MethodInfo m;
        m.name = name;
        m.owner = &_info;
        m.key = &detail::MethodKey<Fn>;
        if constexpr (Sig::Arity == 0) {
            m.arg = ArgKind::None;
            m.invoke = [](Object* self, const MethodArg&) { (static_cast<T*>(self)->*Fn)(); };
        } else {
            using A = typename Sig::Arg;
            m.arg = detail::ArgKindOf<A>();
            m.invoke = [](Object* self, const MethodArg& a) {
                (static_cast<T*>(self)->*Fn)(detail::ArgAs<A>(a));
            };
        }
        _info.methods.push_back(std::move(m));
    }

private:
    explicit TypeBuilder(TypeInfo& i) : _info(i) {}

    static const T& Self(const void* self) {
        if constexpr (std::is_base_of_v<Object, T>)
            return *static_cast<const T*>(static_cast<const Object*>(self));
        else
            return *static_cast<const T*>(self);
    }
    template <auto Get>
    static decltype(auto) Read(const T& o) {
        if constexpr (std::is_member_object_pointer_v<decltype(Get)>)
            return (o.*Get);
        else
            return (o.*Get)();
    }

    static uint32_t CallbacksOf() {
        uint32_t f = 0;
        if constexpr (!std::is_same_v<decltype(&T::Start), void (Component::*)()>) f |= CallsStart;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
            f |= CallsFixedUpdate;
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) f |= CallsUpdate;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) f |= CallsLateUpdate;
        return f;
    }

    TypeInfo& _info;
};

}  // namespace Engine

#define RR_REGISTER_IMPL(Cls, BaseFn, Category)                                                \
    const ::Engine::TypeInfo& Cls::StaticType() {                                              \
        static const ::Engine::TypeInfo& info =                                                \
            ::Engine::TypeBuilder<Cls>::Build(#Cls, BaseFn, &Cls::BindType, Category);         \
        return info;                                                                           \
    }                                                                                          \
    [[maybe_unused]] static const ::Engine::TypeInfo& rr_registered_##Cls = Cls::StaticType(); \
    void Cls::BindType([[maybe_unused]] ::Engine::TypeBuilder<Cls>& t)

namespace Engine::detail {
template <class T, class B>
constexpr TypeCategory CategoryOf() {
    static_assert(std::is_base_of_v<B, T>, "RR_REGISTER: the second argument must be the base class");
    if constexpr (std::is_base_of_v<Component, T>)
        return TypeCategory::Component;
    else if constexpr (std::is_same_v<GameObject, T>)
        return TypeCategory::GameObject;
    else
        return TypeCategory::Asset;  // records are assets too; the record base refines this
}
}  // namespace Engine::detail

// Registers a class with its base (the base must be registered too).
#define RR_REGISTER(Cls, Base) \
    RR_REGISTER_IMPL(Cls, &Base::StaticType, (::Engine::detail::CategoryOf<Cls, Base>()))
// Registers a plain struct held by value.
#define RR_REGISTER_STRUCT(Cls) RR_REGISTER_IMPL(Cls, nullptr, ::Engine::TypeCategory::Struct)

#define RR_FIELD(member) t.template Field<&std::remove_reference_t<decltype(t)>::Class::member>(#member)
// A field whose data value is checked on load: bool check(const void* field, std::string& error).
#define RR_FIELD_CHECKED(member, check) \
    t.template Field<&std::remove_reference_t<decltype(t)>::Class::member>(#member, check)
// A private member under its data name.
#define RR_FIELD_AS(member, name) t.template Field<&std::remove_reference_t<decltype(t)>::Class::member>(name)
// A field read through `getter` (a member or a const member function) and written through `setter`.
#define RR_PROPERTY(name, getter, setter)                                     \
    t.template Property<&std::remove_reference_t<decltype(t)>::Class::getter, \
                        &std::remove_reference_t<decltype(t)>::Class::setter>(name)
// The same with a check of the value read from data (as RR_FIELD_CHECKED), before the setter sees it.
#define RR_PROPERTY_CHECKED(name, getter, setter, check)                      \
    t.template Property<&std::remove_reference_t<decltype(t)>::Class::getter, \
                        &std::remove_reference_t<decltype(t)>::Class::setter>(name, check)
#define RR_REQUIRES(...) t.template Require<__VA_ARGS__>()
// A record's template reference loaded only on AssetDatabase::LoadDeferred, not with the record.
#define RR_FIELD_LOADED_ON_USE(member) \
    t.template Field<&std::remove_reference_t<decltype(t)>::Class::member>(#member, nullptr, true)
#define RR_METHOD(method) t.template Method<&std::remove_reference_t<decltype(t)>::Class::method>(#method)

// Lets data name the values of an enumeration: RR_ENUM_NAMES(StageGoalType, {{"Coins", 0}, ...}).
#define RR_ENUM_NAMES(Enum, ...)                                               \
    [[maybe_unused]] static const bool rr_enum_##Enum = [] {                   \
        ::Engine::EnumNames<Enum>::info = new ::Engine::EnumInfo{__VA_ARGS__}; \
        return true;                                                           \
    }()
