#include <gtest/gtest.h>

#include "platform/base/file.h"
#include "platform/base/text.h"
#include "platform/com/bstr.h"
#include "platform/com/object.h"
#include "platform/com/variant.h"
#include "sandbox/korvapp/basic/interpreter.h"
#include "tests/support/temp_folder.h"

namespace sandbox::basic {
namespace {

std::string Utf8(std::wstring_view text) {
    return base::Narrow(text, CP_UTF8);
}

// The macro's object "Probe". Say notes its arguments, Types their VARTYPEs; Fill writes to them; Refuse fails.
class Probe : public com::Object<IDispatch> {
public:
    STDMETHODIMP GetTypeInfoCount(UINT*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) noexcept override { return E_NOTIMPL; }

    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* id) noexcept override {
        *id = kSay;
        for (const wchar_t* name : {L"Say", L"Types", L"Fill", L"Refuse"}) {
            if (base::EqualsNoCase(name, *names)) return S_OK;
            ++*id;
        }
        return DISP_E_UNKNOWNNAME;
    }

    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* call, VARIANT*, EXCEPINFO* exception,
                        UINT*) noexcept override {
        if (id == kRefuse) {
            *exception = {.bstrDescription = com::NewBstr(L"No way"), .scode = E_FAIL};
            return DISP_E_EXCEPTION;
        }
        return com::Boundary([&] {
            for (UINT i = call->cArgs; i-- > 0;) Take(id, call->rgvarg[i]);
        });
    }

    std::vector<std::wstring> said;

private:
    enum : DISPID { kSay = 1, kTypes, kFill, kRefuse };

    void Take(DISPID id, VARIANT& argument) {
        if (id == kTypes) {
            said.push_back(base::Format(L"%X", argument.vt));
        } else if (id == kSay) {
            com::Variant text;
            com::Check(VariantChangeType(&text, &argument, VARIANT_ALPHABOOL, VT_BSTR));
            said.push_back(com::ToText(text));
        } else if (argument.vt == (VT_BYREF | VT_I4)) {
            *argument.plVal = 70000;
        } else if (argument.vt == (VT_BYREF | VT_BOOL)) {
            *argument.pboolVal = VARIANT_TRUE;
        } else if (argument.vt == (VT_BYREF | VT_BSTR)) {
            SysReAllocString(argument.pbstrVal, L"text");
        } else {
            *argument.pvarVal = com::Variant(L"any").Detach();
        }
    }
};

// What the macro said, joined by "|", and then how it failed.
std::string Outcome(const std::wstring& source) {
    const auto probe = com::Make<Probe>();
    const std::optional<Failure> failure = Run(source, L"Main", {{L"Probe", probe}});
    if (failure) {
        const std::wstring kind = failure->kind == Failure::Kind::Runtime  ? base::Format(L"error %d", failure->number)
                                  : failure->kind == Failure::Kind::Syntax ? L"syntax"
                                                                           : L"no procedure";
        probe->said.push_back(base::Format(L"%s at %d: %s", kind, failure->line, failure->reason));
    }
    EXPECT_EQ(probe->AddRef(), 2u) << "the macro kept the object";
    probe->Release();
    return Utf8(base::Join(probe->said, L"|"));
}

struct Case {
    std::wstring body;  // Of main. It starts on line 2 when there are no declarations.
    std::string outcome;
    std::wstring procedures;
    std::wstring declarations;

    std::wstring Source() const {
        return declarations + L"Option Explicit: Sub main()\r\n" + body + L"\r\nEnd Sub\r\n" + procedures;
    }
};

// An outcome that ends in "..." is matched by its beginning.
void ExpectAll(const std::vector<Case>& cases) {
    for (const Case& each : cases) {
        std::string outcome = Outcome(each.Source());
        if (each.outcome.ends_with("...")) outcome = outcome.substr(0, each.outcome.size() - 3) + "...";
        EXPECT_EQ(outcome, each.outcome) << Utf8(each.Source().substr(0, 400));
    }
}

void ExpectValues(std::initializer_list<std::pair<const wchar_t*, const char*>> rows) {
    for (const auto& [expressions, outcome] : rows) ExpectAll({{L"Probe.Say " + std::wstring(expressions), outcome}});
}

std::wstring Repeated(const std::wstring& text, int times) {
    return base::Join(std::vector(times, text), L"");
}

