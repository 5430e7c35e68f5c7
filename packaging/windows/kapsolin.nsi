; The setup of the installed Windows program: per user, without administrator rights, in German.
; scripts/package-windows builds it with makensis from the installed form's program folder:
;   VERSION      the program's version, four numbers
;   AUSGABE      the setup program to write
;   DATEIEN      SetOutPath/File lines for every file of the program folder
;   ENTFERNEN    an Entfernen line for each of the same files, the programs (*.exe) first
;   ORDNER_ENTFERNEN  RMDir lines for its folders, deepest first
;   GROESSE_KB   the program folder's size, for the "Apps" list
;   SYMBOL       the program's icon (.ico)
; Options of the setup besides NSIS's own (/S silent, /D=folder, given last):
;   /ANMELDUNG=ja|nein   the check at login on or off; without it a first install turns it on and
;                        a later one keeps what the user chose before.
;   /AELTER=ja|nein      whether this version may replace a newer one installed; without it the
;                        setup asks, and refuses in silent mode.
; A refused or failed setup or uninstall ends with status 2, as NSIS ends one its script aborts.

; The programs are 64-bit only; a 64-bit setup also runs where Windows has no 32-bit layer.
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include Sections.nsh
!include WordFunc.nsh

!define DEINSTALLATION "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kapsolin"
!define ANMELDUNG "Software\Microsoft\Windows\CurrentVersion\Run"
; The name regedit shows; the Task Manager names the entry by the starter's description.
!define ANMELDUNG_WERT "Kapsolin"
!define DEINSTALLIERER "Deinstallieren.exe"
; The window holds this lock while it is open (the installed form's list is in the roaming
; profile; a portable copy elsewhere has its own).
!define SPERRE "$APPDATA\Kapsolin\Kapsolin.ini.lock"
; Held by the setup or the uninstaller that runs, for the user's session, so that a second one
; started meanwhile (a double click too many) ends before it changes anything.
!define EINRICHTUNG_LAEUFT "Local\Kapsolin-Einrichtung"

Name "Kapsolin"
OutFile "${AUSGABE}"
; Per user, where Windows puts programs installed without administrator rights; an update goes
; where the first install went.
InstallDir "$LOCALAPPDATA\Programs\Kapsolin"
InstallDirRegKey HKCU "${DEINSTALLATION}" "InstallLocation"
BrandingText "Kapsolin ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}"
VIFileVersion "${VERSION}"

!define MUI_ICON "${SYMBOL}"
!define MUI_UNICON "${SYMBOL}"
; The first and last pages show the program's icon instead of NSIS's picture. seitenbild.bmp was
; made once from packaging/kapsolin.svg, in the 164x314 pixels and the BMP form these pages take:
;   rsvg-convert -w 128 -h 128 packaging/kapsolin.svg -o symbol.png
;   convert -size 164x314 xc:white symbol.png -gravity north -geometry +0+48 -composite \
;       -type TrueColor BMP3:packaging/windows/seitenbild.bmp
!define MUI_WELCOMEFINISHPAGE_BITMAP "${__FILEDIR__}/seitenbild.bmp"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${__FILEDIR__}/seitenbild.bmp"
!define MUI_ABORTWARNING
; The description below the list leaves the list room for "Vorratsprüfung bei der Anmeldung".
!define MUI_COMPONENTSPAGE_SMALLDESC
; NSIS writes the size with a decimal point whatever the language ("25.4MB"); the components page
; shows it in German instead (KomponentenZeigen).
SpaceTexts none

!define MUI_WELCOMEPAGE_TEXT "Dieser Assistent installiert Kapsolin ${VERSION} für Sie allein, \
ohne Administratorrechte, in Ihr Benutzerprofil.$\r$\n$\r$\nIhre Liste der Medikamente liegt \
dann in$\r$\n$APPDATA\Kapsolin\Kapsolin.ini.$\r$\n$\r$\nEine Liste aus der Zip-Fassung übernehmen \
Sie, indem Sie deren Kapsolin.ini vor dem ersten Start in diesen Ordner kopieren.$\r$\n$\r$\n\
$_CLICK"
!insertmacro MUI_PAGE_WELCOME
!define MUI_PAGE_CUSTOMFUNCTION_SHOW KomponentenZeigen
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\Kapsolin.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Kapsolin jetzt starten"
!insertmacro MUI_PAGE_FINISH

!define MUI_UNCONFIRMPAGE_TEXT_TOP "Kapsolin wird aus dem folgenden Ordner entfernt. Ihre Liste \
der Medikamente ($APPDATA\Kapsolin\Kapsolin.ini) bleibt erhalten."
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!define MUI_FINISHPAGE_TITLE "Kapsolin ist entfernt"
!define MUI_FINISHPAGE_TEXT "Kapsolin, sein Eintrag im Startmenü und die Vorratsprüfung bei der \
Anmeldung sind entfernt.$\r$\n$\r$\nIhre Liste der Medikamente ist NICHT gelöscht. Sie bleibt \
in$\r$\n$APPDATA\Kapsolin\Kapsolin.ini$\r$\nund gilt wieder, wenn Sie Kapsolin erneut \
installieren. Brauchen Sie sie nicht mehr, löschen Sie diesen Ordner selbst:$\r$\n\
$APPDATA\Kapsolin"
!insertmacro MUI_UNPAGE_FINISH

