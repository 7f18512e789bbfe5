#include "sandbox/korvapp/basic/machine.h"

#include <algorithm>

#include "sandbox/korvapp/basic/dll_call.h"

namespace sandbox::basic {
namespace {

// For unwinding, and for the objects that the innermost procedure calls.
constexpr UINT_PTR kStackReserve = 256 * 1024;

// Whether the procedure goes on after the error of one of its instructions.
bool Trap(Frame& frame, size_t failed, const RuntimeError& error) {
    if (frame.on_error == Frame::OnError::Fail || frame.failed) return false;
    frame.machine.error = error;
    if (frame.on_error == Frame::OnError::GoTo) {
        frame.failed = failed;
        frame.Jump(frame.handler);
    }
    return true;
}

void Step(Frame& frame) {
    const size_t current = frame.next++;
    ++frame.machine.statements;
    const Instruction& instruction = frame.procedure->instructions[current];
    RuntimeError error;
    try {
        frame.temporaries.clear();
        return instruction.action(frame);
    } catch (...) {
        error = CaughtError();
    }
    if (error.line == 0) error.line = instruction.line;
    if (!Trap(frame, current, error)) throw error;
}

}  // namespace

Machine::Machine() {
    MEMORY_BASIC_INFORMATION stack{};
    VirtualQuery(&stack, &stack, sizeof stack);
    stack_limit_ = reinterpret_cast<UINT_PTR>(stack.AllocationBase) + kStackReserve;
}

bool Machine::HasStack() const {
    return reinterpret_cast<UINT_PTR>(__builtin_frame_address(0)) > stack_limit_;
}

void Machine::RequireStack() const {
    if (!HasStack()) Raise(kOutOfStack);
}

Place Variable::Create() const {
    if (bounds.empty()) return NewPlace(type, Blank(type));
    Variant array = NewArray(ElementType(type), bounds);
    array.parray->fFeatures |= FADF_FIXEDSIZE;
    return NewPlace(type, std::move(array));
}

size_t Procedure::RequiredArguments() const {
    return std::ranges::count_if(parameters, [](const Parameter& parameter) { return !parameter.default_value; });
}

Variant Procedure::Call(Machine& machine, std::vector<Place> arguments) const {
    machine.RequireStack();
    if (!library.empty()) return CallDll(*this, arguments, machine);
    Frame frame{machine, this, std::move(arguments)};
    for (const Variable& local : locals) frame.slots.push_back(local.Create());
    while (frame.next < instructions.size()) Step(frame);
    if (frame.failed) machine.error = {};
    return IsFunction() ? frame.slots[parameters.size()].Load() : Variant();
}

}  // namespace sandbox::basic