TEST(Basic, Operators) {
    ExpectValues({
        {LR"(1 + 2 * 3, -2 ^ 2, 2 ^ -1, 7 \ 2, -7 \ 2, 7 Mod 4, -7 Mod 4, 7 / 2, 10 - 3 - 2)",
         "7|-4|0.5|3|-3|3|-3|3.5|5"},
        {LR"("1" + "2", "1" + 2, 1 & 2 + 3, "a" & True & Empty & Null, Empty + 1, True + True)", "12|3|15|aTrue|1|-2"},
        {L"6 And 3, 6 Or 3, 6 Xor 3, Not 0, Not 5&, Not True, Not 1 = 2, True Or False And False",
         "2|7|5|-1|-6|False|True|True"},
        {LR"("6" And 2, "True" And True, Not "False", (4608 And 4096) <> 0, True Imp False, Not CByte(1))",
         "2|True|True|True|False|254"},
        {LR"("10" > 9, "10" > "9", "a" = "A", Empty = "", Empty = 0, "True" = True, Left("28.1", 2) >= 18)",
         "True|False|False|True|True|True|True"},
        {LR"(CVar("1") = CVar(1), "1" = CVar(1), IsNull(Null = 1), Nothing Is Nothing, Probe Is Nothing)",
         "False|True|True|True|False"},
        {L"&HFFFF, &HFFFF&, &H10000, 1.5E2, .5, 32767& + 1, CVar(32767) + 1", "-1|65535|65536|150|0.5|32768|32768"},
        {L"CLngPtr(5) + 1, CLngPtr(5) <> 0, CLngPtr(0) = 0", "6|True|True"},
        {LR"("Default" Like "Def*", "def" Like "Def*", "a1" Like "?#", "b" Like "[!a-c]", "*" Like "[*]", "" Like "*")",
         "True|False|True|False|True|True"},
        {LR"("abcbd" Like "a*b?", "ab" Like "a", "-" Like "[a-]", "a!" Like "a!")", "True|False|True|True"},
        {LR"("a" Like "[a")", "error 93 ..."},
        {L"32767 + 1", "error 6 at 2: Overflow"},
        {L"1 / 0", "error 11 ..."},
        {L"1 Mod 0", "error 11 ..."},
        {LR"("" + 1)", "error 13 ..."},
        {LR"("" = 0)", "error 13 ..."},
    });
}

TEST(Basic, Functions) {
    ExpectValues({
        {LR"(Left$("abc", 2), Right("abc", 5), Mid("abc", 2), Mid("abc", 2, 1), Mid("abc", 9), Len("abc"))",
         "ab|abc|bc|b||3"},
        {LR"(InStr("abab", "b"), InStr(3, "abab", "b"), InStr(1, "ab", "B", vbTextCompare), InStr("a", "b"))",
         "2|4|2|0"},
        {LR"(InStrRev("a.b.c", "."), InStrRev("a.b.c", ".", 3), InStrRev("a", "."), InStr("", ""))", "4|2|0|0"},
        {LR"(Replace("aAa", "a", "aa"), Replace("aAa", "a", "", , 2, vbTextCompare), Replace("abc", "", "x", 2))",
         "aaAaa|a|bc"},
        {LR"(Join(Split("a;;b", ";"), "+"), UBound(Split("")), Split("a b c", " ", 2)(1), UBound(Array()))",
         "a++b|-1|b c|-1"},
        {LR"(Trim(" a ") & UCase("b") & LCase("C") & Space(1) & String(2, "xy"), StrComp("a", "B"), StrComp("a", "B", 1))",
         "aBc xx|1|-1"},
        {LR"(Val("1.5mm"), Val(""), Val(" -1 2"), Val("&H10"), Str(0.5), Str(-3), Hex(255), Hex(-1), Hex(-1&))",
         "1.5|0|-12|16| .5|-3|FF|FFFF|FFFFFFFF"},
        {LR"(CLng("12"), CLng(2.5), CInt(3.5), CBool("true"), CBool("0"), CStr(False), Int(-1.5), Fix(-1.5), Round(2.5))",
         "12|2|4|True|False|False|-2|-1|2"},
        {LR"(ChrW(937) & Chr(65), AscW("A"), IIf(1 > 2, "y", "n"), IsNumeric("1"), IsNumeric(""), Format(7, "000"))",
         "ΩA|65|n|True|False|007"},
        {LR"(TypeName(1), TypeName(Split("a")), TypeName(Nothing), VarType("") = vbString, IsEmpty(Empty))",
         "Integer|String()|Nothing|True|True"},
        {LR"(CLng(""))", "error 13 ..."},
        {LR"(CBool(""))", "error 13 ..."},
        {LR"(Left("a", -1))", "error 5 ..."},
        {LR"(Mid("a", 0))", "error 5 ..."},
        {L"CStr(Null)", "error 94 ..."},
        {LR"(CreateObject("No.Such"))", "error 429 ..."},
    });
}

TEST(Basic, LinesAndDeclarations) {
    ExpectAll({
        {L"Probe.Say \"a\"\"'\" & _\r\n  \"b\" ' c _\r\n d\nRem \"\n\rProbe.Say 1 \n\r\r\nErr.Raise 5",
         "a\"'b|1|error 5 at 8..."},
        {L"#If Mac Then\n ? \"\n#ElseIf VBA7 And Win64 Then\n#If 0 Then\nProbe.Say 0\n#Else\nProbe.Say 1\n#End If\n"
         L"#Else\nProbe.Say 2\n#End If",
         "1"},
        {L"Dim c As Color: c = Blue: Probe.Say c, Color.Red, B", "5|4|x2", L"",
         L"Private Enum Color\nRed = 4\nBlue\nEnd Enum\nConst A As Long = 2, B = \"x\" & A\n"},
        {LR"(Probe.Say "a" = "A", "a" Like "A", InStr("a", "A"))", "True|True|1", L"", L"Option Compare Text\n"},
        {L"Dim n As Long, s As String, b As Boolean, v: n = \"12\": s = 3: b = 2: Probe.Say n + 1, s + s, b, "
         L"IsEmpty(v)",
         "13|33|True|True"},
        {L"Probe.Say 0" + Repeated(L" _\n+ 1", 24) + L"\n'" + std::wstring(1022, L'x'), "24"},
    });
    EXPECT_EQ(Outcome(L"Sub main\nx = 1: Probe.Say x + 1\nEnd Sub"), "2");
    EXPECT_TRUE(Outcome(L"Sub other\nEnd Sub").starts_with("no procedure"));
    EXPECT_TRUE(Outcome(L"Sub main(x)\nEnd Sub").starts_with("no procedure"));
}

TEST(Basic, ControlFlow) {
    ExpectAll({
        {L"If 1 Then Probe.Say 1: Probe.Say 2 Else Probe.Say 3\nIf 0 Then Probe.Say 4: Probe.Say 5 Else Probe.Say 6",
         "1|2|6"},
        {L"Dim i\nFor i = 1 To 3\nIf i = 1 Then\nProbe.Say \"a\"\nElseIf i = 2 Then\nProbe.Say \"b\"\nElse\n"
         L"Probe.Say \"c\"\nEnd If\nNext i\nProbe.Say i",
         "a|b|c|4"},
        {L"Dim i As Long\nFor i = 9 To 1 Step -2\nSelect Case i\nCase 1, 9: Probe.Say \"end\"\nCase 2 To 3\n"
         L"Probe.Say \"low\"\nCase Is > 6: Probe.Say \"high\"\nCase Else: Probe.Say i\nEnd Select\nNext",
         "end|high|5|low|end"},
        {L"Dim i, n: n = 2\nFor i = 1 To n: n = 9: Probe.Say i: Next\nFor i = 0 To -1: Probe.Say 0: Next", "1|2"},
        {L"Dim i\nDo While i < 2: i = i + 1: Loop\nDo: i = i + 10: Loop Until True\nWhile i < 14: i = i + 1: Wend\n"
         L"Probe.Say i",
         "14"},
        {L"Dim v\nDo\nFor Each v In Array(1, 2, 3)\nIf v = 2 Then Exit Do\nProbe.Say v\nNext\nLoop\nProbe.Say v",
         "1|2"},
        {L"GoTo Skip\nProbe.Say 1\nSkip: Probe.Say 2\nEnd\nProbe.Say 3", "2"},
    });
}

TEST(Basic, Procedures) {
    const std::wstring bump = L"Sub Bump(n As Long, Optional ByVal by As Long = 1)\nn = n + by: by = 0\nEnd Sub";
    ExpectAll({
        {L"Dim n As Long, a(1) As Long\nBump n: Bump (n): Call Bump(n, n): Bump a(1), \"5\": Bump (n), 2\n"
         L"Probe.Say n, a(1)",
         "2|5", bump},
        {L"Probe.Say F(5)", "120",
         L"Function F(n) As Long\nF = 1\nIf n < 2 Then Exit Function\nF = F * n * F(n - 1)\nEnd Function"},
        {L"Dim n As Long: Log n: Probe.Say n: Log n, 1", "True|7|False",
         L"Sub Log(v, Optional w)\nv = \"7\": Probe.Say IsMissing(w)\nEnd Sub"},
        {L"Probe.Say Count, Count(), total", "1|2|2",
         L"Function Count()\nStatic n: n = n + 1: Count = n: total = n\nEnd Function", L"Private total As Long\n"},
        {L"Down", "error 28 at 5...", L"Sub Down()\nDown\nEnd Sub"},
    });
}

TEST(Basic, Arrays) {
    ExpectAll({
        {L"Dim a() As String, b\nReDim Preserve a(0): a(0) = \"x\": ReDim Preserve a(2): b = a: a(0) = \"y\"\n"
         L"Probe.Say Join(b, \",\"), a(0): ReDim a(1 To 2): Probe.Say LBound(a), a(1)",
         "x,,|y|1|"},
        {L"Dim a(1, 2 To 4) As Double: a(1, 4) = 2: Probe.Say a(1, 4), UBound(a, 2): Erase a: Probe.Say a(1, 4)",
         "2|4|0"},
        {L"Dim v: v = Array(Array(1), 2): v(0)(0) = 5: Probe.Say v(0)(0)", "5"},
        {L"Dim a() As String: a = Pair(): Grow a: Probe.Say UBound(a), Pair()(1)", "5|b",
         L"Function Pair() As String()\nPair = Split(\"a b\")\nEnd Function\n"
         L"Sub Grow(a() As String)\nReDim Preserve a(5)\nEnd Sub"},
        {L"Dim a(1): a(2) = 0", "error 9 ..."},
        {L"Dim a(): Probe.Say UBound(a)", "error 9 ..."},
        {L"Dim a(): ReDim a(-1)", "error 9 ..."},
        {L"Dim v: Probe.Say UBound(v)", "error 13 ..."},
        {L"Dim a() As Long: a = Array(1)", "error 13 ..."},
        {L"Dim v: v = Array(1): Pull v, v(0)", "error 10 ...", L"Sub Pull(whole, part)\nwhole = 0: part = 1\nEnd Sub"},
    });
}

TEST(Basic, ErrorHandling) {
    const std::wstring fail = L"Sub Fail()\nErr.Raise 1000, \"here\", \"Bad\"\nProbe.Say 0\nEnd Sub";
    ExpectAll({
        {L"Fail", "error 1000 at 5: Bad", fail},
        {L"On Error GoTo H\nFail\nProbe.Say Err.Number\nExit Sub\nH:\nProbe.Say Err, Err.Source, Err.Description\n"
         L"Resume Next",
         "1000|here|Bad|0", fail},
        {L"Dim n: On Error GoTo H\nProbe.Say 4 / n\nExit Sub\nH: n = 2: Resume", "2"},
        {L"On Error GoTo H\nFail\nDone: Probe.Say 1: Exit Sub\nH: Resume Done", "1", fail},
        {L"On Error GoTo H\nFail\nH: On Error Resume Next\nProbe.Say 1 / 0", "error 11 at 5...", fail},
        {L"On Error Resume Next\nFail\nProbe.Say Err.Number: Err.Clear: Probe.Say Err.Number\nOn Error GoTo 0\nFail",
         "1000|0|error 1000 ...", fail},
        {L"Dim v: On Error Resume Next\nIf 1 / 0 Then\nProbe.Say 1\nEnd If\nFor Each v In v: Probe.Say 2: Next", "1|2"},
        {L"Resume Next", "error 20 ..."},
    });
}

TEST(Basic, Objects) {
    const std::wstring with_dictionary = L"Dim d As Object, k: Set d = CreateObject(\"Scripting.Dictionary\")\n";
    ExpectAll({
        {with_dictionary + LR"(k = "@": d.Add k, CreateObject("Scripting.Dictionary"): d("@").Add "a", "1"
            d(k)("b") = 2: d.Item(k).Item("a") = 3: Probe.Say d.Exists(k), d.Exists("x")
            For Each k In d("@"): Probe.Say k, d("@")(k): Next
            For Each k In d.Keys: Probe.Say d(k).Count: Next)",
         "True|False|a|3|b|2|2"},
        {with_dictionary +
             L"With d\n.Add 1, 2\nSet .Item(2) = d\nProbe.Say .Count, .Item(2) Is d\n.RemoveAll\nEnd With",
         "2|True"},
        {with_dictionary + L"d.Add 1, 1: d.Add 1, 1", "error 457 ..."},
        {L"Dim n As Long, b As Boolean, s As String, v, a(1) As Long\nProbe.Fill n, b, s, v, a(1)\n"
         L"Probe.Say n, b, s, v, a(1)",
         "70000|True|text|any|70000"},
        {L"Dim a(1) As Double, n As Long: Probe.Types a, (n), , Array(1), Nothing", "6005|3|A|200C|9"},
        {L"Probe.Refuse", "error -2147467259 at 2: No way"},
        {L"Probe.Dance", "error 438 ..."},
        {L"Dim o As Object: o.Go", "error 91 ..."},
        {L"Dim o As Object: o = Probe", "error 91 ..."},
        {L"Dim v: v.Go", "error 424 ..."},
        {L"Dim v: Probe.Say v Is Nothing", "error 424 ..."},
    });
}

