/*
 * Declares inside a class body a static accessor for its TypeInfo and a BindType hook that
 * receives a TypeBuilder; both still need definitions elsewhere.
 */
#pragma once
// The in-class half of type registration; the other half is RR_REGISTER in Register.h.
namespace Engine {
class TypeInfo;
template <class T>
class TypeBuilder;
}  // namespace Engine

// Needs a base with a matching virtual Type(). Members written after the macro are private until
// another access label.
#define RR_TYPE(Cls)                                     \
public:                                                  \
    static const ::Engine::TypeInfo& StaticType();       \
    const ::Engine::TypeInfo& Type() const override {    \
        return StaticType();                             \
    }                                                    \
    static void BindType(::Engine::TypeBuilder<Cls>& t); \
                                                         \
private:

// Has no Type() override, so it needs no virtual base; members after it stay public.
#define RR_STRUCT_TYPE(Cls)                        \
public:                                            \
    static const ::Engine::TypeInfo& StaticType(); \
    static void BindType(::Engine::TypeBuilder<Cls>& t);
