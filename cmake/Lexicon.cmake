# The town lexicon: the library's own dependencies and its database, built at
# build time from the readable sources in resources/lexicon and laid into the
# program folder as "Lexikon.db".

# Texts and exceptions of the lexicon's interface are the VCL-shaped ones.
target_link_libraries(platform_lexicon PUBLIC platform_vcl)

# The generator compiles the builder's sources itself, so that the database
# does not wait for (or break with) the rest of the platform libraries.
add_executable(lexikon_build
  ${PROJECT_SOURCE_DIR}/platform/lexicon/generator/LexikonBuild.cpp
  ${PROJECT_SOURCE_DIR}/platform/lexicon/LexikonBuilder.cpp
  ${PROJECT_SOURCE_DIR}/platform/lexicon/LexikonCollation.cpp
  ${PROJECT_SOURCE_DIR}/platform/lexicon/LexikonDate.cpp
  ${PROJECT_SOURCE_DIR}/platform/lexicon/SqliteLibrary.cpp
  ${PROJECT_SOURCE_DIR}/platform/win/Codepage.cpp
  ${PROJECT_SOURCE_DIR}/platform/win/LateLibrary.cpp)
vestora_target_flags(lexikon_build)
# The builder takes the database library as the program does, loaded at its
# first use (SqliteLibrary.cpp).
target_include_directories(lexikon_build PRIVATE $<TARGET_PROPERTY:SQLite::SQLite3,INTERFACE_INCLUDE_DIRECTORIES>)
target_link_libraries(lexikon_build PRIVATE ${CMAKE_DL_LIBS})
set_target_properties(lexikon_build PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

file(GLOB VESTORA_LEXICON_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/lexicon/*.csv)
set(VESTORA_LEXICON_DB ${VESTORA_PROGRAM_DIR}/Lexikon.db)
add_custom_command(
  OUTPUT ${VESTORA_LEXICON_DB}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VESTORA_PROGRAM_DIR}
  COMMAND lexikon_build ${PROJECT_SOURCE_DIR}/resources/lexicon ${VESTORA_LEXICON_DB}
  DEPENDS lexikon_build ${VESTORA_LEXICON_SOURCES}
  COMMENT "Building the town lexicon database Lexikon.db"
  VERBATIM)
add_custom_target(lexikon_db ALL DEPENDS ${VESTORA_LEXICON_DB})
set_target_properties(lexikon_db PROPERTIES VESTORA_OUTPUTS "${VESTORA_LEXICON_DB}")

# Programs and tests that open the lexicon need the database built first; the
# targets are declared after this file, so the dependencies are added once the
# whole project is read.
function(vestora_lexicon_dependencies)
  if(TARGET Vestora)
    add_dependencies(Vestora lexikon_db)
  endif()
  foreach(t test_platform_lexicon test_model test_methods test_bank_pages)
    if(TARGET ${t})
      vestora_needs(${t} lexikon_db)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL vestora_lexicon_dependencies)
