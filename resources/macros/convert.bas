'KORVANE VTX 2020 - Default Convert Task Script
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

' Export preferences
Private Const kvPdfColor As Long = 1001
Private Const kvPdfFontsEmbedded As Long = 1002
Private Const kvPdfFine As Long = 1003
Private Const kvPdfHeaderAndFooter As Long = 1004
Private Const kvPdfPrinterLineWeights As Long = 1005
Private Const kvIgesSolids As Long = 1011
Private Const kvIgesWires As Long = 1012
Private Const kvIgesFreeCurves As Long = 1013
Private Const kvIgesSketches As Long = 1014
Private Const kvIgesFineCurves As Long = 1015
Private Const kvIgesOneFile As Long = 1016
Private Const kvIgesFlat As Long = 1017
Private Const kvParasolidFlat As Long = 1021
Private Const kvVrmlOneFile As Long = 1031
Private Const kvStlBinary As Long = 1041
Private Const kvStlKeepOrigin As Long = 1042
Private Const kvStlOneFile As Long = 1043
Private Const kvStlFindClashes As Long = 1044
Private Const kvViewerMeasuring As Long = 1051
Private Const kvViewerStlExport As Long = 1052
Private Const kvViewerShading As Long = 1053
Private Const kvViewerPartsLists As Long = 1054
Private Const kvViewerMotion As Long = 1055
Private Const kvViewerMotionEverywhere As Long = 1056
Private Const kvViewerMotionRefresh As Long = 1057
Private Const kvDxfJoinEnds As Long = 1061
Private Const kvDxfFine As Long = 1062
Private Const kvDxfKeepSplines As Long = 1063
Private Const kvDxfMapHidden As Long = 1064
Private Const kvDxfMapOn As Long = 1065
Private Const kvIgesSolidForm As Long = 2011
Private Const kvIgesCurveForm As Long = 2012
Private Const kvIgesTarget As Long = 2013
Private Const kvParasolidRelease As Long = 2021
Private Const kvVrmlUnit As Long = 2031
Private Const kvStlUnit As Long = 2041
Private Const kvStlResolution As Long = 2042
Private Const kvViewerScope As Long = 2051
Private Const kvDxfRelease As Long = 2061
Private Const kvDxfFonts As Long = 2062
Private Const kvDxfLineStyles As Long = 2063
Private Const kvDxfMapChoice As Long = 2064
Private Const kvSolidGeometry As Long = 2071
Private Const kvAcisRelease As Long = 2072
Private Const kvAcisUnit As Long = 2073
Private Const kvStepProtocol As Long = 2074
Private Const kvImageColors As Long = 2081
Private Const kvImagePacking As Long = 2082
Private Const kvDxfJoinDistance As Long = 3061
Private Const kvViewerNames As Long = 4051
Private Const kvDxfMaps As Long = 4061

' The sheets or configurations that go into a Lumeview file
Private Const kvScopeActive As Long = 10
Private Const kvScopeAll As Long = 20
Private Const kvScopeListed As Long = 30

' Opening and saving
Private Const kvOpenTooNew As Long = 14
Private Const kvSaveQuietly As Long = 16
Private Const kvSaveRefreshViews As Long = 64
Private Const kvSaveWrongFormat As Long = 256
Private Const kvSaveEmbeddedObjects As Long = 512
Private Const kvSaveNeedsUser As Long = 4096

' Publishing a 3D PDF
Private Const kvPublished As Long = 0
Private Const kvPublishBadPath As Long = 21
Private Const kvPublishBadTheme As Long = 22
Private Const kvPublishNoModule As Long = 23
Private Const kvPublishNoViews As Long = 24
Private Const kvViewFront As Long = 101
Private Const kvViewTrimetric As Long = 109

' Bits of the task variables OutputSheets and OutputConfs
Private Const ChooseAll As Long = 2
Private Const ChooseActive As Long = 4
Private Const ChooseNamed As Long = 8

' Bits of FileSheets and FileConfs
Private Const OneFileForAll As Long = 2
Private Const OneFileEach As Long = 4

' Bits of the theme and views checks, and the first bit of the primary views
Private Const WithPrimaryViews As Long = 2
Private Const WithNamedViews As Long = 4
Private Const FrontViewBit As Long = 4

' What stands for a task variable that is absent
Private Const DefaultOutputPath As String = "<Filename>_<Extension>_<Configuration>"
Private Const DefaultViewChecks As String = "4"
Private Const DefaultSheetMetalOptions As String = "2175"

' While an output path is put together, these characters, which no path can
' hold, stand for a percent sign that starts no variable and for a ".." step
' that the administrator wrote.
Private Const PlainPercent As Long = 1
Private Const StepUp As Long = 2

Private kvApp As Object
Private fileSystem As Object

' The user's own DXF preferences by their numbers, while the task's are in force
Private rememberedPreferences As Object

