# The test programs of the Linux libraries, built natively and run as they
# are, inside the Xvfb of the test run.

# The editor's bitmaps as packed into the library, against the committed BMPs.
add_executable(packed_artwork_test packed_artwork_test.cpp bmp_file.cpp ${R4M_PACKED_ARTWORK}
  ${CMAKE_SOURCE_DIR}/source/gui/packed_artwork.cpp)
target_include_directories(packed_artwork_test PRIVATE ${CMAKE_SOURCE_DIR}/source)
target_compile_definitions(packed_artwork_test PRIVATE R4M_RESOURCES_DIR="${CMAKE_SOURCE_DIR}/resources")
target_link_libraries(packed_artwork_test PRIVATE gtest_main)
add_test(NAME packed_artwork_test COMMAND packed_artwork_test)

# The recording host: loads the real library as a sequencer does. With it, what
# each system has its own of (under linux/ here, win32/ there, found by the
# include path): the host window, the leak probes, the warning watcher, on
# connections of their own to the X display.
add_library(r4m_testhost STATIC test_host.cpp plugin_under_test.cpp editor_frame.cpp linux/host_window.cpp
  linux/leak_probes.cpp linux/message_box_watcher.cpp)
target_include_directories(r4m_testhost PUBLIC ${CMAKE_SOURCE_DIR}/base ${CMAKE_CURRENT_SOURCE_DIR}
  ${CMAKE_CURRENT_SOURCE_DIR}/linux)
target_link_libraries(r4m_testhost PUBLIC gtest ${CMAKE_DL_LIBS} pthread PkgConfig::XCB)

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

# Xft.dpi read from a resource database's text.
add_executable(xft_dpi_test linux/xft_dpi_test.cpp ${CMAKE_SOURCE_DIR}/source/gui/x11/xft_dpi.cpp
  ${CMAKE_SOURCE_DIR}/source/gui/x11/display_connection.cpp)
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

# What the two plug-ins share, as on Windows: the base frame and the host's
# services, the record, lifecycle and rate policy, programs and parameters,
# construction without memory, the two side by side.
r4m_test(base_frame_test SOURCES base_frame_test.cpp LIBS r4m_base r4m_testhost)
r4m_test(host_services_test SOURCES host_services_test.cpp LIBS r4m_base r4m_testhost)
r4m_test(value_text_test SOURCES value_text_test.cpp LIBS r4m_base gtest)
r4m_test(host_frame_test SOURCES host_frame_test.cpp LIBS r4m_testhost)
r4m_test(lifecycle_test SOURCES lifecycle_test.cpp LIBS r4m_core r4m_testhost)
r4m_test(programs_test SOURCES programs_test.cpp LIBS r4m_core r4m_testhost)
r4m_test(parameters_test SOURCES parameters_test.cpp LIBS r4m_core r4m_testhost)
r4m_test(allocation_test SOURCES allocation_test.cpp ${CMAKE_SOURCE_DIR}/source/main.cpp LIBS r4m_core r4m_testhost)
target_compile_definitions(allocation_test PRIVATE R4M_EDITION=r4mEdition)
r4m_test(editions_test SOURCES editions_test.cpp LIBS r4m_core r4m_testhost)

# Filter engine
r4m_test(coefficient_tables_test SOURCES coefficient_tables_test.cpp LIBS r4m_core)
r4m_test(cascade_test SOURCES cascade_test.cpp LIBS r4m_core r4m_testhost)
r4m_test(cascade_host_test SOURCES cascade_host_test.cpp LIBS r4m_core r4m_testhost)
r4m_test(cascade_kernels_test SOURCES cascade_kernels_test.cpp LIBS r4m_core r4m_testhost)
r4m_test(silent_tail_test SOURCES silent_tail_test.cpp LIBS r4m_core r4m_testhost)
r4m_test(hue_test SOURCES hue_test.cpp LIBS gtest)
target_include_directories(hue_test PRIVATE ${CMAKE_SOURCE_DIR}/source)

# Robustness: random hosts, threads, many instances (long forms: tools/robustness).
r4m_test(dispatcher_fuzz_test SOURCES dispatcher_fuzz_test.cpp LIBS r4m_testhost)
r4m_test(threads_test SOURCES threads_test.cpp LIBS r4m_core r4m_testhost)
r4m_test(instances_test SOURCES instances_test.cpp LIBS r4m_testhost)

