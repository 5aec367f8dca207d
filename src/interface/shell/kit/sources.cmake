# The look every panel shares and the small widgets it is built from: painted buttons, bubble and
# panel frames, labels, layouts, and the application-wide rules for keys, wheel, focus and emoji.
target_sources(chispin_interface PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/accessible_roles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/accessible_roles.h
    ${CMAKE_CURRENT_LIST_DIR}/action_button.cpp
    ${CMAKE_CURRENT_LIST_DIR}/action_button.h
    ${CMAKE_CURRENT_LIST_DIR}/bubble_frame.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bubble_frame.h
    ${CMAKE_CURRENT_LIST_DIR}/choice_button.h
    ${CMAKE_CURRENT_LIST_DIR}/emoji_ranges.cpp
    ${CMAKE_CURRENT_LIST_DIR}/emoji_ranges.h
    ${CMAKE_CURRENT_LIST_DIR}/emoji_text_style.cpp
    ${CMAKE_CURRENT_LIST_DIR}/emoji_text_style.h
    ${CMAKE_CURRENT_LIST_DIR}/enter_presses_buttons.cpp
    ${CMAKE_CURRENT_LIST_DIR}/enter_presses_buttons.h
    ${CMAKE_CURRENT_LIST_DIR}/file_chooser.cpp
    ${CMAKE_CURRENT_LIST_DIR}/file_chooser.h
    ${CMAKE_CURRENT_LIST_DIR}/flow_layout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/flow_layout.h
    ${CMAKE_CURRENT_LIST_DIR}/fold_button.h
    ${CMAKE_CURRENT_LIST_DIR}/focus_return.cpp
    ${CMAKE_CURRENT_LIST_DIR}/focus_return.h
    ${CMAKE_CURRENT_LIST_DIR}/focused_wheel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/focused_wheel.h
    ${CMAKE_CURRENT_LIST_DIR}/form_look.cpp
    ${CMAKE_CURRENT_LIST_DIR}/form_look.h
    ${CMAKE_CURRENT_LIST_DIR}/height_grip.cpp
    ${CMAKE_CURRENT_LIST_DIR}/height_grip.h
    ${CMAKE_CURRENT_LIST_DIR}/keys_on_screen_only.cpp
    ${CMAKE_CURRENT_LIST_DIR}/keys_on_screen_only.h
    ${CMAKE_CURRENT_LIST_DIR}/look.cpp
    ${CMAKE_CURRENT_LIST_DIR}/look.h
    ${CMAKE_CURRENT_LIST_DIR}/notice_row.cpp
    ${CMAKE_CURRENT_LIST_DIR}/notice_row.h
    ${CMAKE_CURRENT_LIST_DIR}/panel_frame.cpp
    ${CMAKE_CURRENT_LIST_DIR}/panel_frame.h
    ${CMAKE_CURRENT_LIST_DIR}/panel_room.cpp
    ${CMAKE_CURRENT_LIST_DIR}/panel_room.h
    ${CMAKE_CURRENT_LIST_DIR}/progress_bar.cpp
    ${CMAKE_CURRENT_LIST_DIR}/progress_bar.h
    ${CMAKE_CURRENT_LIST_DIR}/reader_countdown.cpp
    ${CMAKE_CURRENT_LIST_DIR}/reader_countdown.h
    ${CMAKE_CURRENT_LIST_DIR}/reader_notice.cpp
    ${CMAKE_CURRENT_LIST_DIR}/reader_notice.h
    ${CMAKE_CURRENT_LIST_DIR}/retire_widget.cpp
    ${CMAKE_CURRENT_LIST_DIR}/retire_widget.h
    ${CMAKE_CURRENT_LIST_DIR}/screen_order.cpp
    ${CMAKE_CURRENT_LIST_DIR}/screen_order.h
    ${CMAKE_CURRENT_LIST_DIR}/tabular_label.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tabular_label.h
    ${CMAKE_CURRENT_LIST_DIR}/wrapped_paragraph.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wrapped_paragraph.h
)
# Only the reader notice asks the platform layer how screen readers hear of a notice.
target_link_libraries(chispin_interface PRIVATE $<LINK_ONLY:chispin_platform>)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/reader_notice.cpp PROPERTIES
    INCLUDE_DIRECTORIES ${PROJECT_SOURCE_DIR}/src/platform)
