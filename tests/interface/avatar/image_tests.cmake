# The avatar's image work: cutting characters out of pictures and drawing sheets from them.
chispin_add_test(avatar_image_test
    SOURCES avatar_sheet_test.cpp cut_out_character_test.cpp cut_out_steps_test.cpp
        decoding_room_test.cpp picture_reader_test.cpp test_pictures.cpp
    LIBS chispin_interface chispin_test_support)
