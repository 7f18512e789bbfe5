'KORVANE VTX 2020 - Default Print Task Script
'SPR Updates: 
'<None>
'----------------------------------------------------------------------------
' Before each file the task fills in this script: a task variable's name in
' square brackets and a placeholder in angle brackets give way to their values.
' Write such a marker only inside the quotation marks of a statement, never in
' a constant or a comment, and use no other square brackets and no braces.
'
' A problem goes into the task's error log, and the next file is still done.
'----------------------------------------------------------------------------
Option Explicit

#If VBA7 Then
    Private Declare PtrSafe Function SHCreateDirectoryExW Lib "shell32" _
        (ByVal owner As LongPtr, ByVal path As LongPtr, ByVal security As LongPtr) As Long
    Private Declare PtrSafe Function PathIsRelativeW Lib "shlwapi" (ByVal path As LongPtr) As Long
#Else
    Private Declare Function SHCreateDirectoryExW Lib "shell32" _
        (ByVal owner As Long, ByVal path As Long, ByVal security As Long) As Long
    Private Declare Function PathIsRelativeW Lib "shlwapi" (ByVal path As Long) As Long
#End If

' Document types
Private Const kvNoDocument As Long = 0
Private Const kvPart As Long = 1
Private Const kvAssembly As Long = 2
Private Const kvDrawing As Long = 3

' Values of the task variables
Private Const PrinterByPaper As Long = 2
Private Const PrinterMargins As Long = 0
Private Const CustomText As Long = 2

' What stands for a task variable that is absent: A4, landscape
Private Const DefaultPaperCode As String = "10"
Private Const DefaultOrientation As String = "1"

' A model has no paper size of its own: by paper size, it goes to the printer of the row Default.
Private Const ModelPaperCode As Long = 12

Private Const AllSheets As Long = 0
Private Const Portrait As Long = 1
Private Const Landscape As Long = 2
Private Const MillimetresPerMetre As Double = 1000

Private kvApp As Object

'--- Task variables ---------------------------------------------------------

' A variable arrives as text, which is empty when the task does not have it.
Private Function TextOr(ByVal setting As String, ByVal whenAbsent As String) As String
    If setting = "" Then TextOr = whenAbsent Else TextOr = setting
End Function

Private Function IsOn(ByVal setting As String) As Boolean
    IsOn = (LCase$(setting) = "true") Or (Val(setting) <> 0)
End Function

'--- Paths and the error log ------------------------------------------------

Private Function PathAppend(ByVal path As String, ByVal more As String) As String
    If Right$(path, 1) <> "\" Then path = path & "\"
    If Left$(more, 1) = "\" Then more = Mid$(more, 2)
    PathAppend = path & more
End Function