' What each output path was given to, by the path in lower case
Private pathOwners As Object

' The file's card values, which are listed once for all its outputs
Private fileCardValues As Object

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

' A folder that cannot be created shows when the file is written.
Private Sub CreatePath(ByVal folder As String)
    If Not fileSystem.FolderExists(folder) Then SHCreateDirectoryExW 0, StrPtr(folder), 0
End Sub

' A character that the system's code page lacks would make the log refuse the whole line.
Private Function InCodePage(ByVal message As String) As String
    Dim i As Long
    For i = 1 To Len(message)
        InCodePage = InCodePage & Chr$(Asc(Mid$(message, i, 1)))
    Next i
End Function

Private Sub Log(ByVal message As String)
    Const ForAppending As Long = 8
    Const DefaultFormat As Long = -2
    Dim logPath As String
    Dim logFile As Object

    CreatePath LogFolder()
    logPath = PathAppend(LogFolder(), "<TaskInstanceGuid>.log")
    Set logFile = fileSystem.OpenTextFile(logPath, ForAppending, True, DefaultFormat)
    logFile.WriteLine InCodePage(message)
    logFile.Close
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
        request.SkipHiddenComponents = True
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
    ElseIf outcome = kvOpenTooNew Then
        Log "Document '" & path & "' is future version."
    Else
        Log "Method call IKorvappApplication::OpenDocument for document '" & path & "' failed. Error code " & _
            outcome & " returned."
    End If
End Function

'--- Formats and their preferences ------------------------------------------

Private Function Is3dPdf(ByVal formatLabel As String) As Boolean
    Is3dPdf = (InStr(formatLabel, "3D PDF - MBD (") = 1)
End Function

' "Adobe PDF (*.pdf)" gives ".pdf". Several patterns are for a part, an assembly and a drawing in turn.
Private Function GetExtension(ByVal documentType As Long, ByVal formatLabel As String) As String
    Dim pattern As String
    Dim patterns As Variant

    If Not formatLabel Like "*(*)*" Then Exit Function
    pattern = Mid$(formatLabel, InStr(formatLabel, "(") + 1)
    pattern = Left$(pattern, InStr(pattern, ")") - 1)

    patterns = Split(pattern, ";")
    If UBound(patterns) > 0 Then
        If UBound(patterns) >= documentType - 1 Then pattern = patterns(documentType - 1) Else pattern = "*."
    End If
    GetExtension = Mid$(Trim$(pattern), 2)
End Function

Private Function IsDxfOrDwg(ByVal extension As String) As Boolean
    IsDxfOrDwg = (LCase$(extension) = ".dxf" Or LCase$(extension) = ".dwg")
End Function

Private Function IsLumeview(ByVal extension As String) As Boolean
    Select Case LCase$(extension)
        Case ".mprt", ".masm", ".mdrw": IsLumeview = True
    End Select
End Function

' An option that the task does not have leaves the application's preference as it is.
Private Sub ApplyToggle(ByVal preference As Long, ByVal setting As String)
    If setting <> "" Then kvApp.SetToggle preference, IsOn(setting)
End Sub

Private Sub ApplyNumber(ByVal preference As Long, ByVal setting As String)
    If setting <> "" Then kvApp.SetInteger preference, CLng(Val(setting))
End Sub

Private Sub RememberDxfPreferences()
    Dim preference As Variant
    For Each preference In Array(kvDxfRelease, kvDxfFonts, kvDxfLineStyles)
        rememberedPreferences.Add preference, kvApp.GetInteger(preference)
    Next preference
    For Each preference In Array(kvDxfJoinEnds, kvDxfFine, kvDxfKeepSplines)
        rememberedPreferences.Add preference, kvApp.GetToggle(preference)
    Next preference
    rememberedPreferences.Add kvDxfJoinDistance, kvApp.GetReal(kvDxfJoinDistance)
End Sub

Private Sub UseMapFile()
    rememberedPreferences.Add kvDxfMapHidden, kvApp.GetToggle(kvDxfMapHidden)
    rememberedPreferences.Add kvDxfMapOn, kvApp.GetToggle(kvDxfMapOn)
    rememberedPreferences.Add kvDxfMaps, kvApp.GetText(kvDxfMaps)
    rememberedPreferences.Add kvDxfMapChoice, kvApp.GetInteger(kvDxfMapChoice)

    kvApp.SetToggle kvDxfMapHidden, False
    kvApp.SetToggle kvDxfMapOn, True
    kvApp.SetText kvDxfMaps, "[MapFilePath]"
    kvApp.SetInteger kvDxfMapChoice, 0
End Sub

