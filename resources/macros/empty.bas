Option Explicit

Dim kvApp As Object

Sub main()
    Set kvApp = Application.Korvapp
End Sub
