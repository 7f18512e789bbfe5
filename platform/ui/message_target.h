// Subclassing, and the routing of a window's messages to handlers.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

#include "platform/ui/window.h"

namespace ui {

struct Message {
    UINT id;
    WPARAM wparam;
    LPARAM lparam;

    // The point of a mouse message.
    POINT Point() const { return {static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))}; }
};

// An object that gets a window's messages before the window itself does. Its constructor names the handlers, a line
// each. A handler is a member function or a lambda; it may leave out its argument, and its result (then 0) too.
// Whatever a handler throws goes to ReportError.
class MessageTarget {
public:
    MessageTarget(const MessageTarget&) = delete;
    MessageTarget& operator=(const MessageTarget&) = delete;
    virtual ~MessageTarget() = default;

protected:
    explicit MessageTarget(Window& window) : window_(window) {}

    // In place of the window's own processing, which the handler can ask for with Default. Takes a const Message&.
    void OnMessage(UINT message, auto handler) { Add({Kind::kMessage, message}, Adapt<Whole>(handler)); }
    // After the window's own processing, whose result stands. A message may have several of these.
    void AfterMessage(UINT message, auto handler) { Add({Kind::kAfter, message}, Adapt<Whole>(handler)); }

    // A click, or another WM_COMMAND code, from a control or from each of a range. Takes the control's id.
    void OnClick(int id, auto handler) { OnCommand(id, BN_CLICKED, handler); }
    void OnClick(int first_id, int last_id, auto handler) {
        for (int id = first_id; id <= last_id; ++id) OnClick(id, handler);
    }
    void OnCommand(int id, UINT code, auto handler) { Add({Kind::kCommand, code, id}, Adapt<SenderId>(handler)); }

    // A WM_NOTIFY from a control. Takes a reference to the notification's own structure.
    void OnNotify(int id, UINT code, auto handler) { Add({Kind::kNotify, code, id}, Adapt<Notification>(handler)); }

    // What this control tells its parent. The parent's own handler, if it has one, runs afterwards.
    void OnReflectedCommand(UINT code, auto handler) { Add({Kind::kOwnCommand, code}, Adapt<SenderId>(handler)); }
    void OnReflectedNotify(UINT code, auto handler) { Add({Kind::kOwnNotify, code}, Adapt<Notification>(handler)); }

    // The window's own processing of the message that is being handled.
    LRESULT Default(const Message& message) const;

    // Called while the exception is being handled. Hands it to the nearest target above, or shows the bare code.
    virtual void ReportError(HRESULT error);

    // Lets the first look at every message be taken by a derived class.
    virtual LRESULT Process(const Message& message);

    void Subclass(HWND window);
    // Destroys the window without running any handler, since their objects may be half gone.
    void DestroySilently() noexcept;

private:
    enum class Kind { kMessage, kAfter, kCommand, kNotify, kOwnCommand, kOwnNotify };

    struct Key {
        Kind kind;
        UINT code;
        int control_id = 0;
        bool operator==(const Key&) const = default;
    };

    using Handler = std::function<LRESULT(const Message&)>;

    struct Route {
        Key key;
        Handler handler;
    };

    // The forms in which a handler gets its message.
    struct Whole {
        const Message& message;
        operator const Message&() const { return message; }
    };
    struct SenderId {
        const Message& message;
        operator int() const { return LOWORD(message.wparam); }
    };
    struct Notification {
        const Message& message;
        template <class Structure>
        operator Structure&() const {
            return *reinterpret_cast<Structure*>(message.lparam);
        }
    };

    template <class Argument, class Member, class Class>
    Handler Adapt(Member Class::*member) {
        return Adapt<Argument>(std::bind_front(member, static_cast<Class*>(this)));
    }

    template <class Argument, class Function>
    Handler Adapt(Function function) {
        return [function](const Message& message) -> LRESULT {
            const auto call = [&] {
                if constexpr (std::is_invocable_v<const Function&>) {
                    return function();
                } else {
                    return function(Argument{message});
                }
            };
            if constexpr (std::is_void_v<decltype(call())>) {
                call();
                return 0;
            } else {
                return call();
            }
        };
    }

    static LRESULT CALLBACK Procedure(HWND window, UINT id, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                      DWORD_PTR self) noexcept;
    static MessageTarget* Of(HWND window);

    void Add(const Key& key, Handler handler);
    std::optional<LRESULT> Run(const Key& key, const Message& message) const;
    std::optional<LRESULT> RunForControl(HWND control, const Key& own, const Key& parents, const Message& message);
    std::optional<LRESULT> RunControlHandlers(const Message& message);
    void ReportCaught() noexcept;
    void Unsubclass() noexcept;

    Window& window_;
    std::vector<Route> routes_;
    bool reporting_ = false;
};

// The base of a control with behaviour of its own: class PaperList : public ui::Subclassed<ui::ListView>.
// The window goes with the object. When the window goes first, the object is left without one.
template <class Wrapper>
class Subclassed : public Wrapper, public MessageTarget {
public:
    Subclassed() : MessageTarget(static_cast<Window&>(*this)) {}
    ~Subclassed() override { DestroySilently(); }

    void Attach(HWND window) { Subclass(window); }
    void Destroy() { DestroyWindow(this->Handle()); }
};

// Makes a child window in its parent's font, for a wrapper to attach.
HWND CreateControl(const wchar_t* window_class, HWND parent, int id, DWORD style, const RECT& rect,
                   DWORD extended_style = 0);

}  // namespace ui
