# SPDX-License-Identifier: MIT
# The Windows installer of Velmora (NSIS, 64 bits, in French). makensis gets from the build:
#   VERSION  the version (x.y.z)            OUTFILE  the installer to write
#   CLI      velmora-cli.exe                README   the README
#   WINDOW   velmora.exe, or empty when the build has no window
#   LICENSE  LICENSE.txt                    NOTICES  NOTICES.txt
#   ICON     velmora.ico, the multi-size icon of the installer and the uninstaller
#   PICTURE  the 164 x 314 picture of the last page
# It installs for all users (under Program Files\Velmora, with administrator rights) or for the
# current user alone (under %LOCALAPPDATA%\Programs\Velmora, no administrator needed): the page
# "Choix des utilisateurs" asks an administrator, /AllUsers or /CurrentUser chooses in a silent
# install, and a user without administrator rights gets a per-user install. It adds the Start menu
# shortcut "Velmora" (to the window) and the entry of "Applications et fonctionnalités" (HKLM for
# all users, HKCU for one), and writes an uninstaller that removes all of it, in the mode of its
# install. /S installs (and uninstalls) silently. Neither changes anything while Velmora runs.
Target amd64-unicode
Unicode true
SetCompressor /SOLID lzma
ManifestDPIAware true

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_INSTDIR "Velmora"
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INIT_TEXT_ADMINREQUIRED \
  "Velmora a été installé pour tous les utilisateurs : seul un administrateur peut le désinstaller."
!define MULTIUSER_INIT_TEXT_ALLUSERSNOTPOSSIBLE \
  "Il faut les droits d'administrateur pour installer Velmora pour tous les utilisateurs."
; /AllUsers without administrator rights stops with exit code 2, as any install that changes nothing.
!define MULTIUSER_INIT_FUNCTIONQUIT VelmoraStop
!include "MultiUser.nsh"
!include "MUI2.nsh"
!include "LogicLib.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Velmora"
; The program whose icon the entry shows, and the index of its multi-size icon group.
!if "${WINDOW}" != ""
  !define MAIN_PROGRAM "velmora.exe"
  !define MAIN_ICON 1
!else
  !define MAIN_PROGRAM "velmora-cli.exe"
  !define MAIN_ICON 0
!endif

Name "Velmora"
Caption "Installation de Velmora ${VERSION}"
OutFile "${OUTFILE}"
BrandingText "Velmora ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1036 "ProductName" "Velmora"
VIAddVersionKey /LANG=1036 "FileDescription" "Installation de Velmora"
VIAddVersionKey /LANG=1036 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1036 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1036 "LegalCopyright" "Licence MIT"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${PICTURE}"
!define MUI_ABORTWARNING
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!if "${WINDOW}" != ""
  ; MUI_FINISHPAGE_RUN needs a value even when a function does the work.
  !define MUI_FINISHPAGE_RUN
  !define MUI_FINISHPAGE_RUN_FUNCTION LaunchVelmora
  !define MUI_FINISHPAGE_RUN_TEXT "Lancer Velmora"
!endif
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "French"

Function VelmoraStop
  SetErrorLevel 2
  Quit
FunctionEnd

Function .onInit
  !insertmacro MULTIUSER_INIT
FunctionEnd

; The uninstaller works in the mode of the install it belongs to: for the current user when the
; current user's entry names its folder, for all users otherwise (which needs an administrator).
Function un.onInit
  !insertmacro MULTIUSER_UNINIT
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    Call un.MultiUser.InstallMode.CurrentUser
  ${Else}
    Call un.MultiUser.InstallMode.AllUsers
    ${If} $MultiUser.InstallMode != "AllUsers"
      MessageBox MB_OK|MB_ICONSTOP "${MULTIUSER_INIT_TEXT_ADMINREQUIRED}" /SD IDOK
      SetErrorLevel 2
      Quit
    ${EndIf}
  ${EndIf}
FunctionEnd

!if "${WINDOW}" != ""
; « Lancer Velmora » starts the window as the user who is logged on, not with the installer's
; administrator rights: an elevated installer asks Explorer, which runs at the user's level.
Function LaunchVelmora
  ${If} $MultiUser.Privileges == "Admin"
  ${OrIf} $MultiUser.Privileges == "Power"
    Exec '"$WINDIR\explorer.exe" "$INSTDIR\velmora.exe"'
  ${Else}
    Exec '"$INSTDIR\velmora.exe"'
  ${EndIf}
FunctionEnd
!endif

; A program that runs cannot be replaced or removed: before anything is changed, the install and
; the uninstall ask to close Velmora (Réessayer) or stop (Annuler; silently, they stop with exit
; code 2), so that each is all or nothing. A running program's file cannot be opened for writing.
!macro VELMORA_PROGRAM_CLOSED FILE
  IfFileExists "$INSTDIR\${FILE}" 0 closed_${FILE}
  ClearErrors
  FileOpen $0 "$INSTDIR\${FILE}" a
  IfErrors running
  FileClose $0
  closed_${FILE}:
!macroend
!macro VELMORA_CLOSED
  retry:
  !insertmacro VELMORA_PROGRAM_CLOSED "velmora.exe"
  !insertmacro VELMORA_PROGRAM_CLOSED "velmora-cli.exe"
  Goto closed
  running:
  MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
    "Velmora est ouvert. Fermez-le (fenêtre et velmora-cli), puis cliquez sur Réessayer." \
    /SD IDCANCEL IDRETRY retry
  Abort "Velmora est ouvert : rien n'a été modifié."
  closed:
!macroend

Section "Velmora"
  !insertmacro VELMORA_CLOSED
  SetOutPath "$INSTDIR"
  File "/oname=velmora-cli.exe" "${CLI}"
!if "${WINDOW}" != ""
  File "/oname=velmora.exe" "${WINDOW}"
  ; The shortcut shows velmora.exe's second icon group, the multi-size icon.
  CreateShortcut "$SMPROGRAMS\Velmora.lnk" "$INSTDIR\velmora.exe" "" "$INSTDIR\velmora.exe" 1
!endif
  File "/oname=README.md" "${README}"
  File "/oname=LICENSE.txt" "${LICENSE}"
  File "/oname=NOTICES.txt" "${NOTICES}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "Velmora"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${MAIN_PROGRAM},${MAIN_ICON}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "Velmora"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  SectionGetSize 0 $0
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  !insertmacro VELMORA_CLOSED
  Delete "$SMPROGRAMS\Velmora.lnk"
  Delete "$INSTDIR\velmora.exe"
  Delete "$INSTDIR\velmora-cli.exe"
  Delete "$INSTDIR\README.md"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\NOTICES.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
