; The Windows installer: a per-user installation, no administrator rights asked.
; PRODUCT, PUBLISHER, VERSION, APP_ID, OUTFILE and the file lists come from the build (the target
; `installer`), which passes their file as DEFINITIONS.
; A 64-bit installer for a 64-bit program: it also runs where Windows' 32-bit layer is absent.
Target amd64-unicode
!include "${DEFINITIONS}"
!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP_ID}"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
; Every file any version installed, relative to the installation folder, one a line: kept with the
; installation and merged on each update, so that the uninstaller also removes what an earlier
; version installed and this one no longer does.
!define FILE_LIST "installed-files.txt"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
; An update goes where the program is, wherever it was installed (/D= chooses otherwise).
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
SetCompressor /SOLID lzma
BrandingText "${PRODUCT} ${VERSION}"
; A file that cannot be written stops the installation (Retry or Cancel) instead of leaving the
; old one among the new.
AllowSkipFiles off
; Drawn at the system's scale, not stretched by Windows; Windows 10 and 11.
ManifestDPIAware true
ManifestSupportedOS Win10

!define MUI_ICON "${__FILEDIR__}\..\..\assets\icons\icons-chispin\icon.ico"
!define MUI_UNICON "${__FILEDIR__}\..\..\assets\icons\icons-chispin\icon.ico"
!define MUI_FINISHPAGE_RUN "$INSTDIR\chispin.exe"
!define MUI_PAGE_CUSTOMFUNCTION_SHOW ShowFinishPage
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Spanish"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_SPANISH} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_SPANISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_SPANISH} "FileDescription" "Instalador de ${PRODUCT}"
VIAddVersionKey /LANG=${LANG_SPANISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SPANISH} "ProductVersion" "${VERSION}"

; Whether the installed program was running when the installer stopped it.
Var WasRunning

; Stopping the running program, for the installer and (un.) the uninstaller. Windows does not let a
; running program's file be opened for writing: that tells whether it runs, and when it is gone.
!macro StoppingFunctions un
Function ${un}ProgramRunning
  StrCpy $R0 0
  ${If} ${FileExists} "$INSTDIR\chispin.exe"
    ClearErrors
    FileOpen $R1 "$INSTDIR\chispin.exe" a
    ${If} ${Errors}
      StrCpy $R0 1
    ${Else}
      FileClose $R1
    ${EndIf}
  ${EndIf}
FunctionEnd

; Asks a running program to end ("chispin.exe --quit" waits a few seconds for it) and waits until
; its files are free, asking again a few times: a program that is still starting answers only
; once it is up. If it does not end, says so and stops ($0 holds the message), for another try or
; for good (exit code 2), never going on over files in use.
Function ${un}StopProgram
  StrCpy $WasRunning 0
  Call ${un}ProgramRunning
  ${If} $R0 == 0
    Return
  ${EndIf}
  StrCpy $WasRunning 1
  ${Do}
    DetailPrint "Cerrando ${PRODUCT}…"
    StrCpy $R2 0
    ${Do}
      IntOp $R3 $R2 % 10
      ${If} $R3 == 0
        ExecWait '"$INSTDIR\chispin.exe" --quit'
      ${EndIf}
      ; The files are let go a moment after the program ends.
      Call ${un}ProgramRunning
      ${If} $R0 == 0
        Return
      ${EndIf}
      IntOp $R2 $R2 + 1
      Sleep 250
    ${LoopUntil} $R2 >= 60
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$0" /SD IDCANCEL IDRETRY +2
    ${Break}
  ${Loop}
  DetailPrint "$0"
  SetErrorLevel 2
  Quit
FunctionEnd
!macroend
!insertmacro StoppingFunctions ""
!insertmacro StoppingFunctions "un."

; Reads line $R1 from the open file $R0 without its line end; the error flag is set at the end.
!macro ReadListLine
  FileReadUTF16LE $R0 $R1
  ${Do}
    StrCpy $R3 $R1 1 -1
    ${If} $R3 == "$\r"
    ${OrIf} $R3 == "$\n"
      StrCpy $R1 $R1 -1
    ${Else}
      ${Break}
    ${EndIf}
  ${Loop}
!macroend