TEST(Basic, FilesAndDlls) {
    const TempFolder folder;
    const std::wstring declarations = L"Const Root = \"" + folder.Path() +
                                      LR"("
        #If VBA7 Then
        Private Declare PtrSafe Function MakeFolders Lib "shell32" Alias "SHCreateDirectoryExW" _
            (ByVal owner As LongPtr, ByVal path As LongPtr, ByVal security As LongPtr) As Long
        Declare PtrSafe Function PathIsRelativeW Lib "shlwapi.dll" (ByVal path As LongPtr) As Long
        Declare PtrSafe Sub CharUpperA Lib "user32" (ByVal text As String)
        #Else
        Declare Function PathIsRelativeW Lib "shlwapi.dll" (ByVal path As Long) As Long
        #End If
        )";
    const auto row = [&](const wchar_t* body, const char* outcome) { return Case{body, outcome, L"", declarations}; };
    ExpectAll({
        row(LR"(Dim s As String: s = "a": CharUpperA s
            Probe.Say s, PathIsRelativeW(StrPtr(s)), PathIsRelativeW(StrPtr("C:" & "\a")), StrPtr(vbNullString))",
            "A|1|0|0"),
        row(LR"(Probe.Say MakeFolders(0, StrPtr(Root & "\a\" & ChrW(937)), 0))", "0"),
        row(LR"(Dim n: n = FreeFile: Open Root & "\log" For Append As #n: Print #n, "a"; 1; "b": Close #n
            Open Root & "\log" For Append As #1: Print #1, "c")",
            ""),
        row(LR"(Dim path As String: path = Root & "\log"
            With CreateObject("Scripting.FileSystemObject").OpenTextFile(path, 8, True, -2)
                .WriteLine "d": .Close
            End With
            Open path For Input As 1
            Do Until EOF(1): Line Input #1, path: Probe.Say path: Loop)",
            "a 1 b|c|d"),
        row(LR"(Open Root & "\none\log" For Append As #1)", "error 76 ..."),
        row(LR"(Open Root & "\x" For Output As #1: Open Root & "\y" For Output As #1)", "error 55 ..."),
        row(L"Print #1, 0", "error 52 ..."),
    });
    EXPECT_TRUE(base::PathExists(folder / L"a\\Ω"));
    EXPECT_EQ(base::ReadBytes(folder / L"log"), "a 1 b\r\nc\r\nd\r\n");
}

