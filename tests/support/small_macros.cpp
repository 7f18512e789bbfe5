/*
 * Fills the path and then the statements into a macro's text, in the order of the two %s. The
 * path's last three letters set the document type: "asm" gives 2, "drw" 3 and others 1.
 */
#include "tests/support/small_macros.h"

#include "platform/base/text.h"

std::wstring MacroWith(const std::wstring& path, const std::wstring& statements) {
    return base::Format(
        LR"vba(
Dim app As Object
Dim doc As Object

Sub Save(path As String)
    Dim errors As Long
    Dim warnings As Long
    doc.SaveAs path, 16, Nothing, errors, warnings
End Sub

Sub main()
    Set app = Application.Korvapp
    source = "%s"
    Set request = app.NewOpenRequest(source)
    request.DocumentType = 1
    If Right(source, 3) = "asm" Then request.DocumentType = 2
    If Right(source, 3) = "drw" Then request.DocumentType = 3
    Set doc = app.OpenDocument(request)
    %s
    app.CloseDocument doc.GetTitle()
End Sub
)vba",
        path, statements);
}
