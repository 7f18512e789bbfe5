#include "sandbox/korvapp/basic/library.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "platform/base/text.h"
#include "platform/com/bstr.h"
#include "platform/com/ptr.h"
#include "sandbox/korvapp/basic/objects.h"

namespace sandbox::basic {
namespace {

using In = const Inputs&;

constexpr size_t kAny = SIZE_MAX;

constexpr std::pair<const wchar_t*, VARTYPE> kTypes[] = {
    {L"Boolean", VT_BOOL},   {L"Byte", VT_UI1},   {L"Integer", VT_I2},  {L"Long", VT_I4},
    {L"LongLong", VT_I8},    {L"LongPtr", VT_I8}, {L"Single", VT_R4},   {L"Double", VT_R8},
    {L"Currency", VT_CY},    {L"Date", VT_DATE},  {L"String", VT_BSTR}, {L"Object", VT_DISPATCH},
    {L"Variant", VT_VARIANT}};

void RequireValid(bool valid) {
    if (!valid) Raise(kInvalidCall);
}

size_t AtLeast(long least, long number) {
    RequireValid(number >= least);
    return number;
}

Variant Size(size_t number) {
    return static_cast<long>(number);
}

Comparison ComparisonAt(In in, size_t i) {
    const long comparison = in.Long(i, static_cast<long>(in.machine.comparison));
    RequireValid(comparison == 0 || comparison == 1);
    return static_cast<Comparison>(comparison);
}

// A text argument in the form in which it is searched.
std::wstring Searchable(In in, size_t i, size_t comparison, const wchar_t* otherwise = L"") {
    const std::wstring text = in.Text(i, otherwise);
    return ComparisonAt(in, comparison) == Comparison::Text ? base::ToUpper(text) : text;
}

// The first argument from `start` on, cut at the first `cuts` occurrences of the second.
std::vector<std::wstring> Cut(In in, size_t start, size_t cuts, size_t comparison) {
    const std::wstring text = in.Text(0), searched = Searchable(in, 0, comparison);
    const std::wstring separator = Searchable(in, 1, comparison, L" ");
    std::vector<std::wstring> pieces;
    start = std::min(start, text.size());
    while (!separator.empty() && pieces.size() < cuts) {
        const size_t found = searched.find(separator, start);
        if (found == text.npos) break;
        pieces.push_back(text.substr(start, found - start));
        start = found + separator.size();
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

Variant Replace(In in) {
    return base::Join(Cut(in, AtLeast(1, in.Long(3, 1)) - 1, AtLeast(-1, in.Long(4, -1)), 5), in.Text(2));
}

Variant Split(In in) {
    const size_t limit = AtLeast(-1, in.Long(2, -1));
    if (limit == 0 || in.Text(0).empty()) return ArrayOf(VT_BSTR, {});
    const std::vector<std::wstring> pieces = Cut(in, 0, limit - 1, 3);
    return ArrayOf(VT_BSTR, {pieces.begin(), pieces.end()});
}

Variant Join(In in) {
    std::vector<std::wstring> pieces;
    for (const Variant& element : ElementsOf(in.values[0])) pieces.push_back(AsText(element));
    RequireValid(ElementType(in.values[0].vt) == VT_BSTR || ElementType(in.values[0].vt) == VT_VARIANT);
    return base::Join(pieces, in.Text(1, L" "));
}

// The optional start comes first. A position counts from 1, which makes npos 0.
Variant InStr(In in) {
    const size_t first = in.values.size() > 2;
    const size_t start = first ? AtLeast(1, in.Long(0, 1)) : 1;
    const std::wstring text = Searchable(in, first, 3);
    return Size(text.empty() ? 0 : text.find(Searchable(in, first + 1, 3), start - 1) + 1);
}

Variant InStrRev(In in) {
    const std::wstring text = Searchable(in, 0, 3), part = Searchable(in, 1, 3);
    const size_t end = in.Long(2, -1) == -1 ? text.size() : AtLeast(1, in.Long(2));
    if (end > text.size()) return 0;
    return Size(part.empty() ? end : text.substr(0, end).rfind(part) + 1);
}

Variant Mid(In in) {
    const std::wstring text = in.Text(0);
    return text.substr(std::min(AtLeast(1, in.Long(1)) - 1, text.size()), AtLeast(0, in.Long(2, LONG_MAX)));
}

Variant Right(In in) {
    const std::wstring text = in.Text(0);
    return text.substr(text.size() - std::min(AtLeast(0, in.Long(1)), text.size()));
}

Variant Reverse(In in) {
    const std::wstring text = in.Text(0);
    return std::wstring(text.rbegin(), text.rend());
}

std::wstring FirstCharacter(const std::wstring& text) {
    RequireValid(!text.empty());
    return text.substr(0, 1);
}

std::wstring AnsiCharacter(long code) {
    RequireValid(code >= 0 && code <= UCHAR_MAX);
    return base::Widen(std::string(1, static_cast<char>(code)), CP_ACP);
}

Variant WideCharacter(In in) {
    const long code = in.Long(0);
    RequireValid(code >= SHRT_MIN && code <= USHRT_MAX);
    return std::wstring(1, static_cast<wchar_t>(code));
}

Variant Repeat(In in) {
    const std::wstring character = in.values[1].vt == VT_BSTR ? FirstCharacter(in.Text(1)) : AnsiCharacter(in.Long(1));
    return std::wstring(AtLeast(0, in.Long(0)), character.at(0));
}

// Val and Str use a decimal point in every locale.
Variant Val(In in) {
    std::wstring text = base::ToUpper(base::Join(base::Split(in.Text(0), L" \t\r\n"), L""));
    if (text.starts_with(L"&H")) {
        const unsigned long bits = std::wcstoul(text.c_str() + 2, nullptr, 16);
        return bits > USHRT_MAX ? static_cast<long>(bits) : static_cast<short>(bits);
    }
    text.resize(std::min(text.size(), text.find_first_not_of(L"+-.0123456789E")));
    return std::wcstod(text.c_str(), nullptr);
}

Variant Str(In in) {
    Variant number = AsNumber(in.values[0]), converted;
    if (number.vt == VT_BOOL) return number;
    com::Check(VariantChangeTypeEx(&converted, &number, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                                   VARIANT_NOUSEROVERRIDE, VT_BSTR));
    std::wstring text = AsText(converted);
    if (!text.starts_with(L'-')) text.insert(0, L" ");
    if (text.compare(1, 2, L"0.") == 0) text.erase(1, 1);
    return text;
}

Variant Hex(In in) {
    const VARTYPE type = in.values[0].vt;
    if (type == VT_I8) return base::Format(L"%I64X", in.values[0].llVal);
    return base::Format(L"%lX", type == VT_I2 || type == VT_BOOL ? in.Long(0) & USHRT_MAX : in.Long(0));
}

Variant Format(In in) {
    if (in.Text(1).empty()) return in.Text(0);
    Variant value = Plain(in.values[0]);
    com::Bstr text;
    com::Check(VarFormat(&value, in.Text(1).data(), 0, 0, 0, text.Put()));
    return text.Text();
}

// Halves go to the even neighbour.
Variant Round(In in) {
    const double scale = std::pow(10.0, AtLeast(0, in.Long(1)));
    return std::nearbyint(AsDouble(in.values[0]) * scale) / scale;
}

Variant Sign(In in) {
    const double number = AsDouble(in.values[0]);
    return (number > 0) - (number < 0);
}

Variant SquareRoot(In in) {
    const double number = AsDouble(in.values[0]);
    RequireValid(number >= 0);
    return std::sqrt(number);
}

template <auto Function>
Variant Bound(In in) {
    if (!IsArray(in.values[0].vt)) Raise(kTypeMismatch);
    LONG bound = 0;
    if (FAILED(Function(in.values[0].parray, in.Long(1, 1), &bound))) Raise(kBadSubscript);
    return bound;
}

// For the functions whose whole work is the conversion to their result type.
Variant Same(In in) {
    return Plain(in.values[0]);
}

template <VARTYPE Type>
Variant Holds(In in) {
    return in.values[0].vt == Type;
}

Variant IsNumeric(In in) {
    Variant value = Plain(in.values[0]);
    return value.vt != VT_DATE && !IsArray(value.vt) && SUCCEEDED(VariantChangeType(&value, &value, 0, VT_R8));
}

std::wstring ClassName(IDispatch* object) {
    if (!object) return L"Nothing";
    com::Ptr<ITypeInfo> type;
    com::Bstr name;
    const auto provider = com::TryAs<IProvideClassInfo>(object);
    if (!provider || FAILED(provider->GetClassInfo(type.Put()))) object->GetTypeInfo(0, 0, type.Put());
    if (!type || FAILED(type->GetDocumentation(MEMBERID_NIL, name.Put(), nullptr, nullptr, nullptr))) return L"Object";
    return name.Text();
}

Variant TypeName(In in) {
    const Variant& value = in.values[0];
    if (value.vt == VT_DISPATCH) return ClassName(value.pdispVal);
    for (const auto& [name, type] : kTypes) {
        if (type == ElementType(value.vt)) return std::wstring(name) + (IsArray(value.vt) ? L"()" : L"");
    }
    return value.vt == VT_EMPTY   ? L"Empty"
           : value.vt == VT_NULL  ? L"Null"
           : value.vt == VT_ERROR ? L"Error"
                                  : L"Unknown";
}

Variant Now(In) {
    SYSTEMTIME time;
    GetLocalTime(&time);
    DATE date = 0;
    SystemTimeToVariantTime(&time, &date);
    return Variant::Date(date);
}

template <WORD SYSTEMTIME::*Field>
Variant DatePart(In in) {
    SYSTEMTIME time;
    RequireValid(VariantTimeToSystemTime(Convert(in.values[0], VT_DATE).date, &time));
    return time.*Field;
}

Variant Environ(In in) {
    const std::wstring name = in.Text(0);
    std::wstring value(GetEnvironmentVariableW(name.c_str(), nullptr, 0), L'\0');
    value.resize(GetEnvironmentVariableW(name.c_str(), value.data(), value.size()));
    return value;
}

Variant FileOperation(bool succeeded) {
    CheckFile(succeeded);
    return {};
}

Variant RaiseError(In in) {
    RequireValid(in.Long(0) != 0);
    RuntimeError error = ErrorOf(in.Long(0));
    error.source = in.Text(1);
    if (in.Has(2)) error.description = in.Text(2);
    throw error;
}

Variant ClearError(In in) {
    in.machine.error = {};
    return {};
}

constexpr Builtin kBuiltins[] = {
    {L"asc", 1, 1, VT_I2, [](In in) -> Variant { return BYTE(base::Narrow(FirstCharacter(in.Text(0)), CP_ACP)[0]); }},
    {L"ascw", 1, 1, VT_I2, [](In in) -> Variant { return static_cast<short>(FirstCharacter(in.Text(0))[0]); }},
    {L"chr", 1, 1, kVariantText, [](In in) -> Variant { return AnsiCharacter(in.Long(0)); }},
    {L"chrw", 1, 1, kVariantText, WideCharacter},
    {L"format", 1, 2, kVariantText, Format},
    {L"hex", 1, 1, kVariantText, Hex},
    {L"instr", 2, 4, VT_I4, InStr},
    {L"instrrev", 2, 4, VT_I4, InStrRev},
    {L"join", 1, 2, VT_BSTR, Join},
    {L"lcase", 1, 1, kVariantText, [](In in) -> Variant { return base::ToLower(in.Text(0)); }},
    {L"left", 2, 2, kVariantText, [](In in) -> Variant { return in.Text(0).substr(0, AtLeast(0, in.Long(1))); }},
    {L"len", 1, 1, VT_I4, [](In in) { return Size(in.Text(0).size()); }},
    {L"ltrim", 1, 1, kVariantText, [](In in) -> Variant { return base::TrimLeft(in.Text(0), L" "); }},
    {L"mid", 2, 3, kVariantText, Mid},
    {L"replace", 3, 6, VT_BSTR, Replace},
    {L"right", 2, 2, kVariantText, Right},
    {L"rtrim", 1, 1, kVariantText, [](In in) -> Variant { return base::TrimRight(in.Text(0), L" "); }},
    {L"space", 1, 1, kVariantText, [](In in) -> Variant { return std::wstring(AtLeast(0, in.Long(0)), L' '); }},
    {L"split", 1, 4, VT_VARIANT, Split},
    {L"str", 1, 1, kVariantText, Str},
    {L"strcomp", 2, 3, VT_I2,
     [](In in) -> Variant { return CompareText(in.Text(0), in.Text(1), ComparisonAt(in, 2)); }},
    {L"string", 2, 2, kVariantText, Repeat},
    {L"strreverse", 1, 1, VT_BSTR, Reverse},
    {L"trim", 1, 1, kVariantText, [](In in) -> Variant { return base::Trim(in.Text(0), L" "); }},
    {L"ucase", 1, 1, kVariantText, [](In in) -> Variant { return base::ToUpper(in.Text(0)); }},
    {L"val", 1, 1, VT_R8, Val},

    {L"abs", 1, 1, VT_VARIANT, [](In in) { return Calculate(VarAbs, in.values[0]); }},
    {L"fix", 1, 1, VT_VARIANT, [](In in) { return Calculate(VarFix, in.values[0]); }},
    {L"int", 1, 1, VT_VARIANT, [](In in) { return Calculate(VarInt, in.values[0]); }},
    {L"round", 1, 2, VT_VARIANT, Round},
    {L"sgn", 1, 1, VT_I2, Sign},
    {L"sqr", 1, 1, VT_R8, SquareRoot},

    {L"cbool", 1, 1, VT_BOOL, Same},
    {L"cbyte", 1, 1, VT_UI1, Same},
    {L"ccur", 1, 1, VT_CY, Same},
    {L"cdate", 1, 1, VT_DATE, Same},
    {L"cdbl", 1, 1, VT_R8, Same},
    {L"cint", 1, 1, VT_I2, Same},
    {L"clng", 1, 1, VT_I4, Same},
    {L"clnglng", 1, 1, VT_I8, Same},
    {L"clngptr", 1, 1, VT_I8, Same},
    {L"csng", 1, 1, VT_R4, Same},
    {L"cstr", 1, 1, VT_BSTR, Same},
    {L"cvar", 1, 1, VT_VARIANT, Same},

    {L"iif", 3, 3, VT_VARIANT, [](In in) { return in.values[IsTrue(in.values[0]) ? 1 : 2]; }},
    {L"isarray", 1, 1, VT_BOOL, [](In in) -> Variant { return IsArray(in.values[0].vt); }},
    {L"isempty", 1, 1, VT_BOOL, Holds<VT_EMPTY>},
    {L"ismissing", 1, 1, VT_BOOL, [](In in) -> Variant { return !in.Has(0); }},
    {L"isnull", 1, 1, VT_BOOL, Holds<VT_NULL>},
    {L"isnumeric", 1, 1, VT_BOOL, IsNumeric},
    {L"isobject", 1, 1, VT_BOOL, Holds<VT_DISPATCH>},
    {L"typename", 1, 1, VT_BSTR, TypeName},
    {L"vartype", 1, 1, VT_I4, [](In in) -> Variant { return in.values[0].vt; }},

    {L"array", 0, kAny, VT_VARIANT, [](In in) { return ArrayOf(VT_VARIANT, in.values); }},
    {L"lbound", 1, 2, VT_I4, Bound<SafeArrayGetLBound>},
    {L"ubound", 1, 2, VT_I4, Bound<SafeArrayGetUBound>},

    {L"now", 0, 0, VT_DATE, Now},
    {L"date", 0, 0, VT_DATE, [](In in) { return Calculate(VarInt, Now(in)); }},
    {L"year", 1, 1, VT_I2, DatePart<&SYSTEMTIME::wYear>},
    {L"month", 1, 1, VT_I2, DatePart<&SYSTEMTIME::wMonth>},
    {L"day", 1, 1, VT_I2, DatePart<&SYSTEMTIME::wDay>},

    {L"createobject", 1, 1, VT_VARIANT, [](In in) { return CreateObject(in.Text(0)); }},
    {L"environ", 1, 1, kVariantText, Environ},
    {L"eof", 1, 1, VT_BOOL, [](In in) -> Variant { return in.machine.files.AtEnd(in.Long(0)); }},
    {L"freefile", 0, 0, VT_I2, [](In in) -> Variant { return in.machine.files.FreeNumber(); }},
    {L"kill", 1, 1, VT_VOID, [](In in) { return FileOperation(DeleteFileW(in.Text(0).c_str())); }},
    {L"mkdir", 1, 1, VT_VOID, [](In in) { return FileOperation(CreateDirectoryW(in.Text(0).c_str(), nullptr)); }},

    {L"err.clear", 0, 0, VT_VOID, ClearError},
    {L"err.raise", 1, 3, VT_VOID, RaiseError},
    {L"err.lastdllerror", 0, 0, VT_I4, [](In in) -> Variant { return in.machine.last_dll_error; }},
};

constexpr std::pair<std::wstring_view, std::wstring_view> kTextConstants[] = {
    {L"vbcr", L"\r"},        {L"vblf", L"\n"},  {L"vbcrlf", L"\r\n"},
    {L"vbnewline", L"\r\n"}, {L"vbtab", L"\t"}, {L"vbnullchar", {L"\0", 1}}};

constexpr std::pair<std::wstring_view, long> kNumberConstants[] = {
    {L"vbbinarycompare", static_cast<long>(Comparison::Binary)},
    {L"vbtextcompare", static_cast<long>(Comparison::Text)},
    {L"vbobjecterror", MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, 0)},
    {L"vbempty", VT_EMPTY},
    {L"vbnull", VT_NULL},
    {L"vbinteger", VT_I2},
    {L"vblong", VT_I4},
    {L"vbsingle", VT_R4},
    {L"vbdouble", VT_R8},
    {L"vbcurrency", VT_CY},
    {L"vbdate", VT_DATE},
    {L"vbstring", VT_BSTR},
    {L"vbobject", VT_DISPATCH},
    {L"vberror", VT_ERROR},
    {L"vbboolean", VT_BOOL},
    {L"vbvariant", VT_VARIANT},
    {L"vbbyte", VT_UI1},
    {L"vbarray", VT_ARRAY}};

// Constants that are the blank value of a type.
constexpr std::pair<std::wstring_view, VARTYPE> kBlankConstants[] = {{L"false", VT_BOOL},
                                                                     {L"empty", VT_EMPTY},
                                                                     {L"null", VT_NULL},
                                                                     {L"nothing", VT_DISPATCH},
                                                                     {L"vbnullstring", VT_BSTR}};

}  // namespace

const Builtin* FindBuiltin(std::wstring_view key) {
    const bool as_string = key.ends_with(L'$');
    const Builtin* const found = std::ranges::find(kBuiltins, key.substr(0, key.size() - as_string), &Builtin::key);
    if (found == std::end(kBuiltins)) return nullptr;
    return !as_string || found->result == kVariantText || key == L"replace$" || key == L"join$" ? found : nullptr;
}

std::optional<Variant> FindConstant(std::wstring_view key) {
    if (key == L"true") return true;
    for (const auto& [name, type] : kBlankConstants) {
        if (name == key) return Blank(type);
    }
    for (const auto& [name, text] : kTextConstants) {
        if (name == key) return text;
    }
    for (const auto& [name, number] : kNumberConstants) {
        if (name == key) return number;
    }
    return std::nullopt;
}

std::optional<VARTYPE> FindType(std::wstring_view key) {
    for (const auto& [name, type] : kTypes) {
        if (base::EqualsNoCase(name, key)) return type;
    }
    return std::nullopt;
}

}  // namespace sandbox::basic
