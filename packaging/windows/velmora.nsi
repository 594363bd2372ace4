# SPDX-License-Identifier: MIT
# The Windows installer of Velmora (NSIS, 64 bits, in French). makensis gets from the build:
#   VERSION  the version (x.y.z)            OUTFILE  the installer to write
#   CLI      velmora-cli.exe                README   the README
#   WINDOW   velmora.exe, or empty when the build has no window
# It installs under Program Files\Velmora, adds the Start menu shortcut "Velmora" (to the window)
# and the entry of "Applications et fonctionnalités", and writes an uninstaller that removes all
# of it. /S installs (and uninstalls) silently. Neither changes anything while Velmora runs.
Target amd64-unicode
Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!include "MUI2.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Velmora"
!if "${WINDOW}" != ""
  !define MAIN_PROGRAM "velmora.exe"
!else
  !define MAIN_PROGRAM "velmora-cli.exe"
!endif

Name "Velmora"
Caption "Installation de Velmora ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Velmora"
BrandingText "Velmora ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1036 "ProductName" "Velmora"
VIAddVersionKey /LANG=1036 "FileDescription" "Installation de Velmora"
VIAddVersionKey /LANG=1036 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1036 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1036 "LegalCopyright" "Licence MIT"

!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!if "${WINDOW}" != ""
  !define MUI_FINISHPAGE_RUN "$INSTDIR\velmora.exe"
  !define MUI_FINISHPAGE_RUN_TEXT "Lancer Velmora"
!endif
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "French"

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
  SetShellVarContext all
  !insertmacro VELMORA_CLOSED
  SetOutPath "$INSTDIR"
  File "/oname=velmora-cli.exe" "${CLI}"
!if "${WINDOW}" != ""
  File "/oname=velmora.exe" "${WINDOW}"
  CreateShortcut "$SMPROGRAMS\Velmora.lnk" "$INSTDIR\velmora.exe"
!endif
  File "/oname=README.md" "${README}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Velmora"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${MAIN_PROGRAM},0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Velmora"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  SectionGetSize 0 $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  !insertmacro VELMORA_CLOSED
  Delete "$SMPROGRAMS\Velmora.lnk"
  Delete "$INSTDIR\velmora.exe"
  Delete "$INSTDIR\velmora-cli.exe"
  Delete "$INSTDIR\README.md"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
