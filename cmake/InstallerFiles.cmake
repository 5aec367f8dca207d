# Writes the installer's definitions from an installed program's folder: what it installs and, in
# reverse, what its uninstaller removes, so that the uninstaller deletes only the files it put
# there (never a folder's whole contents, wherever the user pointed the installation).
# Usage: cmake -DSTAGE=… -DOUTPUT=….nsh -DPRODUCT=… -DVERSION=… -DAPP_ID=… -DINSTALLER=…
#              -P InstallerFiles.cmake
cmake_minimum_required(VERSION 3.25)
foreach(var STAGE OUTPUT PRODUCT VERSION APP_ID INSTALLER)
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
endforeach()
# Deepest first: a folder is removed only once it is empty.
list(SORT folders)
list(REVERSE folders)
foreach(folder IN LISTS folders)
    string(REPLACE "/" "\\" windows_folder "${folder}")
    string(APPEND remove_lines "  RMDir \"$INSTDIR\\${windows_folder}\"\n")
endforeach()

file(WRITE "${OUTPUT}" "!define PRODUCT \"${PRODUCT}\"
!define VERSION \"${VERSION}\"
!define APP_ID \"${APP_ID}\"
!define OUTFILE \"${INSTALLER}\"
!macro InstallFiles
${install_lines}!macroend
!macro RemoveFiles
${remove_lines}!macroend
")