Private Function ExtensionOf(ByVal path As String) As String
    Dim point As Long
    point = InStrRev(path, ".")
    If point > InStrRev(path, "\") Then ExtensionOf = Mid$(path, point + 1)
End Function

Private Function UnderVaultIfRelative(ByVal path As String) As String
    If path = "" Or PathIsRelativeW(StrPtr(path)) <> 0 Then path = PathAppend("<VaultPath>", path)
    UnderVaultIfRelative = path
End Function

Private Function LogFolder() As String
    Dim folder As String
    folder = "[ErrorLogPath]"
    If Left$(folder, 1) = "\" And Left$(folder, 2) <> "\\" Then folder = Mid$(folder, 2)
    LogFolder = UnderVaultIfRelative(folder)
End Function

Private Sub Log(ByVal message As String)
    Dim folder As String
    folder = LogFolder()
    SHCreateDirectoryExW 0, StrPtr(folder), 0

    Open PathAppend(folder, "<TaskInstanceGuid>.log") For Append As #1
    Print #1, message
    Close #1
End Sub

'--- Opening ----------------------------------------------------------------

Private Function bIsSupportedExtension(ByVal extension As String) As Boolean
    Select Case LCase$(extension)
        Case "prt", "asm", "drw", "dxf", "dwg", "psd", "ai", "lfp", "kvplfp", "prtdot", "asmdot", "drwdot", _
             "x_t", "x_b", "xmt_txt", "xmt_bin", "igs", "iges", "step", "stp", "sat", "vda", "wrl", "stl", _
             "cgr", "xpr", "xas", "ipt", "iam", "par", "psm", "ckd", "emn", "brd", "bdf", "idb", "3dm"
            bIsSupportedExtension = True
    End Select
End Function

Private Function NativeTypeOf(ByVal path As String) As Long
    Select Case LCase$(ExtensionOf(path))
        Case "kvpprt", "prt": NativeTypeOf = kvPart
        Case "kvpasm", "asm": NativeTypeOf = kvAssembly
        Case "kvpdrw", "drw": NativeTypeOf = kvDrawing
        Case Else: NativeTypeOf = kvNoDocument
    End Select
End Function

Private Sub LogUnsupportedExtension(ByVal path As String)
    Log "The file extension '" & ExtensionOf(path) & "' is not supported."
End Sub

' Returns Nothing, with a line in the log, when the file does not open.
Private Function OpenSource(ByVal path As String) As Object
    Dim request As Object
    Dim document As Object
    Dim outcome As Long

    If NativeTypeOf(path) <> kvNoDocument Then
        Set request = kvApp.NewOpenRequest(path)
        request.DocumentType = NativeTypeOf(path)
        request.ReadOnly = True
        request.Quiet = True
        Set document = kvApp.OpenDocument(request)
        outcome = request.Outcome
    ElseIf bIsSupportedExtension(ExtensionOf(path)) Then
        Set document = kvApp.ImportFile(path, outcome)
    Else
        LogUnsupportedExtension path
        Exit Function
    End If

    If Not document Is Nothing Then
        Set OpenSource = document
    Else
        Log "Method call IKorvappApplication::OpenDocument for document '" & path & "' failed. Error code " & _
            outcome & " returned."
    End If
End Function

'--- Printer and paper ------------------------------------------------------

' The task's paper codes: 0 and 1 A, 2 to 5 B to E, 6 to 9 A0 to A3, 10 and 11 A4, 12 any other size.
Private Function GetPrinter(ByVal paperCode As Long) As String
    If Val("[__printer_prseltype]") <> PrinterByPaper Then
        GetPrinter = "[__printer_prname]"
        Exit Function
    End If

    Select Case paperCode
        Case 0, 1: GetPrinter = "[__printer_papsize_A]"
        Case 2: GetPrinter = "[__printer_papsize_B]"
        Case 3: GetPrinter = "[__printer_papsize_C]"
        Case 4: GetPrinter = "[__printer_papsize_D]"
        Case 5: GetPrinter = "[__printer_papsize_E]"
        Case 6: GetPrinter = "[__printer_papsize_A0]"
        Case 7: GetPrinter = "[__printer_papsize_A1]"
        Case 8: GetPrinter = "[__printer_papsize_A2]"
        Case 9: GetPrinter = "[__printer_papsize_A3]"
        Case 10, 11: GetPrinter = "[__printer_papsize_A4]"
        Case 12: GetPrinter = "[__printer_papsize_DEF]"
    End Select
End Function

' Windows' number for a paper. Those from 256 on are the printer driver's own.
Private Function GetPaperSize(ByVal paperCode As Long) As Long
    Select Case paperCode
        Case 0, 1: GetPaperSize = 262   ' A
        Case 2: GetPaperSize = 263      ' B
        Case 3: GetPaperSize = 24       ' C
        Case 4: GetPaperSize = 25       ' D
        Case 5: GetPaperSize = 26       ' E
        Case 6: GetPaperSize = 260      ' A0
        Case 7: GetPaperSize = 261      ' A1
        Case 8: GetPaperSize = 66       ' A2
        Case 9: GetPaperSize = 8        ' A3
        Case 11: GetPaperSize = 77      ' A4 rotated
        Case Else: GetPaperSize = 9     ' A4
    End Select
End Function

' The application numbers the sizes A4 to A0 the other way round than the task.
Private Function PaperCodeOf(ByVal sheet As Object) As Long
    Select Case sheet.GetSizeCode()
        Case 6, 7: PaperCodeOf = 10
        Case 8: PaperCodeOf = 9
        Case 9: PaperCodeOf = 8
        Case 10: PaperCodeOf = 7
        Case 11: PaperCodeOf = 6
        Case Else: PaperCodeOf = sheet.GetSizeCode()
    End Select
End Function

Private Function TaskPaperCode() As Long
    TaskPaperCode = Val(TextOr("[__printer_defpapsize]", DefaultPaperCode))
End Function

' Here and below, paperSheet is the sheet that decides on printer and paper, or Nothing when the task does.
Private Function ChoosePrinter(ByVal document As Object, ByVal paperSheet As Object) As String
    If document.GetDocumentType() <> kvDrawing Then
        ChoosePrinter = TextOr(GetPrinter(ModelPaperCode), "[__printer_prname]")
    ElseIf paperSheet Is Nothing Then
        ChoosePrinter = GetPrinter(TaskPaperCode())
    Else
        ChoosePrinter = TextOr(GetPrinter(PaperCodeOf(paperSheet)), "[__printer_prname]")
    End If
End Function

Private Sub SetPaper(ByVal layout As Object, ByVal paperSheet As Object)
    If paperSheet Is Nothing Then
        layout.Paper = GetPaperSize(TaskPaperCode())
        layout.Orientation = Val(TextOr("[__printer_deforientation]", DefaultOrientation)) + 1
        layout.FitToPaper = IsOn(TextOr("[__printer_scalefit]", "True"))
        layout.Percent = Val(TextOr("[__printer_scalevalue]", "100"))
    Else
        layout.Paper = GetPaperSize(PaperCodeOf(paperSheet))
        layout.Orientation = IIf(paperSheet.GetHeight() > paperSheet.GetWidth(), Portrait, Landscape)
    End If
End Sub

Private Function Metres(ByVal millimetres As String) As Double
    Metres = Val(millimetres) / MillimetresPerMetre
End Function

Private Sub SetMarginsAndTexts(ByVal layout As Object)
    Dim leftText As String
    Dim centerText As String
    Dim rightText As String

    If Val("[__printer_margintype]") = PrinterMargins Then
        layout.KeepPrinterMargins
    Else
        layout.SetMargins Metres("[__printer_margintop]"), Metres("[__printer_marginbottom]"), _
                          Metres("[__printer_marginleft]"), Metres("[__printer_marginright]")
    End If

    ' Each text has a statement of its own, as three long ones would not fit into one.
    If Val("[__printer_headertype]") = CustomText Then
        leftText = "[__printer_headerleft]"
        centerText = "[__printer_headercenter]"
        rightText = "[__printer_headerright]"
        layout.SetHeader leftText, centerText, rightText
    End If
    If Val("[__printer_footertype]") = CustomText Then
        leftText = "[__printer_footerleft]"
        centerText = "[__printer_footercenter]"
        rightText = "[__printer_footerright]"
        layout.SetFooter leftText, centerText, rightText
    End If
End Sub

'--- Printing ---------------------------------------------------------------

' Makes the named sheet the current one and returns its number from 1, or AllSheets when there is no such sheet.
Private Function TurnToNamedSheet(ByVal drawing As Object, ByVal sheetName As String) As Long
    Dim sheets As Variant
    Dim i As Long

    sheets = drawing.ListSheets()
    For i = 0 To UBound(sheets)
        If StrComp(sheets(i).GetName(), sheetName, vbTextCompare) = 0 Then
            If drawing.TurnToSheet(sheets(i).GetName()) Then TurnToNamedSheet = i + 1
            Exit Function
        End If
    Next i
End Function

' What a line of the log names: the document, and the sheet or configuration when one was asked for.
Private Function Printed(ByVal source As String, ByVal kind As String, ByVal name As String) As String
    Printed = "'" & source & "'" & IIf(name = "", "", " and " & kind & " '" & name & "'")
End Function

Private Sub SendAndCheck(ByVal document As Object, ByVal what As String, ByVal sheetNumber As Long, _
                         ByVal printerName As String)
    Dim copies As Long
    Dim messages As Variant

    copies = Val(TextOr("[__printer_copycount]", "1"))

    ' Messages from before are not about this print.
    kvApp.TakeMessages
    document.SendToPrinter sheetNumber, copies, False, printerName, ""

    messages = kvApp.TakeMessages()
    If UBound(messages) >= 0 Then
        Log "Could not print file " & what & ". The following errors occured: " & vbCrLf & _
            Join(messages, vbCrLf) & vbCrLf
    End If
End Sub

' When the application failed, the task tries the file again and says what went out before: each sheet or
' configuration, as its name stands when it is printed, followed by a line feed.
Private Function WentOutBefore(ByVal document As Object) As Boolean
    Dim label As String
    Dim printedSoFar As String

    printedSoFar = "<PrintedSoFar>"
    If printedSoFar = "" Then Exit Function
    If document.GetDocumentType() = kvDrawing Then
        label = document.GetCurrentSheet().GetName()
    Else
        label = document.GetConfigurationManager().GetActiveConfiguration().GetName()
    End If
    WentOutBefore = InStr(1, vbLf & printedSoFar, vbLf & label & vbLf, vbTextCompare) > 0
End Function

' Prints one sheet of a drawing, or all of it with sheetNumber AllSheets, on the printer that paperSheet or the task
' decides. The name is that of the sheet or configuration asked for, or empty.
Private Sub PrintOn(ByVal document As Object, ByVal source As String, ByVal kind As String, ByVal name As String, _
                    ByVal sheetNumber As Long, ByVal paperSheet As Object)
    Dim printerName As String
    Dim layout As Object

    If WentOutBefore(document) Then Exit Sub
    printerName = ChoosePrinter(document, paperSheet)
    If printerName = "" Then
        Log "Could not print document " & Printed(source, kind, name) & ". No printer was selected."
        Exit Sub
    End If

    document.PrinterName = printerName
    If StrComp(document.PrinterName, printerName, vbTextCompare) <> 0 Then
        Log "The printer '" & printerName & "' for the Document  " & Printed(source, kind, name) & _
            " is not a valid printer."
        Exit Sub
    End If

    Set layout = document.UseOwnPageLayout()
    SetMarginsAndTexts layout
    SetPaper layout, paperSheet
    SendAndCheck document, Printed(source, kind, name), sheetNumber, printerName
End Sub

' Each sheet has a size of its own, and so a paper and perhaps a printer: each goes by itself.
Private Sub PrintEachSheet(ByVal drawing As Object, ByVal source As String)
    Dim sheets As Variant
    Dim sheetName As String
    Dim i As Long

    sheets = drawing.ListSheets()
    For i = 0 To UBound(sheets)
        sheetName = sheets(i).GetName()
        If drawing.TurnToSheet(sheetName) Then
            PrintOn drawing, source, "sheet", sheetName, i + 1, drawing.GetCurrentSheet()
        Else
            Log "Could not print document " & Printed(source, "sheet", sheetName) & ". The sheet did not open."
        End If
    Next i
End Sub

' The chosen name is that of a configuration or a sheet, or empty.
Private Sub PrintDocument(ByVal document As Object, ByVal source As String, ByVal chosen As String)
    Dim isDrawing As Boolean
    Dim kind As String
    Dim found As Boolean
    Dim sheetNumber As Long

    isDrawing = (document.GetDocumentType() = kvDrawing)
    kind = IIf(isDrawing, "sheet", "configuration")

    If chosen <> "" Then
        If isDrawing Then
            sheetNumber = TurnToNamedSheet(document, chosen)
            found = (sheetNumber <> AllSheets)
        Else
            found = document.GetConfigurationManager().SwitchTo(chosen)
        End If
        If Not found Then
            Log "Document '" & source & "' didn't contain any " & kind & "s named '" & chosen & "'."
            Exit Sub
        End If
    End If

    If Not isDrawing Or Not IsOn(TextOr("[__printer_usedrwnfo]", "True")) Then
        PrintOn document, source, kind, chosen, sheetNumber, Nothing
    ElseIf sheetNumber = AllSheets Then
        PrintEachSheet document, source
    Else
        PrintOn document, source, kind, chosen, sheetNumber, document.GetCurrentSheet()
    End If
End Sub

Sub main()
    Dim source As String
    Dim chosen As String
    Dim document As Object

    source = "<Filepath>"
    chosen = "<SelCfgOrSheet>"

    ' To the vault, "@" is the file as a whole.
    If chosen = "@" Then chosen = ""

    On Error GoTo Failed
    Set kvApp = Application.Korvapp
    Set document = OpenSource(source)
    If Not document Is Nothing Then PrintDocument document, source, chosen

Finish:
    On Error GoTo 0
    If Not document Is Nothing Then kvApp.CloseDocument document.GetTitle()
    Exit Sub

Failed:
    Log "Error while printing file '" & source & "': " & vbCrLf & _
        "An unexpected error occurred while executing the generated script. Script syntax error?" & vbCrLf & _
        "Error number: " & Err.Number & vbCrLf & _
        "Error description: '" & Err.Description & "'" & vbCrLf
    Resume Finish
End Sub
