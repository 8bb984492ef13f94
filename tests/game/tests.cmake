# The level designer's track rules (tools/leveldesign, Python) over the level tables as they stand:
# the designer reads its limits from the header the C++ track test uses, and this keeps its checks
# passing on the same tables, so that a design it accepts is one the game accepts.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME LevelDesign.rulesPassEveryLevelsTables
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/leveldesign/design.py --check)
  set_tests_properties(LevelDesign.rulesPassEveryLevelsTables PROPERTIES TIMEOUT 300)
  # The designer's flowing shapes meet the rules, and its pick by play keeps the closest design.
  add_test(NAME LevelDesign.shapesAndPickByPlay
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/track/level_shapes_test.py)
  set_tests_properties(LevelDesign.shapesAndPickByPlay PROPERTIES TIMEOUT 300)
else()
  add_test(NAME LevelDesign.rulesPassEveryLevelsTables
           COMMAND ${CMAKE_COMMAND} -E echo "python3 is missing: the level designer's rule check is skipped")
  set_tests_properties(LevelDesign.rulesPassEveryLevelsTables PROPERTIES SKIP_REGULAR_EXPRESSION "is skipped")
  add_test(NAME LevelDesign.shapesAndPickByPlay
           COMMAND ${CMAKE_COMMAND} -E echo "python3 is missing: the level designer's shape test is skipped")
  set_tests_properties(LevelDesign.shapesAndPickByPlay PROPERTIES SKIP_REGULAR_EXPRESSION "is skipped")
endif()