Private Sub SetDxfOptions()
    Dim distance As Double

    RememberDxfPreferences
    ApplyNumber kvDxfRelease, "[Dxf_Version]"
    ApplyNumber kvDxfFonts, "[Dxf_Font]"
    ApplyNumber kvDxfLineStyles, "[Dxf_Line_Style]"
    ApplyToggle kvDxfJoinEnds, "[Dxf_Enable_Endpoint_Merging]"
    ApplyToggle kvDxfFine, "[Dxf_High_Quality]"
    If "[Dxf_Splines_Export]" <> "" Then kvApp.SetToggle kvDxfKeepSplines, Not IsOn("[Dxf_Splines_Export]")

    ' The distance is stored as it was typed, with a decimal point or a decimal comma.
    If IsOn("[Dxf_Enable_Endpoint_Merging]") Then distance = Val(Replace("[Dxf_End_Point_Merging]", ",", "."))
    If "[Dxf_Enable_Endpoint_Merging]" <> "" Then kvApp.SetReal kvDxfJoinDistance, distance

    If IsOn("[EnableMapFile]") Then UseMapFile
End Sub

Private Sub SetConversionOptions(ByVal extension As String)
    Select Case LCase$(extension)
        Case ".pdf"
            ApplyToggle kvPdfColor, "[PdfInColor]"
            ApplyToggle kvPdfFontsEmbedded, "[PdfEmbedFonts]"
            ApplyToggle kvPdfFine, "[PdfHighQuality]"
            ApplyToggle kvPdfHeaderAndFooter, "[PdfPrintHeaderFooter]"
            ApplyToggle kvPdfPrinterLineWeights, "[PdfUsePrinterLineWeights]"
        Case ".igs"
            ApplyToggle kvIgesSolids, "[IgesExportSolidSurface]"
            ApplyNumber kvIgesSolidForm, "[IgesRepresentation]"
            ApplyToggle kvIgesWires, "[IgesExportWireframe]"
            ApplyNumber kvIgesCurveForm, "[IgesCurveRepresentation]"
            ApplyNumber kvIgesTarget, "[IgesSystem]"
            ApplyToggle kvIgesFreeCurves, "[IgesExportFreeCurves]"
            ApplyToggle kvIgesSketches, "[IgesExportSketchEntities]"
            ApplyToggle kvIgesFineCurves, "[IgesHighCurveAccuracy]"
            ApplyToggle kvIgesOneFile, "[IgesComponentsIntoOneFile]"
            ApplyToggle kvIgesFlat, "[IgesFlattenAssemblyHierarchy]"
        Case ".sat"
            ApplyNumber kvSolidGeometry, "[AcisGeometry]"
            ApplyNumber kvAcisRelease, "[AcisVersion]"
            ApplyNumber kvAcisUnit, "[AcisOutputAsUnit]"
        Case ".step"
            ApplyNumber kvSolidGeometry, "[StepGeometry]"
            ApplyNumber kvStepProtocol, "[StepVersion]"
        Case ".x_t", ".x_b"
            ApplyNumber kvParasolidRelease, "[ParasolidVersion]"
            ApplyToggle kvParasolidFlat, "[ParasolidFlattenHierarchy]"
        Case ".wrl"
            ApplyNumber kvVrmlUnit, "[VrmlOutputAsUnit]"
            ApplyToggle kvVrmlOneFile, "[VrmlSaveAssemblyAsOneFile]"
        Case ".stl"
            ApplyToggle kvStlBinary, "[StlOutputAs]"
            ApplyNumber kvStlUnit, "[StlOutputAsUnit]"
            ApplyNumber kvStlResolution, "[StlQuality]"
            ApplyToggle kvStlKeepOrigin, "[StlDontTranslatePositive]"
            ApplyToggle kvStlOneFile, "[StlComponentsIntoOneFile]"
            ApplyToggle kvStlFindClashes, "[StlCheckForInterferences]"
        Case ".tif", ".psd"
            ApplyNumber kvImageColors, "[TifImageType]"
            ApplyNumber kvImagePacking, "[TifCompressionScheme]"
        Case ".mprt", ".masm", ".mdrw"
            ApplyToggle kvViewerMeasuring, "[MdrwOkayToMeasure]"
            ApplyToggle kvViewerStlExport, "[MdrwAllowExportOfSTL]"
            ApplyToggle kvViewerShading, "[MdrwSaveShadedData]"
            ApplyToggle kvViewerPartsLists, "[MdrwSaveBOM]"
            ApplyToggle kvViewerMotion, "[MdrwSaveMotionStudies]"
            ApplyToggle kvViewerMotionEverywhere, "[MdrwSaveMotionStudiesToAllConfs]"
            ApplyToggle kvViewerMotionRefresh, "[MdrwRecalcMotionStudies]"
        Case ".dwg", ".dxf"
            SetDxfOptions
    End Select
End Sub

