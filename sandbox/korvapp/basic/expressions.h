// Compiled expressions. The parser has checked the operands that it hands to these functions.
#pragma once

#include "sandbox/korvapp/basic/library.h"
#include "sandbox/korvapp/basic/objects.h"

namespace sandbox::basic {

struct Node {
    enum class Kind { Value, Constant, Variable, FixedArray, Call };

    Kind kind;
    VARTYPE type;  // As declared; VT_VOID for the call of a Sub.
    std::function<Variant(Frame&)> read;
    std::function<void(Frame&, Variant, Assignment)> write;  // Only of what can be assigned to.
    std::function<Place(Frame&)> locate;                     // Only of what can be passed by reference.

    bool IsVariable() const { return kind == Kind::Variable || kind == Kind::FixedArray; }

    // Its own place, or a new one with its value.
    Place Pass(Frame& frame) const { return locate ? locate(frame) : Temporary(read(frame)); }
};

using Expression = std::shared_ptr<const Node>;
using Arguments = std::vector<Expression>;  // Null for one that is left out.

// A value that is known already. An object is no constant to the language.
Expression Fixed(Variant value);
Expression Fixed(Variant value, VARTYPE type);

Expression SharedVariable(const Variable& variable);
Expression LocalVariable(const Variable& variable, size_t slot);

// A property of the Err object.
template <class T>
Expression ErrorProperty(VARTYPE type, T RuntimeError::*field, T (*convert)(Variant)) {
    return std::make_shared<Node>(
        Node::Kind::Value, type, [=](Frame& frame) { return Variant(frame.machine.error.*field); },
        [=](Frame& frame, Variant value, Assignment) { frame.machine.error.*field = convert(std::move(value)); });
}

// The value alone, as in parentheses: it passes by value.
Expression ValueOf(Expression operand);
Expression Negation(Expression operand);
Expression Complement(Expression operand);
Expression Operation(const Operator& op, Expression left, Expression right);

// An element of an array, or the default member of an object.
Expression Indexed(Expression target, Arguments arguments);
Expression Member(Expression object, std::wstring name, Arguments arguments);

Expression ProcedureCall(const Procedure& procedure, Arguments arguments);
Expression BuiltinCall(const Builtin& builtin, bool as_string, Arguments arguments);
Expression StringPointer(Expression text);

}  // namespace sandbox::basic
