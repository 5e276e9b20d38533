# The bank's code books: the readable tables in resources/CodeBooks are turned
# into the code-book files of the program folder's "CodeBooks" by the
# codebook_tool (which also turns a file back into a table).
add_executable(codebook_tool ${PROJECT_SOURCE_DIR}/bank/model/tool/CodeBookTool.cpp)
vestora_target_flags(codebook_tool)
target_link_libraries(codebook_tool PRIVATE bank_model)
set_target_properties(codebook_tool PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

file(GLOB VESTORA_CODEBOOK_TABLES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/CodeBooks/BC_*.txt)
set(VESTORA_CODEBOOK_DIR ${VESTORA_PROGRAM_DIR}/CodeBooks)
set(VESTORA_CODEBOOK_FILES)
foreach(table ${VESTORA_CODEBOOK_TABLES})
  get_filename_component(name ${table} NAME_WE)
  list(APPEND VESTORA_CODEBOOK_FILES ${VESTORA_CODEBOOK_DIR}/${name}.dat)
endforeach()
add_custom_command(
  OUTPUT ${VESTORA_CODEBOOK_FILES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VESTORA_CODEBOOK_DIR}
  COMMAND codebook_tool build ${PROJECT_SOURCE_DIR}/resources/CodeBooks ${VESTORA_CODEBOOK_DIR}
  DEPENDS codebook_tool ${VESTORA_CODEBOOK_TABLES}
  COMMENT "Building the code books"
  VERBATIM)
add_custom_target(codebooks ALL DEPENDS ${VESTORA_CODEBOOK_FILES})
set_target_properties(codebooks PROPERTIES VESTORA_OUTPUTS "${VESTORA_CODEBOOK_FILES}")

# The program and the tests of the bank's model read the built files.
function(vestora_codebook_dependencies)
  if(TARGET Vestora)
    add_dependencies(Vestora codebooks)
  endif()
  # The bank model's tests open estimate reviews, which need the town lexicon.
  if(TARGET test_bank_model)
    vestora_needs(test_bank_model codebooks lexikon_db)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL vestora_codebook_dependencies)
