# The bank edition's report templates ("QZ Odhad", "QZ Quorvia", "QZ Protokol",
# "Vecna", "QZ Porovnávací metoda") filled from bank estimates made by the
# real bank model, with the shipped system profile of the program folder.
vestora_tests(bank/report bank_model DEPS kalix_richtext platform_imaging)
if(TARGET test_bank_report)
  vestora_link_whole(test_bank_report reports methods model)
  target_sources(test_bank_report PRIVATE
    ${PROJECT_SOURCE_DIR}/tests/bank/model/QZTestSupport.cpp
    ${PROJECT_SOURCE_DIR}/reports/tool/TemplateSource.cpp)
  target_compile_definitions(test_bank_report PRIVATE
    VESTORA_TEMPLATE_SOURCE_DIR="${PROJECT_SOURCE_DIR}/resources/templates")
  vestora_needs(test_bank_report report_templates lexikon_db codebooks)
endif()

# The bank report reached from the main window, with every module of the
# program linked as in the program itself. The walks of every stored
# estimate (a test each) run in two entries of their own, the viewing and
# derived items' walks of every document in two more, the outputs' and
# imports' walks in one, the table of the commands that wait against the
# ways of closing in two, the same input through the window system in
# three and where the keys go after a command in two: side by side, each
# well under a minute.
vestora_tests(bank/walk shell PARTS
              estimates "Stored/StoredEstimateWalk.*" 2
              viewing "ViewingWalk.*:DerivedItemsWalk.*" 2
              outputs "ProtocolOutputs.*:ImportWalk.*:ApartmentBuildingWalk.*:DeedVerificationSequence.*:EFilingWalk.*" 1
              closes "*CommandWaitCloses*" 2
              x "*XInputDuringCommands*" 3
              xfocus "*XFocusAfter*" 2)
# The input given while a command waits, and where the keys go after a
# command's boxes and a dialog, through the window system: side by side,
# each on a desktop of its own.
vestora_x_session(test_bank_walk_x_1 test_bank_walk_x_2 test_bank_walk_x_3 test_bank_walk_xfocus_1
                  test_bank_walk_xfocus_2)
if(TARGET test_bank_walk)
  vestora_link_whole(test_bank_walk kalix_core model methods bank_model kalix_controls kalix_lists kalix_richtext
                     reports frames_land frames_buildings tools photo bank_pages)
  target_link_libraries(test_bank_walk PRIVATE platform_vcl platform_win)
  # The bank's schema documents written from the schema the exporter walks.
  target_sources(test_bank_walk PRIVATE ${PROJECT_SOURCE_DIR}/tests/bank/model/test_qz_schema_support.cpp)
  vestora_needs(test_bank_walk report_templates lexikon_db codebooks)
endif()