foreach(name host_frame_test lifecycle_test editions_test cascade_host_test dispatcher_fuzz_test instances_test)
  add_dependencies(${name} r4m_plugin r4m_all_rates)  # they load the libraries beside them
endforeach()
# The cascade's tests again with each kernel asked for by name (a kernel the
# processor lacks falls back to the fastest it has).
foreach(name cascade_test cascade_host_test silent_tail_test)
  foreach(kernel sse2 avx)
    add_test(NAME ${name}_${kernel} COMMAND ${name})
    set_tests_properties(${name}_${kernel} PROPERTIES ENVIRONMENT R4M_CASCADE_KERNEL=${kernel})
  endforeach()
endforeach()
# The programs that test what both plug-ins share run again on All Rates.
foreach(name host_frame_test lifecycle_test cascade_test cascade_host_test cascade_kernels_test silent_tail_test
    dispatcher_fuzz_test instances_test)
  add_test(NAME ${name}_all_rates COMMAND ${name})
  set_tests_properties(${name}_all_rates PROPERTIES ENVIRONMENT R4M_PLUGIN=R4-M-AllRates.so)
endforeach()

# Each library as a file: ELF machine, the one export, what it needs from the
# system (and from glibc, which version at least), no text relocations, no
# executable stack; and the check itself against libraries that break each rule.
add_test(NAME so_static_check COMMAND ${CMAKE_SOURCE_DIR}/tools/check-so $<TARGET_FILE:r4m_plugin>)
add_test(NAME so_static_check_all_rates COMMAND ${CMAKE_SOURCE_DIR}/tools/check-so $<TARGET_FILE:r4m_all_rates>)
add_test(NAME so_check_rejects COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/linux/check_so_rejects.sh
  ${CMAKE_SOURCE_DIR}/tools/check-so)
set_tests_properties(so_check_rejects PROPERTIES PASS_REGULAR_EXPRESSION "check-so: every broken rule named")
# The instruction sets of the audio path's objects, as for the DLLs: the AVX
# and AVX-512 kernels alone use VEX or EVEX, and none FMA.
add_test(NAME kernel_instruction_sets COMMAND ${CMAKE_SOURCE_DIR}/tools/check-kernels linux-x86_64
  ${CMAKE_BINARY_DIR}/CMakeFiles/r4m_core.dir/source/dsp)

# The robustness programs again in the checking builds beside this one, with
# the libraries built the same way (tools/build makes them: R4M_SANITIZERS
# there, R4M_SANITIZED_BUILD and R4M_TSAN_BUILD naming them here). Each
# sanitizer stops a program at its first report; AddressSanitizer reports
# leaks when it ends. ThreadSanitizer understands the shared words, which are
# relaxed atomics, and lets nothing pass; its programs run with the display's cookie in $HOME/.Xauthority, as a
# session started by startx has it.
set(r4m_checked_programs lifecycle_test dispatcher_fuzz_test threads_test instances_test)
if(R4M_SANITIZERS)
  add_custom_target(r4m_checked)
  add_dependencies(r4m_checked ${r4m_checked_programs} r4m_plugin r4m_all_rates)
else()
  # Tests named prefix_program of the checking build in `folder`, with the
  # sanitizer's `options`, each run by the command that follows, if any; those
  # that load a library on All Rates too.
  function(r4m_checked_tests prefix folder options)
    foreach(name ${r4m_checked_programs})
      add_test(NAME ${prefix}_${name} COMMAND ${ARGN} ${folder}/bin/${name})
      set_tests_properties(${prefix}_${name} PROPERTIES ENVIRONMENT "R4M_STRESS_SECONDS=1;${options}")
    endforeach()
    foreach(name lifecycle_test dispatcher_fuzz_test instances_test)
      add_test(NAME ${prefix}_${name}_all_rates COMMAND ${ARGN} ${folder}/bin/${name})
      set_tests_properties(${prefix}_${name}_all_rates PROPERTIES ENVIRONMENT "R4M_PLUGIN=R4-M-AllRates.so;${options}")
    endforeach()
  endfunction()
  if(R4M_SANITIZED_BUILD)
    r4m_checked_tests(sanitized ${R4M_SANITIZED_BUILD} "ASAN_OPTIONS=detect_leaks=1")
  endif()
  if(R4M_TSAN_BUILD)
    r4m_checked_tests(tsan ${R4M_TSAN_BUILD} "TSAN_OPTIONS=halt_on_error=1"
      ${CMAKE_CURRENT_SOURCE_DIR}/linux/cookie_in_home.sh)
  endif()
endif()