; Whether $R1 is a path inside the installation folder (1 or 0 in $R2): relative, no "..", no drive.
!macro InsideInstallation
  StrCpy $R2 1
  StrCpy $R3 $R1 1
  ${If} $R1 == ""
  ${OrIf} $R3 == "\"
  ${OrIf} $R3 == "/"
    StrCpy $R2 0
  ${EndIf}
  StrLen $R4 $R1
  StrCpy $R5 0
  ${DoWhile} $R5 < $R4
    StrCpy $R3 $R1 2 $R5
    StrCpy $R6 $R1 1 $R5
    ${If} $R3 == ".."
    ${OrIf} $R6 == ":"
      StrCpy $R2 0
    ${EndIf}
    IntOp $R5 $R5 + 1
  ${Loop}
!macroend

Function IsShippedFile
  !insertmacro IsShippedFile
FunctionEnd

; The list of installed files becomes this version's files and those of the earlier list that are
; not among them.
Function MergeFileList
  FileOpen $R0 "$INSTDIR\${FILE_LIST}.new" w
  FileWriteUTF16LE /BOM $R0 ""
  !insertmacro WriteFileList
  StrCpy $R7 $R0
  ClearErrors
  FileOpen $R0 "$INSTDIR\${FILE_LIST}" r
  ${IfNot} ${Errors}
    ${Do}
      ClearErrors
      !insertmacro ReadListLine
      ${If} ${Errors}
        ${Break}
      ${EndIf}
      !insertmacro InsideInstallation
      ${If} $R2 == 1
        Call IsShippedFile
        ${If} $R2 == 0
          FileWriteUTF16LE $R7 "$R1$\r$\n"
        ${EndIf}
      ${EndIf}
    ${Loop}
    FileClose $R0
  ${EndIf}
  FileClose $R7
  Delete "$INSTDIR\${FILE_LIST}"
  Rename "$INSTDIR\${FILE_LIST}.new" "$INSTDIR\${FILE_LIST}"
FunctionEnd

; The program was started again after the update: the finish page does not offer to start it.
Function ShowFinishPage
  ${If} $WasRunning == 1
    ${NSD_Uncheck} $mui.FinishPage.Run
    ShowWindow $mui.FinishPage.Run ${SW_HIDE}
  ${EndIf}
FunctionEnd

Section
  SetShellVarContext current
  StrCpy $0 "${PRODUCT} está abierto y no se ha cerrado. Ciérralo con $\"Salir$\" en su menú y pulsa Reintentar para actualizarlo."
  Call StopProgram
  !insertmacro InstallFiles
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  Call MergeFileList
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\chispin.exe"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\chispin.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $1 $2 $3
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $1

  ${If} $WasRunning == 1
    Exec '"$INSTDIR\chispin.exe"'
  ${EndIf}
SectionEnd

; Takes away the program, its shortcut, its start with Windows and its registration: every file
; of the kept list (earlier versions' too), then this version's own should the list be gone, and
; the folders they leave empty. The user's data (database, settings, voice cache, credentials)
; stays where the program keeps it.
Section "Uninstall"
  SetShellVarContext current
  StrCpy $0 "${PRODUCT} está abierto y no se ha cerrado. Ciérralo con $\"Salir$\" en su menú y pulsa Reintentar para desinstalarlo."
  Call un.StopProgram
  ClearErrors
  FileOpen $R0 "$INSTDIR\${FILE_LIST}" r
  ${IfNot} ${Errors}
    ${Do}
      ClearErrors
      !insertmacro ReadListLine
      ${If} ${Errors}
        ${Break}
      ${EndIf}
      !insertmacro InsideInstallation
      ${If} $R2 == 1
        Delete "$INSTDIR\$R1"
      ${EndIf}
    ${Loop}
    ; Each file's folders, from its own outwards: the last file of a folder takes it along.
    FileSeek $R0 0
    ${Do}
      ClearErrors
      !insertmacro ReadListLine
      ${If} ${Errors}
        ${Break}
      ${EndIf}
      !insertmacro InsideInstallation
      ${If} $R2 == 1
        ${GetParent} "$R1" $R1
        ${DoWhile} $R1 != ""
          RMDir "$INSTDIR\$R1"
          ${GetParent} "$R1" $R1
        ${Loop}
      ${EndIf}
    ${Loop}
    FileClose $R0
  ${EndIf}
  !insertmacro RemoveFiles
  Delete "$INSTDIR\${FILE_LIST}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  DeleteRegValue HKCU "${RUN_KEY}" "${APP_ID}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