!insertmacro MUI_LANGUAGE "German"

VIAddVersionKey /LANG=${LANG_GERMAN} "ProductName" "Kapsolin"
VIAddVersionKey /LANG=${LANG_GERMAN} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_GERMAN} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_GERMAN} "FileDescription" "Kapsolin ${VERSION} installieren"
VIAddVersionKey /LANG=${LANG_GERMAN} "CompanyName" "Kapsolin"
VIAddVersionKey /LANG=${LANG_GERMAN} "LegalCopyright" "2025 Kapsolin"

; One setup or uninstall at a time: a second one says so and ends before it changes anything. The
; mutex stays held until this process ends. Access denied means one of another rank holds it.
!macro NurEineEinrichtung
    System::Call 'kernel32::CreateMutexW(p 0, i 0, w "${EINRICHTUNG_LAEUFT}") p .r0 ?e'
    Pop $1
    ${If} $1 = 183 ; ERROR_ALREADY_EXISTS
    ${OrIf} $1 = 5 ; ERROR_ACCESS_DENIED
        MessageBox MB_OK|MB_ICONEXCLAMATION "Kapsolin wird gerade installiert oder entfernt.$\r$\n\
$\r$\nWarten Sie, bis das laufende Setup oder die Deinstallation fertig ist. Dieses Fenster \
ändert nichts und schließt sich jetzt." /SD IDOK
        Abort
    ${EndIf}
!macroend

; While a window is open its lock file is held open without delete sharing, so deleting it fails.
; A lock left by a crash or a power cut is deleted, as the next start of Kapsolin would ignore it:
; it never blocks an install. Checked when the setup or uninstaller starts, and again right before
; it changes files, as a window may have been started while its pages were shown.
!macro KapsolinGeschlossen
    nochmal:
    Delete "${SPERRE}"
    ${If} ${FileExists} "${SPERRE}"
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Kapsolin ist geöffnet.$\r$\n$\r$\nBitte \
beenden Sie Kapsolin und wählen Sie dann „Wiederholen“." /SD IDCANCEL IDRETRY nochmal
        Abort "Kapsolin ist geöffnet: nichts wurde geändert."
    ${EndIf}
!macroend

Section "Kapsolin" ABSCHNITT_PROGRAMM
    SectionIn RO
    !insertmacro KapsolinGeschlossen
    !include "${DATEIEN}"
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\${DEINSTALLIERER}"

    ; Straight in the user's Start menu, without a folder, as Windows 10 and 11 list programs.
    CreateShortcut "$SMPROGRAMS\Kapsolin.lnk" "$INSTDIR\Kapsolin.exe" "" \
        "$INSTDIR\Kapsolin.exe" 0 SW_SHOWNORMAL "" "Wie lange komme ich mit meinen Kapsolin aus?"

    WriteRegStr HKCU "${DEINSTALLATION}" "DisplayName" "Kapsolin"
    WriteRegStr HKCU "${DEINSTALLATION}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${DEINSTALLATION}" "Publisher" "Kapsolin"
    WriteRegStr HKCU "${DEINSTALLATION}" "DisplayIcon" "$INSTDIR\Kapsolin.exe,0"
    WriteRegStr HKCU "${DEINSTALLATION}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${DEINSTALLATION}" "UninstallString" '"$INSTDIR\${DEINSTALLIERER}"'
    WriteRegStr HKCU "${DEINSTALLATION}" "QuietUninstallString" '"$INSTDIR\${DEINSTALLIERER}" /S'
    WriteRegDWORD HKCU "${DEINSTALLATION}" "EstimatedSize" ${GROESSE_KB}
    WriteRegDWORD HKCU "${DEINSTALLATION}" "NoModify" 1
    WriteRegDWORD HKCU "${DEINSTALLATION}" "NoRepair" 1
SectionEnd

Section "Vorratsprüfung bei der Anmeldung" ABSCHNITT_ANMELDUNG
    WriteRegStr HKCU "${ANMELDUNG}" "${ANMELDUNG_WERT}" '"$INSTDIR\kapsolin-pruefen-anmeldung.exe"'
SectionEnd

; Unticked in a repeated install, the check at login goes.
Section "-Anmeldung abgewählt"
    ${IfNot} ${SectionIsSelected} ${ABSCHNITT_ANMELDUNG}
        DeleteRegValue HKCU "${ANMELDUNG}" "${ANMELDUNG_WERT}"
    ${EndIf}
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
    !insertmacro MUI_DESCRIPTION_TEXT ${ABSCHNITT_PROGRAMM} "Das Programm und sein Eintrag im \
Startmenü."
    !insertmacro MUI_DESCRIPTION_TEXT ${ABSCHNITT_ANMELDUNG} "Prüft bei jeder Anmeldung an \
Windows den Vorrat und meldet, wenn ein Medikament bald zu Ende geht."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

