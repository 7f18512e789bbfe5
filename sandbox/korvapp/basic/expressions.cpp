#include "sandbox/korvapp/basic/expressions.h"

namespace sandbox::basic {
namespace {

using Kind = Node::Kind;

template <class... Parts>
Expression Make(Kind kind, VARTYPE type, Parts... parts) {
    return std::make_shared<Node>(kind, type, std::move(parts)...);
}

Kind KindOfResult(const Expression& left, const Expression& right) {
    return left->kind == Kind::Constant && right->kind == Kind::Constant ? Kind::Constant : Kind::Value;
}

void Assign(const Place& place, Variant value, Assignment assignment) {
    if (assignment == Assignment::Set) return place.Store(std::move(value));
    if (place.type == VT_DISPATCH) return PutMember(place.Load(), kDefaultMember, {}, std::move(value), assignment);
    place.Store(Plain(std::move(value)));
}

template <class Locate>
Expression Located(Kind kind, VARTYPE type, Locate locate) {
    return Make(
        kind, type, [=](Frame& frame) { return locate(frame).Load(); },
        [=](Frame& frame, Variant value, Assignment how) { Assign(locate(frame), std::move(value), how); }, locate);
}

Kind KindOf(const Variable& variable) {
    return variable.bounds.empty() ? Kind::Variable : Kind::FixedArray;
}

std::vector<Place> PassAll(const Arguments& arguments, Frame& frame) {
    std::vector<Place> places;
    for (const Expression& argument : arguments) {
        places.push_back(argument ? argument->Pass(frame) : Temporary(Missing()));
    }
    return places;
}

std::vector<LONG> Indices(const std::vector<Place>& arguments) {
    std::vector<LONG> indices;
    for (const Place& argument : arguments) indices.push_back(AsLong(argument.Load()));
    return indices;
}

// Whether the target of an index is an object; it has to be an array otherwise.
bool HoldsObject(const Place& target) {
    const VARTYPE type = target.Contents().type;
    if (type != VT_DISPATCH && !IsArray(type)) Raise(kTypeMismatch);
    return type == VT_DISPATCH;
}

Place Bind(const Procedure& procedure, const Parameter& parameter, const Expression& argument, Frame& frame) {
    if (!argument) return NewPlace(parameter.type, Copy(*parameter.default_value));
    // A DLL may write into the characters of a text that it gets by value.
    const bool shares = !parameter.by_value || (parameter.type == VT_BSTR && !procedure.library.empty());
    if (!shares || !argument->locate) return NewPlace(parameter.type, argument->read(frame));
    const Place place = argument->locate(frame);
    return parameter.type == VT_VARIANT || parameter.type == place.type ? place
                                                                        : NewPlace(parameter.type, place.Load());
}

}  // namespace

Expression Fixed(Variant value) {
    const VARTYPE type = value.vt == VT_EMPTY || value.vt == VT_NULL ? VARTYPE{VT_VARIANT} : value.vt;
    return Fixed(std::move(value), type);
}

Expression Fixed(Variant value, VARTYPE type) {
    const Place place = NewPlace(type, std::move(value));
    return Make(type == VT_DISPATCH ? Kind::Value : Kind::Constant, type, [=](Frame&) { return place.Load(); });
}

Expression SharedVariable(const Variable& variable) {
    return Located(KindOf(variable), variable.type, [place = variable.Create()](Frame&) { return place; });
}

Expression LocalVariable(const Variable& variable, size_t slot) {
    return Located(KindOf(variable), variable.type, [=](Frame& frame) { return frame.slots[slot]; });
}

Expression ValueOf(Expression operand) {
    const VARTYPE type = operand->type == VT_DISPATCH ? VARTYPE{VT_VARIANT} : operand->type;
    return Make(KindOfResult(operand, operand), type, [=](Frame& frame) { return operand->read(frame); });
}

Expression Negation(Expression operand) {
    const VARTYPE type = FindOperator(L"-")->type(VT_I2, operand->type);
    return Make(KindOfResult(operand, operand), type,
                [=](Frame& frame) { return Convert(Calculate(VarNeg, operand->read(frame)), type); });
}

Expression Complement(Expression operand) {
    const Expression all_bits = operand->type == VT_UI1 ? Fixed(UCHAR_MAX, VT_UI1) : Fixed(true);
    return Operation(*FindOperator(L"xor"), std::move(operand), all_bits);
}

Expression Operation(const Operator& op, Expression left, Expression right) {
    const VARTYPE type = op.type(left->type, right->type);
    return Make(KindOfResult(left, right), type, [&op, left, right, type](Frame& frame) {
        frame.machine.RequireStack();
        Operand first{left->read(frame), left->type};
        return Convert(op.apply(std::move(first), {right->read(frame), right->type}, frame.machine.comparison), type);
    });
}

Expression Indexed(Expression target, Arguments arguments) {
    const auto locate = [=](Frame& frame) {
        const Place place = target->Pass(frame);
        const std::vector<Place> passed = PassAll(arguments, frame);
        if (HoldsObject(place)) return Temporary(GetMember(place.Load(), kDefaultMember, passed));
        return ElementAt(place, Indices(passed));
    };
    if (IsArray(target->type)) return Located(Kind::Variable, ElementType(target->type), locate);
    const auto write = [=](Frame& frame, Variant value, Assignment how) {
        const Place place = target->Pass(frame);
        const std::vector<Place> passed = PassAll(arguments, frame);
        if (HoldsObject(place)) return PutMember(place.Load(), kDefaultMember, passed, std::move(value), how);
        Assign(ElementAt(place, Indices(passed)), std::move(value), how);
    };
    const auto read = [=](Frame& frame) { return locate(frame).Load(); };
    return Make(Kind::Value, VT_VARIANT, read, write, locate);
}

Expression Member(Expression object, std::wstring name, Arguments arguments) {
    const auto read = [=](Frame& frame) {
        frame.machine.RequireStack();
        const Variant target = object->read(frame);
        return GetMember(target, name, PassAll(arguments, frame));
    };
    const auto write = [=](Frame& frame, Variant value, Assignment how) {
        const Variant target = object->read(frame);
        PutMember(target, name, PassAll(arguments, frame), std::move(value), how);
    };
    return Make(Kind::Call, VT_VARIANT, read, write);
}

Expression ProcedureCall(const Procedure& procedure, Arguments arguments) {
    arguments.resize(procedure.parameters.size());
    return Make(Kind::Call, procedure.result, [&procedure, arguments](Frame& frame) {
        std::vector<Place> places;
        for (size_t i = 0; i < arguments.size(); ++i) {
            places.push_back(Bind(procedure, procedure.parameters[i], arguments[i], frame));
        }
        return procedure.Call(frame.machine, std::move(places));
    });
}

Expression BuiltinCall(const Builtin& builtin, bool as_string, Arguments arguments) {
    const bool text = builtin.result == kVariantText;
    const VARTYPE result = text ? VARTYPE{VT_BSTR} : builtin.result;
    return Make(Kind::Call, text && !as_string ? VARTYPE{VT_VARIANT} : result,
                [&builtin, arguments, result](Frame& frame) {
                    Inputs inputs{frame.machine};
                    for (const Expression& argument : arguments)
                        inputs.values.push_back(argument ? argument->read(frame) : Missing());
                    return Convert(builtin.call(inputs), result == VT_VOID ? VARTYPE{VT_VARIANT} : result);
                });
}

Expression StringPointer(Expression text) {
    return Make(Kind::Value, VT_I8, [=](Frame& frame) {
        Place place = text->Pass(frame).Contents();
        if (place.type != VT_BSTR) place = NewPlace(VT_BSTR, text->read(frame));
        frame.temporaries.push_back(place);
        return LongLong(reinterpret_cast<INT_PTR>(*static_cast<BSTR*>(place.data)));
    });
}

}  // namespace sandbox::basic
