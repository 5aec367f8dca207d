# The local database: a thin SQLite wrapper on a thread of its own, the companion's schema and
# queries, and day keys.
find_package(SQLite3 REQUIRED)
target_sources(chispin_logic PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/data_trouble_texts.h
    ${CMAKE_CURRENT_LIST_DIR}/database_schema.cpp
    ${CMAKE_CURRENT_LIST_DIR}/database_thread.cpp
    ${CMAKE_CURRENT_LIST_DIR}/day_key.cpp
    ${CMAKE_CURRENT_LIST_DIR}/local_database.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sqlite_connection.cpp
)
target_link_libraries(chispin_logic PRIVATE SQLite::SQLite3)
