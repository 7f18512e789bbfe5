// What the application's automation objects have in common.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "common/api/korvapp.h"
#include "platform/com/bstr.h"
#include "platform/com/dispatch.h"
#include "platform/com/variant.h"
#include "sandbox/korvapp/program/session.h"
#include "sandbox/korvapp/registration.h"

namespace sandbox {

inline const com::TypeLibrary kKorvappLibrary{LIBID_Korvapp, kInstalledRevision, 0};

using Arguments = std::initializer_list<com::Variant>;

inline std::wstring TextOf(BSTR text) {
    return std::wstring(com::View(text));
}

// The same in every locale.
std::wstring JournalText(const VARIANT& value);
std::wstring CallText(const std::wstring& operation, Arguments arguments);

// Records an operation and plays its faults. False when it is declined; a failure is thrown.
bool Admit(Session& session, const char* operation, Arguments arguments);

// Plays the faults of the close at the first call that begins it.
void NoteClosing(Session& session);

template <class Dual, class... Others>
class Automation : public com::DispatchObject<kKorvappLibrary, Dual, Others...> {
public:
    explicit Automation(Session& session) : session_(session) {}

    // Only the release of the add-in's last reference ends one while an event waits for the add-in.
    ~Automation() override {
        if (session_.work.IsAway()) ++session_.let_go_inside_events;
    }

protected:
    // The body of an operation, whose name is __func__.
    template <class Body>
    HRESULT Serve(const char* operation, Arguments arguments, Body&& body) noexcept {
        const WorkClock::Working working(session_.work);
        return com::Boundary([&] {
            if (Admit(session_, operation, arguments)) body();
        });
    }

    template <class Body>
    HRESULT Serve(const char* operation, Body&& body) noexcept {
        return Serve(operation, {}, body);
    }

    // An operation that only hands out a text or a number, or only takes one in.
    HRESULT Give(const char* operation, const std::wstring& text, BSTR* result) noexcept {
        return Serve(operation, [&] { com::Require(result) = com::NewBstr(text); });
    }

    template <class Number>
    HRESULT Give(const char* operation, Number number, Number* result) noexcept {
        return Serve(operation, [&] { com::Require(result) = number; });
    }

    template <class Value, class Field>
    HRESULT Take(const char* operation, Value value, Field& field) noexcept {
        return Serve(operation, [&] { field = value; });
    }

    Session& session_;
};

// The application's own object behind an argument; E_INVALIDARG when it is none of that kind.
template <class Class, class Interface>
Class& Own(IDispatch* argument) {
    const auto object = com::TryAs<Interface>(argument);
    if (!object) com::Throw(E_INVALIDARG);
    return static_cast<Class&>(*object);
}

template <class T>
com::Variant ObjectValue(const com::Ptr<T>& object) {
    return com::Variant(static_cast<IDispatch*>(object.Get()));
}

com::Variant ListValue(const std::vector<com::Variant>& elements);
com::Variant ListValue(const std::vector<std::wstring>& texts);

// The elements of an array of any type.
std::vector<com::Variant> Elements(const VARIANT& list);
std::vector<std::wstring> Texts(const VARIANT& list);

}  // namespace sandbox
