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
set_tests_properties(rate_warning_test PROPERTIES TIMEOUT 120  # a box that never closed would hang, not fail
  RESOURCE_LOCK x11_display)  # the pointer it clicks with is the display's one

# Debian's Ardour 7 renders through both libraries as r4m-host does, sample for
# sample (about 30 s), with the native r4m-host built beside them.
add_test(NAME ardour_render_test COMMAND ${CMAKE_SOURCE_DIR}/tests/ardour_render_test $<TARGET_FILE_DIR:r4m_plugin>)
set_tests_properties(ardour_render_test PROPERTIES SKIP_RETURN_CODE 77)

# Xft.dpi read from a resource database's text.
add_executable(xft_dpi_test linux/xft_dpi_test.cpp ${CMAKE_SOURCE_DIR}/source/gui/x11/xft_dpi.cpp)
target_include_directories(xft_dpi_test PRIVATE ${CMAKE_SOURCE_DIR}/source)
target_link_libraries(xft_dpi_test PRIVATE PkgConfig::XCB gtest_main)
add_test(NAME xft_dpi_test COMMAND xft_dpi_test)

# Pixels put on a server in requests of any length (pixmaps of its own: no lock).
add_executable(put_picture_test linux/put_picture_test.cpp ${CMAKE_SOURCE_DIR}/source/gui/x11/put_picture.cpp)
target_include_directories(put_picture_test PRIVATE ${CMAKE_SOURCE_DIR}/source)
target_link_libraries(put_picture_test PRIVATE PkgConfig::XCB gtest_main)
add_test(NAME put_picture_test COMMAND put_picture_test)

# The editor on X11 for real: a host's window under Xvfb with the plug-in
# loaded as a sequencer loads it, pixels read back from the screen, real input
# through XTEST, and the desktop's Xft.dpi set and put back. Each program runs
# for both plug-ins; they share the display's pointer and settings, so one at a time.
add_library(r4m_x11_testhost STATIC expected_panel.cpp bmp_file.cpp linux/x11_editor_host.cpp
  linux/x11_probe.cpp linux/xft_dpi_setting.cpp linux/config_folder_setting.cpp)
target_include_directories(r4m_x11_testhost PUBLIC ${CMAKE_SOURCE_DIR}/source ${CMAKE_CURRENT_SOURCE_DIR} linux)
target_compile_definitions(r4m_x11_testhost PUBLIC R4M_RESOURCES_DIR="${CMAKE_SOURCE_DIR}/resources")
pkg_check_modules(XCB_XFIXES REQUIRED IMPORTED_TARGET xcb-xfixes)
target_link_libraries(r4m_x11_testhost PUBLIC r4m_testhost PkgConfig::XCB PkgConfig::XCB_XTEST PkgConfig::XCB_XFIXES)
foreach(name x11_editor_test x11_editor_window_test x11_editor_lifecycle_test)
  add_executable(${name} linux/${name}.cpp)
  target_link_libraries(${name} PRIVATE r4m_x11_testhost gtest_main)
  add_dependencies(${name} r4m_plugin r4m_all_rates)
  add_test(NAME ${name} COMMAND ${name})
  add_test(NAME ${name}_all_rates COMMAND ${name})
  set_tests_properties(${name}_all_rates PROPERTIES ENVIRONMENT R4M_PLUGIN=R4-M-AllRates.so)
  set_tests_properties(${name} ${name}_all_rates PROPERTIES RESOURCE_LOCK x11_display TIMEOUT 300)
endforeach()

# Our command-line host, natively: its WAV files, its commands and their
# faults, its renders against the effect driven directly, its measured
# responses, and the display DPI it sets for the editor.
add_executable(host_wav_test host_wav_test.cpp)
add_executable(host_command_test host_command_test.cpp linux/host_process.cpp)
add_executable(host_render_test host_render_test.cpp linux/host_process.cpp)
add_executable(host_response_test host_response_test.cpp)
add_executable(host_desktop_dpi_test host_desktop_dpi_test.cpp)
foreach(name host_wav_test host_command_test host_render_test host_response_test host_desktop_dpi_test)
  target_link_libraries(${name} PRIVATE r4m_hostlib r4m_core r4m_testhost gtest_main)
  add_dependencies(${name} r4m_host r4m_plugin r4m_all_rates)
  add_test(NAME ${name} COMMAND ${name})
endforeach()

# Every r4m-host example of the README, run by the native host on the .so.
add_test(NAME readme_examples COMMAND ${CMAKE_SOURCE_DIR}/tools/check-readme ${CMAKE_SOURCE_DIR}/README.md
  ${CMAKE_BINARY_DIR}/bin)
# The editor command sets the display's Xft.dpi for its run: no other test that
# reads or sets it may run meanwhile (the lock of every test that does).
set_tests_properties(host_command_test readme_examples PROPERTIES RESOURCE_LOCK x11_display)

# The Linux libraries against the 64-bit DLLs, each in our host of its system:
# renders, responses, the editor; where tools/build has made the Windows build too.
if(R4M_X86_64_BUILD)
  add_test(NAME compare_systems COMMAND ${CMAKE_SOURCE_DIR}/tools/compare-systems ${CMAKE_BINARY_DIR}/bin
    ${R4M_X86_64_BUILD}/bin ${R4M_WINEPREFIX})
  set_tests_properties(compare_systems PROPERTIES RESOURCE_LOCK x11_display
    PASS_REGULAR_EXPRESSION "the Linux libraries and the 64-bit DLLs agree")
endif()
