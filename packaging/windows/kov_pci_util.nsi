; The Windows installer: the two programs under Program Files, the settings
; folder in ProgramData open to SYSTEM and Administrators only, and the
; nightly scheduled task that runs the automatic sequence as SYSTEM.
; Built by the windows build's "installer" target:
;   makensis -DVERSION=1.0 -DBINDIR=<folder of the .exe files> -DICON=<the programs' .ico>
;            -DOUTFILE=<setup.exe> kov_pci_util.nsi
; Silent install: kov_pci_util-<version>-setup.exe /S
; The uninstaller leaves the settings and the activity log in place: the
; keys in the settings are the only way to read enciphered records back.

; A 64-bit installer, like the programs it installs.
Target amd64-unicode
SetCompressor /SOLID lzma

!define PRODUCT "KOV_PCI_UTIL"
!define TASK_NAME "KOV_PCI_UTIL Nightly"
!define EVENT_SOURCE_KEY "SYSTEM\CurrentControlSet\Services\EventLog\Application\${PRODUCT}"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"

Name "KOV PCI DSS Utility ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
RequestExecutionLevel admin
; The programs' own icon, on the installer and the uninstaller too.
Icon "${ICON}"
UninstallIcon "${ICON}"
ShowInstDetails show
ShowUninstDetails show

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; The scheduled task, written as Task Scheduler XML (UTF-16LE, as schtasks
; reads it): every night at 02:30, as SYSTEM, one run at a time, started
; later when the PC was off at that time. The file stays beside the
; programs, so an administrator can register the task again with
;   schtasks /Create /F /TN "KOV_PCI_UTIL Nightly" /XML nightly-task.xml
Function WriteTaskXml
  FileOpen $0 "$INSTDIR\nightly-task.xml" w
  FileWriteWord $0 0xFEFF
  FileWriteUTF16LE $0 '<?xml version="1.0" encoding="UTF-16"?>$\r$\n'
  FileWriteUTF16LE $0 '<Task version="1.2" xmlns="http://schemas.microsoft.com/windows/2004/02/mit/task">$\r$\n'
  FileWriteUTF16LE $0 '  <RegistrationInfo>$\r$\n'
  FileWriteUTF16LE $0 '    <Description>Protects the card numbers in the POS files every night (kov_pci_util -AUTORUN).</Description>$\r$\n'
  FileWriteUTF16LE $0 '  </RegistrationInfo>$\r$\n'
  FileWriteUTF16LE $0 '  <Triggers>$\r$\n'
  FileWriteUTF16LE $0 '    <CalendarTrigger>$\r$\n'
  FileWriteUTF16LE $0 '      <StartBoundary>2000-01-01T02:30:00</StartBoundary>$\r$\n'
  FileWriteUTF16LE $0 '      <Enabled>true</Enabled>$\r$\n'
  FileWriteUTF16LE $0 '      <ScheduleByDay>$\r$\n'
  FileWriteUTF16LE $0 '        <DaysInterval>1</DaysInterval>$\r$\n'
  FileWriteUTF16LE $0 '      </ScheduleByDay>$\r$\n'
  FileWriteUTF16LE $0 '    </CalendarTrigger>$\r$\n'
  FileWriteUTF16LE $0 '  </Triggers>$\r$\n'
  FileWriteUTF16LE $0 '  <Principals>$\r$\n'
  FileWriteUTF16LE $0 '    <Principal id="System">$\r$\n'
  FileWriteUTF16LE $0 '      <UserId>S-1-5-18</UserId>$\r$\n'
  FileWriteUTF16LE $0 '      <RunLevel>HighestAvailable</RunLevel>$\r$\n'
  FileWriteUTF16LE $0 '    </Principal>$\r$\n'
  FileWriteUTF16LE $0 '  </Principals>$\r$\n'
  FileWriteUTF16LE $0 '  <Settings>$\r$\n'
  FileWriteUTF16LE $0 '    <MultipleInstancesPolicy>IgnoreNew</MultipleInstancesPolicy>$\r$\n'
  FileWriteUTF16LE $0 '    <DisallowStartIfOnBatteries>false</DisallowStartIfOnBatteries>$\r$\n'
  FileWriteUTF16LE $0 '    <StopIfGoingOnBatteries>false</StopIfGoingOnBatteries>$\r$\n'
  FileWriteUTF16LE $0 '    <StartWhenAvailable>true</StartWhenAvailable>$\r$\n'
  FileWriteUTF16LE $0 '    <ExecutionTimeLimit>PT12H</ExecutionTimeLimit>$\r$\n'
  FileWriteUTF16LE $0 '    <Enabled>true</Enabled>$\r$\n'
  FileWriteUTF16LE $0 '  </Settings>$\r$\n'
  FileWriteUTF16LE $0 '  <Actions Context="System">$\r$\n'
  FileWriteUTF16LE $0 '    <Exec>$\r$\n'
  FileWriteUTF16LE $0 '      <Command>$INSTDIR\kov_pci_util.exe</Command>$\r$\n'
  FileWriteUTF16LE $0 '      <Arguments>-AUTORUN</Arguments>$\r$\n'
  FileWriteUTF16LE $0 '    </Exec>$\r$\n'
  FileWriteUTF16LE $0 '  </Actions>$\r$\n'
  FileWriteUTF16LE $0 '</Task>$\r$\n'
  FileClose $0
FunctionEnd

Section "Install"
  SetShellVarContext all
  SetRegView 64
  InitPluginsDir

  SetOutPath "$INSTDIR"
  File "${BINDIR}\kov_pci_util.exe"
  File "${BINDIR}\kov_pci_settings.exe"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The run's summary goes to the Application event log under the source
  ; KOV_PCI_UTIL; the program's own message table gives Event Viewer its text
  ; (error, warning and information events: TypesSupported 7).
  WriteRegExpandStr HKLM "${EVENT_SOURCE_KEY}" "EventMessageFile" "$INSTDIR\kov_pci_util.exe"
  WriteRegDWORD HKLM "${EVENT_SOURCE_KEY}" "TypesSupported" 7

  ; The settings hold the key and the password hashes: only SYSTEM and
  ; Administrators may read or write them, nothing is inherited.
  CreateDirectory "$APPDATA\${PRODUCT}"
  nsExec::ExecToLog 'icacls "$APPDATA\${PRODUCT}" /inheritance:r /grant:r *S-1-5-18:(OI)(CI)F *S-1-5-32-544:(OI)(CI)F'
  Pop $0
  StrCmp $0 "0" +3
    DetailPrint "Could not restrict the access to $APPDATA\${PRODUCT} (icacls status $0)."
    Abort "The settings folder could not be made private; nothing was scheduled."

  Call WriteTaskXml
  nsExec::ExecToLog 'schtasks /Create /F /TN "${TASK_NAME}" /XML "$INSTDIR\nightly-task.xml"'
  Pop $0
  StrCmp $0 "0" +3
    DetailPrint "Could not register the scheduled task ${TASK_NAME} (schtasks status $0)."
    Abort "The nightly task could not be scheduled."

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "KOV PCI DSS Utility"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kov_pci_util.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  SetRegView 64
  nsExec::ExecToLog 'schtasks /Delete /F /TN "${TASK_NAME}"'
  Pop $0
  Delete "$INSTDIR\kov_pci_util.exe"
  Delete "$INSTDIR\kov_pci_settings.exe"
  Delete "$INSTDIR\nightly-task.xml"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${EVENT_SOURCE_KEY}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
