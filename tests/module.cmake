# Unit tests of the module's own code, against recording host stand-ins.
file(GLOB MODULE_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/module/*.cpp)
add_executable(module_tests ${MODULE_TEST_SOURCES})
target_link_libraries(module_tests PRIVATE qgui_core GTest::gtest_main)
target_include_directories(module_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/module)
# The GUI library's installed data: tests load its stock skin from there.
pkg_get_variable(QGUI_CEGUI_DATA_DIR CEGUI-0 datafiles)
target_compile_definitions(module_tests PRIVATE QGUI_CEGUI_DATA_DIR="${QGUI_CEGUI_DATA_DIR}")
gtest_discover_tests(module_tests DISCOVERY_TIMEOUT 60)
