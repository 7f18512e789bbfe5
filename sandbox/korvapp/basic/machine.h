// A compiled macro and its state. A procedure is a flat list of instructions, so that GoTo and Resume can land
// anywhere.
#pragma once

#include <functional>

#include "sandbox/korvapp/basic/files.h"
#include "sandbox/korvapp/basic/operators.h"

namespace sandbox::basic {

// What all procedures of a run share.
class Machine {
public:
    Machine();

    // Raises error 28 while there is still enough of the thread's stack left to handle it.
    void RequireStack() const;
    bool HasStack() const;

    Comparison comparison = Comparison::Binary;
    RuntimeError error;  // The Err object.
    long last_dll_error = 0;
    Files files;
    long long statements = 0;  // That have run.

private:
    UINT_PTR stack_limit_;
};

struct Variable {
    VARTYPE type = VT_VARIANT;
    Bounds bounds;  // Of an array of fixed size.

    Place Create() const;
};

struct Parameter {
    std::wstring name;
    VARTYPE type;
    bool by_value;
    std::optional<Variant> default_value;
};

struct Frame;
using Action = std::function<void(Frame&)>;
using Label = size_t;  // An index into Procedure::labels.

struct Instruction {
    int line;
    Action action;
};

struct Procedure {
    std::wstring name;
    std::vector<Parameter> parameters;
    VARTYPE result = VT_VOID;

    // Of a Declare.
    std::wstring library;
    std::wstring entry_point;

    std::vector<Variable> locals;  // The first is a function's result.
    std::vector<Instruction> instructions;
    std::vector<size_t> labels;

    bool IsFunction() const { return result != VT_VOID; }
    size_t RequiredArguments() const;
    Variant Call(Machine& machine, std::vector<Place> arguments) const;
};

// One call of a procedure.
struct Frame {
    enum class OnError { Fail, ResumeNext, GoTo };

    Machine& machine;
    const Procedure* procedure = nullptr;
    std::vector<Place> slots;        // The arguments, then the locals.
    std::vector<Place> temporaries;  // Kept until the statement ends.
    size_t next = 0;

    OnError on_error = OnError::Fail;
    Label handler = 0;
    std::optional<size_t> failed;  // The instruction whose error the handler is dealing with.

    void Jump(Label label) { next = procedure->labels[label]; }
};

}  // namespace sandbox::basic
