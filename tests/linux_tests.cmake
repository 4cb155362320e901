# The test programs of the Linux libraries, built natively and run as they are.

# The editor's bitmaps as packed into the library, against the committed BMPs.
add_executable(packed_artwork_test packed_artwork_test.cpp bmp_file.cpp ${R4M_PACKED_ARTWORK}
  ${CMAKE_SOURCE_DIR}/source/gui/packed_artwork.cpp)
target_include_directories(packed_artwork_test PRIVATE ${CMAKE_SOURCE_DIR}/source)
target_compile_definitions(packed_artwork_test PRIVATE R4M_RESOURCES_DIR="${CMAKE_SOURCE_DIR}/resources")
target_link_libraries(packed_artwork_test PRIVATE gtest_main)
add_test(NAME packed_artwork_test COMMAND packed_artwork_test)

# The recording host: loads the real library as a sequencer does.
add_library(r4m_testhost STATIC test_host.cpp plugin_under_test.cpp)
target_include_directories(r4m_testhost PUBLIC ${CMAKE_SOURCE_DIR}/base ${CMAKE_CURRENT_SOURCE_DIR}
  ${CMAKE_CURRENT_SOURCE_DIR}/linux)
target_link_libraries(r4m_testhost PUBLIC gtest ${CMAKE_DL_LIBS} pthread)

# The system's services: the remembered colour's file, and the rate warning's
# window (a real window under Xvfb, answered through XTest) and its line on
# standard error.
pkg_check_modules(XCB_XTEST REQUIRED IMPORTED_TARGET xcb-xtest)
add_executable(colour_file_test linux/colour_file_test.cpp)
target_include_directories(colour_file_test PRIVATE ${CMAKE_SOURCE_DIR}/source linux)
target_link_libraries(colour_file_test PRIVATE r4m_core gtest_main)
add_test(NAME colour_file_test COMMAND colour_file_test)
add_executable(rate_warning_test linux/rate_warning_test.cpp linux/x11_probe.cpp)
target_include_directories(rate_warning_test PRIVATE ${CMAKE_SOURCE_DIR}/source linux)
target_link_libraries(rate_warning_test PRIVATE r4m_core PkgConfig::XCB_XTEST gtest_main)
add_test(NAME rate_warning_test COMMAND rate_warning_test)
set_tests_properties(rate_warning_test PROPERTIES TIMEOUT 120)  # a box that never closed would hang, not fail
