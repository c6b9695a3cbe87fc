# The Windows build, cross-compiled with cmake/toolchain-mingw64.cmake (see
# scripts/build-windows.sh): the same core as on Linux in D3DVeltranePremiere.dll, the test
# programs that make sense there, and the smoke host. The test programs run under Wine
# (scripts/test-windows.sh). Included from the top-level CMakeLists.txt when WIN32 is set.

# Everything the DLL and the programs need from the compiler's runtime (libgcc, libstdc++,
# winpthreads) is linked in, so that they need nothing beside Windows' own libraries.
add_link_options(-static)

# Static zlib, so that the test programs need no zlib1.dll under Wine.
set(ZLIB_USE_STATIC_LIBS ON)
find_package(ZLIB REQUIRED)

# --- the core ---------------------------------------------------------------------------
# A file in a win32/ folder replaces the file of the same name in the folder above it:
# src/platform/win32/X.cpp calls the real Windows API where src/platform/X.cpp stands in
# for it on Linux.
file(GLOB_RECURSE VELTRANE_CORE_SOURCES CONFIGURE_DEPENDS src/*.cpp)
list(REMOVE_ITEM VELTRANE_CORE_SOURCES ${CMAKE_SOURCE_DIR}/src/plugin/ModuleExport.cpp)
file(GLOB_RECURSE VELTRANE_WIN32_SOURCES CONFIGURE_DEPENDS src/*/win32/*.cpp)
foreach(source ${VELTRANE_WIN32_SOURCES})
    get_filename_component(folder ${source} DIRECTORY)
    get_filename_component(folder ${folder} DIRECTORY)
    get_filename_component(name ${source} NAME)
    list(REMOVE_ITEM VELTRANE_CORE_SOURCES ${folder}/${name})
endforeach()
# The Linux stand-in's own machinery, which the real window system makes unneeded: its
# controls, pointer, font and resource-file format.
foreach(name Controls Pointer SystemFont ResourceFormat)
    list(REMOVE_ITEM VELTRANE_CORE_SOURCES ${CMAKE_SOURCE_DIR}/src/platform/${name}.cpp)
endforeach()
# How a POSIX path reaches its file (links, the process's descriptor folder) and the POSIX
# locks that mark a live temporary file: the Windows writer asks the system instead.
foreach(name OutputPath TemporaryBeside)
    list(REMOVE_ITEM VELTRANE_CORE_SOURCES ${CMAKE_SOURCE_DIR}/src/platform/${name}.cpp)
endforeach()
add_library(veltrane_core STATIC ${VELTRANE_CORE_SOURCES})
target_include_directories(veltrane_core PUBLIC include src)
# AlphaBlend lives in msimg32, which the toolchain does not link by default.
target_link_libraries(veltrane_core PUBLIC msimg32)

file(GLOB_RECURSE VELTRANE_SSE2_SOURCES CONFIGURE_DEPENDS src/*_sse2.cpp)
file(GLOB_RECURSE VELTRANE_AVX2_SOURCES CONFIGURE_DEPENDS src/*_avx2.cpp)
set_source_files_properties(${VELTRANE_SSE2_SOURCES} PROPERTIES COMPILE_OPTIONS "-msse2")
set_source_files_properties(${VELTRANE_AVX2_SOURCES} PROPERTIES COMPILE_OPTIONS "-mavx2")

# --- the plug-in DLL --------------------------------------------------------------------
# exports.def names the one export; with it the linker exports nothing else.
add_library(D3DVeltranePremiere MODULE src/plugin/ModuleExport.cpp src/plugin/exports.def)
set_target_properties(D3DVeltranePremiere PROPERTIES PREFIX "" SUFFIX ".dll")
target_link_libraries(D3DVeltranePremiere PRIVATE veltrane_core)
target_link_options(D3DVeltranePremiere PRIVATE -Wl,--no-undefined)
# The DLL ships stripped: the statically linked runtime brings DWARF sections and a symbol
# table, which would more than double the image. They are kept beside it in
# D3DVeltranePremiere.dll.debug, which the DLL names (.gnu_debuglink) for debuggers.
add_custom_command(TARGET D3DVeltranePremiere POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:D3DVeltranePremiere>
            $<TARGET_FILE:D3DVeltranePremiere>.debug
    COMMAND ${CMAKE_OBJCOPY} --strip-all
            --add-gnu-debuglink=$<TARGET_FILE:D3DVeltranePremiere>.debug
            $<TARGET_FILE:D3DVeltranePremiere>
    VERBATIM)

# --- tests ------------------------------------------------------------------------------
# GoogleTest built from the sources Debian's googletest package installs.
set(VELTRANE_GTEST_SOURCE_DIR /usr/src/googletest/googletest
    CACHE PATH "GoogleTest's sources, built with the cross compiler")
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory(${VELTRANE_GTEST_SOURCE_DIR} googletest EXCLUDE_FROM_ALL)
# GoogleTest is not our code: our warning flags do not apply to it.
target_compile_options(gtest PRIVATE -w)
target_compile_options(gtest_main PRIVATE -w)

file(GLOB_RECURSE VELTRANE_TEST_SUPPORT_SOURCES CONFIGURE_DEPENDS tests/support/*.cpp)
# The Linux registry's hive folders: on Windows the registry is the system's, kept apart
# for the tests by the fresh Wine prefix of each run.
list(REMOVE_ITEM VELTRANE_TEST_SUPPORT_SOURCES ${CMAKE_SOURCE_DIR}/tests/support/RegistryFolders.cpp)
# POSIX named pipes and forked children: the Windows tests make neither.
list(REMOVE_ITEM VELTRANE_TEST_SUPPORT_SOURCES ${CMAKE_SOURCE_DIR}/tests/support/PipeReader.cpp
     ${CMAKE_SOURCE_DIR}/tests/support/ExitingChild.cpp)
add_library(veltrane_test_support STATIC ${VELTRANE_TEST_SUPPORT_SOURCES})
target_include_directories(veltrane_test_support PUBLIC tests)
target_link_libraries(veltrane_test_support PUBLIC veltrane_core gtest ZLIB::ZLIB)
target_compile_definitions(veltrane_test_support PUBLIC
    VELTRANE_MODULE_PATH="$<TARGET_FILE:D3DVeltranePremiere>"
    VELTRANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

# The subsystems whose tests make sense on Windows. Not the host tool's (a Linux
# program), the platform layer's and the services' (they drive the Linux stand-in for the
# window system; tests/windows drives the real one).
enable_testing()
# Test files that need what only Linux has: iconv for the GB2312 names (the tables are
# the same bytes on both, checked on Linux); the registry kept in files; TinyXML, which
# our own XML reader is compared with.
set(VELTRANE_LINUX_ONLY_TESTS ${CMAKE_SOURCE_DIR}/tests/effects/EffectClassTablesTest.cpp
    ${CMAKE_SOURCE_DIR}/tests/plugin/ServicesBoundaryTest.cpp
    ${CMAKE_SOURCE_DIR}/tests/presets/TinyXmlAgreement.cpp
    ${CMAKE_SOURCE_DIR}/tests/presets/TinyXmlAgreementTest.cpp)
set(VELTRANE_WINDOWS_TEST_DIRS plugin imaging render3d effects conformance presets)
foreach(name ${VELTRANE_WINDOWS_TEST_DIRS})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS tests/${name}/*.cpp)
    list(REMOVE_ITEM sources ${VELTRANE_LINUX_ONLY_TESTS})
    if(NOT sources)
        continue()
    endif()
    add_executable(${name}_tests ${sources})
    target_link_libraries(${name}_tests PRIVATE veltrane_test_support gtest_main)
    add_dependencies(${name}_tests D3DVeltranePremiere)
    # One CTest test per program: each Wine start costs seconds, a test per case would
    # cost minutes. CMAKE_CROSSCOMPILING_EMULATOR puts wine64 in front.
    add_test(NAME ${name} COMMAND ${name}_tests --gtest_brief=1)
endforeach()

# The sibling resource module, compiled by windres from the same script our Linux
# resource compiler reads: data only, so no entry point and no runtime.
enable_language(RC)
add_library(resources MODULE resources/resources.rc)
set_target_properties(resources PROPERTIES PREFIX "" SUFFIX ".dll" LINKER_LANGUAGE CXX)
target_include_directories(resources PRIVATE resources)
target_link_options(resources PRIVATE -nostdlib -Wl,--entry=0)
add_dependencies(D3DVeltranePremiere resources)

# The About box on the real window system (tests/windows/), driven from a second thread.
# The second run reads back, in a new process, what the first stored in the registry.
add_executable(windows_tests tests/windows/AboutBoxTest.cpp tests/windows/DialogDriver.cpp)
target_include_directories(windows_tests PRIVATE tests/windows)
target_link_libraries(windows_tests PRIVATE veltrane_test_support gtest_main)
add_dependencies(windows_tests D3DVeltranePremiere resources)
add_test(NAME about_box COMMAND windows_tests --gtest_brief=1 --gtest_filter=AboutBoxTest.*)
add_test(NAME about_box_read_back
         COMMAND windows_tests --gtest_brief=1 --gtest_filter=AboutBoxReadBack.*)
set_tests_properties(about_box PROPERTIES FIXTURES_SETUP about_registry
                     ENVIRONMENT VELTRANE_ABOUT_PICTURE=${CMAKE_BINARY_DIR}/about_box.png)
set_tests_properties(about_box_read_back PROPERTIES FIXTURES_REQUIRED about_registry)
# Needs D3DVeltranePremiere.chm beside the module, which scripts/build-windows.sh compiles.
add_test(NAME help COMMAND windows_tests --gtest_brief=1 --gtest_filter=HelpTest.*)
# The About box is pictured from the screen: no other window may come up meanwhile.
set_tests_properties(about_box help PROPERTIES RESOURCE_LOCK display)
# Unloading and reloading the module, the About box without resources.dll, and the owner
# of the module's message boxes. The program carries a dialog 115 of its own, which the
# module must never take for its About box.
target_sources(windows_tests PRIVATE tests/windows/HostSide.cpp tests/windows/HostDialog.rc
               tests/windows/ModuleUnloadTest.cpp tests/windows/MessageBoxOwnerTest.cpp)
add_test(NAME module_unload COMMAND windows_tests --gtest_brief=1
         --gtest_filter=ModuleUnloadTest.*:MissingResourcesTest.*)
add_test(NAME message_box_owner COMMAND windows_tests --gtest_brief=1
         --gtest_filter=MessageBoxTest.*)
set_tests_properties(module_unload message_box_owner PROPERTIES RESOURCE_LOCK display)

# The compiled help file read as the viewer reads it (tests/windows/HelpFileTest.cpp).
target_sources(windows_tests PRIVATE tests/windows/CompiledHelp.cpp
                                     tests/windows/HelpFileTest.cpp)
target_link_libraries(windows_tests PRIVATE ole32)
add_test(NAME help_file COMMAND windows_tests --gtest_brief=1 --gtest_filter=HelpFileTest.*)

# The services object on the real API: the module's folder, long and non-ANSI folder
# names, help topics, the registry preference (tests/windows/ServicesTest.cpp). It opens
# help and About windows, so it takes the display like the About box tests.
target_sources(windows_tests PRIVATE tests/windows/ServicesTest.cpp)
add_test(NAME services COMMAND windows_tests --gtest_brief=1 --gtest_filter=ServicesOnWindows.*)
# The non-ANSI folder case needs an ANSI code page without Chinese and Unix file names that
# hold it: in the C.UTF-8 locale (always there) Wine takes code page 1252 and UTF-8 names.
set_tests_properties(services PROPERTIES RESOURCE_LOCK display ENVIRONMENT LC_ALL=C.UTF-8)

# --- the smoke host ---------------------------------------------------------------------
include(${CMAKE_CURRENT_LIST_DIR}/SmokeHost.cmake)
