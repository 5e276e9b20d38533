# Files of the report engine laid into the program folder: "emptyvar.rtf",
# the body every new template variant starts from.
file(GLOB VESTORA_REPORT_RESOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/reports/*)
set(_report_outputs)
foreach(src ${VESTORA_REPORT_RESOURCES})
  get_filename_component(fname ${src} NAME)
  set(dst ${VESTORA_PROGRAM_DIR}/${fname})
  add_custom_command(OUTPUT ${dst}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VESTORA_PROGRAM_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${src} ${dst}
    DEPENDS ${src}
    COMMENT "Laying ${fname} into the program folder"
    VERBATIM)
  list(APPEND _report_outputs ${dst})
endforeach()
add_custom_target(report_resources ALL DEPENDS ${_report_outputs})
set_target_properties(report_resources PROPERTIES VESTORA_OUTPUTS "${_report_outputs}")

function(vestora_report_dependencies)
  if(TARGET Vestora)
    add_dependencies(Vestora report_resources)
  endif()
  if(TARGET test_kalix_richtext)
    vestora_needs(test_kalix_richtext report_resources)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL vestora_report_dependencies)
