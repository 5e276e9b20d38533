# The report templates: the readable sources under resources/templates are
# turned by TemplateBuild into the system profile pair ("sysprof.dat",
# "sysvar.rtf") laid into the program folder.
file(GLOB VESTORA_TEMPLATE_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/templates/*.tpl)

add_executable(TemplateBuild ${PROJECT_SOURCE_DIR}/reports/tool/TemplateBuild.cpp
                             ${PROJECT_SOURCE_DIR}/reports/tool/TemplateSource.cpp)
vestora_target_flags(TemplateBuild)
target_link_libraries(TemplateBuild PRIVATE kalix_richtext platform_richedit platform_vcl platform_win)
set_target_properties(TemplateBuild PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

add_custom_command(
  OUTPUT ${VESTORA_PROGRAM_DIR}/sysprof.dat ${VESTORA_PROGRAM_DIR}/sysvar.rtf
  COMMAND TemplateBuild ${PROJECT_SOURCE_DIR}/resources/templates ${VESTORA_PROGRAM_DIR}
  DEPENDS TemplateBuild ${VESTORA_TEMPLATE_SOURCES}
  COMMENT "Building the report templates (sysprof.dat, sysvar.rtf)"
  VERBATIM)
add_custom_target(report_templates ALL
  DEPENDS ${VESTORA_PROGRAM_DIR}/sysprof.dat ${VESTORA_PROGRAM_DIR}/sysvar.rtf)
set_target_properties(report_templates PROPERTIES
  VESTORA_OUTPUTS "${VESTORA_PROGRAM_DIR}/sysprof.dat;${VESTORA_PROGRAM_DIR}/sysvar.rtf")

function(vestora_template_dependencies)
  if(TARGET Vestora)
    add_dependencies(Vestora report_templates)
  endif()
  # The source translator is tested with the report functions.
  if(TARGET test_reports)
    vestora_needs(test_reports report_templates)
    # Every statutory variant registers itself: the decree runs need them all.
    # (One option group: repeated link options would be folded into one.)
    target_link_options(test_reports PRIVATE
      "SHELL:-Wl,--whole-archive $<TARGET_FILE:methods> $<TARGET_FILE:model> -Wl,--no-whole-archive")
    target_sources(test_reports PRIVATE ${PROJECT_SOURCE_DIR}/reports/tool/TemplateSource.cpp)
    target_compile_definitions(test_reports PRIVATE
      VESTORA_TEMPLATE_SOURCE_DIR="${PROJECT_SOURCE_DIR}/resources/templates")
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL vestora_template_dependencies)