Private Sub RestoreConversionOptions(ByVal extension As String)
    Dim preference As Variant
    Dim remembered As Variant

    If Not IsDxfOrDwg(extension) Then Exit Sub
    For Each preference In rememberedPreferences.Keys
        remembered = rememberedPreferences(preference)
        Select Case VarType(remembered)
            Case vbBoolean: kvApp.SetToggle preference, remembered
            Case vbLong: kvApp.SetInteger preference, remembered
            Case vbDouble: kvApp.SetReal preference, remembered
            Case vbString: kvApp.SetText preference, remembered
        End Select
    Next preference
    rememberedPreferences.RemoveAll
End Sub

'--- Output paths -----------------------------------------------------------

Private Function Without(ByVal value As String, ByVal characters As String) As String
    Dim i As Long
    For i = 1 To Len(characters)
        value = Replace(value, Mid$(characters, i, 1), "")
    Next i
    Without = value
End Function

Private Function WithoutForbidden(ByVal value As String) As String
    WithoutForbidden = Without(value, "<>:*?""|")
End Function

' Readies a name or a card value for a path: it can bring no drive, placeholder, variable or line break along.
Private Function AsPathText(ByVal value As String) As String
    Dim code As Long
    For code = 0 To 31
        value = Replace(value, Chr$(code), "")
    Next code
    AsPathText = Replace(WithoutForbidden(value), "%", Chr$(PlainPercent))
End Function

