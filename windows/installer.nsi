; The Windows installer: the program and its texts in the player's own programs folder,
; a Start menu entry, and an uninstaller that takes all of it away again, the entry in
; Settings' list of apps included. Installs for the player alone, so it asks for no
; administrator. /S installs (and the uninstaller uninstalls) without a window.
;   makensis -DVERSION=.. -DPROGRAM=dunmarrow.exe -DCONSOLE_PROGRAM=dunmarrow.com -DICON=dunmarrow.ico -DTEXTS=dir -DOUTFILE=setup.exe installer.nsi
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!include "MUI2.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Dunmarrow"

Name "Dunmarrow"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Dunmarrow"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel user
ManifestDPIAware true
BrandingText "Dunmarrow ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Dunmarrow"
VIAddVersionKey "FileDescription" "Dunmarrow ${VERSION} Setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "See LICENSE.txt"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\dunmarrow.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Play Dunmarrow now"
!insertmacro MUI_PAGE_LICENSE "${TEXTS}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section "Dunmarrow"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "${PROGRAM}"
  File "${CONSOLE_PROGRAM}"
  File "${TEXTS}\README.txt"
  File "${TEXTS}\LICENSE.txt"
  File "${TEXTS}\FONT-LICENSE.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortCut "$SMPROGRAMS\Dunmarrow.lnk" "$INSTDIR\dunmarrow.exe" "" "$INSTDIR\dunmarrow.exe" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Dunmarrow"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Dunmarrow"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\dunmarrow.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\Dunmarrow.lnk"
  Delete "$INSTDIR\dunmarrow.exe"
  Delete "$INSTDIR\dunmarrow.com"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\FONT-LICENSE.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
