# Writes the installer's definitions from an installed program's folder: what it installs and, in
# reverse, what its uninstaller removes, so that the uninstaller deletes only the files it put
# there (never a folder's whole contents, wherever the user pointed the installation); and the
# same names as the lines of the list of installed files, and a test of whether a name is one of
# them, with which the installer merges that list with the one an earlier version left.
# Usage: cmake -DSTAGE=… -DOUTPUT=….nsh -DPRODUCT=… -DPUBLISHER=… -DVERSION=… -DAPP_ID=…
#              -DINSTALLER=… -P InstallerFiles.cmake
cmake_minimum_required(VERSION 3.25)
foreach(var STAGE OUTPUT PRODUCT PUBLISHER VERSION APP_ID INSTALLER)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "${var} is not set")
    endif()
endforeach()

file(GLOB_RECURSE files RELATIVE "${STAGE}" LIST_DIRECTORIES false "${STAGE}/*")
list(SORT files)
if(NOT "chispin.exe" IN_LIST files)
    message(FATAL_ERROR "${STAGE} holds no chispin.exe")
endif()

set(install_lines)
set(remove_lines)
set(list_lines)
set(shipped_lines)
set(folders)
set(current_folder "-")
foreach(file IN LISTS files)
    get_filename_component(folder "${file}" DIRECTORY)
    string(REPLACE "/" "\\" windows_file "${file}")
    string(REPLACE "/" "\\" windows_folder "${folder}")
    if(NOT folder STREQUAL current_folder)
        if(folder)
            string(APPEND install_lines "  SetOutPath \"$INSTDIR\\${windows_folder}\"\n")
        else()
            string(APPEND install_lines "  SetOutPath \"$INSTDIR\"\n")
        endif()
        set(current_folder "${folder}")
        # Every folder on the way, so that the uninstaller can take away the empty ones.
        while(folder AND NOT folder IN_LIST folders)
            list(APPEND folders "${folder}")
            get_filename_component(folder "${folder}" DIRECTORY)
        endwhile()
    endif()
    string(APPEND install_lines "  File \"${STAGE}/${file}\"\n")
    string(APPEND remove_lines "  Delete \"$INSTDIR\\${windows_file}\"\n")
    string(APPEND list_lines "  FileWriteUTF16LE $R0 \"${windows_file}$\\r$\\n\"\n")
    string(APPEND shipped_lines "  StrCmp $R1 \"${windows_file}\" shipped\n")
endforeach()
# Deepest first: a folder is removed only once it is empty.
list(SORT folders)
list(REVERSE folders)
foreach(folder IN LISTS folders)
    string(REPLACE "/" "\\" windows_folder "${folder}")
    string(APPEND remove_lines "  RMDir \"$INSTDIR\\${windows_folder}\"\n")
endforeach()

file(WRITE "${OUTPUT}" "!define PRODUCT \"${PRODUCT}\"
!define PUBLISHER \"${PUBLISHER}\"
!define VERSION \"${VERSION}\"
!define APP_ID \"${APP_ID}\"
!define OUTFILE \"${INSTALLER}\"
!macro InstallFiles
${install_lines}!macroend
!macro RemoveFiles
${remove_lines}!macroend
; Writes the names to the open file $R0, one a line.
!macro WriteFileList
${list_lines}!macroend
; Whether $R1 names one of the files (1 or 0 in $R2; NSIS compares without case, as Windows does).
; For a function of its own: its labels are the function's.
!macro IsShippedFile
  StrCpy $R2 1
${shipped_lines}  StrCpy $R2 0
  shipped:
!macroend
")
