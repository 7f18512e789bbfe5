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

// The add-in's hold on an object of this process, as COM tells it. The add-in's giving back its last reference while
// an event waits for it counts, whether or not the object ends: either way the object's stub is torn down inside the
// nested call.
class AddInHold {
public:
    DWORD Take(DWORD kind) noexcept {
        if (kind & EXTCONN_STRONG) ++references_;
        return references_;
    }

    DWORD GiveBack(DWORD kind, Session& session) noexcept {
        if (!(kind & EXTCONN_STRONG) || references_ == 0) return references_;
        if (--references_ == 0 && session.work.IsAway()) ++session.let_go_inside_events;
        return references_;
    }

private:
    DWORD references_ = 0;
};

template <class Dual, class... Others>
class Automation : public com::DispatchObject<kKorvappLibrary, Dual, IExternalConnection, Others...> {
public:
    explicit Automation(Session& session) : session_(session) {}

    STDMETHODIMP_(DWORD) AddConnection(DWORD kind, DWORD) noexcept override { return hold_.Take(kind); }
    STDMETHODIMP_(DWORD) ReleaseConnection(DWORD kind, DWORD, BOOL) noexcept override {
        return hold_.GiveBack(kind, session_);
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

private:
    AddInHold hold_;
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