// Each line of the body is 1,011 characters in tokens.
std::wstring Procedure(int lines) {
    return L"Sub Big()\n" + Repeated(L"Probe.Say \"" + std::wstring(1000, L'x') + L"\"\n", lines) + L"End Sub";
}

TEST(Basic, RefusesBeforeAnythingRuns) {
    const std::wstring procedures = L"Sub Take(n As Long)\nEnd Sub";
    const std::pair<std::wstring, std::string> statements[] = {
        {L"x = 1", "3: Variable not defined: x"},
        {L"x = 1: Dim x", "3: Variable not defined: x"},
        {L"Probe.Say 1, _\n x", "4: Variable not defined: x"},
        {L"Nowhere 1", "3: Sub or Function not defined: Nowhere"},
        {L"Take", "3: Argument not optional"},
        {L"Take 1, 2", "3: Wrong number of arguments"},
        {L"Probe.Say Left(1)", "3: Argument not optional"},
        {L"Dim v: Take v", "3: ByRef argument type mismatch"},
        {L"Dim a(1) As Integer: Take a(0)", "3: ByRef argument type mismatch"},
        {L"Probe.Say(1, 2)", "3: Expected ')'"},
        {L"Probe.Say Take(1)", "3: Expected a function"},
        {L"GoTo Nowhere", "3: Label not defined: Nowhere"},
        {L"A:\nA:", "4: Duplicate label"},
        {L"Dim a, A", "3: Duplicate declaration"},
        {L"Dim Type", "3: Expected a name"},
        {L"Dim c As Widget", "3: Expected a supported type"},
        {L"Const C = 1: C = 2", "3: This cannot be assigned to"},
        {L"Const C = Chr(1)", "3: Constant expression required"},
        {L"Dim s As String: Set s = Probe", "3: Object required"},
        {L"Dim s As String: s.Go", "3: Invalid qualifier"},
        {L"Dim a(1): ReDim a(2)", "3: Array already dimensioned"},
        {L"Dim s As String: For Each s In Array(): Next", "3: For Each control variable"},
        {L"Dim i, j: For i = 1 To 2: Next j", "3: Expected 'i'"},
        {L"Exit For", "3: Exit For is not allowed"},
        {L"Exit Function", "3: Exit Function is not allowed"},
        {L".Go", "3: Invalid or unqualified reference"},
        {L"If 1 Then", "4: Expected 'end if'"},
        {L"Loop", "3: Expected 'end sub'"},
        {L"#If 1 Then", "3: #If without #End If"},
        {L"Probe.Say \"a & _\nb\"", "3: The string has no closing"},
        {L"Probe.Say [x]", "3: Invalid character"},
        {L"'" + std::wstring(1023, L'x'), "3: Line too long"},
        {L"Probe.Say 0" + Repeated(L" _\n+ 1", 25), "27: Too many line continuations"},
        {L"Probe.Say " + Repeated(std::wstring(1000, L'(') + L" _\n", 20), ""},
        {Repeated(L"Do\n", 50000), ""},
    };
    for (const auto& [text, reason] : statements) {
        ExpectAll({{L"Probe.Say 1\n" + text, "syntax at " + reason + "...", procedures}});
    }
    ExpectAll({
        {L"", "syntax at 4: Duplicate declaration...", L"Sub MAIN()\nEnd Sub"},
        {L"", "syntax at 4: Duplicate declaration...", L"Function F(f)\nEnd Function"},
        {L"", "syntax at 4: Only comments...", L"Dim late"},
        {L"", "syntax at 4: Sub without End Sub", L"Sub Open1()\n"},
        {L"", "", Procedure(64)},
        {L"", "syntax at 4: Procedure too large", Procedure(65)},
        {L"", "syntax at 1: A Declare must be marked PtrSafe...", L"", L"Declare Sub Beep Lib \"kernel32\" ()\n"},
    });
}