; The space the program takes, in MB with one decimal and a decimal comma, where NSIS would put
; its own text with a point. The check at login takes no space, so the figure never changes.
Function KomponentenZeigen
    SectionGetSize ${ABSCHNITT_PROGRAMM} $0
    IntOp $0 $0 * 10
    IntOp $0 $0 + 512
    IntOp $0 $0 / 1024
    IntOp $1 $0 / 10
    IntOp $2 $0 % 10
    SendMessage $mui.ComponentsPage.SpaceRequired ${WM_SETTEXT} 0 \
        "STR:Benötigter Speicher: $1,$2 MB"
FunctionEnd

; OPTION VARIABLE: the value of /OPTION=ja|nein in the command line, or nothing without it; any
; other value ends the setup with a box.
!macro JaNeinOption OPTION ZIEL
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/${OPTION}=" ${ZIEL}
    ${If} ${Errors}
        StrCpy ${ZIEL} ""
    ${ElseIf} ${ZIEL} != "ja"
    ${AndIf} ${ZIEL} != "nein"
        MessageBox MB_OK|MB_ICONSTOP "/${OPTION}= erwartet ja oder nein, nicht „${ZIEL}“." /SD IDOK
        Abort
    ${EndIf}
!macroend

Function .onInit
    !insertmacro NurEineEinrichtung
    !insertmacro JaNeinOption ANMELDUNG $R0
    !insertmacro JaNeinOption AELTER $R1
    !insertmacro KapsolinGeschlossen

    ; Going back to an older version is a choice, never a side effect of an old setup started by
    ; mistake: asked, default no; refused in silent mode unless /AELTER=ja.
    ReadRegStr $0 HKCU "${DEINSTALLATION}" "DisplayVersion"
    ${If} $0 != ""
    ${AndIf} $R1 != "ja"
        ${VersionCompare} $0 "${VERSION}" $1
        ${If} $1 == 1
            MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 "Installiert ist Kapsolin $0, eine \
neuere Version als diese (${VERSION}).$\r$\n$\r$\nWollen Sie wirklich zur älteren Version \
${VERSION} zurückkehren? Ihre Liste bleibt in jedem Fall erhalten." /SD IDNO IDYES aelter_gewollt
            Abort
            aelter_gewollt:
        ${EndIf}
    ${EndIf}

    ; A repeated install keeps the user's earlier choice of the check at login.
    ReadRegStr $1 HKCU "${ANMELDUNG}" "${ANMELDUNG_WERT}"
    ${If} $0 != ""
    ${AndIf} $1 == ""
        !insertmacro UnselectSection ${ABSCHNITT_ANMELDUNG}
    ${EndIf}
    ${If} $R0 == "ja"
        !insertmacro SelectSection ${ABSCHNITT_ANMELDUNG}
    ${ElseIf} $R0 == "nein"
        !insertmacro UnselectSection ${ABSCHNITT_ANMELDUNG}
    ${EndIf}
FunctionEnd

Function un.onInit
    !insertmacro NurEineEinrichtung
    !insertmacro KapsolinGeschlossen
FunctionEnd

; FILE (in $INSTDIR): deleted unless a file before it could not be; the first that could not is
; then in $R9, named within the program folder.
!macro Entfernen DATEI
    ${If} $R9 == ""
        ClearErrors
        Delete "${DATEI}"
        ${If} ${Errors}
            StrLen $R8 "$INSTDIR\"
            StrCpy $R9 "${DATEI}" "" $R8
        ${EndIf}
    ${EndIf}
!macroend

; Only what the setup put there goes; the list in the profile stays. The programs go first: one
; still running (a window started after the last check) cannot be deleted, and then nothing else
; is. While a file is left, the Start-menu entry, the check at login, the "Apps" entry and the
; uninstaller stay, so that the uninstall can be run again, and it ends as failed.
Section "Uninstall"
    !insertmacro KapsolinGeschlossen
    StrCpy $R9 ""
    !include "${ENTFERNEN}"
    ${If} $R9 != ""
        MessageBox MB_OK|MB_ICONSTOP "Kapsolin ist nicht entfernt: $R9 wird noch benutzt.$\r$\n\
$\r$\nBeenden Sie Kapsolin und starten Sie die Deinstallation noch einmal." /SD IDOK
        Abort "Kapsolin ist nicht entfernt: $R9 wird noch benutzt."
    ${EndIf}
    !include "${ORDNER_ENTFERNEN}"
    DeleteRegValue HKCU "${ANMELDUNG}" "${ANMELDUNG_WERT}"
    Delete "$SMPROGRAMS\Kapsolin.lnk"
    DeleteRegKey HKCU "${DEINSTALLATION}"
    Delete "$INSTDIR\${DEINSTALLIERER}"
    RMDir "$INSTDIR"
    DetailPrint "Ihre Liste bleibt erhalten: $APPDATA\Kapsolin\Kapsolin.ini"
SectionEnd
