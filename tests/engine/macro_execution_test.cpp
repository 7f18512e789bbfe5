// Runs built macros, to show that a value arrives as the text that it was and as nothing else.
#include "common/task_var_names.h"
#include "engine/macro_builder.h"
#include "sandbox/korvapp/basic/interpreter.h"
#include "tests/support/vault_fixture.h"

namespace {

constexpr wchar_t kReadTitle[] =
    LR"-(Set varDictionary = CreateObject("Scripting.Dictionary")
    ' <VarReplacerScript>
    <VarReplacerScript>
    result = varDictionary("@")("Title"))-";

std::wstring Repeat(std::wstring_view text, int times) {
    std::wstring result;
    while (times-- > 0) result += text;
    return result;
}

std::wstring EveryUnitBelow(wchar_t end) {
    std::wstring text;
    for (wchar_t unit = 0; unit < end; ++unit) text += unit;
    return text;
}

class MacroExecution : public VaultFixture {
protected:
    // The text that the statements leave in `result`.
    std::wstring Execute(const std::wstring& statements, const std::wstring& value) {
        const auto& file =
            vault.Put({.path = L"Part.kvpprt", .configurations = {L"@"}, .card = {{L"@", {{L"Title", value}}}}});
        instance.card = {{L"Note", value}};
        instance.variables = {{L"Text", value}, {L"Nested", L"<SelCfgOrSheet>"}, {vars::kUsedVariables, L"Title"}};
        MacroBuilder builder;
        builder.Prepare(vault, instance, L"Sub main()\r\n" + statements + L"\r\nOut.Add 0, result\r\nEnd Sub");
        builder.SetFile(VaultRoot::AsTheVaultGave(Local(file.path)), value, file.id, file.folder_id, file.version);
        const std::wstring macro = base::Widen(base::Narrow(builder.Build(L""), CP_ACP), CP_ACP);

        CLSID dictionary;
        com::Ptr<IDispatch> out;
        com::Check(CLSIDFromProgID(L"Scripting.Dictionary", &dictionary));
        com::Check(CoCreateInstance(dictionary, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, out.PutVoid()));
        if (const auto failure = sandbox::basic::Run(macro, L"main", {{L"Out", out}})) return failure->reason;

        com::Variant key(0);
        com::Variant result;
        DISPPARAMS arguments{.rgvarg = &key, .cArgs = 1};
        com::Check(out->Invoke(DISPID_VALUE, IID_NULL, 0, DISPATCH_PROPERTYGET, &arguments, &result, nullptr, nullptr));
        return com::ToText(result);
    }
};

TEST_F(MacroExecution, AValueIsNeverCodeWhereverItStands) {
    const std::wstring values[] = {
        L"\": End '",
        L"a\rEnd\nEnd\r\nEnd\n\rEnd '",
        L"ends in _",
        L"[Nested] {Note} <VarReplacerScript> %s",
        L"\uFF02\u201D: End \u2028\U0001F600",
        EveryUnitBelow(0x110),
        Repeat(L"\" & \"\u0416", 60),
        Repeat(L"\u4E2D", 1200),
        Repeat(L"long \" _\n", 500),
    };
    for (const std::wstring& value : values) {
        std::wstring text = value;
        base::ReplaceAll(text, L"\n\r", L"\n");
        base::ReplaceAll(text, L"\r\n", L"\n");
        base::ReplaceAll(text, L"\r", L"\n");

        for (const std::wstring marker : {L"{Note}", L"[Text]", L"<SelCfgOrSheet>", L"[Nested]"}) {
            EXPECT_EQ(Execute(L"result = \"(" + marker + L")\"", value), L'(' + text + L')') << marker;
            EXPECT_EQ(Execute(L"result = " + marker, value), text) << marker;
            for (const std::wstring comment : {L"' ", L"x = \"'\" ' \"", L"Rem "}) {
                EXPECT_EQ(Execute(comment + marker + L"\r\nresult = \"reached\"", value), L"reached") << comment;
            }
        }
        EXPECT_EQ(Execute(kReadTitle, value), text);
    }
}

TEST_F(MacroExecution, AValueOfTheFilesCardMayHaveAnyLength) {
    EXPECT_EQ(Execute(kReadTitle, Repeat(L"\u4E2D\r\n", 5000)), Repeat(L"\u4E2D\n", 5000));
}

TEST_F(MacroExecution, SeveralLongValuesFitIntoOneStatement) {
    const std::wstring path = Repeat(L"\u4E2D", 250);
    EXPECT_EQ(Execute(L"result = \"[Text]\" & \"[Text]\" & \"[Text]\"", path), Repeat(path, 3));
}

}  // namespace
