#include "sandbox/korvapp/basic/operators.h"

#include <algorithm>
#include <functional>

#include "platform/base/text.h"
#include "sandbox/korvapp/basic/objects.h"

namespace sandbox::basic {
namespace {

bool EitherIs(VARTYPE type, const Operand& left, const Operand& right) {
    return left.value.vt == type || right.value.vt == type;
}

void MakePlain(Operand& left, Operand& right) {
    left.value = Plain(std::move(left.value));
    right.value = Plain(std::move(right.value));
}

// Both are texts, or one is and the other is Empty.
bool AreTexts(const Operand& left, const Operand& right) {
    return EitherIs(VT_BSTR, left, right) && (left.value.vt == right.value.vt || EitherIs(VT_EMPTY, left, right));
}

template <auto Function>
Variant Arithmetic(Operand left, Operand right, Comparison) {
    Variant first = AsNumber(std::move(left.value)), second = AsNumber(std::move(right.value)), result;
    com::Check(Function(&first, &second, &result));
    return result;
}

// "True" and "False" count as truth values here, though not in arithmetic.
template <auto Function>
Variant Logic(Operand left, Operand right, Comparison comparison) {
    for (Variant* value : {&left.value, &right.value}) {
        if (value->vt != VT_BSTR) continue;
        const std::wstring text = base::ToLower(AsText(*value));
        if (text == L"true" || text == L"false") *value = text == L"true";
    }
    return Arithmetic<Function>(std::move(left), std::move(right), comparison);
}

Variant Concatenate(Operand left, Operand right, Comparison) {
    const auto text = [](Variant& value) { return value.vt == VT_NULL ? L"" : AsText(std::move(value)); };
    if (left.value.vt == VT_NULL && right.value.vt == VT_NULL) return left.value;
    return text(left.value) + text(right.value);
}

Variant Add(Operand left, Operand right, Comparison comparison) {
    MakePlain(left, right);
    return (AreTexts(left, right) ? Concatenate : Arithmetic<VarAdd>)(std::move(left), std::move(right), comparison);
}

int Order(Operand left, Operand right, Comparison comparison) {
    if (AreTexts(left, right)) return CompareText(AsText(left.value), AsText(right.value), comparison);
    if (right.value.vt == VT_BSTR) return -Order(std::move(right), std::move(left), comparison);
    if (left.value.vt == VT_BSTR) {
        if (right.declared == VT_VARIANT) {
            // Between Variants, any text is more than any number.
            return left.declared == VT_VARIANT ? 1 : CompareText(AsText(left.value), AsText(right.value), comparison);
        }
        if (right.declared == VT_BOOL || right.declared == VT_DATE) left.value = Convert(left.value, right.declared);
    }
    Variant first = AsNumber(std::move(left.value)), second = AsNumber(std::move(right.value));
    return com::Check(VarCmp(&first, &second, LOCALE_USER_DEFAULT, 0)) - VARCMP_EQ;
}

template <class Holds>
Variant Relation(Operand left, Operand right, Comparison comparison) {
    MakePlain(left, right);
    if (EitherIs(VT_NULL, left, right)) return Blank(VT_NULL);
    return Holds()(Order(std::move(left), std::move(right), comparison), 0);
}

// Whether a character is in the list between a pattern's square brackets.
bool IsListed(wchar_t character, std::wstring_view list) {
    const bool negated = list.size() > 1 && list.starts_with(L'!');
    bool found = false;
    for (size_t i = negated; i < list.size(); ++i) {
        const wchar_t low = list[i];
        if (i + 2 < list.size() && list[i + 1] == L'-') i += 2;
        if (list[i] < low) Raise(kBadPattern);
        found |= low <= character && character <= list[i];
    }
    return found != negated;
}

bool Matches(std::wstring_view text, std::wstring_view pattern) {
    // reached[n]: the pattern so far can stand for the first n characters.
    std::vector<bool> reached(text.size() + 1);
    reached[0] = true;
    while (!pattern.empty()) {
        const size_t end = pattern.starts_with(L'[') ? pattern.find(L']') : 0;
        if (end == pattern.npos) Raise(kBadPattern);
        const std::wstring_view item = pattern.substr(0, end + 1);
        pattern.remove_prefix(item.size());
        if (item == L"*") {
            std::fill(std::find(reached.begin(), reached.end(), true), reached.end(), true);
        } else if (item != L"[]") {
            const std::wstring_view list = item == L"#" ? L"0-9" : end > 0 ? item.substr(1, end - 1) : item;
            for (size_t n = text.size(); n > 0; --n) {
                reached[n] = reached[n - 1] && (item == L"?" || IsListed(text[n - 1], list));
            }
            reached[0] = false;
        }
    }
    return reached.back();
}

Variant Like(Operand left, Operand right, Comparison comparison) {
    if (EitherIs(VT_NULL, left, right)) return Blank(VT_NULL);
    const std::wstring text = AsText(left.value), pattern = AsText(right.value);
    return comparison == Comparison::Text ? Matches(base::ToUpper(text), base::ToUpper(pattern))
                                          : Matches(text, pattern);
}

Variant Is(Operand left, Operand right, Comparison) {
    return IsSameObject(left.value, right.value);
}

// The result of declared numbers has the wider of their types, and overflows where a Variant would grow.
VARTYPE Wider(VARTYPE left, VARTYPE right) {
    static constexpr VARTYPE kByWidth[] = {VT_UI1, VT_I2, VT_I4, VT_I8, VT_R8};
    const auto rank = [](VARTYPE type) { return std::ranges::find(kByWidth, type == VT_BOOL ? VARTYPE{VT_I2} : type); };
    const VARTYPE* const wider = std::max(rank(left), rank(right));
    return wider == std::end(kByWidth) ? VARTYPE{VT_VARIANT} : *wider;
}

VARTYPE SumType(VARTYPE left, VARTYPE right) {
    return left == VT_BSTR && right == VT_BSTR ? left : Wider(left, right);
}

VARTYPE WholeType(VARTYPE left, VARTYPE right) {
    const VARTYPE wider = Wider(left, right);
    return wider == VT_R8 ? VARTYPE{VT_I4} : wider;
}

VARTYPE LogicType(VARTYPE left, VARTYPE right) {
    return left == VT_BOOL && right == VT_BOOL ? left : WholeType(left, right);
}

// Only a Variant can be Null, and pass that on.
template <VARTYPE Type>
VARTYPE UnlessVariant(VARTYPE left, VARTYPE right) {
    return left == VT_VARIANT || right == VT_VARIANT ? VARTYPE{VT_VARIANT} : Type;
}

constexpr Operator kOperators[] = {
    {L"imp", Precedence::Imp, Logic<VarImp>, LogicType},
    {L"eqv", Precedence::Eqv, Logic<VarEqv>, LogicType},
    {L"xor", Precedence::Xor, Logic<VarXor>, LogicType},
    {L"or", Precedence::Or, Logic<VarOr>, LogicType},
    {L"and", Precedence::And, Logic<VarAnd>, LogicType},
    {L"=", Precedence::Relation, Relation<std::equal_to<>>, UnlessVariant<VT_BOOL>},
    {L"<>", Precedence::Relation, Relation<std::not_equal_to<>>, UnlessVariant<VT_BOOL>},
    {L"<", Precedence::Relation, Relation<std::less<>>, UnlessVariant<VT_BOOL>},
    {L"<=", Precedence::Relation, Relation<std::less_equal<>>, UnlessVariant<VT_BOOL>},
    {L">", Precedence::Relation, Relation<std::greater<>>, UnlessVariant<VT_BOOL>},
    {L">=", Precedence::Relation, Relation<std::greater_equal<>>, UnlessVariant<VT_BOOL>},
    {L"like", Precedence::Relation, Like, UnlessVariant<VT_BOOL>},
    {L"is", Precedence::Relation, Is, UnlessVariant<VT_BOOL>},
    {L"&", Precedence::Join, Concatenate, UnlessVariant<VT_BSTR>},
    {L"+", Precedence::Sum, Add, SumType},
    {L"-", Precedence::Sum, Arithmetic<VarSub>, Wider},
    {L"mod", Precedence::Mod, Arithmetic<VarMod>, WholeType},
    {L"\\", Precedence::WholeDivision, Arithmetic<VarIdiv>, WholeType},
    {L"*", Precedence::Product, Arithmetic<VarMul>, Wider},
    {L"/", Precedence::Product, Arithmetic<VarDiv>, UnlessVariant<VT_R8>},
    {L"^", Precedence::Power, Arithmetic<VarPow>, UnlessVariant<VT_R8>},
};

}  // namespace

int CompareText(std::wstring_view left, std::wstring_view right, Comparison comparison) {
    const int order = comparison == Comparison::Text ? base::CompareNoCase(left, right) : left.compare(right);
    return std::clamp(order, -1, 1);
}

const Operator* FindOperator(std::wstring_view key) {
    const Operator* const found = std::ranges::find(kOperators, key, &Operator::key);
    return found == std::end(kOperators) ? nullptr : found;
}

Variant AsNumber(Variant value) {
    value = Plain(std::move(value));
    if (IsArray(value.vt) || value.vt == VT_ERROR) Raise(kTypeMismatch);
    if (value.vt == VT_EMPTY) return Blank(VT_I2);
    return value.vt == VT_BSTR ? Convert(std::move(value), VT_R8) : value;
}

Variant Calculate(HRESULT(WINAPI* function)(VARIANT*, VARIANT*), Variant value) {
    Variant number = AsNumber(std::move(value)), result;
    com::Check(function(&number, &result));
    return result;
}

}  // namespace sandbox::basic
