# The shell around the mascot, one folder per room.
include(${CMAKE_CURRENT_LIST_DIR}/core/sources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/kit/sources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/bubbles/sources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/panels/sources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/settings/sources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/avatar_editor/sources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/stage/sources.cmake)
