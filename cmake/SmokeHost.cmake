# The smoke host (tools/smoke/): loads the module as a host does and renders every effect
# to raw frame files, or compares two folders of them. Built on Linux and for Windows from
# the same sources; scripts/test-windows.sh compares the DLL's frames with the Linux
# module's. It reaches the module only through include/veltrane/ and borrows the tests'
# host (parameter table, counted host memory, patterned frames), never the core.
add_executable(veltrane_smoke
    tools/smoke/main.cpp
    tools/smoke/FrameFile.cpp
    tests/support/EffectParams.cpp
    tests/support/ModuleFile.cpp
    tests/support/TestFrame.cpp
    tests/support/TestHost.cpp)
target_include_directories(veltrane_smoke PRIVATE include tests tools/smoke)
target_link_libraries(veltrane_smoke PRIVATE ${CMAKE_DL_LIBS})
add_dependencies(veltrane_smoke D3DVeltranePremiere)