// What the application tells of a macro that fails: the error, the line to blame, and that line as written, however
// its lines end.
TEST(Basic, AFailureNamesItsLineAsWritten) {
    const struct {
        const wchar_t* source;
        const char* account;
    } cases[] = {
        {L"Sub main()\r\n  x = (1 +\r\nEnd Sub\r\n", "Compile error on line 2, 'x = (1 +': Expected an expression."},
        {L"Sub main()\n  Dim n As Long\n\n  n = 1 / 0\nEnd Sub\n",
         "Run-time error 11 on line 4, 'n = 1 / 0': Division by zero."},
        {L"Sub main()\r  n = 1\r\n\r\n  Err.Raise 5\rEnd Sub", "Run-time error 5 on line 4, 'Err.Raise 5': ..."},
        {L"Sub start()\nEnd Sub\n", "No procedure without arguments is named main."},
    };
    for (const auto& [source, account] : cases) {
        const std::optional<Failure> failure = basic::Run(source, L"main", {});
        ASSERT_TRUE(failure) << Utf8(source);
        std::string described = Utf8(Describe(*failure));
        if (std::string_view(account).ends_with("..."))
            described = described.substr(0, std::string_view(account).size() - 3) + "...";
        EXPECT_EQ(described, account);
    }
}

}  // namespace
}  // namespace sandbox::basic