' Fills a source file's name and the output's extension into an output path of the task.
Private Function OutputName(ByVal pattern As String, ByVal source As String, ByVal extension As String) As String
    Dim steps As Variant
    Dim i As Long

    steps = Split(Replace(pattern, "/", "\"), "\")
    For i = 0 To UBound(steps) - 1
        If steps(i) = ".." Then steps(i) = Chr$(StepUp)
    Next i
    pattern = Join(steps, "\")

    ' An empty name at the start must not leave a backslash there, which would name a share.
    If Left$(pattern, 1) = "<" Then pattern = ".\" & pattern

    pattern = Replace(pattern, "<Filename>", AsPathText(fileSystem.GetBaseName(source)))
    OutputName = Replace(pattern, "<Extension>", AsPathText(ExtensionOf(source))) & extension
End Function

' The first output, and the second one if the task has it.
Private Function OutputNames(ByVal source As String, ByVal extension As String) As Variant
    Dim first As String
    Dim second As String

    ' The task marks the percent signs of what it fills into its paths as plain, and so are the folder's here.
    first = TextOr("[OutputPath]", PathAppend(Replace("<Path>", "%", Chr$(PlainPercent)), DefaultOutputPath))
    second = "[OutputPath2]"
    If second = "" Then
        OutputNames = Array(OutputName(first, source, extension))
    Else
        OutputNames = Array(OutputName(first, source, extension), OutputName(second, source, extension))
    End If
End Function

' The file's card values by configuration, and in each by variable, as the task gives them.
Private Function ListedCardValues() As Object
    Dim varDictionary As Object

    Set varDictionary = CreateObject("Scripting.Dictionary")
    <VarReplacerScript>
    Set ListedCardValues = varDictionary
End Function

' The values of the variables in the output paths. A sheet or configuration that the card lacks gets the common ones.
Private Function CardValues(ByVal configuration As String) As Object
    Dim key As Variant

    If fileCardValues Is Nothing Then Set fileCardValues = ListedCardValues()
    If configuration = "" Or configuration = "All sheets" Or configuration = "All" Then configuration = "@"
    For Each key In Array(configuration, "@", "")
        If fileCardValues.Exists(key) Then
            Set CardValues = fileCardValues(key)
            Exit Function
        End If
    Next key
    Set CardValues = CreateObject("Scripting.Dictionary")
End Function

' To Windows such a name is a device, whatever follows a point, and what is saved to it is gone. The add-in refuses
' an output of the same names. A port's number may be a digit or one of the superscripts 1, 2 and 3.
Private Function IsDeviceName(ByVal pathStep As String) As Boolean
    Dim stem As String
    Dim port As Variant
    stem = RTrim$(UCase$(Left$(pathStep, InStr(pathStep & ".", ".") - 1)))
    Select Case stem
        Case "CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$": IsDeviceName = True
        Case Else
            For Each port In Array("COM", "LPT")
                If Len(stem) = 4 And Left$(stem, 3) = port Then
                    IsDeviceName = InStr("0123456789" & ChrW$(185) & ChrW$(178) & ChrW$(179), Right$(stem, 1)) > 0
                End If
            Next port
    End Select
End Function

' Joins the steps of a path with single backslashes. Each loses the points and blanks at its end, as Windows would
' drop them, so that no value can make a ".." step.
Private Function Tidied(ByVal path As String) As String
    Dim piece As Variant
    Dim pathStep As String

    For Each piece In Split(Replace(path, "/", "\"), "\")
        pathStep = piece
        Do While Right$(pathStep, 1) = "." Or Right$(pathStep, 1) = " "
            pathStep = Left$(pathStep, Len(pathStep) - 1)
        Loop
        If IsDeviceName(pathStep) Then pathStep = "_" & pathStep
        If pathStep <> "" Then Tidied = Tidied & "\" & pathStep
    Next piece
    Tidied = Mid$(Tidied, 2)
End Function

Private Function ReplaceVarTags(ByVal fileName As String, ByVal configuration As String) As String
    Dim values As Object
    Dim pieces As Variant
    Dim first As Long
    Dim last As Long
    Dim variable As String
    Dim tag As String

    Set values = CardValues(configuration)
    ' A name may hold commas of its own, so pieces that follow one another are a name too.
    pieces = Split("[UsedVariables]", ",")
    For first = 0 To UBound(pieces)
        variable = pieces(first)
        For last = first To UBound(pieces)
            If last > first Then variable = variable & "," & pieces(last)
            ' The name has gone through the same changes as the rest of the path.
            tag = "%" & Replace(WithoutForbidden(variable), "/", "\") & "%"
            If variable <> "" And InStr(fileName, tag) > 0 Then
                If Not values.Exists(variable) Then
                    Err.Raise vbObjectError + 1, , "The vault gave no value for the variable " & variable & "."
                End If
                fileName = Replace(fileName, tag, AsPathText(values(variable)))
            End If
        Next last
    Next first
    ReplaceVarTags = Tidied(fileName)
End Function

' The path for one sheet or configuration among those numbered 0 to lastIndex. Its folder is created.
Private Function GetFullFileName(ByVal fileName As String, ByVal configuration As String, _
                                 ByVal index As Long, ByVal lastIndex As Long) As String
    Dim point As Long
    Dim drive As String
    Dim isNetworkPath As Boolean

    ' Only the administrator can name a share or a drive, never a value at the start of the path.
    isNetworkPath = (Left$(fileName, 1) = "\")
    If Mid$(fileName, 2, 1) = ":" Then drive = Left$(fileName, 2)

    point = InStrRev(fileName, ".")
    If InStr(fileName, "<Configuration>") > 0 Then
        fileName = Replace(fileName, "<Configuration>", AsPathText(Without(configuration, "\/")))
    ElseIf lastIndex > 0 And point > 0 Then
        fileName = Left$(fileName, point - 1) & "_" & index & Mid$(fileName, point)
    End If

    fileName = ReplaceVarTags(drive & WithoutForbidden(Mid$(fileName, Len(drive) + 1)), configuration)
    fileName = Replace(Replace(fileName, Chr$(PlainPercent), "%"), Chr$(StepUp), "..")
    If isNetworkPath Then fileName = "\\" & fileName Else fileName = UnderVaultIfRelative(fileName)

    CreatePath fileSystem.GetParentFolderName(fileName)
    GetFullFileName = fileName
End Function

' Different names can come to the same path, as "A/B" and "AB" do. The first keeps it, and the others are logged.
Private Function Claim(ByVal target As String, ByVal source As String, ByVal chosen As String) As Boolean
    Dim claimant As String
    claimant = "'" & source & "' (" & chosen & ")"
    If Not pathOwners.Exists(LCase$(target)) Then pathOwners.Add LCase$(target), claimant

    Claim = (pathOwners(LCase$(target)) = claimant)
    If Not Claim Then
        Log "The output of " & claimant & " was not saved, because '" & target & "' is the output of " & _
            pathOwners(LCase$(target)) & "."
    End If
End Function

'--- Sheets and configurations ----------------------------------------------

Private Function ChoiceOf(ByVal setting As String) As Long
    If (Val(setting) And ChooseAll) <> 0 Then
        ChoiceOf = ChooseAll
    ElseIf (Val(setting) And ChooseActive) <> 0 Then
        ChoiceOf = ChooseActive
    ElseIf (Val(setting) And ChooseNamed) <> 0 Then
        ChoiceOf = ChooseNamed
    Else
        ChoiceOf = ChooseAll
    End If
End Function

Private Function WantsOneFile(ByVal setting As String) As Boolean
    WantsOneFile = ((Val(setting) And (OneFileForAll Or OneFileEach)) = OneFileForAll)
End Function

' A name matches itself, also when Like would read some of it as a pattern or refuse it as one.
Private Function Matches(ByVal candidate As String, ByVal pattern As String) As Boolean
    On Error Resume Next
    Matches = (candidate = pattern)
    If Not Matches Then Matches = (candidate Like pattern)
End Function

Private Function ChosenNames(ByVal names As Variant, ByVal active As String, ByVal choice As Long, _
                             ByVal pattern As String) As Variant
    Dim chosen As Object
    Dim candidate As Variant

    Set chosen = CreateObject("Scripting.Dictionary")
    For Each candidate In names
        Select Case choice
            Case ChooseAll: chosen(candidate) = True
            Case ChooseActive: If candidate = active Then chosen(candidate) = True
            Case ChooseNamed: If Matches(candidate, pattern) Then chosen(candidate) = True
        End Select
    Next candidate
    ChosenNames = chosen.Keys
End Function

Private Sub SetLumeviewScope(ByVal extension As String, ByVal choice As Long, ByVal names As Variant)
    If Not IsLumeview(extension) Then Exit Sub
    Select Case choice
        Case ChooseAll
            kvApp.SetInteger kvViewerScope, kvScopeAll
        Case ChooseActive
            kvApp.SetInteger kvViewerScope, kvScopeActive
        Case ChooseNamed
            kvApp.SetInteger kvViewerScope, kvScopeListed
            kvApp.SetText kvViewerNames, Join(names, vbLf)
    End Select
End Sub

' The detail is empty, or names a sheet or a configuration: " and sheet 'Sheet1'".
Private Sub LogNotConvertible(ByVal source As String, ByVal detail As String, ByVal extension As String)
    Log "The file '" & source & "'" & detail & " can't be converted to the file extension '" & extension & "'."
End Sub

Private Sub LogFailedSave(ByVal path As String, ByVal detail As String, ByVal errors As Long)
    Log "Method call IKorvappModelDoc::SaveAs for document '" & path & "'" & detail & " failed. Error code " & _
        errors & " returned."
End Sub

Private Sub LogEmbeddedObjects(ByVal errors As Long, ByVal warnings As Long)
    If (errors And kvSaveNeedsUser) <> 0 And (warnings And kvSaveEmbeddedObjects) <> 0 Then
        Log "This document contains OLE objects. Such objects can't be converted outside of Korvane. " & _
            "Please open the document and perform the conversion from Korvane."
    End If
End Sub

'--- Drawings ---------------------------------------------------------------

Private Function SheetNames(ByVal drawing As Object) As Variant
    Dim sheets As Variant
    Dim names() As String
    Dim i As Long

    sheets = drawing.ListSheets()
    ReDim names(UBound(sheets))
    For i = 0 To UBound(sheets)
        names(i) = sheets(i).GetName()
    Next i
    SheetNames = names
End Function

Private Function SaveSheets(ByVal drawing As Object, ByVal target As String, ByVal extension As String, _
                            ByVal sheets As Variant, ByRef errors As Long, ByRef warnings As Long) As Boolean
    Dim pdfOptions As Object
    If LCase$(extension) = ".pdf" Then
        Set pdfOptions = kvApp.NewPdfOptions()
        pdfOptions.LimitToSheets sheets
    End If
    SaveSheets = drawing.SaveAs(target, kvSaveQuietly Or kvSaveRefreshViews, pdfOptions, errors, warnings)
End Function

Private Sub SaveOneSheet(ByVal drawing As Object, ByVal target As String, ByVal source As String, _
                         ByVal extension As String, ByVal sheet As String)
    Dim errors As Long
    Dim warnings As Long

    If Not Claim(target, source, sheet) Then Exit Sub
    If SaveSheets(drawing, target, extension, Array(sheet), errors, warnings) Then Exit Sub
    If errors = kvSaveWrongFormat Then
        LogNotConvertible source, " and sheet '" & sheet & "'", extension
    Else
        LogFailedSave target, " and sheet '" & sheet & "'", errors
        LogEmbeddedObjects errors, warnings
    End If
End Sub

Private Sub ConvertDrawing(ByVal drawing As Object, ByVal source As String, ByVal extension As String, _
                           ByVal outputs As Variant)
    Dim choice As Long
    Dim sheets As Variant
    Dim outputPath As Variant
    Dim target As String
    Dim errors As Long
    Dim warnings As Long
    Dim i As Long

    choice = ChoiceOf("[OutputSheets]")
    sheets = ChosenNames(SheetNames(drawing), drawing.GetCurrentSheet().GetName(), choice, "[NamedSheet]")

    If UBound(sheets) < 0 Then
        Log "Document '" & source & "' didn't contain any sheets named '[NamedSheet]'."
    ElseIf WantsOneFile("[FileSheets]") Then
        SetLumeviewScope extension, choice, sheets
        For Each outputPath In outputs
            target = GetFullFileName(outputPath, "All", 0, 0)
            If Not SaveSheets(drawing, target, extension, sheets, errors, warnings) Then
                LogFailedSave target, "", errors
            End If
        Next outputPath
    Else
        SetLumeviewScope extension, ChooseActive, sheets
        For i = 0 To UBound(sheets)
            If drawing.TurnToSheet(sheets(i)) Then
                For Each outputPath In outputs
                    target = GetFullFileName(outputPath, sheets(i), i, UBound(sheets))
                    SaveOneSheet drawing, target, source, extension, sheets(i)
                Next outputPath
            Else
                LogNotConvertible source, " and sheet '" & sheets(i) & "'", extension
            End If
        Next i
    End If
End Sub

'--- Parts and assemblies ---------------------------------------------------

Private Function ExportFlatPatterns(ByVal part As Object, ByVal target As String) As Boolean
    Dim folder As Object
    Dim feature As Variant
    Dim alignment As Variant
    Dim entities As Long

    Set folder = part.GetFeatureManager().GetFlatPatternFolder()
    If folder Is Nothing Then Exit Function
    For Each feature In folder.GetFlatPatterns()
        feature.AddToSelection
    Next feature

    alignment = Array(0#, 0#, 0#, 1#, 0#, 0#, 0#, 1#, 0#, 0#, 0#, 1#)
    entities = Val(TextOr("[SheetMetalOptions]", DefaultSheetMetalOptions))
    ExportFlatPatterns = part.ExportSheetMetal(target, Not IsOn("[SheetMetalExportAs]"), alignment, entities)
End Function

Private Sub DoSave(ByVal target As String, ByVal source As String, ByVal documentType As Long, _
                   ByVal extension As String, ByVal configuration As String, ByVal model As Object)
    Dim detail As String
    Dim errors As Long
    Dim warnings As Long

    If Not Claim(target, source, configuration) Then Exit Sub
    If configuration = "All" Then detail = " and configuration '" & configuration & "'"

    If IsDxfOrDwg(extension) Then
        If documentType <> kvPart Then
            Log "Unsupported KORVANE file extension "
        ElseIf Not IsOn("<Supported_2018KV>") Then
            Log "Unsupported version ( KORVANE 2017 or earlier) is found on the task host"
        ElseIf Not ExportFlatPatterns(model, target) Then
            LogNotConvertible source, detail, extension
        End If
    ElseIf Not model.SaveAs(target, kvSaveQuietly, Nothing, errors, warnings) Then
        If configuration <> "All" Then
            LogFailedSave source, "", errors
        ElseIf errors = kvSaveWrongFormat Then
            LogNotConvertible source, detail, extension
        Else
            LogFailedSave source, detail, errors
            LogEmbeddedObjects errors, warnings
        End If
    End If
End Sub

Private Sub ConvertModel(ByVal model As Object, ByVal source As String, ByVal extension As String, _
                         ByVal outputs As Variant)
    Dim manager As Object
    Dim choice As Long
    Dim configurations As Variant
    Dim outputPath As Variant
    Dim target As String
    Dim i As Long

    Set manager = model.GetConfigurationManager()
    choice = ChoiceOf("[OutputConfs]")
    configurations = ChosenNames(manager.ListNames(), manager.GetActiveConfiguration().GetName(), choice, "[NamedConf]")

    If UBound(configurations) < 0 Then
        Log "Document '" & source & "' didn't contain any configurations named '[NamedConf]'."
    ElseIf WantsOneFile("[FileConfs]") Then
        SetLumeviewScope extension, choice, configurations
        For Each outputPath In outputs
            DoSave GetFullFileName(outputPath, "All", 0, 0), source, model.GetDocumentType(), extension, "All", model
        Next outputPath
    Else
        SetLumeviewScope extension, ChooseActive, configurations
        For i = 0 To UBound(configurations)
            If manager.SwitchTo(configurations(i)) Then
                For Each outputPath In outputs
                    target = GetFullFileName(outputPath, configurations(i), i, UBound(configurations))
                    DoSave target, source, model.GetDocumentType(), extension, configurations(i), model
                Next outputPath
            Else
                LogNotConvertible source, " and configuration '" & configurations(i) & "'", extension
            End If
        Next i
    End If
End Sub

'--- 3D PDF -----------------------------------------------------------------

' The bits and the application's numbers both run front, back, top, bottom, left, right, isometric, dimetric, trimetric.
Private Function StandardViews(ByVal viewBits As Long) As Variant
    Dim views(0 To 9) As Long
    Dim view As Long
    Dim viewBit As Long
    Dim used As Long

    viewBit = FrontViewBit
    For view = kvViewFront To kvViewTrimetric
        If (viewBits And viewBit) <> 0 Then
            views(used) = view
            used = used + 1
        End If
        viewBit = viewBit * 2
    Next view
    StandardViews = views
End Function

Private Function PublicationOf(ByVal model As Object) As Object
    Dim publication As Object
    Dim checks As Long
    Dim viewBits As Long

    Set publication = kvApp.NewPublication()
    publication.ShowAfterwards = False
    If model.GetDocumentType() = kvPart Then
        publication.Theme = "[Part3DPDFThemePath]"
        checks = Val(TextOr("[PartThemeAndViewsChecks]", DefaultViewChecks))
        viewBits = Val("[PartPrimaryViews]")
    Else
        publication.Theme = "[Asm3DPDFThemePath]"
        checks = Val(TextOr("[AsmThemeAndViewsChecks]", DefaultViewChecks))
        viewBits = Val("[AsmPrimaryViews]")
    End If

    If (checks And WithPrimaryViews) <> 0 Then publication.IncludeStandardViews StandardViews(viewBits)
    If (checks And WithNamedViews) <> 0 Then publication.IncludeNamedViews model.ListNamedViews()
    Set PublicationOf = publication
End Function

Private Sub LogFailedPublication(ByVal source As String, ByVal outcome As Long)
    Select Case outcome
        Case kvPublishBadPath: Log "3D PDF - Invalid path."
        Case kvPublishBadTheme: Log "Couldn" & ChrW$(8217) & "t access Theme file"
        Case kvPublishNoModule: Log "The MBD module of KORVANE failed to load."
        Case kvPublishNoViews: Log "The source file '" & source & "' does not contain any view(s) to publish."
        Case Else: Log "3D PDF - Unknown error."
    End Select
End Sub

Private Sub Publish3dPdf(ByVal model As Object, ByVal source As String, ByVal outputs As Variant)
    Dim publication As Object
    Dim configuration As String
    Dim outputPath As Variant
    Dim target As String
    Dim outcome As Long

    If Not IsOn("<Supported_2017KV>") Then
        Log "Unsupported KORVANE version found on the task host "
        Exit Sub
    End If

    Set publication = PublicationOf(model)
    configuration = model.GetConfigurationManager().GetActiveConfiguration().GetName()
    For Each outputPath In outputs
        target = GetFullFileName(outputPath, configuration, 0, 0)
        If Not Claim(target, source, configuration) Then Exit Sub
        publication.Target = target
        outcome = model.Publish(publication)
        If outcome <> kvPublished Then
            LogFailedPublication source, outcome
            Exit Sub
        End If
    Next outputPath
End Sub

'--- The conversion ---------------------------------------------------------

Private Sub WriteOutputs(ByVal document As Object, ByVal source As String, ByVal extension As String)
    Dim outputs As Variant

    ' A drawing has no 3D PDF, and the application's preferences stay as they are.
    If document.GetDocumentType() = kvDrawing And Is3dPdf("[FileFormat]") Then
        LogUnsupportedExtension source
        Exit Sub
    End If

    SetConversionOptions extension
    outputs = OutputNames(TextOr(document.GetPathName(), source), extension)
    If Is3dPdf("[FileFormat]") Then
        Publish3dPdf document, source, outputs
    ElseIf document.GetDocumentType() <> kvDrawing Then
        ConvertModel document, source, extension, outputs
    Else
        ConvertDrawing document, source, extension, outputs
    End If
End Sub

Private Sub ConvertVirtualComponents(ByVal assembly As Object)
    Dim component As Variant
    For Each component In assembly.ListTopComponents()
        If component.IsVirtual() Then Convert component.GetPathName()
    Next component
End Sub

Private Sub Convert(ByVal source As String)
    Dim document As Object
    Dim extension As String
    Dim errorNumber As Long
    Dim errorText As String

    Set document = OpenSource(source)
    If document Is Nothing Then Exit Sub

    On Error GoTo Finish
    If Val(Left$(kvApp.GetRevisionNumber(), 2)) >= 18 Then kvApp.GetFrame().StayHidden
    kvApp.ActivateDocument document.GetTitle()

    extension = GetExtension(document.GetDocumentType(), "[FileFormat]")
    WriteOutputs document, source, extension

    ' Each component remembers the preferences anew, so they are put back first.
    RestoreConversionOptions extension
    If document.GetDocumentType() = kvAssembly Then ConvertVirtualComponents document
    On Error GoTo 0

Finish:
    errorNumber = Err.Number
    errorText = Err.Description
    RestoreConversionOptions extension
    kvApp.CloseDocument document.GetTitle()
    If errorNumber <> 0 Then Err.Raise errorNumber, , errorText
End Sub

Sub main()
    Dim source As String
    source = "<Filepath>"

    On Error GoTo Failed
    Set fileSystem = CreateObject("Scripting.FileSystemObject")
    Set rememberedPreferences = CreateObject("Scripting.Dictionary")
    Set pathOwners = CreateObject("Scripting.Dictionary")
    Set kvApp = Application.Korvapp
    kvApp.SetVisible True
    Convert source
    Exit Sub

Failed:
    Log "Error while converting file '" & source & "': " & vbCrLf & _
        "An unexpected error occurred while executing the generated script. Script syntax error?" & vbCrLf & _
        "Error number: " & Err.Number & vbCrLf & _
        "Error description: '" & Err.Description & "'" & vbCrLf
End Sub
