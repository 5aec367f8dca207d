# Messages and voice output: the catalogue, the choice and filling of a line, the text spoken,
# and speech through the cloud voice with the system voice behind it.
find_package(Qt6 6.4 REQUIRED COMPONENTS Multimedia)
# CMake's own ICU search, which finds it the same way in Debian, vcpkg, MSYS2 and the cross build.
find_package(ICU REQUIRED COMPONENTS uc)
target_link_libraries(chispin_logic PRIVATE Qt6::Multimedia ICU::uc $<LINK_ONLY:chispin_platform>)
# Qt's speech engine stands behind the platform's direct speech. Windows speaks through SAPI
# directly, and a Qt built for it may come without the speech module.
if(WIN32)
    find_package(Qt6 6.4 QUIET COMPONENTS TextToSpeech)
else()
    find_package(Qt6 6.4 REQUIRED COMPONENTS TextToSpeech)
endif()
if(TARGET Qt6::TextToSpeech)
    target_link_libraries(chispin_logic PRIVATE Qt6::TextToSpeech)
    target_sources(chispin_logic PRIVATE
        ${CMAKE_CURRENT_LIST_DIR}/engine_voice_qt.cpp
        ${CMAKE_CURRENT_LIST_DIR}/qt_system_voice.cpp
        ${CMAKE_CURRENT_LIST_DIR}/qt_system_voice.h)
else()
    target_sources(chispin_logic PRIVATE ${CMAKE_CURRENT_LIST_DIR}/engine_voice_none.cpp)
endif()
# Only the voices reach into the platform layer: the system voice for its direct line to the
# speech service, both to hand back the memory of an engine or a player they let go.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/system_voice_thread.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qt_clip_player.cpp PROPERTIES
    INCLUDE_DIRECTORIES ${PROJECT_SOURCE_DIR}/src/platform)
target_sources(chispin_logic PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/clip_player.h
    ${CMAKE_CURRENT_LIST_DIR}/clip_player_thread.cpp
    ${CMAKE_CURRENT_LIST_DIR}/clip_player_thread.h
    ${CMAKE_CURRENT_LIST_DIR}/engine_voice.h
    ${CMAKE_CURRENT_LIST_DIR}/evolution_voice.cpp
    ${CMAKE_CURRENT_LIST_DIR}/evolution_voice.h
    ${CMAKE_CURRENT_LIST_DIR}/fish_error_text.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fish_error_text.h
    ${CMAKE_CURRENT_LIST_DIR}/message_catalogue.cpp
    ${CMAKE_CURRENT_LIST_DIR}/message_catalogue.h
    ${CMAKE_CURRENT_LIST_DIR}/message_settings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/message_settings.h
    ${CMAKE_CURRENT_LIST_DIR}/messages.cpp
    ${CMAKE_CURRENT_LIST_DIR}/messages.h
    ${CMAKE_CURRENT_LIST_DIR}/placeholders.cpp
    ${CMAKE_CURRENT_LIST_DIR}/placeholders.h
    ${CMAKE_CURRENT_LIST_DIR}/system_voice_thread.cpp
    ${CMAKE_CURRENT_LIST_DIR}/system_voice_thread.h
    ${CMAKE_CURRENT_LIST_DIR}/qt_clip_player.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qt_clip_player.h
    ${CMAKE_CURRENT_LIST_DIR}/speech_text.cpp
    ${CMAKE_CURRENT_LIST_DIR}/speech_text.h
    ${CMAKE_CURRENT_LIST_DIR}/system_voice.h
    ${CMAKE_CURRENT_LIST_DIR}/text_cut.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_cut.h
    ${CMAKE_CURRENT_LIST_DIR}/voice.cpp
    ${CMAKE_CURRENT_LIST_DIR}/voice.h
    ${CMAKE_CURRENT_LIST_DIR}/voice_models.h
    ${CMAKE_CURRENT_LIST_DIR}/voice_output.cpp
    ${CMAKE_CURRENT_LIST_DIR}/voice_output.h
    ${CMAKE_CURRENT_LIST_DIR}/voice_settings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/voice_settings.h
    ${CMAKE_CURRENT_LIST_DIR}/warm_up_phrases.cpp
    ${CMAKE_CURRENT_LIST_DIR}/warm_up_phrases.h
)
